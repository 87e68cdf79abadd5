# Helpers for end-to-end scenarios; the Wine environment is already up (tools/wine-env.sh).
set -u
: "${KESTRUNE_BUILD:?}" "${KESTRUNE_SOURCE:?}"
source "$KESTRUNE_SOURCE/tools/wine-env.sh"
source "$KESTRUNE_SOURCE/tests/e2e/ids.sh"
E2E_DRIVER="$KESTRUNE_BUILD/kdriver.exe"
E2E_FAILS=0
E2E_PID=""

# e2e_begin NAME: a fresh program folder holding a copy of Kestrune.exe.
e2e_begin() {
  E2E_NAME="$1"
  E2E_WORK="$KESTRUNE_BUILD/e2e/$1"
  rm -rf "$E2E_WORK"
  mkdir -p "$E2E_WORK"
  cp "$KESTRUNE_BUILD/Kestrune.exe" "$E2E_WORK/"
  trap e2e_cleanup EXIT
}

# Starts the program in its folder (the working directory is the program folder).
e2e_start() {
  rm -f "$E2E_WORK/exitcode"
  (cd "$E2E_WORK" && wine Kestrune.exe </dev/null >"$E2E_WORK/stdout.log" 2>&1
   echo $? >"$E2E_WORK/exitcode") &
  E2E_PID=$!
}

# e2e_wait_exit SECONDS: waits for the program; prints its exit code, or "timeout".
e2e_wait_exit() {
  local i
  for i in $(seq 1 $(( $1 * 10 ))); do
    if [ -s "$E2E_WORK/exitcode" ]; then
      cat "$E2E_WORK/exitcode"
      return 0
    fi
    sleep 0.1
  done
  echo timeout
}

# e2e_program_pid: the Unix process of this scenario's Kestrune.exe, the newest one of this Wine
# prefix.
e2e_program_pid() {
  local pid
  for pid in $(pgrep -f 'Kestrune\.exe' | sort -rn); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
      { echo "$pid"; return 0; }
  done
  return 1
}

drv() { timeout 60 wine "$E2E_DRIVER" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

e2e_main_window() { drv wait-window Kestrune - "${1:-30000}"; }

check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok   - $1"
  else
    echo "FAIL - $1: expected [$2], got [$3]"
    E2E_FAILS=$((E2E_FAILS + 1))
  fi
}

e2e_cleanup() {
  if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    local w
    w=$(drv wait-window Kestrune - 100)
    [ -n "$w" ] && drv post "$w" 0x0010 0 0
    sleep 2
    kill "$E2E_PID" 2>/dev/null
  fi
}

e2e_end() {
  if [ "$E2E_FAILS" -ne 0 ]; then
    echo "$E2E_NAME: $E2E_FAILS check(s) failed"
    exit 1
  fi
  echo "$E2E_NAME: all checks passed"
  exit 0
}

# --- Panel helpers -----------------------------------------------------------------------------

# e2e_winpath UNIXPATH: the path as the program sees it under Wine (Z:\...).
e2e_winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

# e2e_demo: the demo game folder in $E2E_WORK/game ($E2E_GAME) and its List\ and OriginalList\
# files in the program folder $E2E_WORK.
e2e_demo() {
  E2E_GAME="$E2E_WORK/game"
  python3 "$KESTRUNE_SOURCE/tools/gamedata/make_gamedata.py" --game "$E2E_GAME" \
    --program "$E2E_WORK" >/dev/null
}

# e2e_ini LINE...: writes Kestrune.ini in the program folder, one CRLF line per argument.
e2e_ini() {
  : >"$E2E_WORK/Kestrune.ini"
  local l
  for l in "$@"; do printf '%s\r\n' "$l" >>"$E2E_WORK/Kestrune.ini"; done
}

# e2e_panel MAINWINDOW: the panel window.
e2e_panel() { drv child "$1" "$PANEL_ID_PANEL"; }

# e2e_dat_label PANEL: the DAT-name label (its window id is the labels' one; it is the only label
# whose text ends in .dat).
e2e_dat_label() {
  drv children "$1" | grep " $PANEL_ID_STATIC Static .*\\.dat\"\$" | head -1 | cut -d' ' -f1
}

# e2e_repeated_lines FILE BYTES LINE: FILE of LINE repeated (LF-ended), cut at BYTES bytes.
e2e_repeated_lines() { yes "$3" | head -c "$2" >"$1"; }

# e2e_rows COMBO: every row of a list control, one per line.
e2e_rows() { drv cb-rows "$1"; }

# e2e_clear_info PANEL: "clear" in the panel (sent: nothing modal), so the help text is back.
e2e_clear_info() { drv send "$1" 0x0111 "$PANEL_ID_CLEAR_BUTTON" 0 >/dev/null; }

# e2e_enabled_states PANEL: "id enabled" for every control of the panel but frames and labels.
e2e_enabled_states() {
  drv children "$1" | awk -v label="$PANEL_ID_STATIC" '/^0x/ && $2 != label { print $2, $8 }'
}

# e2e_list_rows FILE [SECTION [ROMSET]]: the rows that a list file gives, as "romset folder file
# label" lines (tab-separated), by the list-file format: a whole "List\" file (ROM set 1, or 2 for
# NPC_ROM2.lst), or with SECTION the lines after the line "[SECTION]" up to the next "[" line
# (ROM set 100). ";" lines are comments, "[" lines are skipped in a whole file, and an entry needs
# a "-" and a "," after it. Nothing for a missing file.
e2e_list_rows() {
  local file="$1" section="${2:-}" rom
  [ -f "$file" ] || return 0
  if [ -n "$section" ]; then rom=${3:-100}
  elif [ "$(basename "$file")" = NPC_ROM2.lst ]; then rom=2
  else rom=1; fi
  tr -d '\r' <"$file" | awk -v sec="$section" -v rom="$rom" '
    BEGIN { on = (sec == "") }
    sec != "" && !on { if ($0 == "[" sec "]") on = 1; next }
    /^;/ { next }
    /^\[/ { if (sec != "") exit; next }
    {
      d = index($0, "-"); if (d == 0) next
      rest = substr($0, d + 1); c = index(rest, ","); if (c == 0) next
      printf "%s\t%s\t%s\t%s\n", rom, substr($0, 1, d - 1), substr(rest, 1, c - 1), substr(rest, c + 1)
    }'
}

# e2e_row_texts [numbers]: list rows as the list control shows them (label, or with "numbers"
# romset-folder-file:label); "No list was found." when there is none.
e2e_row_texts() {
  awk -F'\t' -v num="${1:-}" '
    { n++; print (num != "" ? $1 "-" $2 "-" $3 ":" $4 : $4) }
    END { if (n == 0) print (num != "" ? "0-*-*:No list was found." : "No list was found.") }'
}

# e2e_panel_ready MAINWINDOW: waits (30 s at most) until start-up has filled the race list, then
# for one round trip through the program's message loop; prints the panel.
e2e_panel_ready() {
  local p="" c="" i
  for i in $(seq 1 300); do
    [ -z "$p" ] && p=$(e2e_panel "$1")
    [ -n "$p" ] && [ -z "$c" ] && c=$(drv child "$p" "$PANEL_ID_RACE_LIST")
    [ -n "$c" ] && [ "$(drv cb-count "$c")" -gt 0 ] 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$p" ] || return 1
  drv send "$1" 0 0 0 >/dev/null
  echo "$p"
}

# e2e_file_id ROMSET FOLDER FILE: the file id of a demo DAT (from the game folder's manifest).
e2e_file_id() {
  awk -F'\t' -v r="$1" -v d="$2" -v f="$3" '$2 == r && $3 == d && $4 == f { print $5; exit }' \
    "$E2E_GAME/manifest.txt"
}

# The nine part lists in panel order, and the file suffix and OriginalList section of each.
E2E_PART_LISTS="$PANEL_ID_FACE_LIST $PANEL_ID_HEAD_LIST $PANEL_ID_BODY_LIST $PANEL_ID_HANDS_LIST \
$PANEL_ID_LEGS_LIST $PANEL_ID_FEET_LIST $PANEL_ID_MAIN_LIST $PANEL_ID_SUB_LIST \
$PANEL_ID_RANGED_LIST"
declare -A E2E_PART_FILE=([$PANEL_ID_FACE_LIST]=Face [$PANEL_ID_HEAD_LIST]=Hd
                          [$PANEL_ID_BODY_LIST]=Bd [$PANEL_ID_HANDS_LIST]=Hands
                          [$PANEL_ID_LEGS_LIST]=Legs [$PANEL_ID_FEET_LIST]=Feet
                          [$PANEL_ID_MAIN_LIST]=Main [$PANEL_ID_SUB_LIST]=Sub
                          [$PANEL_ID_RANGED_LIST]=Range)
declare -A E2E_PART_SECTION=([$PANEL_ID_FACE_LIST]=Face [$PANEL_ID_HEAD_LIST]=Head
                             [$PANEL_ID_BODY_LIST]=Body [$PANEL_ID_HANDS_LIST]=Hands
                             [$PANEL_ID_LEGS_LIST]=Legs [$PANEL_ID_FEET_LIST]=Feet
                             [$PANEL_ID_MAIN_LIST]=Main [$PANEL_ID_SUB_LIST]=Sub
                             [$PANEL_ID_RANGED_LIST]=Range)

# e2e_part_rows ID [STEM]: the rows of a part list for a race stem (Hume-M): its "List\" file,
# then its section of the "OriginalList\" file (e2e_list_rows lines).
e2e_part_rows() {
  local stem="${2:-Hume-M}"
  e2e_list_rows "$E2E_WORK/List/${stem}_${E2E_PART_FILE[$1]}.lst"
  e2e_list_rows "$E2E_WORK/OriginalList/${stem}.lst" "${E2E_PART_SECTION[$1]}"
}

# e2e_npc_rows: the rows of the NPC list with both file tables loaded.
e2e_npc_rows() {
  e2e_list_rows "$E2E_WORK/List/NPC_ROM1.lst"
  e2e_list_rows "$E2E_WORK/List/NPC_ROM2.lst"
  e2e_list_rows "$E2E_WORK/OriginalList/NPC.lst" NPC
}

# e2e_dat_shown ROMSET FOLDER FILE: what the DAT-name label and the file-id display show after
# that demo DAT was loaded ("1-28-80.dat 119").
e2e_dat_shown() { echo "$1-$2-$3.dat $(e2e_file_id "$1" "$2" "$3")"; }

# e2e_info_after MESSAGE...: what the Information box shows when the messages are logged one
# after the other starting from the help text: paragraphs separated by an empty line, the oldest
# dropped while the old content is over 1024 characters (lines as drv text prints them).
e2e_info_after() {
  python3 - "$@" <<'PY'
import sys
box = None  # the help text
for m in sys.argv[1:]:
    if box is None:
        box = ""
    else:
        while len(box) > 1024:
            i = box.find("\r\n\r\n")
            if i < 0:
                box = ""
                break
            box = box[i + 4:]
        box += "\r\n\r\n"
    box += m
print((box or "").replace("\r", ""))
PY
}

# Mode switch checks. The controls that the mode switches (enabled in NPC mode, in PC mode) and
# every other control with the state it was created with ("Stop" unchecked keeps the frame
# display and its up-down disabled); the compact layout has no "Save", "Del", "Edit" or "clear".
E2E_MODE_NPC_ON="$PANEL_ID_FILE_ID_DISPLAY $PANEL_ID_FILE_ID_UPDOWN"
E2E_MODE_PC_ON="$PANEL_ID_SET_LIST $PANEL_ID_SAVE_BUTTON $PANEL_ID_DEL_BUTTON \
$PANEL_ID_EDIT_BUTTON $E2E_PART_LISTS"
E2E_MODE_OTHERS=$(printf '%s\n' "$PANEL_ID_RADIO_NPC 1" "$PANEL_ID_RADIO_PC 1" \
                  "$PANEL_ID_RACE_LIST 1" "$PANEL_ID_MOTION_TYPE_LIST 1" "$PANEL_ID_MOTION_LIST 1" \
                  "$PANEL_ID_FRAME_DISPLAY 0" "$PANEL_ID_FRAME_UPDOWN 0" "$PANEL_ID_STOP_BUTTON 1" \
                  "$PANEL_ID_SPEED_SLIDER 1" "$PANEL_ID_SET_TO_MQO 1" "$PANEL_ID_DAT_TO_MQO 1" \
                  "$PANEL_ID_INFO_BOX 1" "$PANEL_ID_CLEAR_BUTTON 1" | sort)
e2e_mode_compact() {
  E2E_MODE_PC_ON="$PANEL_ID_SET_LIST $E2E_PART_LISTS"
  E2E_MODE_OTHERS=$(echo "$E2E_MODE_OTHERS" | grep -v "^$PANEL_ID_CLEAR_BUTTON ")
}

# e2e_check_mode NAME NPC|PC PANEL: the switched controls as the mode says, every other control
# as it was created, the check mark on the mode's button only.
e2e_check_mode() {
  local states want="" i switched
  states=$(e2e_enabled_states "$3")
  for i in $E2E_MODE_NPC_ON; do want+="$i $([ "$2" = NPC ] && echo 1 || echo 0)"$'\n'; done
  for i in $E2E_MODE_PC_ON; do want+="$i $([ "$2" = PC ] && echo 1 || echo 0)"$'\n'; done
  switched="^($(echo $E2E_MODE_NPC_ON $E2E_MODE_PC_ON | tr ' ' '|')) "
  check "$1: enabled states of the switched controls" "$(echo "$want" | grep -v '^$' | sort)" \
    "$(echo "$states" | grep -E "$switched" | sort)"
  check "$1: every other control keeps its state" "$E2E_MODE_OTHERS" \
    "$(echo "$states" | grep -vE "$switched" | sort)"
  check "$1: check marks (NPC PC)" "$([ "$2" = NPC ] && echo '1 0' || echo '0 1')" \
    "$(drv send "$(drv child "$3" "$PANEL_ID_RADIO_NPC")" 0x00F0 0 0) $(
       drv send "$(drv child "$3" "$PANEL_ID_RADIO_PC")" 0x00F0 0 0)"
}

# e2e_part_counts PANEL: the row counts of the nine part lists and the saved-set list.
e2e_part_counts() {
  local i
  for i in $E2E_PART_LISTS $PANEL_ID_SET_LIST; do
    drv cb-count "$(drv child "$1" "$i")"
  done | xargs
}

# The built-in race rows.
E2E_RACE_ROWS=$(printf '%s\n' Hume-M Hume-F Elvaan-M Elvaan-F Tarutaru-M Tarutaru-F Mithra Galka)
