#!/usr/bin/env bash
# Timed runs of the real program under Wine, for measurements by hand (never pass or fail).
# Needs a Wine environment that is up (tools/wine-env.sh: kestrune_wine_up) and a built win tier.
#   speed.sh [EXE] [ROWS]   EXE: the Kestrune.exe to time (build/win/Kestrune.exe by default);
#                           ROWS: rows of the long list file (200000 by default)
# Prints, in milliseconds: start-up on the demo, start-up with a long NPC list, with a long
# part list and with five part lists of the largest size, a race pick with missing list files
# and DATs, one NPC step on a file-id table whose NPC ids all name unreadable DATs, a
# whole-model export from the save dialog's OK to the "Success" box, and a bare save dialog's
# close (what Wine alone needs).
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
exe=$(realpath "${1:-$root/build/win/Kestrune.exe}")
rows=${2:-200000}
work="$root/build/win/speed"

source "$root/tests/e2e/tools/driver.sh"

# fresh [INI LINES...]: a program folder with the demo game folder and Kestrune.ini.
fresh() {
  rm -rf "$work/program"
  mkdir -p "$work/program"
  cp "$exe" "$work/program/Kestrune.exe"
  python3 "$root/tools/gamedata/make_gamedata.py" --game "$work/program/game" \
    --program "$work/program" >/dev/null
  {
    printf '[GENERAL]\r\nFFXIPath=%s\\\r\n' "$(winpath "$work/program/game")"
    local l
    for l in "$@"; do printf '%s\r\n' "$l"; done
  } >"$work/program/Kestrune.ini"
}
start() { drv time-start "$(winpath "$work/program/Kestrune.exe")" 120000; }
main_window() { drv wait-window Kestrune - 30000; }
quit() {
  local w
  w=$(main_window) && drv post "$w" 0x0010 0 0 >/dev/null
  for _ in $(seq 1 100); do
    pgrep -f "$(winpath "$work/program/Kestrune.exe" | sed 's/\\/\\\\/g')" >/dev/null || return 0
    sleep 0.1
  done
}
# long_list FILE ROWS: a list file of ROWS entries naming the demo's first NPC DAT.
long_list() {
  python3 - "$1" "$2" <<'PY'
import sys
with open(sys.argv[1], "w", newline="\r\n") as f:
    for i in range(int(sys.argv[2])):
        f.write(f"10-0,Row {i}\n")
PY
}

mkdir -p "$work"
echo "program: $exe"

fresh "[CONTROL]" "NPC=0" "Character2=0"
echo "start-up, demo (PC mode): $(start) ms"
quit

fresh "[CONTROL]" "NPC=1"
long_list "$work/program/List/NPC_ROM1.lst" "$rows"
echo "start-up, NPC list of $rows rows: $(start) ms"
quit

fresh "[CONTROL]" "NPC=0" "Character2=0"
long_list "$work/program/List/Hume-M_Hd.lst" "$rows"
echo "start-up, Head list of $rows rows: $(start) ms"
quit

# Five part lists of the shortest rows, each just under the list-file size limit.
fresh "[CONTROL]" "NPC=0" "Character2=0"
for s in Face Hd Bd Hands Legs; do yes 1-1, | head -c 8388605 >"$work/program/List/Hume-M_$s.lst"; done
echo "start-up, five part lists of 8 MiB of \"1-1,\" rows: $(start) ms"
quit

# A race without list files or DATs: Elvaan-M (row 2).
fresh "[CONTROL]" "NPC=0" "Character2=0"
start >/dev/null
w=$(main_window)
p=$(drv child "$w" $PANEL_ID_PANEL)
t=$(drv time-pick "$(drv child "$p" $PANEL_ID_RACE_LIST)" 2)
lines=$(drv text "$(drv child "$p" $PANEL_ID_INFO_BOX)" | grep -c 'could not be found')
echo "race pick, $lines missing files: ${t% *} ms"
quit

# The NPC ids of the file-id table all name DATs that do not exist.
fresh "[CONTROL]" "NPC=1"
python3 - "$work/program/game" <<'PY'
import sys, struct
g = sys.argv[1]
vt = bytearray(open(f"{g}/VTABLE.DAT", "rb").read()); ft = bytearray(open(f"{g}/FTABLE.DAT", "rb").read())
vt2 = bytearray(open(f"{g}/ROM2/VTABLE2.DAT", "rb").read())
for i in range(1300, 2800):
    vt[i] = 1; vt2[i] = 0
    struct.pack_into("<H", ft, 2 * i, (300 + i // 128) * 128 + i % 128)
open(f"{g}/VTABLE.DAT", "wb").write(vt); open(f"{g}/FTABLE.DAT", "wb").write(ft)
open(f"{g}/ROM2/VTABLE2.DAT", "wb").write(vt2)
PY
start >/dev/null
w=$(main_window)
p=$(drv child "$w" $PANEL_ID_PANEL)
t=$(drv time-send "$(drv child "$p" $PANEL_ID_FILE_ID_DISPLAY)" 0x0100 0x6B 0)
lines=$(drv text "$(drv child "$p" $PANEL_ID_INFO_BOX)" | grep -c .)
echo "NPC step over 1500 unreadable DATs: ${t% *} ms ($lines lines in the box)"
quit

# Whole-model export of the demo character, from the save dialog's OK to the "Success" box.
for k in 1 2 3; do
  fresh "[CONTROL]" "NPC=0" "Character2=0"
  start >/dev/null
  w=$(main_window)
  p=$(drv child "$w" $PANEL_ID_PANEL)
  drv post "$p" 0x0111 $PANEL_ID_SET_TO_MQO 0 >/dev/null
  dialog=$(drv wait-dialog - 20000 | cut -d' ' -f1)
  sleep 0.5
  name=$(drv child "$dialog" $ID_FILE_NAME_COMBO || drv child "$dialog" $ID_FILE_NAME_EDIT)
  drv settext "$name" "whole$k.mqo" >/dev/null
  t=$(drv time-ok "$dialog" Success 60000)
  box=$(drv wait-dialog Success 5000 | cut -d' ' -f1)
  drv post "$box" 0x0111 $IDOK 0 >/dev/null
  echo "whole-model export, OK to Success: $t ms"
  quit
done
for k in 1 2 3; do echo "bare save dialog, OK to its return: $(drv bare-save) ms"; done
