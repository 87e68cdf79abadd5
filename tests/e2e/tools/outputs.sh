#!/usr/bin/env bash
# Every file the real program writes from the demo folder, collected for a byte comparison
# between two builds (by hand: diff -r OUT1 OUT2). Needs a Wine environment that is up
# (tools/wine-env.sh: kestrune_wine_up) and a built win tier.
#   outputs.sh EXE OUT
# PC mode (Hume-M): a single-part export of every loaded part, then, without motion, a
# whole-model export; a motion paused on a fixed frame and a whole-model export in that pose;
# NPC mode: a single-part and a whole-model export; then every single-part export converted
# back into its DAT. OUT receives Model\ (MQO, BMP, DDS, MCD), the converted DATs, Backup\ and
# the texts of the boxes shown.
set -u
root=$(cd "$(dirname "$0")/../../.." && pwd)
exe=$(realpath "$1")
dest=$(realpath -m "$2")
work="$root/build/win/outputs"
WM_COMMAND=0x0111 BM_CLICK=0x00F5 LB_SETCURSEL=0x0186 WM_KEYDOWN=0x0100 VK_ADD=0x6B

source "$root/tests/e2e/tools/driver.sh"
log() { :; }

# wait_caption CAPTION...: the first of these dialogs or boxes to show; prints "caption|hwnd|text".
wait_caption() {
  local i c found
  for i in $(seq 1 200); do
    for c in "$@"; do
      if found=$(drv wait-dialog "$c" 0); then
        echo "$c|${found%% *}|${found#* }"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
# answer_box: the "Success" or "Error" box is logged and answered with OK.
answer_box() {
  local box
  box=$(wait_caption Success Error) || { log "no box"; return 1; }
  log "$box" | cut -d'|' -f1,3
  echo "${box%%|*}: $(echo "$box" | cut -d'|' -f3-)" >>"$dest/boxes.txt"
  local h
  h=$(echo "$box" | cut -d'|' -f2)
  drv post "$h" $WM_COMMAND $IDOK 0 >/dev/null
  drv wait-gone "$h" 10000 >/dev/null
}
# file_dialog CAPTION NAME: the save or open dialog gets NAME and OK; then the result box is
# answered.
file_dialog() {
  local dialog name
  dialog=$(wait_caption "$1" | cut -d'|' -f2) || { log "no $1 dialog"; return 1; }
  sleep 0.3
  name=$(drv child "$dialog" $ID_FILE_NAME_COMBO || drv child "$dialog" $ID_FILE_NAME_EDIT)
  drv settext "$name" "$2" >/dev/null
  drv post "$dialog" $WM_COMMAND $IDOK 0 >/dev/null
  drv wait-gone "$dialog" 20000 >/dev/null
  answer_box
}

rm -rf "$work" "$dest"
mkdir -p "$work/program" "$dest"
cp "$exe" "$work/program/Kestrune.exe"
python3 "$root/tools/gamedata/make_gamedata.py" --game "$work/program/game" --program "$work/program" >/dev/null
printf '[GENERAL]\r\nFFXIPath=%s\\\r\n[CONTROL]\r\nNPC=0\r\nCharacter2=0\r\n' \
  "$(winpath "$work/program/game")" >"$work/program/Kestrune.ini"
drv time-start "$(winpath "$work/program/Kestrune.exe")" 120000 >/dev/null
w=$(drv wait-window Kestrune - 30000)
p=$(drv child "$w" $PANEL_ID_PANEL)

# Single-part exports of the loaded parts (the part dialog's rows are the slots 0 to 9).
for row in 0 1 2 3 4 5 6 7 8 9; do
  drv post "$p" $WM_COMMAND $PANEL_ID_DAT_TO_MQO 0 >/dev/null
  d=$(drv wait-dialog "Convert DAT to MQO" 20000 | cut -d' ' -f1)
  drv send "$(drv child "$d" $IDC_MQO_LIST)" $LB_SETCURSEL $row 0 >/dev/null
  drv post "$d" $WM_COMMAND $IDOK 0 >/dev/null
  next=$(wait_caption "Save As" Error)
  if [ "${next%%|*}" = Error ]; then
    h=$(echo "$next" | cut -d'|' -f2)
    drv post "$h" $WM_COMMAND $IDOK 0 >/dev/null
    drv wait-gone "$h" 10000 >/dev/null
    drv post "$d" $WM_COMMAND $IDCANCEL 0 >/dev/null
    drv wait-gone "$d" 10000 >/dev/null
    continue
  fi
  file_dialog "Save As" "part$row.mqo"
  echo "$row" >>"$work/parts"
done
# Without motion now (a single-part export drops it): the whole model in its bind pose.
drv post "$p" $WM_COMMAND $PANEL_ID_SET_TO_MQO 0 >/dev/null
file_dialog "Save As" "whole_bind.mqo"
# Paused, the first Common motion group played from frame 0, five frames on.
stop=$(drv child "$p" $PANEL_ID_STOP_BUTTON)
drv send "$stop" $BM_CLICK 0 0 >/dev/null
drv pick "$(drv child "$p" $PANEL_ID_MOTION_TYPE_LIST)" 1 >/dev/null
drv pick "$(drv child "$p" $PANEL_ID_MOTION_LIST)" 1 >/dev/null
frame=$(drv child "$p" $PANEL_ID_FRAME_DISPLAY)
for k in 1 2 3 4 5; do drv send "$frame" $WM_KEYDOWN $VK_ADD 0 >/dev/null; done
drv text "$frame" | sed 's/^/frame: /' >>"$dest/boxes.txt"
drv post "$p" $WM_COMMAND $PANEL_ID_SET_TO_MQO 0 >/dev/null
file_dialog "Save As" "whole_posed.mqo"
drv send "$stop" $BM_CLICK 0 0 >/dev/null

# Every single-part export of PC mode back into its DAT (the parts are still loaded).
for row in $(cat "$work/parts" 2>/dev/null); do
  drv post "$w" $WM_COMMAND $IDM_MQO_TO_DAT 0 >/dev/null
  file_dialog Open "part$row.mcd"
done

# NPC mode: the first NPC row, exported and converted back.
drv send "$(drv child "$p" $PANEL_ID_RADIO_NPC)" $BM_CLICK 0 0 >/dev/null
drv post "$p" $WM_COMMAND $PANEL_ID_DAT_TO_MQO 0 >/dev/null
file_dialog "Save As" "npc_part.mqo"
drv post "$p" $WM_COMMAND $PANEL_ID_SET_TO_MQO 0 >/dev/null
file_dialog "Save As" "npc_whole.mqo"
drv post "$w" $WM_COMMAND $IDM_MQO_TO_DAT 0 >/dev/null
file_dialog Open "npc_part.mcd"

drv text "$(drv child "$p" $PANEL_ID_INFO_BOX)" >"$dest/info.txt"
drv post "$w" 0x0010 0 0 >/dev/null
sleep 2

cp -r "$work/program/Model" "$dest/Model"
[ -d "$work/program/Backup" ] && cp -r "$work/program/Backup" "$dest/Backup"
# Every DAT of the program folder, the ones the conversions rewrote among them.
mkdir -p "$dest/dat"
(cd "$work/program" && find . -path ./Backup -prune -o -iname '*.dat' -print |
  while read -r f; do cp --parents "$f" "$dest/dat/"; done)
(cd "$dest" && find . -type f | sort | xargs sha256sum) >"$dest/SHA256SUMS"
wc -l <"$dest/SHA256SUMS"
