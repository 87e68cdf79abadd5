#!/usr/bin/env bash
# Long program folders: every file that fits a path is written although the temporary file
# beside it does not fit the plain path form. A folder of 245 characters (savedata.dat and the
# settings file at 257): a Save and the exit write. A folder of 239 characters, where the
# part lists still fit: an export into Model\ (its files at up to 254 characters). No temporary
# file is left behind.
source "$(dirname "$0")/lib.sh"
e2e_begin long_folder
e2e_demo
top="$E2E_WORK"
WM_COMMAND=0x0111 WM_KEYDOWN=0x0100 VK_INSERT=0x2D LB_SETCURSEL=0x0186

# program_folder LENGTH: a program folder whose path, as Wine shows it ("Z:" + the Unix path
# with "\" for "/" + "\"), is LENGTH characters; the program and the demo lists in it. It
# becomes $E2E_WORK.
program_folder() {
  local long="$top/$1" part
  local need=$(( $1 - 3 - ${#long} ))  # each level adds "/" and its name
  while [ "$need" -gt 0 ]; do
    part=$(( need > 101 ? 100 : need - 1 ))
    [ $(( need - part - 1 )) -eq 1 ] && part=$(( part - 1 ))  # never leave a one-character gap
    long="$long/$(head -c "$part" /dev/zero | tr '\0' d)"
    need=$(( need - part - 1 ))
  done
  mkdir -p "$long"
  cp "$top/Kestrune.exe" "$long/"
  cp -r "$top/List" "$top/OriginalList" "$long/"
  E2E_WORK="$long"
  check "the program folder is $1 characters long" "$1" "$(( ${#long} + 3 ))"
  e2e_ini "[GENERAL]" "FFXIPath=$(e2e_winpath "$E2E_GAME/")" "[CONTROL]" "NPC=0" "Character2=0"
}

# 1. Save and exit in a folder of 245 characters.
program_folder 245
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
drv post "$(drv child "$p" $PANEL_ID_SET_LIST)" $WM_KEYDOWN $VK_INSERT 0 >/dev/null
dialog=$(drv wait-dialog "Save Model Set" 10000 | cut -d' ' -f1)
drv command "$dialog" $IDOK >/dev/null
for i in $(seq 1 100); do [ -f "$E2E_WORK/savedata.dat" ] && break; sleep 0.1; done
check "245: the set is saved" "noname" "$(grep -a -m1 '^{' "$E2E_WORK/savedata.dat" | tr -d '{}\r')"
check "245: the set is listed" "2" "$(drv cb-count "$(drv child "$p" $PANEL_ID_SET_LIST)")"
drv command "$w" $IDM_EXIT
check "245: exit with 0" "0" "$(e2e_wait_exit 30)"
check "245: the settings file is written" "LightSpecularA=20" \
  "$(tr -d '\r' <"$E2E_WORK/Kestrune.ini" | grep '^LightSpecularA=')"
check "245: no temporary file is left" "" "$(find "$E2E_WORK" -name '~kst*' | xargs)"

# 2. A single-part export of the Face as "xyz" into Model\ of a folder of 239 characters.
program_folder 239
e2e_start
w=$(e2e_main_window)
p=$(e2e_panel_ready "$w")
drv post "$p" $WM_COMMAND $PANEL_ID_DAT_TO_MQO 0 >/dev/null
d=$(drv wait-dialog "Convert DAT to MQO" 20000 | cut -d' ' -f1)
drv send "$(drv child "$d" $IDC_MQO_LIST)" $LB_SETCURSEL 0 0 >/dev/null
drv post "$d" $WM_COMMAND $IDOK 0 >/dev/null
save=$(drv wait-dialog "Save As" 20000 | cut -d' ' -f1)
sleep 0.3
name=$(drv child "$save" $ID_FILE_NAME_COMBO || drv child "$save" $ID_FILE_NAME_EDIT)
drv settext "$name" "xyz.mqo" >/dev/null
drv post "$save" $WM_COMMAND $IDOK 0 >/dev/null
box=$(drv wait-dialog Success 30000 || drv wait-dialog Error 1000)
check "239: the export succeeds" "The current model selected" "$(echo "${box#* }" | head -1)"
drv command "${box%% *}" $IDOK >/dev/null
check "239: the export wrote its files" "xyz.mcd xyz.mqo xyz0.bmp xyz0.dds" \
  "$(cd "$E2E_WORK/Model" && ls xyz.mcd xyz.mqo xyz0.bmp xyz0.dds 2>/dev/null | xargs)"
drv command "$w" $IDM_EXIT
check "239: exit with 0" "0" "$(e2e_wait_exit 30)"
check "239: no temporary file is left" "" "$(find "$E2E_WORK" -name '~kst*' | xargs)"
e2e_end
