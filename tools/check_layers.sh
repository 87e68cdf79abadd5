#!/bin/sh
# Include rules between folders, from the bottom up:
# - image/ includes nothing of the program but image/;
# - the platform layers (d3dx/, imgctl/, fileio/) and the shared helpers (base/) include no
#   feature folder (app/, model/, view/, panel/, mqo/);
# - model/ includes nothing of app/, view/, panel/ or mqo/: it reaches the application only
#   through its host interface;
# - outside app/, only the Win32 shells (*_win.cpp, *_win.h) include app/.
# Prints every include that breaks them; exit status 1 when there is one.
cd "${1:-.}" || exit 2
status=0
includes() { grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$@"; }
if includes image/*.h image/*.cpp | grep -vE '#[[:space:]]*include[[:space:]]+"image/'; then
  echo "image/ includes another folder of the program" >&2
  status=1
fi
if includes d3dx/* imgctl/* fileio/* base/* | grep -E '"(mqo|model|view|panel|app)/'; then
  echo "a platform layer or base/ includes a feature folder" >&2
  status=1
fi
if includes model/* | grep -E '"(app|view|panel|mqo)/'; then
  echo "model/ includes a folder above it" >&2
  status=1
fi
if includes view/* panel/* mqo/* | grep -E '"app/' | grep -vE '^[^:]*_win\.(cpp|h):'; then
  echo "a platform-free file outside app/ includes app/" >&2
  status=1
fi
exit $status
