# Helpers for scenarios that drive the 3-D view with real input and read its screenshots.
# Sourced after lib.sh; the program runs (e2e_start) and its panel is ready.

VIEW_SHOT_TOOL="$KESTRUNE_SOURCE/tests/e2e/tools/shot.py"
shot() { python3 "$VIEW_SHOT_TOOL" "$@"; }

# view_setup MAINWINDOW PANEL: the view, its client size ($VIEW_W x $VIEW_H), its screen
# rectangle, the Information box, the program's X window with the keyboard focus. The
# pointer is put on the view's click point and stays there: DirectInput under Wine reports a
# pointer moved while the view had no focus as motion of the next click, which would pan.
view_setup() {
  VIEW_MAIN="$1"
  VIEW_PANEL="$2"
  VIEW="$(drv child "$1" $PANEL_ID_VIEW)"
  VIEW_INFO="$(drv child "$2" $PANEL_ID_INFO_BOX)"
  read -r VIEW_W VIEW_H < <(drv client "$VIEW")
  read -r VIEW_SX VIEW_SY _ _ < <(drv rect "$VIEW")
  VIEW_SHOTS="$E2E_WORK/ScreenShot"
  VIEW_PX=$((VIEW_SX + 20)) VIEW_PY=$((VIEW_SY + 20))
  xdotool mousemove "$VIEW_PX" "$VIEW_PY"
  VIEW_X=$(xdotool search --name 'Zedrin' 2>/dev/null | head -1)
  [ -n "$VIEW_X" ] && xdotool windowfocus --sync "$VIEW_X" 2>/dev/null
  sleep 0.5
}

# view_key KEY [SECONDS]: a real key press held for SECONDS (0.2 by default), long enough for
# the per-frame poll to see it.
view_key() { xdotool keydown "$1" sleep "${2:-0.2}" keyup "$1" sleep 0.2; }

# view_click_view: a real left click on the view's click point, which gives the view the focus.
view_click_view() { xdotool mousemove "$VIEW_PX" "$VIEW_PY" sleep 0.1 click 1 sleep 0.3; }

# view_info_raw: the Information box's text, exact bytes (the line breaks are "\r\n"). The
# driver's console output turns each "\n" into "\r\n"; that is undone here.
view_info_raw() {
  timeout 60 wine "$E2E_DRIVER" text "$VIEW_INFO" </dev/null 2>/dev/null |
    python3 -c 'import sys; d = sys.stdin.buffer.read().replace(b"\r\n", b"\n")
sys.stdout.buffer.write(d[:-1] if d.endswith(b"\n") else d)'
}

# view_info_last: the last paragraph of the Information box (paragraphs are separated by one
# empty line), with "\r" and "\n" shown as the two-character escapes.
view_info_last() {
  view_info_raw | python3 -c 'import sys; d = sys.stdin.buffer.read().split(b"\r\n\r\n")[-1]
print(d.decode("latin-1").replace("\r", "\\r").replace("\n", "\\n"))'
}

# view_now: the local time as the 15-digit screenshot stamp (year to tenth of a second).
view_now() { local t; t=$(date +%Y%m%d%H%M%S%N); echo "${t:0:15}"; }

# view_shot [HOLD]: F11 held for HOLD seconds (0.2 by default); waits (10 s at most) until a new
# file (not "temp.bmp") is under "ScreenShot\" or else the Information box has a new text, then
# prints the new files (one path a line, none for the clipboard).
view_shot() {
  local before files_before new i
  before=$(view_info_raw | md5sum)
  files_before=$(ls "$VIEW_SHOTS" 2>/dev/null | sort)
  xdotool keydown F11 sleep "${1:-0.2}" keyup F11
  for i in $(seq 1 200); do
    new=$(comm -13 <(echo "$files_before") <(ls "$VIEW_SHOTS" 2>/dev/null | sort) | grep -vx temp.bmp)
    [ -n "$new" ] && break
    if [ $((i % 5)) = 0 ] && [ "$(view_info_raw | md5sum)" != "$before" ]; then break; fi
    sleep 0.05
  done
  sleep 0.1
  comm -13 <(echo "$files_before") <(ls "$VIEW_SHOTS" 2>/dev/null | sort) | sed "s|^|$VIEW_SHOTS/|"
}

# view_winpath FILE: the program's own full path of a file in the program folder.
view_winpath() { e2e_winpath "$1"; }

# view_jpeg_quality Q: "Save as JPG" with the quality Q set in its dialog (the trackbar shows
# 100 - Q), confirmed with OK; then a click on the view gives it the focus back.
view_jpeg_quality() {
  local dlg
  drv command "$VIEW_MAIN" $IDM_SHOT_JPG
  dlg=$(drv wait-dialog "JPEG Quality" 10000 | cut -d' ' -f1)
  [ -n "$dlg" ] || { echo "no JPEG Quality dialog" >&2; return 1; }
  drv send "$(drv child "$dlg" $IDC_JPGQUALITY_TRACKBAR)" 0x0405 1 $((100 - $1)) >/dev/null  # TBM_SETPOS
  drv command "$dlg" $IDOK
  drv wait-gone "$dlg" 10000
  view_click_view
}

# view_ini_value KEY: the value of KEY in the settings file (after the program has ended).
view_ini_value() { tr -d '\r' <"$E2E_WORK/Kestrune.ini" | grep -m1 -i "^$1=" | cut -d= -f2-; }

# view_exit: ends the program through "Exit" and waits for it; prints the exit code.
view_exit() {
  drv command "$VIEW_MAIN" $IDM_EXIT
  e2e_wait_exit 30
}
