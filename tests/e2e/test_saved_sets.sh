#!/usr/bin/env bash
# Saving a set while the program dies mid-write (a file-size limit on the process): the saved-set
# file afterwards is the old one, whole; a Save that is let run writes the complete new file.
source "$(dirname "$0")/lib.sh"
e2e_begin saved_sets
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=0" "Character2=0"
WM_KEYDOWN=0x0100 VK_INSERT=0x2D

# 600 sets, as the program writes them.
sets="$E2E_WORK/savedata.dat"
{
  printf '\x83\x6B\x83\x82\x83\x89\x81\x5B\x83\x66\x97\x70\x91\x95\x94\xF5\x83\x5A\x83\x62\x83\x67'
  printf '\x83\x5A\x81\x5B\x83\x75\x83\x66\x81\x5B\x83\x5E\x83\x74\x83\x40\x83\x43\x83\x8B\r\n221\r\n'
  for i in $(seq 1 600); do
    printf '{Set %03d}\r\n1\\27\\82\\Hume-M\r\n' "$i"
    for k in 1 2 3 4 5 6 7 8 9; do printf '1\\28\\%d\\\r\n' "$k"; done
    printf 'END\r\n'
  done
} >"$sets"
cp "$sets" "$E2E_WORK/old.dat"
old_size=$(stat -c %s "$sets")

# Insert in the saved-set list opens the name dialog; OK saves the set as "noname".
save_set() {
  drv post "$(drv child "$p" $PANEL_ID_SET_LIST)" $WM_KEYDOWN $VK_INSERT 0
  local dialog
  dialog=$(drv wait-dialog "Save Model Set" 10000 | cut -d' ' -f1)
  [ -n "$dialog" ] && drv command "$dialog" $IDOK
}

# 1. A size limit below the new file's size: the program is killed while the new file is
#    written. The old file must still be there, byte for byte.
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
check "the 600 sets are listed" "601" "$(drv cb-count "$(drv child "$p" $PANEL_ID_SET_LIST)")"
pid=$(e2e_program_pid)
check "the program's process is found" "yes" "$([ -n "$pid" ] && echo yes)"
prlimit --pid "$pid" --fsize=$((old_size / 2))
save_set
e2e_wait_exit 30 >/dev/null
check "killed mid-write: the program is gone" "no" "$(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
check "killed mid-write: the old file is whole" "same" \
  "$(cmp -s "$E2E_WORK/old.dat" "$sets" && echo same || echo "changed, $(stat -c %s "$sets") bytes")"

# 2. Without the limit the same Save writes the complete new file: the old sets, then the new one.
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
save_set
for i in $(seq 1 100); do [ "$(drv cb-count "$(drv child "$p" $PANEL_ID_SET_LIST)")" = 602 ] && break; sleep 0.1; done
check "the new set is listed" "602" "$(drv cb-count "$(drv child "$p" $PANEL_ID_SET_LIST)")"
check "the new file starts with the old one" "same" \
  "$(cmp -s -n "$old_size" "$E2E_WORK/old.dat" "$sets" && echo same || echo changed)"
check "the new file holds 601 whole sets" "601 601 noname" \
  "$(grep -c '^{' "$sets") $(grep -c '^END' "$sets") $(tail -n 12 "$sets" | head -1 | tr -d '{}\r')"
drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
