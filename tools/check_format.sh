#!/bin/sh
# The tracked C++ files of the program's folders and of tests/ are as clang-format (with the
# repository's .clang-format) leaves them. Prints every file it would change; exit status 1
# when there is one. `clang-format -i FILE` formats a file.
cd "${1:-$(dirname "$0")/..}" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing (Debian: clang-format; tools/setup installs it)" >&2
  exit 2
fi
files=$(git ls-files -- 'app/*' 'model/*' 'view/*' 'panel/*' 'mqo/*' 'res/*' 'image/*' 'd3dx/*' \
          'imgctl/*' 'fileio/*' 'tests/*' | grep -E '\.(cpp|h)$') || {
  echo "no tracked C++ files found (not a git checkout?)" >&2
  exit 2
}
bad=$(echo "$files" | xargs -P 8 -n 16 sh -c '
  for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh | sort)
if [ -n "$bad" ]; then
  echo "Not formatted by clang-format (clang-format -i on each):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
