#!/usr/bin/env bash
# The main window opens with its title and size, shows the version box and exits cleanly.
source "$(dirname "$0")/lib.sh"
e2e_begin main_window
e2e_start
win=$(e2e_main_window)
check "main window of class Kestrune" "yes" "$([ -n "$win" ] && echo yes || echo no)"
check "title" "(>^.^)> Zedrin - Eng version 2.21" "$(drv text "$win")"
check "outer size and centred on 1280x1024" "128 128 1024 768" "$(drv rect "$win")"
style=$(drv style "$win")
# caption, system menu and minimise box; no sizing border, no maximise box
check "window style" "0xca0000" "$(printf '0x%x' $(( style & 0xCF0000 )))"

drv command "$win" $IDM_VERSION
box=$(drv wait-dialog "Version Info" 10000)
check "version box text" "Kestrune
(>^.^)> Zedrin - Eng
Version : 2.21" "$(echo "${box#* }")"
drv command "${box%% *}" $IDOK >/dev/null
drv wait-gone "${box%% *}" 10000

drv command "$win" $IDM_EXIT
check "exit command ends the process with code 0" "0" "$(e2e_wait_exit 20)"
e2e_end
