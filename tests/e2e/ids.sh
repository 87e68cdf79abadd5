# Sourced by the scripts that drive the program: every window, control and menu id of
# res/resource_ids.h as a shell variable of the same name (PANEL_ID_PANEL, IDM_EXIT, ...), read
# from the header itself, and the standard Windows ids the scripts use. Scripts name ids and
# never write their numbers; they run with `set -u`, so a misspelt name stops them instead of
# expanding to nothing.

# kestrune_ids HEADER: defines a variable for each "#define NAME NUMBER" of HEADER. A #define
# whose value is not a plain number, or a header without any, is an error.
kestrune_ids() {
  local defs
  defs=$(awk '
    $1 == "#define" {
      if ($2 !~ /^[A-Za-z_][A-Za-z0-9_]*$/ || $3 !~ /^[0-9]+$/) {
        printf "%s:%d: not a plain numeric id: %s\n", FILENAME, FNR, $0 > "/dev/stderr"
        bad = 1
      }
      print $2 "=" $3
      n++
    }
    END { if (bad || n == 0) exit 1 }' "$1") || {
    echo "kestrune_ids: cannot read the ids of $1" >&2
    return 1
  }
  eval "$defs"
}

kestrune_ids "$(dirname "${BASH_SOURCE[0]}")/../../res/resource_ids.h" || exit 1

# Standard Windows ids: the OK and Cancel buttons, the file-name field of the common file
# dialogs (a combo box in the Explorer style, an edit in the old style).
IDOK=1
IDCANCEL=2
ID_FILE_NAME_COMBO=1148  # cmb13 of <dlgs.h>
ID_FILE_NAME_EDIT=1152   # edt1 of <dlgs.h>
