#!/usr/bin/env bash
# "Show DAT Number": the lists keep their row texts until their next fill, which shows
# "romset-folder-file:label"; the motion-type list never shows numbers.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_datnumber
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=0" "Character2=0"
BM_CLICK=0x00F5

e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
id() { drv child "$p" "$1"; }
race=$(id $PANEL_ID_RACE_LIST)

drv send "$w" 0x0111 $IDM_SHOW_DAT_NUMBER 0 >/dev/null   # WM_COMMAND, synchronous: nothing modal
check "checked: the race list keeps its text until refilled" "Hume-M" "$(drv cb-text "$race" 0)"
check "checked: a part list keeps its texts until refilled" \
  "$(e2e_part_rows $PANEL_ID_FACE_LIST | e2e_row_texts)" "$(e2e_rows "$(id $PANEL_ID_FACE_LIST)")"
drv pick "$race" 1
check "Hume-F pick: the fallback row with its numbers" "0-*-*:No list was found." \
  "$(e2e_rows "$(id $PANEL_ID_FACE_LIST)")"
drv pick "$race" 0
for i in $E2E_PART_LISTS; do
  check "Hume-M pick: rows of part list $i with their numbers" \
    "$(e2e_part_rows "$i" | e2e_row_texts numbers)" "$(e2e_rows "$(id "$i")")"
done
check "the motion-type list never shows numbers" "Emotions
Common
Battle
Chocobo/Fsh.
WS" "$(e2e_rows "$(id $PANEL_ID_MOTION_TYPE_LIST)")"
check "the race list is refilled only by a mode switch" "Hume-M" "$(drv cb-text "$race" 0)"
drv send "$(id $PANEL_ID_RADIO_NPC)" $BM_CLICK 0 0 >/dev/null
check "NPC mode: the NPC list with its numbers" "$(e2e_npc_rows | e2e_row_texts numbers)" \
  "$(e2e_rows "$race")"
check "NPC mode: the motion-type list without numbers" "-------" "$(e2e_rows "$(id $PANEL_ID_MOTION_TYPE_LIST)")"
drv send "$(id $PANEL_ID_RADIO_PC)" $BM_CLICK 0 0 >/dev/null
check "PC mode: the race rows with their numbers" "1-27-82:Hume-M
1-32-58:Hume-F
1-37-31:Elvaan-M
1-42-4:Elvaan-F
1-46-93:Tarutaru-M
1-46-93:Tarutaru-F
1-51-89:Mithra
1-56-59:Galka" "$(e2e_rows "$race")"

drv send "$w" 0x0111 $IDM_SHOW_DAT_NUMBER 0 >/dev/null   # WM_COMMAND, synchronous: nothing modal
check "unchecked: the numbers stay until the next fill" "1-27-82:Hume-M" "$(drv cb-text "$race" 0)"
drv send "$(id $PANEL_ID_RADIO_NPC)" $BM_CLICK 0 0 >/dev/null
check "unchecked: labels again at the next fill" "$(e2e_npc_rows | e2e_row_texts)" "$(e2e_rows "$race")"

drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
