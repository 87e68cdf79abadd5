#!/usr/bin/env bash
# The mode switch with the ROM file tables only, and in the compact layout.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_mode_variants
e2e_demo
BM_CLICK=0x00F5

# 1. With the ROM tables only (no ROM2 tables), the NPC list leaves out "NPC_ROM2.lst" and does
#    not look for it (a missing NPC_ROM2.lst logs nothing).
rm "$E2E_GAME/ROM2/VTABLE2.DAT" "$E2E_GAME/ROM2/FTABLE2.DAT" "$E2E_WORK/List/NPC_ROM2.lst"
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=1" "Character=0"
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
check "ROM tables only: the NPC list from NPC_ROM1.lst and section NPC of NPC.lst" \
  "$({ e2e_list_rows "$E2E_WORK/List/NPC_ROM1.lst"; e2e_list_rows "$E2E_WORK/OriginalList/NPC.lst" NPC; } | e2e_row_texts)" \
  "$(e2e_rows "$(drv child "$p" $PANEL_ID_RACE_LIST)")"
check "ROM tables only: NPC_ROM2.lst not looked for" "" \
  "$(drv text "$(drv child "$p" $PANEL_ID_INFO_BOX)" | grep NPC_ROM2)"
drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"

# 2. Compact layout (window height below 520): "Save", "Del", "Edit" and "clear" have no window;
#    the switches in both directions act on the controls that exist.
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "MainWindow_Width=640" \
  "MainWindow_Height=480" "[CONTROL]" "NPC=1" "Character=0"
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
npc=$(drv child "$p" $PANEL_ID_RADIO_NPC) pc=$(drv child "$p" $PANEL_ID_RADIO_PC)
race=$(drv child "$p" $PANEL_ID_RACE_LIST)
check "compact layout: no Save, Del, Edit or clear button" "" \
  "$(e2e_enabled_states "$p" | grep -E "^($PANEL_ID_SAVE_BUTTON|$PANEL_ID_DEL_BUTTON|\
$PANEL_ID_EDIT_BUTTON|$PANEL_ID_CLEAR_BUTTON) ")"
e2e_mode_compact
e2e_check_mode "compact, start in NPC mode" NPC "$p"
drv send "$pc" $BM_CLICK 0 0 >/dev/null
e2e_check_mode "compact, BM_CLICK on PC" PC "$p"
check "compact, PC mode: the race rows" "$E2E_RACE_ROWS" "$(e2e_rows "$race")"
drv send "$npc" $BM_CLICK 0 0 >/dev/null
e2e_check_mode "compact, BM_CLICK on NPC" NPC "$p"
check "compact, NPC mode: part lists and saved-set list emptied" "0 0 0 0 0 0 0 0 0 0" "$(e2e_part_counts "$p")"
drv command "$w" $IDM_EXIT
check "compact: exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
