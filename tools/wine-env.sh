# Sourced by tools/test, tools/run and the end-to-end scenarios.
# kestrune_wine_up DIR : own 32-bit prefix under DIR, own Xvfb display unless one is given,
#                        Wine's services started detached, one idle GUI process kept alive.
# kestrune_wine_down   : stops exactly what kestrune_wine_up started.

kestrune_wine_vars() {
  export WINEARCH=win32
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
}

# kestrune_xvfb [EXTRA ARGS]: starts an Xvfb on a display it picks itself (no race between
# parallel callers); sets KESTRUNE_X_PID and KESTRUNE_X_DISPLAY (":N").
kestrune_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$fdfile" >/dev/null 2>&1 </dev/null &
  KESTRUNE_X_PID=$!
  local i n=""
  for i in $(seq 1 100); do
    n=$(tr -dc '0-9' <"$fdfile")
    [ -n "$n" ] && break
    sleep 0.1
  done
  rm -f "$fdfile"
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  KESTRUNE_X_DISPLAY=":$n"
}

kestrune_wine_up() {
  local dir="$1" own_display="${2:-private}"
  mkdir -p "$dir"
  kestrune_wine_vars "$dir"
  KESTRUNE_XVFB_PID=""
  if [ "$own_display" = private ] || [ -z "${DISPLAY:-}" ]; then
    kestrune_xvfb || return 1
    KESTRUNE_XVFB_PID=$KESTRUNE_X_PID
    export DISPLAY=$KESTRUNE_X_DISPLAY
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 180 wineboot -i </dev/null >/dev/null 2>&1 || true
    timeout 60 wineserver -w || true
  fi
  # A persistent server and detached services, so that tests do not wait on Wine's helpers.
  wineserver -p </dev/null >/dev/null 2>&1
  timeout 60 wine cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
  KESTRUNE_IDLE_PID=""
  if [ -n "${KESTRUNE_DRIVER:-}" ] && [ -f "$KESTRUNE_DRIVER" ]; then
    wine "$KESTRUNE_DRIVER" idle </dev/null >/dev/null 2>&1 &
    KESTRUNE_IDLE_PID=$!
  fi
  export KESTRUNE_XVFB_PID KESTRUNE_IDLE_PID
}

kestrune_wine_down() {
  [ -n "${KESTRUNE_IDLE_PID:-}" ] && kill "$KESTRUNE_IDLE_PID" 2>/dev/null
  timeout 30 wineserver -k 2>/dev/null
  timeout 30 wineserver -w 2>/dev/null
  if [ -n "${KESTRUNE_XVFB_PID:-}" ]; then
    kill "$KESTRUNE_XVFB_PID" 2>/dev/null
    wait "$KESTRUNE_XVFB_PID" 2>/dev/null
  fi
  KESTRUNE_IDLE_PID=""
  KESTRUNE_XVFB_PID=""
  return 0
}
