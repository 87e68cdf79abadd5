#!/bin/sh
# Include rules between folders: image/ includes nothing of the program but image/; the
# platform layers (d3dx/, imgctl/, fileio/) include no feature folder (mqo/, model/, view/,
# panel/, app/). Prints every include that breaks them; exit status 1 when there is one.
cd "${1:-.}" || exit 2
status=0
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' image/*.h image/*.cpp |
    grep -vE '#[[:space:]]*include[[:space:]]+"image/'; then
  echo "image/ includes another folder of the program" >&2
  status=1
fi
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"(mqo|model|view|panel|app)/' \
    d3dx/* imgctl/* fileio/*; then
  echo "a platform layer includes a feature folder" >&2
  status=1
fi
exit $status
