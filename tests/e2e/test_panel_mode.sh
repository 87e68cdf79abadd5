#!/usr/bin/env bash
# The "NPC" and "PC" radio buttons switch the panel's mode: which controls are enabled, which
# lists are emptied, what the race/NPC list holds; a click on the checked button changes nothing.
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
npc=$(id 3100) pc=$(id 3200) race=$(id 3500) info=$(id 5500)
PARTS="3700 3800 3900 4000 4100 4200 4300 4400 4500"
# The controls that the mode switches, by their state in NPC mode.
NPC_ON="3300 3400" PC_ON="3600 5600 5700 5800 $PARTS"

# expect_mode NAME NPC|PC: the switched controls as the mode says, every other control as in
# the first state recorded, the check marks on the mode's button.
BASE=""
expect_mode() {
  local states want="" i others
  states=$(e2e_enabled_states "$p")
  for i in $NPC_ON; do want+="$i $([ "$2" = NPC ] && echo 1 || echo 0)"$'\n'; done
  for i in $PC_ON; do want+="$i $([ "$2" = PC ] && echo 1 || echo 0)"$'\n'; done
  check "$1: enabled states of the switched controls" "$(echo "$want" | grep -v "^$" | sort)" \
    "$(echo "$states" | grep -E "^($(echo $NPC_ON $PC_ON | tr ' ' '|')) " | sort)"
  others=$(echo "$states" | grep -vE "^($(echo $NPC_ON $PC_ON | tr ' ' '|')) " | sort)
  [ -z "$BASE" ] && BASE="$others"
  check "$1: every other control keeps its state" "$BASE" "$others"
  check "$1: check marks (NPC PC)" "$([ "$2" = NPC ] && echo '1 0' || echo '0 1')" \
    "$(drv send "$npc" $BM_GETCHECK 0 0) $(drv send "$pc" $BM_GETCHECK 0 0)"
}
part_counts() { local i; for i in $PARTS 3600; do echo -n "$(drv cb-count "$(id "$i")") "; done; }

# The NPC list: NPC_ROM1.lst, NPC_ROM2.lst (both file tables loaded), section NPC of NPC.lst.
NPC_ROWS=$(e2e_npc_rows | e2e_row_texts)
PC_ROWS="Hume-M
Hume-F
Elvaan-M
Elvaan-F
Tarutaru-M
Tarutaru-F
Mithra
Galka"

# 1. Start-up clicked "NPC".
expect_mode "start in NPC mode" NPC
check "NPC mode: the NPC list from the three NPC lists" "$NPC_ROWS" "$(e2e_rows "$race")"
check "NPC mode: part lists and saved-set list empty" "0 0 0 0 0 0 0 0 0 0 " "$(part_counts)"

# 2. BM_CLICK on "PC".
drv send "$pc" $BM_CLICK 0 0 >/dev/null
expect_mode "BM_CLICK on PC" PC
check "PC mode: the race list holds the built-in race rows" "$PC_ROWS" "$(e2e_rows "$race")"
check "PC mode: remembered PC row (Hume-F) selected" "1" "$(drv cb-sel "$race")"
check "PC mode: every part list refilled" "1 1 1 1 1 1 1 1 1" \
  "$(for i in $PARTS; do [ "$(drv cb-count "$(id "$i")")" -ge 1 ] && echo -n 1 || echo -n 0; \
     [ "$i" != 4500 ] && echo -n ' '; done)"

# 3. BM_CLICK on the checked "PC", and Enter on it: no switch, so no refill (a refill would log
#    the missing Hume-F list files again).
e2e_clear_info "$p"
drv send "$pc" $BM_CLICK 0 0 >/dev/null
drv post "$pc" $WM_KEYDOWN $VK_RETURN 0
drv send "$pc" 0 0 0 >/dev/null
expect_mode "BM_CLICK and Enter on the checked PC" PC
check "no refill from the checked button" " [Controls]" "$(drv text "$info" | head -1)"

# 4. BM_CLICK on "NPC": back to NPC mode, the nine part lists and the saved-set list emptied.
drv send "$npc" $BM_CLICK 0 0 >/dev/null
expect_mode "BM_CLICK on NPC" NPC
check "back in NPC mode: part lists and saved-set list emptied" "0 0 0 0 0 0 0 0 0 0 " "$(part_counts)"
check "back in NPC mode: the NPC list again" "$NPC_ROWS" "$(e2e_rows "$race")"

# 5. Enter on the unchecked "PC" switches like a click.
drv post "$pc" $WM_KEYDOWN $VK_RETURN 0
drv send "$pc" 0 0 0 >/dev/null
expect_mode "Enter on the unchecked PC" PC
check "Enter on PC: the race list holds the race rows" "$PC_ROWS" "$(e2e_rows "$race")"

drv command "$w" 40001
check "exit with 0" "0" "$(e2e_wait_exit 30)"

# 6. With the ROM tables only (no ROM2 tables), the NPC list leaves out "NPC_ROM2.lst" and does
#    not look for it (a missing NPC_ROM2.lst logs nothing).
rm "$E2E_GAME/ROM2/VTABLE2.DAT" "$E2E_GAME/ROM2/FTABLE2.DAT" "$E2E_WORK/List/NPC_ROM2.lst"
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=1" "Character=0"
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
check "ROM tables only: the NPC list from NPC_ROM1.lst and section NPC of NPC.lst" \
  "$({ e2e_list_rows "$E2E_WORK/List/NPC_ROM1.lst"; e2e_list_rows "$E2E_WORK/OriginalList/NPC.lst" NPC; } | e2e_row_texts)" \
  "$(e2e_rows "$(drv child "$p" 3500)")"
check "ROM tables only: NPC_ROM2.lst not looked for" "" \
  "$(drv text "$(drv child "$p" 5500)" | grep NPC_ROM2)"
drv command "$w" 40001
check "exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
