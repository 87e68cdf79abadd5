# Helpers for end-to-end scenarios; the Wine environment is already up (tools/wine-env.sh).
set -u
: "${KESTRUNE_BUILD:?}" "${KESTRUNE_SOURCE:?}"
source "$KESTRUNE_SOURCE/tools/wine-env.sh"
E2E_DRIVER="$KESTRUNE_BUILD/kdriver.exe"
E2E_FAILS=0
E2E_PID=""

# e2e_begin NAME: a fresh program folder holding a copy of Kestrune.exe.
e2e_begin() {
  E2E_NAME="$1"
  E2E_WORK="$KESTRUNE_BUILD/e2e/$1"
  rm -rf "$E2E_WORK"
  mkdir -p "$E2E_WORK"
  cp "$KESTRUNE_BUILD/Kestrune.exe" "$E2E_WORK/"
  trap e2e_cleanup EXIT
}

# Starts the program in its folder (the working directory is the program folder).
e2e_start() {
  rm -f "$E2E_WORK/exitcode"
  (cd "$E2E_WORK" && wine Kestrune.exe </dev/null >"$E2E_WORK/stdout.log" 2>&1
   echo $? >"$E2E_WORK/exitcode") &
  E2E_PID=$!
}

# e2e_wait_exit SECONDS: waits for the program; prints its exit code, or "timeout".
e2e_wait_exit() {
  local i
  for i in $(seq 1 $(( $1 * 10 ))); do
    if [ -s "$E2E_WORK/exitcode" ]; then
      cat "$E2E_WORK/exitcode"
      return 0
    fi
    sleep 0.1
  done
  echo timeout
}

drv() { timeout 60 wine "$E2E_DRIVER" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

e2e_main_window() { drv wait-window Kestrune - "${1:-30000}"; }

check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok   - $1"
  else
    echo "FAIL - $1: expected [$2], got [$3]"
    E2E_FAILS=$((E2E_FAILS + 1))
  fi
}

e2e_cleanup() {
  if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
    local w
    w=$(drv wait-window Kestrune - 100)
    [ -n "$w" ] && drv post "$w" 0x0010 0 0
    sleep 2
    kill "$E2E_PID" 2>/dev/null
  fi
}

e2e_end() {
  if [ "$E2E_FAILS" -ne 0 ]; then
    echo "$E2E_NAME: $E2E_FAILS check(s) failed"
    exit 1
  fi
  echo "$E2E_NAME: all checks passed"
  exit 0
}
