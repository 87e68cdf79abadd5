#!/usr/bin/env bash
# The motion list on the demo race: "None" and the groups of each motion type, a picked group
# playing (successive screenshots differ) and held by "Stop" (they agree), weapon skills.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools/view.sh"
e2e_begin motion
e2e_demo
e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[MENU]" "ScreenShot=1" \
  "[CONTROL]" "NPC=0" "Character=0" "Character2=0"
BM_GETCHECK=0x00F0 BM_CLICK=0x00F5

e2e_start
w=$(e2e_main_window) || { echo "no main window"; exit 1; }
p=$(e2e_panel_ready "$w")
view_setup "$w" "$p"
types=$(drv child "$p" $PANEL_ID_MOTION_TYPE_LIST) list=$(drv child "$p" $PANEL_ID_MOTION_LIST)
frame=$(drv child "$p" $PANEL_ID_FRAME_DISPLAY)
stop=$(drv child "$p" $PANEL_ID_STOP_BUTTON)
sleep 1

# The rows a motion type offers, group names with their frame counts, from the manifest: the
# race's for a category, or (category 0 and a DAT's ROM set, folder and file) an NPC's.
groups() { python3 "$KESTRUNE_SOURCE/tests/e2e/tools/motion_groups.py" "$E2E_GAME/manifest.json" "$@"; }
group_names() { groups "$@" | cut -f1; }
group_row() {  # NAME CATEGORY [ROMSET FOLDER FILE]
  local g="$1"; shift
  groups "$@" | cut -f1 | grep -nx "$g" | cut -d: -f1 | awk '{ print $1 - 1 }'
}
group_last_frame() {  # NAME CATEGORY [ROMSET FOLDER FILE]
  local g="$1"; shift
  groups "$@" | awk -F'\t' -v g="$g" '$1 == g { print ($2 > 0 ? $2 - 1 : 0) }'
}
last_frame() { drv text "$frame" | cut -d: -f2; }

# playing DESC: three screenshots in a row; each differs from the one before.
playing() {
  local a b c
  a=$(view_shot) && sleep 0.3 && b=$(view_shot) && sleep 0.3 && c=$(view_shot)
  check "$1: successive screenshots differ" "yes yes" \
    "$([ "$(shot diff "$a" "$b" 2>&1)" != 0 ] && echo yes || echo no) $([ "$(shot diff "$b" "$c" 2>&1)" != 0 ] && echo yes || echo no)"
}
# still DESC: two screenshots half a second apart agree.
still() {
  local a b
  a=$(view_shot) && sleep 0.5 && b=$(view_shot)
  check "$1: successive screenshots agree" "0" "$(shot diff "$a" "$b" 2>&1)"
}

# 1. The motion types of a race; start-up shows "None" and the Emotions groups, playing nothing.
check "motion types" "Emotions
Common
Battle
Chocobo/Fsh.
WS" "$(e2e_rows "$types")"
check "start: motion type Emotions selected" "0" "$(drv cb-sel "$types")"
check "start: None and the Emotions groups" "$(group_names 0)" "$(e2e_rows "$list")"
check "start: None selected" "0" "$(drv cb-sel "$list")"
check "start: no motion in the frame display" "0:0" "$(drv text "$frame")"
still "None"

# 2. Each motion type lists None and the groups of its category.
for t in 1 2 3 0; do
  drv pick "$types" "$t"
  check "type $(drv cb-text "$types" "$t"): None and its groups" "$(group_names "$t")" "$(e2e_rows "$list")"
done

# 3. Picking a group plays it; "Stop" holds it, a second click lets it run on.
drv pick "$types" 1
row=$(group_row wlk 1)
drv pick "$list" "$row"
check "Common: the picked group selected" "wlk" "$(drv cb-text "$list" "$(drv cb-sel "$list")")"
check "Common wlk: last frame of the group in the frame display" "$(group_last_frame wlk 1)" "$(last_frame)"
playing "Common wlk"

drv send "$stop" $BM_CLICK 0 0 >/dev/null
view_click_view
check "Stop: checked" "1" "$(drv send "$stop" $BM_GETCHECK 0 0)"
held=$(drv text "$frame")
still "Stop on"
check "Stop on: the frame display holds its frame" "$held" "$(drv text "$frame")"

drv send "$stop" $BM_CLICK 0 0 >/dev/null
view_click_view
check "Stop: unchecked again" "0" "$(drv send "$stop" $BM_GETCHECK 0 0)"
playing "Stop off"

drv pick "$list" 0
check "None again: no motion" "0:0" "$(drv text "$frame")"
still "None again"
drv pick "$list" "$row"

# 4. "WS": the rows of the race's weapon-skill lists; the remembered row is kept within them.
ws_rows=$({ e2e_list_rows "$E2E_WORK/List/Hume-M_WS.lst"
            e2e_list_rows "$E2E_WORK/OriginalList/Hume-M.lst" WS; } | e2e_row_texts)
drv pick "$types" 4
check "WS: the weapon-skill rows" "$ws_rows" "$(e2e_rows "$list")"
n=$(echo "$ws_rows" | wc -l)
check "WS: the remembered row within the list" "$((row < n ? row : n - 1))" "$(drv cb-sel "$list")"
drv pick "$list" 0
check "WS Demo Combo: selected" "Demo Combo" "$(drv cb-text "$list" "$(drv cb-sel "$list")")"
check "WS Demo Combo: the frames of its three pairs (20 + 16 + 24)" "59" "$(last_frame)"
playing "WS Demo Combo"
drv pick "$list" 1
check "WS Demo Spin: the frames of its two pairs (24 + 24)" "47" "$(last_frame)"
playing "WS Demo Spin"

# 5. Back to a group type: its groups again, the remembered row kept.
drv pick "$types" 1
check "Common again: None and its groups" "$(group_names 1)" "$(e2e_rows "$list")"
check "Common again: the remembered row" "1" "$(drv cb-sel "$list")"

# 6. "Show Animation DAT Numbers": playing a group reports the DATs of its motions.
drv command "$w" $IDM_MOTION_DAT_NUMBERS
sleep 0.3
drv pick "$list" "$row"
check "Animation DAT numbers: the Information box" \
  'the motion being displayed.1-27-82.dat in "wlk0"\r\n1-27-82.dat in "wlk1"\r\ncombined and displayed.' \
  "$(view_info_last)"
logged=$(view_info_raw | md5sum)
drv pick "$list" "$row"
sleep 0.3
check "picking the selected row again plays nothing anew" "$logged" "$(view_info_raw | md5sum)"

# 7. "Show DAT Number": the weapon-skill rows with their numbers.
drv command "$w" $IDM_SHOW_DAT_NUMBER
sleep 0.3
drv pick "$types" 4
check "WS with DAT numbers: the rows" \
  "$({ e2e_list_rows "$E2E_WORK/List/Hume-M_WS.lst"
       e2e_list_rows "$E2E_WORK/OriginalList/Hume-M.lst" WS; } | e2e_row_texts numbers)" \
  "$(e2e_rows "$list")"
drv command "$w" $IDM_SHOW_DAT_NUMBER
drv pick "$types" 1
drv pick "$list" "$row"

# 8. NPC mode: only the motion type "-------"; None and the groups of the NPC's own DAT (the
#    Demo Golem, 10-0); the remembered row plays.
drv send "$(drv child "$p" $PANEL_ID_RADIO_NPC)" $BM_CLICK 0 0 >/dev/null
view_click_view
check "NPC: the one motion type" "-------" "$(e2e_rows "$types")"
check "NPC Demo Golem: None and the groups of its own DAT" "$(group_names 0 1 10 0)" "$(e2e_rows "$list")"
check "NPC Demo Golem: the remembered row" "$row wlk" \
  "$(drv cb-sel "$list") $(drv cb-text "$list" "$(drv cb-sel "$list")")"
check "NPC Demo Golem wlk: last frame in the frame display" "$(group_last_frame wlk 0 1 10 0)" "$(last_frame)"
playing "NPC Demo Golem wlk"
check "exit code" "0" "$(view_exit)"
e2e_end
