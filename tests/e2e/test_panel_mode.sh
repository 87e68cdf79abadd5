#!/usr/bin/env bash
# The "NPC" and "PC" radio buttons switch the panel's mode: which controls are enabled, which
# lists are emptied, what the race/NPC list holds; a click or Enter on the checked button changes
# nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_mode
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=1" "Character=0" \
  "Character2=1"
BM_GETCHECK=0x00F0 BM_CLICK=0x00F5 WM_KEYDOWN=0x0100 VK_RETURN=0x0D

e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
id() { drv child "$p" "$1"; }
npc=$(id $PANEL_ID_RADIO_NPC) pc=$(id $PANEL_ID_RADIO_PC)
race=$(id $PANEL_ID_RACE_LIST) info=$(id $PANEL_ID_INFO_BOX)
# The NPC list: NPC_ROM1.lst, NPC_ROM2.lst (both file tables loaded), section NPC of NPC.lst.
NPC_ROWS=$(e2e_npc_rows | e2e_row_texts)

# 1. Start-up clicked "NPC".
e2e_check_mode "start in NPC mode" NPC "$p"
check "NPC mode: the NPC list from the three NPC lists" "$NPC_ROWS" "$(e2e_rows "$race")"
check "NPC mode: part lists and saved-set list empty" "0 0 0 0 0 0 0 0 0 0" "$(e2e_part_counts "$p")"

# 2. BM_CLICK on "PC".
drv send "$pc" $BM_CLICK 0 0 >/dev/null
e2e_check_mode "BM_CLICK on PC" PC "$p"
check "PC mode: the race list holds the built-in race rows" "$E2E_RACE_ROWS" "$(e2e_rows "$race")"
check "PC mode: remembered PC row (Hume-F) selected" "1" "$(drv cb-sel "$race")"
check "PC mode: every part list refilled (Hume-F: the fallback row)" "1 1 1 1 1 1 1 1 1" \
  "$(e2e_part_counts "$p" | cut -d' ' -f1-9)"

# 3. BM_CLICK on the checked "PC", and Enter on it: no switch, so no refill (a refill would log
#    the missing Hume-F list files again).
e2e_clear_info "$p"
drv send "$pc" $BM_CLICK 0 0 >/dev/null
drv send "$pc" $WM_KEYDOWN $VK_RETURN 0 >/dev/null
e2e_check_mode "BM_CLICK and Enter on the checked PC" PC "$p"
check "no refill from the checked button" " [Controls]" "$(drv text "$info" | head -1)"

# 4. BM_CLICK on "NPC": back to NPC mode, the nine part lists and the saved-set list emptied.
drv send "$npc" $BM_CLICK 0 0 >/dev/null
e2e_check_mode "BM_CLICK on NPC" NPC "$p"
check "back in NPC mode: part lists and saved-set list emptied" "0 0 0 0 0 0 0 0 0 0" "$(e2e_part_counts "$p")"
check "back in NPC mode: the NPC list again" "$NPC_ROWS" "$(e2e_rows "$race")"
check "back in NPC mode: the remembered NPC row 0 selected" "0" "$(drv cb-sel "$race")"
label=$(e2e_dat_label "$p") display=$(id $PANEL_ID_FILE_ID_DISPLAY)
shown() { echo "$(drv text "$label") $(drv text "$display")"; }
check "NPC row 0 loaded: DAT name and file id" "$(e2e_dat_shown $(e2e_npc_rows | sed -n 1p | cut -f1-3))" \
  "$(shown)"
drv pick "$race" 4
check "an NPC pick loads its model (row 4, from NPC_ROM2.lst)" \
  "$(e2e_dat_shown $(e2e_npc_rows | sed -n 5p | cut -f1-3))" "$(shown)"
drv pick "$race" 2
check "an NPC pick loads its model (row 2)" "$(e2e_dat_shown $(e2e_npc_rows | sed -n 3p | cut -f1-3))" \
  "$(shown)"

# 5. Enter on the unchecked "PC" switches like a click.
drv send "$pc" $WM_KEYDOWN $VK_RETURN 0 >/dev/null
e2e_check_mode "Enter on the unchecked PC" PC "$p"
check "Enter on PC: the race list holds the race rows" "$E2E_RACE_ROWS" "$(e2e_rows "$race")"
check "the remembered PC row survives the switches" "1" "$(drv cb-sel "$race")"

# 6. The remembered NPC row survives too: back in NPC mode row 2 is selected and loaded again.
drv send "$npc" $BM_CLICK 0 0 >/dev/null
check "the remembered NPC row survives the switches" "2" "$(drv cb-sel "$race")"
check "the remembered NPC row is loaded again" \
  "$(e2e_dat_shown $(e2e_npc_rows | sed -n 3p | cut -f1-3))" "$(shown)"

drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"

e2e_end
