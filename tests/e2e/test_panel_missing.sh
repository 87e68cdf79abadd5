#!/usr/bin/env bash
# Missing list files and DATs while the part lists refill: the exact Information-box lines, in panel
# order, the "No list was found." row, and the loads that do happen; the list names by race.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_missing
e2e_demo
PROG=$(e2e_winpath "$E2E_WORK/") GAME=$(e2e_winpath "$E2E_GAME/")
e2e_ini "[GENERAL]" "FFXIPath=$GAME" "[CONTROL]" "NPC=0" "Character2=0"

e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
id() { drv child "$p" "$1"; }
race=$(id $PANEL_ID_RACE_LIST) info=$(id $PANEL_ID_INFO_BOX) display=$(id $PANEL_ID_FILE_ID_DISPLAY)
label=$(e2e_dat_label "$p")
shown() { echo "$(drv text "$label") $(drv text "$display")"; }
# refill: NPC mode and back to PC mode, with the log cleared in between; the race list's PC
# refill selects Hume-M again and its cascade refills and loads the nine part lists.
refill() {
  drv send "$(id $PANEL_ID_RADIO_NPC)" 0x00F5 0 0 >/dev/null
  e2e_clear_info "$p"
  drv send "$(id $PANEL_ID_RADIO_PC)" 0x00F5 0 0 >/dev/null
}

# 1. The Head list file and the DATs of the Legs and Ranged rows 0 are missing. The lines come
#    in panel order (Head's refill, Legs' load, Ranged's load); the Head list falls back to
#    "No list was found.", which loads nothing, so the last load is the Sub list's row 0.
rm "$E2E_WORK/List/Hume-M_Hd.lst" "$E2E_GAME/ROM/28/40.dat" "$E2E_GAME/ROM/28/80.dat"
refill
check "missing Head list file, Legs and Ranged DATs: the lines in panel order" \
  "$(e2e_info_after "The file ${PROG}List\\Hume-M_Hd.lst could not be found." \
                    "The file ${GAME}ROM\\28\\40.dat could not be found." \
                    "The file ${GAME}ROM\\28\\80.dat could not be found.")" "$(drv text "$info")"
check "Head list without any row shows the one fallback row" "No list was found." \
  "$(e2e_rows "$(id $PANEL_ID_HEAD_LIST)")"
check "the last load is the Sub list's row 0" \
  "$(e2e_dat_shown $(e2e_part_rows $PANEL_ID_SUB_LIST | head -1 | cut -f1-3))" "$(shown)"
check "the Legs list keeps its rows although their DAT is missing" \
  "$(e2e_part_rows $PANEL_ID_LEGS_LIST | e2e_row_texts)" "$(e2e_rows "$(id $PANEL_ID_LEGS_LIST)")"
drv pick "$(id $PANEL_ID_HEAD_LIST)" 0
check "picking the fallback row again changes nothing" \
  "$(e2e_dat_shown $(e2e_part_rows $PANEL_ID_SUB_LIST | head -1 | cut -f1-3))" "$(shown)"

# 2. The "OriginalList\" file is missing: one line per part list, and every list keeps its
#    "List\" rows (Body loses the original-list row).
e2e_demo
rm "$E2E_WORK/OriginalList/Hume-M.lst"
refill
line="The file ${PROG}OriginalList\\Hume-M.lst could not be found."
check "missing OriginalList file: one line per part list" \
  "$(e2e_info_after "$line" "$line" "$line" "$line" "$line" "$line" "$line" "$line" "$line")" \
  "$(drv text "$info")"
check "the Body list without its original-list row" "$(e2e_part_rows $PANEL_ID_BODY_LIST | e2e_row_texts)" \
  "$(e2e_rows "$(id $PANEL_ID_BODY_LIST)")"
check "the last load is the Ranged list's row 0 again" \
  "$(e2e_dat_shown $(e2e_part_rows $PANEL_ID_RANGED_LIST | head -1 | cut -f1-3))" "$(shown)"

# 3. Every list file of the race missing: every part list shows the fallback row.
rm "$E2E_WORK"/List/Hume-M_*.lst
refill
check "no list file at all: the fallback row in every part list" \
  "$(for i in $E2E_PART_LISTS; do echo "No list was found."; done)" \
  "$(for i in $E2E_PART_LISTS; do e2e_rows "$(id "$i")"; done)"
lines=()
for i in $E2E_PART_LISTS; do
  lines+=("The file ${PROG}List\\Hume-M_${E2E_PART_FILE[$i]}.lst could not be found." "$line")
done
check "no list file at all: two lines per part list in panel order, the oldest dropped" \
  "$(e2e_info_after "${lines[@]}")" "$(drv text "$info")"

# 4. List names by race: the two Tarutaru rows have a Face file each and share every other
#    file ("Tarutaru_Hd.lst"); a race without any file shows the fallback rows.
e2e_demo
printf '28-0,Tarutaru-M face\r\n' >"$E2E_WORK/List/Tarutaru-M_Face.lst"
printf '28-1,Tarutaru-F face\r\n' >"$E2E_WORK/List/Tarutaru-F_Face.lst"
printf '28-10,Tarutaru hat\r\n' >"$E2E_WORK/List/Tarutaru_Hd.lst"
drv pick "$race" 4
check "Tarutaru-M: its own Face file and the shared Head file" "Tarutaru-M face|Tarutaru hat" \
  "$(e2e_rows "$(id $PANEL_ID_FACE_LIST)")|$(e2e_rows "$(id $PANEL_ID_HEAD_LIST)")"
drv pick "$race" 5
check "Tarutaru-F: its own Face file and the shared Head file" "Tarutaru-F face|Tarutaru hat" \
  "$(e2e_rows "$(id $PANEL_ID_FACE_LIST)")|$(e2e_rows "$(id $PANEL_ID_HEAD_LIST)")"
check "Tarutaru-F: no Body file for the shared stem" "No list was found." "$(e2e_rows "$(id $PANEL_ID_BODY_LIST)")"

# 5. Rows that name no file. The "No list was found." rows load nothing and say nothing beyond
#    the missing list files; a row whose texts are not numbers is named in one line.
e2e_clear_info "$p"
drv pick "$(id $PANEL_ID_MOTION_TYPE_LIST)" 4
check "weapon skills of Tarutaru-F: the fallback row" "No list was found." "$(e2e_rows "$(id $PANEL_ID_MOTION_LIST)")"
check "weapon-skill fallback row: only the missing list files" \
  "$(e2e_info_after "The file ${PROG}List\\Tarutaru_WS.lst could not be found." \
                    "The file ${PROG}OriginalList\\Tarutaru.lst could not be found.")" \
  "$(drv text "$info")"
rm "$E2E_WORK"/List/NPC_ROM*.lst "$E2E_WORK/OriginalList/NPC.lst"
e2e_clear_info "$p"
drv send "$(id $PANEL_ID_RADIO_NPC)" 0x00F5 0 0 >/dev/null
check "NPC list without list files: the fallback row" "No list was found." "$(e2e_rows "$race")"
check "NPC fallback row: only the missing list files" \
  "$(e2e_info_after "The file ${PROG}List\\NPC_ROM1.lst could not be found." \
                    "The file ${PROG}List\\NPC_ROM2.lst could not be found." \
                    "The file ${PROG}OriginalList\\NPC.lst could not be found.")" \
  "$(drv text "$info")"
drv send "$(id $PANEL_ID_RADIO_PC)" 0x00F5 0 0 >/dev/null
printf ' 10-0,Blank-led\r\n..\\10-2,Climbing\r\n' >"$E2E_WORK/List/NPC_ROM1.lst"
drv send "$(id $PANEL_ID_RADIO_NPC)" 0x00F5 0 0 >/dev/null
e2e_clear_info "$p"
drv pick "$race" 1
check "a row with a folder that is not a number: one line naming it" \
  "$(e2e_info_after 'The list row "..\10-2,Climbing" names no DAT file: its folder and file must be numbers.')" \
  "$(drv text "$info")"
e2e_clear_info "$p"
drv pick "$race" 0
check "a blank-led row: one line naming it" \
  "$(e2e_info_after 'The list row " 10-0,Blank-led" names no DAT file: its folder and file must be numbers.')" \
  "$(drv text "$info")"

drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
