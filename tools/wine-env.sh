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

kestrune_free_display() {
  local n
  for n in $(seq 91 199); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

kestrune_wine_up() {
  local dir="$1" own_display="${2:-private}"
  mkdir -p "$dir"
  kestrune_wine_vars "$dir"
  KESTRUNE_XVFB_PID=""
  if [ "$own_display" = private ] || [ -z "${DISPLAY:-}" ]; then
    local n
    n=$(kestrune_free_display) || { echo "no free X display" >&2; return 1; }
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    KESTRUNE_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; return 1; }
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
