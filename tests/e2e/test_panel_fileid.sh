#!/usr/bin/env bash
# The model file-id display in NPC mode: keypad + and - (sent keys, real keys with Ctrl, the
# up-down's arrows) step to the next NPC id that has a model, wrapping at 1300 and 2799 and
# skipping ids without a mesh or without a file; with no file table a step ends at once.
source "$(dirname "$0")/lib.sh"
e2e_begin panel_fileid
e2e_demo
GAME=$(e2e_winpath "$E2E_GAME/")
WM_KEYDOWN=0x0100 VK_ADD=0x6B VK_SUBTRACT=0x6D VK_RETURN=0x0D

# The demo's NPC ids that show a model, in id order, as "id romset-folder-file.dat": the ids of
# the NPC range in the (merged) file-id table whose DAT holds a mesh.
MODELS=$(python3 - "$E2E_GAME/manifest.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
files = {(f["romSet"], f["folder"], f["file"]): f for f in m["files"]}
for k in sorted(m["fileIds"], key=int):
    e = m["fileIds"][k]
    f = files.get((e["romSet"], e["folder"], e["file"]))
    if 1300 <= int(k) <= 2799 and f and f["content"]["meshes"]:
        print(f'{k} {e["romSet"]}-{e["folder"]}-{e["file"]}.dat')
PY
)
# next_model ID D: the model shown after a step of D (+1/-1) from ID.
next_model() {
  local ids
  ids=$(echo "$MODELS" | awk '{ print $1 }' | xargs)
  python3 -c "
import sys
ids = [int(x) for x in sys.argv[1].split()]; i = int(sys.argv[2]); d = int(sys.argv[3])
up = [x for x in ids if x > i]; down = [x for x in ids if x < i]
print((up[0] if up else ids[0]) if d > 0 else (down[-1] if down else ids[-1]))" "$ids" "$1" "$2"
}
model_of() { echo "$MODELS" | awk -v i="$1" '$1 == i { print $1, $2 }'; }

start_npc() {  # start_npc INI-LINES...: starts in NPC mode, sets w, p, display, label
  e2e_ini "$@" "[CONTROL]" "NPC=1" "Character=0"
  e2e_start
  w=$(e2e_main_window)
  p=$(e2e_panel_ready "$w")
  display=$(drv child "$p" $PANEL_ID_FILE_ID_DISPLAY) label=$(e2e_dat_label "$p")
}
shown() { echo "$(drv text "$display") $(drv text "$label")"; }
# The key goes to the display as the panel sends it (synchronous: nothing modal follows).
send_key() { drv send "$display" $WM_KEYDOWN "$1" 0 >/dev/null; }

# 1. The NPC list's row 0 (Golem, 1300) is shown; keypad keys step through the models.
start_npc "[GENERAL]" "FFXIPath=$GAME"
check "start: the NPC list's first row loaded" "$(model_of 1300)" "$(shown)"
check "the demo has the models the steps below rely on" "1300 1302 1310 1500 1501 2799" \
  "$(echo "$MODELS" | awk '{ print $1 }' | xargs)"
cur=1300 seq_want="" seq_got=""
for i in 1 2 3 4 5 6 7; do
  send_key $VK_ADD
  cur=$(next_model "$cur" 1)
  seq_want+="$(model_of "$cur"), " seq_got+="$(shown), "
done
check "keypad +: up through the models, 1301 (no mesh) and 1303 (no file) skipped, 2799 wraps to 1300" \
  "$seq_want" "$seq_got"
check "a step refills the motion-type list with the NPC row" "-------" "$(e2e_rows "$(drv child "$p" $PANEL_ID_MOTION_TYPE_LIST)")"
seq_want="" seq_got=""
for i in 1 2 3 4 5 6 7; do
  send_key $VK_SUBTRACT
  cur=$(next_model "$cur" -1)
  seq_want+="$(model_of "$cur"), " seq_got+="$(shown), "
done
check "keypad -: down through the models, 1300 wraps to 2799" "$seq_want" "$seq_got"
before=$(shown)
send_key $VK_RETURN
check "any other key does nothing" "$before" "$(shown)"

# 2. Real input: the up-down's arrows, and keypad keys with and without Ctrl in the display.
click_updown() {  # click_updown up|down
  local r y
  r=($(drv rect "$(drv child "$p" $PANEL_ID_FILE_ID_UPDOWN)"))
  [ "$1" = up ] && y=$((r[1] + r[3] / 4)) || y=$((r[1] + 3 * r[3] / 4))
  xdotool mousemove $((r[0] + r[2] / 2)) "$y" click 1
  drv send "$display" 0 0 0 >/dev/null
}
real_key() {  # real_key [ctrl] KEY
  if [ "$1" = ctrl ]; then
    xdotool keydown ctrl sleep 0.1 keydown "$2" sleep 0.15 keyup "$2" sleep 0.1 keyup ctrl
  else
    xdotool keydown "$1" sleep 0.15 keyup "$1"
  fi
  sleep 0.3
  drv send "$display" 0 0 0 >/dev/null
}
xw=$(xdotool search --name 'Zedrin' | head -1)
xdotool windowfocus --sync "$xw"
click_updown up
check "up arrow of the up-down: one step up (1300 to 1302)" "$(model_of 1302)" "$(shown)"
click_updown down
check "down arrow of the up-down: one step down (1302 to 1300)" "$(model_of 1300)" "$(shown)"
click_updown up
r=($(drv rect "$display"))
xdotool mousemove $((r[0] + r[2] / 2)) $((r[1] + r[3] / 2)) click 1   # keyboard focus
real_key ctrl KP_Add
check "Ctrl+keypad + at 1302: 1402 first, then up to 1500" "$(model_of 1500)" "$(shown)"
real_key KP_Subtract
check "keypad - at 1500: 1310" "$(model_of 1310)" "$(shown)"
real_key ctrl KP_Subtract
check "Ctrl+keypad - at 1310: 1210 wraps to 2799" "$(model_of 2799)" "$(shown)"

# 3. A DAT that cannot be read while searching is reported and stepped over: the search goes
#    on to the next id whose DAT holds a mesh, so a missing file never pins the display.
send_key $VK_SUBTRACT; send_key $VK_SUBTRACT; send_key $VK_SUBTRACT; send_key $VK_SUBTRACT
check "back at 1302" "$(model_of 1302)" "$(shown)"
rm "$E2E_GAME/ROM/10/3.dat"
e2e_clear_info "$p"
send_key $VK_ADD
check "keypad + at 1302 with the DAT of 1310 unreadable: steps over it to 1500" \
  "$(model_of 1500)" "$(shown)"
unreadable="The file ${GAME}ROM\\10\\3.dat could not be found."
check "the unreadable DAT is reported once" \
  "$(e2e_info_after "$unreadable")" "$(drv text "$(drv child "$p" $PANEL_ID_INFO_BOX)")"
drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"

# 4. Ids in the table but no DAT with a mesh: a step ends after one pass and leaves the
#    placeholder texts as they were.
e2e_demo
cp "$E2E_GAME/ROM/10/4.dat" "$E2E_WORK/sentinel.dat"
rm "$E2E_GAME"/ROM/10/{0,2,3,4}.dat "$E2E_GAME"/ROM2/1/*.dat
start_npc "[GENERAL]" "FFXIPath=$GAME"
check "no NPC DAT with a mesh: nothing shown at start" "****** *-***-***.dat" "$(shown)"
# A step tries every id; of the unreadable DATs it reports the first one it meets (keypad + on
# the placeholder starts at 2799) and then one line with the count of the others.
unreadable=$(python3 - "$E2E_GAME/manifest.json" "$E2E_GAME" <<'PY'
import json, os, sys
m = json.load(open(sys.argv[1]))
order = [2799] + list(range(1300, 2799))
missing = []
for i in order:
    e = m["fileIds"].get(str(i))
    if e is None:
        continue
    rom = "ROM2" if e["romSet"] == 2 else "ROM"
    if not os.path.exists(f'{sys.argv[2]}/{rom}/{e["folder"]}/{e["file"]}.dat'):
        missing.append(f'{rom}\\{e["folder"]}\\{e["file"]}.dat')
rest = len(missing) - 1
print(missing[0])
print(f'{rest} more file could not be read.' if rest == 1 else f'{rest} more files could not be read.')
PY
)
e2e_clear_info "$p"
send_key $VK_ADD
check "no NPC DAT with a mesh: the first unreadable DAT, then the count of the others" \
  "$(e2e_info_after "The file ${GAME}$(echo "$unreadable" | head -1) could not be found." \
                    "$(echo "$unreadable" | tail -1)")" \
  "$(drv text "$(drv child "$p" $PANEL_ID_INFO_BOX)")"
send_key $VK_SUBTRACT
check "no NPC DAT with a mesh: a step returns and leaves the display" "****** *-***-***.dat" "$(shown)"
# The placeholder text reads as 0: keypad + starts from 1, which wraps to 2799.
cp "$E2E_WORK/sentinel.dat" "$E2E_GAME/ROM/10/4.dat"
send_key $VK_ADD
check "keypad + on the placeholder: from 1, wrapped to 2799" "$(model_of 2799)" "$(shown)"
drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"

# 5. No game folder, so no file table: a step returns at once and changes nothing.
rm -rf "$E2E_GAME" "$E2E_WORK/List" "$E2E_WORK/OriginalList"
start_npc "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_WORK/nowhere/")"
types=$(e2e_rows "$(drv child "$p" $PANEL_ID_MOTION_TYPE_LIST)")
npcs=$(e2e_rows "$(drv child "$p" $PANEL_ID_RACE_LIST)")
send_key $VK_ADD
send_key $VK_SUBTRACT
click_updown up
check "no file table: the display unchanged after the steps" "****** *-***-***.dat" "$(shown)"
check "no file table: the program still answers" "0" "$(drv send "$w" 0 0 0)"
check "no file table: the lists unchanged" "$types|$npcs" \
  "$(e2e_rows "$(drv child "$p" $PANEL_ID_MOTION_TYPE_LIST)")|$(e2e_rows "$(drv child "$p" $PANEL_ID_RACE_LIST)")"
drv command "$w" $IDM_EXIT
check "exit with 0" "0" "$(e2e_wait_exit 30)"
e2e_end
