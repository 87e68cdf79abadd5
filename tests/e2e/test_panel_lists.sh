#!/usr/bin/env bash
# A race pick in PC mode refills the nine part lists from the list files and loads their DATs;
# a pick in a part list loads its row's DAT.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_lists
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=0" "Character2=1"

e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
id() { drv child "$p" "$1"; }
race=$(id $PANEL_ID_RACE_LIST) info=$(id $PANEL_ID_INFO_BOX) display=$(id $PANEL_ID_FILE_ID_DISPLAY)
label=$(e2e_dat_label "$p")
shown() { echo "$(drv text "$label") $(drv text "$display")"; }

# 1. Hume-F (row 1) has no list files in the demo; picking Hume-M (row 0) refills every part list
#    from "List\Hume-M_*.lst" and the sections of "OriginalList\Hume-M.lst".
check "start-up selected the remembered race row 1" "1" "$(drv cb-sel "$race")"
check "Hume-F: no list file, every part list shows the fallback row" \
  "$(for i in $E2E_PART_LISTS; do echo "No list was found."; done)" \
  "$(for i in $E2E_PART_LISTS; do e2e_rows "$(id "$i")"; done)"
e2e_clear_info "$p"
HELP=$(drv text "$info")
drv pick "$race" 0
for i in $E2E_PART_LISTS; do
  check "Hume-M pick: rows of part list $i from its list files" \
    "$(e2e_part_rows "$i" | e2e_row_texts)" "$(e2e_rows "$(id "$i")")"
done
check "Hume-M pick: every part list selects its remembered row 0" "0 0 0 0 0 0 0 0 0" \
  "$(for i in $E2E_PART_LISTS; do drv cb-sel "$(id "$i")"; done | xargs)"
check "Hume-M pick: motion-type list refilled" "Emotions" "$(drv cb-text "$(id $PANEL_ID_MOTION_TYPE_LIST)" 0)"
check "Hume-M pick: the last load of the cascade is the Ranged list's row 0" \
  "$(e2e_dat_shown $(e2e_part_rows $PANEL_ID_RANGED_LIST | head -1 | cut -f1-3))" "$(shown)"
check "Hume-M pick: no message, every list file and DAT was found" "$HELP" "$(drv text "$info")"

# 2. A pick in a part list loads that row's DAT (rows of the original-DAT folder left out: no
#    such folder is set).
for i in $E2E_PART_LISTS; do
  c=$(id "$i") r=0
  while IFS=$'\t' read -r rom folder file _; do
    if [ "$r" -gt 0 ] && [ "$rom" != 100 ]; then
      drv pick "$c" "$r"
      check "pick of row $r in part list $i loads its DAT" "$(e2e_dat_shown "$rom" "$folder" "$file")" \
        "$(shown)"
    fi
    r=$((r + 1))
  done < <(e2e_part_rows "$i")
done
check "no message after the part picks" "$HELP" "$(drv text "$info")"
before=$(shown)
drv pick "$(id $PANEL_ID_HEAD_LIST)" "$(drv cb-sel "$(id $PANEL_ID_HEAD_LIST)")"
check "picking the selected row again loads nothing" "$before" "$(shown)"

# 3. The remembered part rows survive a switch to NPC mode and back: the PC refill of the race
#    list reselects Hume-M and every part list its last picked row.
picked=$(for i in $E2E_PART_LISTS; do drv cb-sel "$(id "$i")"; done | xargs)
drv send "$(id $PANEL_ID_RADIO_NPC)" 0x00F5 0 0 >/dev/null
drv send "$(id $PANEL_ID_RADIO_PC)" 0x00F5 0 0 >/dev/null
check "after NPC and back: the race row and every part list's remembered row" "0 $picked" \
  "$(for i in $PANEL_ID_RACE_LIST $E2E_PART_LISTS; do drv cb-sel "$(id "$i")"; done | xargs)"
check "after NPC and back: the last load is the Ranged list's remembered row" \
  "$(e2e_dat_shown $(e2e_part_rows $PANEL_ID_RANGED_LIST | sed -n "$(( $(drv cb-sel "$(id $PANEL_ID_RANGED_LIST)") + 1 ))p" | cut -f1-3))" \
  "$(shown)"

# 4. The same picks with real input: the mouse opens the Head list, Up and Enter pick row 0; the
#    Down key in the closed list picks row 1.
head=$(id $PANEL_ID_HEAD_LIST)
xdotool windowfocus --sync "$(xdotool search --name 'Zedrin' | head -1)"
r=($(drv rect "$head"))
xdotool mousemove $((r[0] + r[2] / 2)) $((r[1] + r[3] / 2)) click 1
sleep 0.5
xdotool key Up
sleep 0.2
xdotool key Return
sleep 0.5
check "real input: Up and Enter in the open Head list pick and load row 0" \
  "0 $(e2e_dat_shown $(e2e_part_rows $PANEL_ID_HEAD_LIST | sed -n 1p | cut -f1-3))" "$(drv cb-sel "$head") $(shown)"
xdotool keydown Down sleep 0.1 keyup Down
sleep 0.5
check "real input: Down in the closed Head list picks and loads row 1" \
  "1 $(e2e_dat_shown $(e2e_part_rows $PANEL_ID_HEAD_LIST | sed -n 2p | cut -f1-3))" "$(drv cb-sel "$head") $(shown)"

drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
