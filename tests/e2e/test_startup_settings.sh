#!/usr/bin/env bash
# Start-up from the settings file and the shutdown write.
source "$(dirname "$0")/lib.sh"
e2e_begin startup_settings

normalise() { tr -d '\r' <"$1" | grep -v '^$'; }
run_and_exit() {  # starts the program, waits for its window, exits through the menu
  e2e_start
  local w
  w=$(e2e_main_window) || { echo "no main window"; return 1; }
  sleep "${1:-1}"
  drv command "$w" $IDM_EXIT
  e2e_wait_exit 30
}

# 1. Default run: empty folder, no settings file, no registry key. The remembered NPC row 17
#    is clamped by the refill to the one "No list was found." row, so it is written back as 0.
wine reg delete 'HKLM\SOFTWARE\PlayOnline' /f >/dev/null 2>&1
check "default run exits with 0" "0" "$(run_and_exit 2)"
check "default run writes exactly the default keys, no folder keys" \
  "$(cat "$KESTRUNE_SOURCE/tests/e2e/expected/default.ini")" "$(normalise "$E2E_WORK/Kestrune.ini")"

# 2. Values outside their ranges come back as the program keeps them; unknown sections stay.
cat >"$E2E_WORK/Kestrune.ini" <<'INI'
[GENERAL]
FFXIPath=Z:\nowhere\
fps=45
[MENU]
JPGQuality=300
ScreenShot=5
[CONTROL]
MotionSpeed=99
[CONFIG]
MouseRollSpd=266
LightDiffuseR=7
[MINE]
keep=this line
INI
check "round trip exits with 0" "0" "$(run_and_exit 1)"
ini=$(normalise "$E2E_WORK/Kestrune.ini")
value() { echo "$ini" | grep -m1 "^$1=" | cut -d= -f2-; }
check "fps 45 kept" "45" "$(value fps)"
check "MotionSpeed 99 becomes 10" "10" "$(value MotionSpeed)"
check "JPGQuality 300 becomes 44" "44" "$(value JPGQuality)"
check "MouseRollSpd 266 becomes 10" "10" "$(value MouseRollSpd)"
check "LightDiffuseR 7 stays 7" "7" "$(value LightDiffuseR)"
check "ScreenShot 5 left as it was" "5" "$(value ScreenShot)"
check "unknown section survives" "keep=this line" "$(echo "$ini" | grep -A1 '^\[MINE\]' | tail -1)"
check "explicit game folder used as written, never rewritten" 'Z:\nowhere\' "$(value FFXIPath)"

# 3. A size changed on disk during the run centres that axis at the next start.
e2e_start
w=$(e2e_main_window)
sed -i 's/^MainWindow_Width=.*/MainWindow_Width=900\r/' "$E2E_WORK/Kestrune.ini"
drv command "$w" $IDM_EXIT
check "changed-width run exits with 0" "0" "$(e2e_wait_exit 30)"
ini=$(normalise "$E2E_WORK/Kestrune.ini")
check "MainWindow_X=-5000 after a width change on disk" "-5000" "$(value MainWindow_X)"
check "MainWindow_Y kept" "128" "$(value MainWindow_Y)"

# 4. FFXIPath "none" falls back to the registry; the folder is taken exactly as stored.
mkdir -p "$E2E_WORK/game"
wine reg add 'HKLM\SOFTWARE\PlayOnline\InstallFolder' /v 0001 /t REG_SZ /d 'Z:\from\registry\' /f >/dev/null 2>&1
printf '[GENERAL]\r\nFFXIPath=none\r\n' >"$E2E_WORK/Kestrune.ini"
e2e_start
w=$(e2e_main_window)
sleep 1
info=$(drv text "$(drv child "$(drv child "$w" $PANEL_ID_PANEL)" $PANEL_ID_INFO_BOX)")
drv command "$w" $IDM_EXIT
e2e_wait_exit 30 >/dev/null
check "registry folder used for the file-id table" "yes" \
  "$(echo "$info" | grep -q 'Z:\\from\\registry\\VTABLE.DAT' && echo yes || echo "no: $info")"
wine reg delete 'HKLM\SOFTWARE\PlayOnline' /f >/dev/null 2>&1

# 5. No GL: the DirectX failure box, exit 0, the settings file byte-identical.
cp "$E2E_WORK/Kestrune.ini" "$E2E_WORK/before.ini"
kestrune_xvfb -extension GLX
xpid=$KESTRUNE_X_PID
(
  export DISPLAY=$KESTRUNE_X_DISPLAY
  e2e_start
  box=$(drv wait-dialog Error 30000)
  check "DirectX failure box" "DirectX 8 failed to initialize." "${box#* }"
  drv command "${box%% *}" $IDOK >/dev/null
  check "failed start-up exits with 0" "0" "$(e2e_wait_exit 30)"
  check "settings file unchanged" "same" "$(cmp -s "$E2E_WORK/Kestrune.ini" "$E2E_WORK/before.ini" && echo same || echo changed)"
  exit $E2E_FAILS
) || E2E_FAILS=$((E2E_FAILS + $?))
kill $xpid 2>/dev/null
e2e_end
