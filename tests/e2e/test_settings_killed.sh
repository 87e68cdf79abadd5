#!/usr/bin/env bash
# The settings write at exit while the program dies at any moment of it (a file-size limit on
# the process, kill -9 after a delay): the settings file is afterwards the old one or the
# complete new one, never cut; the leftovers of the killed writes go with the next write; a
# settings file that cannot be replaced is reported, not emptied.
source "$(dirname "$0")/lib.sh"
e2e_begin settings_killed
WM_CLOSE=0x0010

# A settings file with a key of another program and no light keys: the new file has both.
old_ini() {
  e2e_ini "[GENERAL]" 'FFXIPath=Z:\nowhere\' "fps=60" "[MENU]" "Axis=1" "[MINE]" "keep=this line"
  cp "$E2E_WORK/Kestrune.ini" "$E2E_WORK/old.ini"
}
# "old", "new" (every key written, the other program's key kept) or what is wrong with it.
ini_state() {
  local ini="$E2E_WORK/Kestrune.ini"
  if cmp -s "$ini" "$E2E_WORK/old.ini"; then echo old; return; fi
  local keys
  keys=$(tr -d '\r' <"$ini" | grep -c -E '^(Version|fps|Axis|MotionSpeed|LightSpecularA|keep|FFXIPath)=')
  if [ "$keys" = 7 ] && tr -d '\r' <"$ini" | grep -qx 'keep=this line' &&
     tr -d '\r' <"$ini" | grep -qx 'FFXIPath=Z:\\nowhere\\'; then
    echo new
  else
    echo "cut: $(stat -c %s "$ini") bytes, $keys of 7 keys"
  fi
}
leftovers() { find "$E2E_WORK" -maxdepth 1 -name '~kst*.tmp' | wc -l; }
start() {  # starts the program and waits until its panel is there; its Unix process in $pid
  e2e_start
  local w
  pid=""
  w=$(e2e_main_window) && e2e_panel_ready "$w" >/dev/null && pid=$(e2e_program_pid)
}

# 1. A file-size limit kills the program at its first write past N bytes during the exit write.
for limit in 0 1 40 300; do
  old_ini
  start
  check "limit $limit: the program's process is found" "yes" "$([ -n "$pid" ] && echo yes)"
  prlimit --pid "$pid" --fsize="$limit"
  drv post "$(e2e_main_window)" $WM_CLOSE 0 0 >/dev/null
  e2e_wait_exit 30 >/dev/null
  check "limit $limit: killed during the exit write" "no" \
    "$(kill -0 "$pid" 2>/dev/null && echo yes || echo no)"
  check "limit $limit: the old settings file, whole" "old" "$(ini_state)"
done
check "the killed writes left temporary files" "yes" "$([ "$(leftovers)" -gt 0 ] && echo yes)"

# 2. The next exit that runs to its end writes the new file and removes the leftovers.
start
drv post "$(e2e_main_window)" $WM_CLOSE 0 0 >/dev/null
check "an exit left to finish exits with 0" "0" "$(e2e_wait_exit 30)"
check "the new settings file, whole" "new" "$(ini_state)"
check "no temporary file is left" "0" "$(leftovers)"

# 3. kill -9 at moments spread over the exit write: from the moment the write starts (the
#    settings file or a temporary file in its folder changes) plus an offset.
kill_during_write() {  # PID OFFSET-MS
  python3 - "$E2E_WORK" "$1" "$2" <<'PY'
import os, signal, sys, time
folder, pid, offset = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) / 1000.0
def state():
    names = sorted(n for n in os.listdir(folder) if n.startswith("~kst") or n == "Kestrune.ini")
    return [(n, os.stat(os.path.join(folder, n)).st_mtime_ns, os.stat(os.path.join(folder, n)).st_size)
            for n in names if os.path.exists(os.path.join(folder, n))]
before = state()
end = time.time() + 20
while time.time() < end:
    try:
        if state() != before:
            break
    except FileNotFoundError:
        break
    time.sleep(0.0005)
time.sleep(offset)
try:
    os.kill(pid, signal.SIGKILL)
except ProcessLookupError:
    pass
PY
}
for offset in 0 2 5 10 20 30 45 70; do
  old_ini
  start
  drv post "$(e2e_main_window)" $WM_CLOSE 0 0 >/dev/null
  kill_during_write "$pid" "$offset"
  e2e_wait_exit 30 >/dev/null
  state=$(ini_state)
  check "kill -9 ${offset} ms into the exit write: the old or the new file, whole" "whole" \
    "$(case $state in old | new) echo whole ;; *) echo "$state" ;; esac)"
done

# 4. A settings file held by another program is not replaced: the exit says so and the file
#    keeps its bytes.
old_ini
start
drv hold "$(e2e_winpath "$E2E_WORK/Kestrune.ini")" 60000 >/dev/null &
holder=$!
sleep 2
drv post "$(e2e_main_window)" $WM_CLOSE 0 0 >/dev/null
box=$(drv wait-dialog Error 30000)
check "a held settings file is reported" "yes" \
  "$(echo "$box" | grep -q 'The settings were not saved. The file .*Kestrune.ini could not be' && echo yes || echo "no: $box")"
drv command "${box%% *}" 1 >/dev/null
check "exit with 0 after the report" "0" "$(e2e_wait_exit 30)"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
check "the held settings file keeps its bytes" "old" "$(ini_state)"
e2e_end
