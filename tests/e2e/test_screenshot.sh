#!/usr/bin/env bash
# F11 screenshots of the 3-D view on the demo race: BMP file name, time, size and message; held
# keys and mouse drags seen in the pictures and undone by Space, in DirectInput and in message
# input; the clipboard bitmap; JPG files at two qualities; no format checked.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools/view.sh"
e2e_begin screenshot
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[MENU]" "ScreenShot=1" \
  "[CONTROL]" "NPC=0" "Character2=0"
BG=c0c080
FOLDER="$(e2e_winpath "$E2E_WORK")\\ScreenShot\\"

e2e_start
w=$(e2e_main_window) || { echo "no main window"; exit 1; }
p=$(e2e_panel_ready "$w")
view_setup "$w" "$p"
sleep 0.5

# check_file_shot DESC FILE EXT BEFORE AFTER: one new file, named by 15 digits of a time between
# BEFORE and AFTER, of the view's client size, reported with its full path.
check_file_shot() {
  local desc="$1" file="$2" ext="$3" name stamp
  name=$(basename "$file")
  check "$desc: one new file" "1" "$(echo "$file" | grep -c .)"
  check "$desc: name is 15 digits + .$ext" "yes" \
    "$(echo "$name" | grep -Eq "^[0-9]{15}\.$ext\$" && echo yes || echo "no: $name")"
  stamp=${name%%.*}
  check "$desc: time of the name within the test's before and after" "yes" \
    "$([ "$stamp" -ge "$4" ] 2>/dev/null && [ "$stamp" -le "$5" ] && echo yes || echo "no: $4 $stamp $5")"
  check "$desc: picture of the view's client size" "$VIEW_W $VIEW_H" "$(shot size "$file" 2>&1)"
  check "$desc: Information box" 'The screen shot was saved.\r\n'"$FOLDER$name" "$(view_info_last)"
}

# 1. BMP: F11 held for a second (start-up gave the view the focus) saves exactly one picture.
before=$(view_now)
home=$(view_shot 1.0)
after=$(view_now)
sleep 0.5
check_file_shot "BMP, F11 held" "$home" bmp "$before" "$after"
check "BMP: F11 held over many frames saved one file" "1" "$(ls "$VIEW_SHOTS" | wc -l)"
check "BMP: the corners hold the background" "$BG $BG $BG $BG" "$(shot corners "$home" 2>&1)"
read -r hx0 hy0 hx1 hy1 < <(shot bbox "$home" $BG)
first_home="$E2E_WORK/first_home.bmp"
cp "$home" "$first_home"

# 2. Keys held and mouse drags move the model in the next screenshot; Space brings it back.
moved_as() {  # EXPECTATION x0 y0 x1 y1 FILE: "yes" or what was seen, against the start picture
  local e="$1" x0="${2:-0}" y0="${3:-0}" x1="${4:-0}" y1="${5:-0}" hw=$((hx1 - hx0))
  local same_y same_x
  same_y=$([ $((y0 - hy0)) -ge -2 ] && [ $((y0 - hy0)) -le 2 ] && [ $((y1 - hy1)) -ge -2 ] &&
           [ $((y1 - hy1)) -le 2 ] && echo 1)
  same_x=$([ $((x0 - hx0)) -ge -2 ] && [ $((x0 - hx0)) -le 2 ] && [ $((x1 - hx1)) -ge -2 ] &&
           [ $((x1 - hx1)) -le 2 ] && echo 1)
  case "$e" in
    right) [ "$x0" -gt $((hx0 + 20)) ] && [ "$x1" -gt $((hx1 + 20)) ] && [ -n "$same_y" ] ;;
    left) [ "$x0" -lt $((hx0 - 20)) ] && [ "$x1" -lt $((hx1 - 20)) ] && [ -n "$same_y" ] ;;
    up) [ "$y1" -lt $((hy1 - 20)) ] && [ -n "$same_x" ] ;;
    down) [ "$y0" -gt $((hy0 + 20)) ] && [ -n "$same_x" ] ;;
    closer) [ $((x1 - x0)) -gt $((hw + hw / 10)) ] ;;
    farther) [ $((x1 - x0)) -lt $((hw - hw / 10)) ] ;;
    turned) [ "$(shot diff "$home" "$6")" != 0 ] && [ $(( (x0 + x1 - hx0 - hx1) / 2 )) -ge -30 ] &&
            [ $(( (x0 + x1 - hx0 - hx1) / 2 )) -le 30 ] && [ $(( y1 - y0 - hy1 + hy0 )) -ge -15 ] &&
            [ $(( y1 - y0 - hy1 + hy0 )) -le 15 ] ;;
    rolled) [ $((y1 - y0)) -lt $((hy1 - hy0 - (hy1 - hy0) / 10)) ] ;;
    relit) [ "$(shot diff "$home" "$6")" != 0 ] && [ -n "$same_x" ] && [ -n "$same_y" ] ;;
  esac && echo yes || echo "no: $hx0 $hy0 $hx1 $hy1 -> $x0 $y0 $x1 $y1"
}
# view_drag BUTTONS DX DY [KEY]: the buttons ("1" left, "3" right, "1 3" both) held, with KEY
# held too, while the pointer moves by DX, DY; then the pointer goes back with no button down.
view_drag() {
  local b
  [ -n "${4:-}" ] && xdotool keydown "$4"
  for b in $1; do xdotool mousedown "$b"; done
  xdotool sleep 0.15 mousemove_relative -- "$2" "$3" sleep 0.2
  for b in $1; do xdotool mouseup "$b"; done
  [ -n "${4:-}" ] && xdotool keyup "$4"
  xdotool sleep 0.1 mousemove "$VIEW_PX" "$VIEW_PY" sleep 0.2
}
# check_moves LABEL MOVE...: each MOVE is key:KEY:SECONDS:EXPECTATION or
# drag:BUTTONS:DX:DY:EXPECTATION[:KEY], done from the start picture and undone by Space.
check_moves() {
  local label="$1" move kind what expect first=1 moved back f1 f2 f3 f4 f5
  shift
  for move in "$@"; do
    IFS=: read -r kind f1 f2 f3 f4 f5 <<<"$move"
    if [ "$kind" = key ]; then
      view_key "$f1" "$f2"; what="$f1 held for $f2 s"; expect="$f3"
    else
      view_drag "$f1" "$f2" "$f3" "$f5"; what="drag with button(s) $f1${f5:+ and $f5} by $f2,$f3"
      expect="$f4"
    fi
    moved=$(view_shot)
    check "$label: $what: $expect" "yes" "$(moved_as "$expect" $(shot bbox "$moved" $BG) "$moved")"
    view_key space
    if [ -n "$first" ]; then
      back=$(view_shot)
      check "$label: Space after the first: the start picture again" "0" "$(shot diff "$home" "$back" 2>&1)"
      first=""
    fi
  done
  back=$(view_shot)
  check "$label: Space after the last: the start picture again" "0" "$(shot diff "$home" "$back" 2>&1)"
}
#    Ctrl turns about the vertical axis (the height stays), Shift with Right rolls (the height
#    shrinks), Ctrl wins over Shift; Shift with Up is a plain pan. A left drag pans with the
#    mouse, a right drag turns the model, with Ctrl the light (the outline stays), both buttons
#    dragged down move the camera away.
MOVES=(key:Right:0.5:right key:Up:0.4:up key:shift+Up:0.4:up key:Prior:0.3:closer
       key:shift+Right:0.3:rolled key:ctrl+shift+Right:0.3:turned
       drag:1:60:0:right drag:3:60:0:turned drag:3:60:0:relit:ctrl "drag:1 3:0:60:farther")
check_moves "DirectInput" "${MOVES[@]}"

# 3. Clipboard: the message, and a bitmap of the view's size on the clipboard.
drv command "$w" $IDM_SHOT_CLIPBOARD
sleep 0.3
check "clipboard: no file" "" "$(view_shot)"
check "clipboard: Information box" "Image copied to the clipboard." "$(view_info_last)"
timeout 10 xclip -selection clipboard -t image/bmp -o >"$E2E_WORK/clip.bmp" 2>/dev/null
check "clipboard: a bitmap of the view's client size" "$VIEW_W $VIEW_H" \
  "$(identify -format '%w %h' "$E2E_WORK/clip.bmp" 2>&1)"

# 4. JPG at quality 90 and 10: standard files, no temporary bitmap left, the lower quality
#    smaller and further from the BMP of the same picture.
jpeg_shot() {  # Q: prints the JPG file
  local q="$1" before after file
  view_jpeg_quality "$q"
  before=$(view_now)
  file=$(view_shot)
  after=$(view_now)
  check_file_shot "JPG $q" "$file" jpg "$before" "$after" >&2
  check "JPG $q: a standard decoder reads it" "ok" \
    "$(djpeg -pnm "$file" >/dev/null 2>&1 && echo ok || echo failed)" >&2
  check "JPG $q: no temp.bmp left" "no" "$([ -e "$VIEW_SHOTS/temp.bmp" ] && echo yes || echo no)" >&2
  echo "$file"
}
j90=$(jpeg_shot 90)
j10=$(jpeg_shot 10)
s90=$(stat -c %s "$j90" 2>/dev/null || echo 0)
s10=$(stat -c %s "$j10" 2>/dev/null || echo 0)
check "JPG: quality 10 gives a smaller file than 90" "yes" \
  "$([ "$s10" -lt "$s90" ] && echo yes || echo "no: $s10 >= $s90")"
p90=$(shot psnr "$home" "$j90" 2>&1)
p10=$(shot psnr "$home" "$j10" 2>&1)
check "JPG 90: the picture of the BMP (PSNR above 30 dB)" "yes" \
  "$(python3 -c "print('yes' if float('$p90') > 30 else 'no: $p90')" 2>&1)"
check "JPG: quality 10 further from the BMP than 90" "yes" \
  "$(python3 -c "print('yes' if float('$p10') < float('$p90') else 'no: $p10 >= $p90')" 2>&1)"

# 5. The quality and the format are kept for the next start.
check "exit code" "0" "$(view_exit)"
check "JPGQuality written" "10" "$(view_ini_value JPGQuality)"
check "ScreenShot written" "2" "$(view_ini_value ScreenShot)"

# 6. Message input (NotUseDirectInput=1): the same keys through the key state and the mouse
#    through the view's mouse messages; F11 held saves one picture.
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[MENU]" "ScreenShot=1" \
  "NotUseDirectInput=1" "[CONTROL]" "NPC=0" "Character2=0"
rm -rf "$VIEW_SHOTS"
e2e_start
w=$(e2e_main_window) || { echo "no main window"; exit 1; }
p=$(e2e_panel_ready "$w")
view_setup "$w" "$p"
sleep 0.5
home=$(view_shot 1.0)
sleep 0.5
check "message input: F11 held saved one file" "1" "$(ls "$VIEW_SHOTS" | wc -l)"
check "message input: the start picture of DirectInput input" "0" "$(shot diff "$home" "$first_home" 2>&1)"
read -r hx0 hy0 hx1 hy1 < <(shot bbox "$home" $BG)
check_moves "message input" key:Right:0.5:right key:shift+Right:0.3:rolled drag:1:60:0:right \
  drag:3:60:0:turned
check "message input: exit code" "0" "$(view_exit)"

# 7. No format checked (ScreenShot=5): F11 captures nothing and logs the empty text.
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[MENU]" "ScreenShot=5" \
  "[CONTROL]" "NPC=0" "Character2=0"
rm -rf "$VIEW_SHOTS"
e2e_start
w=$(e2e_main_window) || { echo "no main window"; exit 1; }
p=$(e2e_panel_ready "$w")
view_setup "$w" "$p"
sleep 0.5
check "no format: no file" "" "$(view_shot)"
check "no format: the empty text replaces the help text" "" "$(view_info_raw)"
check "no format, again: no file" "" "$(view_shot)"
check "no format, again: an empty paragraph" "\r\n\r\n" "$(view_info_raw | od -An -c | tr -d ' ')"
check "no format: no screenshot folder" "no" "$([ -e "$VIEW_SHOTS" ] && echo yes || echo no)"
check "no format: exit code" "0" "$(view_exit)"
check "no format: ScreenShot left as it was" "5" "$(view_ini_value ScreenShot)"
e2e_end
