# Sourced by the measuring scripts beside it: the driver with its answer read from a file (a
# program the driver starts keeps no pipe of ours open), Unix paths as Wine shows them, and the
# program's ids by name (ids.sh).
: "${root:?}" "${work:?}"
source "$root/tests/e2e/ids.sh"
driver="$root/build/win/kdriver.exe"
driver_out="$work/driver.out"

drv() {
  timeout 180 wine "$driver" "$@" </dev/null >"$driver_out" 2>/dev/null
  local rc=$?
  tr -d '\r' <"$driver_out"
  return $rc
}
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
