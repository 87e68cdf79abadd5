#!/usr/bin/env bash
# The scripts' ids (ids.sh): every #define of res/resource_ids.h is a variable of its value, a
# header whose id is not a plain number, or that has none, is refused, and no script that drives
# the program writes a window, control or menu id as a number.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/ids.sh"
fails=0
fail() { echo "FAIL - $1"; fails=$((fails + 1)); }

while read -r _ name value _; do
  [ "${!name-}" = "$value" ] || fail "$name: expected [$value], got [${!name-}]"
done < <(grep '^#define' "$root/res/resource_ids.h")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '#define GOOD_ID 10\n#define BAD_ID (GOOD_ID + 1)\n' >"$tmp/expression.h"
printf '// no ids\n' >"$tmp/empty.h"
for h in expression.h empty.h missing.h; do
  (kestrune_ids "$tmp/$h" 2>/dev/null) && fail "$h: accepted"
done
(kestrune_ids "$tmp/expression.h" 2>&1 | grep -q 'expression.h:2: not a plain numeric id') ||
  fail "expression.h: the message names the line"

# A number where an id goes: after the driver's "child HWND" and "command HWND", as the
# WPARAM of a WM_COMMAND, or given to the scenarios' "id" and "e2e_part_rows" helpers.
ids_as_numbers='(drv|"\$KESTRUNE_DRIVER") (child|command) \S+ [0-9]+\b'
ids_as_numbers+='|(0x0111|\$WM_COMMAND) [0-9]+\b|\$\(id [0-9]|e2e_part_rows [0-9]'
bare=$(cd "$root" && grep -nE "$ids_as_numbers" tests/e2e/*.sh tests/e2e/tools/*.sh tools/run)
[ -z "$bare" ] || fail "ids written as numbers:
$bare"

[ "$fails" -eq 0 ] || { echo "$fails check(s) failed"; exit 1; }
echo "ids: all checks passed"
