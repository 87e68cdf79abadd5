#!/usr/bin/env bash
# Part lists past the row limit: five list files of the shortest rows, each just under the
# list-file size limit (1.7 million rows). The program starts, each of those lists shows its
# first 250000 rows, the Information box names every file that was cut, and the program exits
# normally.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_large_lists
e2e_demo
PROG=$(e2e_winpath "$E2E_WORK/") GAME=$(e2e_winpath "$E2E_GAME/")
e2e_ini "[GENERAL]" "FFXIPath=$GAME" "[CONTROL]" "NPC=0" "Character2=0"
LARGE="$PANEL_ID_FACE_LIST $PANEL_ID_HEAD_LIST $PANEL_ID_BODY_LIST $PANEL_ID_HANDS_LIST
$PANEL_ID_LEGS_LIST"
for i in $LARGE; do
  e2e_repeated_lines "$E2E_WORK/List/Hume-M_${E2E_PART_FILE[$i]}.lst" 8388605 "1-1,"
done

e2e_start
w=$(e2e_main_window 60000)
p=$(e2e_panel_ready "$w")
id() { drv child "$p" "$1"; }

check "the five large lists hold 250000 rows each" "250000 250000 250000 250000 250000" \
  "$(for i in $LARGE; do drv cb-count "$(id "$i")"; done | xargs)"
for i in $PANEL_ID_FEET_LIST $PANEL_ID_MAIN_LIST $PANEL_ID_SUB_LIST $PANEL_ID_RANGED_LIST; do
  check "part list $i keeps the rows of its list files" \
    "$(e2e_part_rows "$i" | e2e_row_texts)" "$(e2e_rows "$(id "$i")")"
done
# Each large list: its cut line, then the load of its row 0, whose DAT the demo lacks; the Body
# list's section of the OriginalList file finds the list already full.
dat="The file ${GAME}ROM\\1\\1.dat could not be found."
full="The list file ${PROG}OriginalList\\Hume-M.lst would take the list past 250000 rows:"
full+=" none of its rows are shown."
lines=()
for i in $LARGE; do
  lines+=("The list file ${PROG}List\\Hume-M_${E2E_PART_FILE[$i]}.lst has more than 250000 rows:\
 only the first 250000 are shown.")
  [ "$i" = "$PANEL_ID_BODY_LIST" ] && lines+=("$full")
  lines+=("$dat")
done
check "every cut list file named in the Information box, in panel order" \
  "$(e2e_info_after "${lines[@]}")" "$(drv text "$(id $PANEL_ID_INFO_BOX)")"

drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"
check "no uncaught exception" "0" "$(grep -c 'terminate called' "$E2E_WORK/stdout.log")"
e2e_end
