#!/usr/bin/env bash
# Frames of the 3-D view read back through BMP screenshots: background and model, the axis
# lines in the front, right and top views, wireframe on black, a background colour of the
# settings file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools/view.sh"
e2e_begin render
e2e_demo
GAME_KEY="FFXIPath=$(e2e_winpath "$E2E_GAME/")"
B=30  # width of the bands at the picture's edges searched for axis lines
# The axis lines are drawn unlit in their own colours, lighting on or off.
declare -A LINE_COLOUR=([red]=ff0000 [green]=00ff00 [blue]=0000ff)

start_view() {  # settings lines...: starts the program with them, focus on the view
  e2e_ini "[GENERAL]" "$GAME_KEY" "$@"
  e2e_start
  local w p
  w=$(e2e_main_window) || { echo "no main window"; exit 1; }
  p=$(e2e_panel_ready "$w")
  view_setup "$w" "$p"
  CX=$((VIEW_W / 2)) CY=$((VIEW_H / 2))
  sleep 1
}

# band FILE WHERE KIND: pixels of KIND in the band at one edge on the line through the centre
# (right, left: the centre row; top, bottom: the centre column).
band() {
  case "$2" in
    right) shot count "$1" $((VIEW_W - B)) $((CY - 3)) "$VIEW_W" $((CY + 4)) "$3" ;;
    left) shot count "$1" 0 $((CY - 3)) "$B" $((CY + 4)) "$3" ;;
    top) shot count "$1" $((CX - 3)) 0 $((CX + 4)) "$B" "$3" ;;
    bottom) shot count "$1" $((CX - 3)) $((VIEW_H - B)) $((CX + 4)) "$VIEW_H" "$3" ;;
  esac
}
# expect_bands DESC FILE "WHERE:KIND:yes|no"...: whether each band holds pixels of its kind.
expect_bands() {
  local desc="$1" file="$2" probe n
  shift 2
  for probe in "$@"; do
    IFS=: read -r where kind want <<<"$probe"
    n=$(band "$file" "$where" "${LINE_COLOUR[$kind]}")
    check "$desc: $kind line at the $where edge: $want" "$want" \
      "$([ "${n:-0}" -gt 0 ] 2>/dev/null && echo yes || echo no)"
  done
}

# --- Default background colour, axis lines and wireframe switched by the menu --------------
start_view "[MENU]" "ScreenShot=1" "[CONTROL]" "NPC=0" "Character2=0"
BG=c0c080
home=$(view_shot)
check "default: the corners hold the background 0xC0C080" "$BG $BG $BG $BG" "$(shot corners "$home" 2>&1)"
read -r x0 y0 x1 y1 < <(shot bbox "$home" $BG)
check "default: the model's extent contains the centre" "yes" \
  "$([ "${x0:-$VIEW_W}" -le $CX ] && [ "${x1:--1}" -ge $CX ] && [ "${y0:-$VIEW_H}" -le $CY ] &&
     [ "${y1:--1}" -ge $CY ] && echo yes || echo "no: ${x0:-} ${y0:-} ${x1:-} ${y1:-}")"
covered=$(shot count "$home" $((CX - 20)) $((CY - 20)) $((CX + 21)) $((CY + 21)) not-$BG)
check "default: the model covers most of the 41x41 pixels at the centre" "yes" \
  "$([ "${covered:-0}" -gt 840 ] && echo yes || echo "no: $covered")"
expect_bands "no axis lines" "$home" right:red:no top:green:no

drv command "$VIEW_MAIN" $IDM_AXIS
sleep 0.3
front=$(view_shot)
check "axis lines: the corners still hold the background" "$BG $BG $BG $BG" "$(shot corners "$front" 2>&1)"
expect_bands "front view" "$front" right:red:yes left:red:no top:green:yes bottom:green:no

view_key d  # the fixed view "Right": the z axis points to the left of the screen
right=$(view_shot)
expect_bands "right view" "$right" left:blue:yes right:blue:no right:red:no top:green:yes

view_key w  # the fixed view "Top": the z axis points down the screen, the grid faces the camera
top=$(view_shot)
expect_bands "top view" "$top" bottom:blue:yes top:blue:no right:red:yes top:green:no
grid=$(shot count "$top" $((CX + 20)) $((CY - 200)) $((CX + 200)) $((CY - 20)) grey)
check "top view: grey grid lines beside the centre" "yes" \
  "$([ "${grid:-0}" -gt 100 ] && echo yes || echo "no: $grid")"

view_key space
drv command "$VIEW_MAIN" $IDM_AXIS
drv command "$VIEW_MAIN" $IDM_WIREFRAME
sleep 0.3
wire=$(view_shot)
check "wireframe: the corners are black" "000000 000000 000000 000000" "$(shot corners "$wire" 2>&1)"
drawn=$(shot count "$wire" 0 0 "$VIEW_W" "$VIEW_H" not-000000)
green=$(shot count "$wire" 0 0 "$VIEW_W" "$VIEW_H" 00ff00)
check "wireframe: the model is drawn" "yes" "$([ "${drawn:-0}" -gt 100 ] && echo yes || echo "no: $drawn")"
check "wireframe: every drawn pixel is green" "$drawn" "$green"

drv command "$VIEW_MAIN" $IDM_WIREFRAME
sleep 0.3
solid=$(view_shot)
check "wireframe off: the corners hold the background again" "$BG $BG $BG $BG" "$(shot corners "$solid" 2>&1)"
check "wireframe off: the lit picture of the start again" "0" "$(shot diff "$home" "$solid" 2>&1)"

# Lighting off changes the model's picture; wireframe on and off leaves it off; on again gives
# the start picture.
drv command "$VIEW_MAIN" $IDM_LIGHTING
sleep 0.3
unlit=$(view_shot)
check "lighting off: the model's picture changes" "yes" \
  "$([ "$(shot diff "$home" "$unlit" 2>&1)" != 0 ] && echo yes || echo no)"
drv command "$VIEW_MAIN" $IDM_WIREFRAME
drv command "$VIEW_MAIN" $IDM_WIREFRAME
sleep 0.3
check "lighting off, wireframe on and off: lighting stays off" "0" "$(shot diff "$unlit" "$(view_shot)" 2>&1)"
drv command "$VIEW_MAIN" $IDM_LIGHTING
sleep 0.3
check "lighting on again: the start picture" "0" "$(shot diff "$home" "$(view_shot)" 2>&1)"

# Dim textures: the model darker; switched back, the start picture.
drv command "$VIEW_MAIN" $IDM_DIM_TEXTURES
sleep 0.3
dim=$(view_shot)
bright_mean=$(shot mean "$home" "$x0" "$y0" $((x1 + 1)) $((y1 + 1)) $BG)
dim_mean=$(shot mean "$dim" "$x0" "$y0" $((x1 + 1)) $((y1 + 1)) $BG)
check "dim textures: the model darker" "yes" \
  "$(python3 -c "print('yes' if float('$dim_mean') < float('$bright_mean') else 'no: $dim_mean >= $bright_mean')" 2>&1)"
drv command "$VIEW_MAIN" $IDM_DIM_TEXTURES
sleep 0.3
check "dim textures off: the start picture" "0" "$(shot diff "$home" "$(view_shot)" 2>&1)"
check "default run: exit code" "0" "$(view_exit)"

# --- Background colour, axis lines and wireframe from the settings file -------------------
start_view "ScreenColor=4280303744" "[MENU]" "ScreenShot=1" "Axis=1" "WireFrame=1" \
  "[CONTROL]" "NPC=0" "Character2=0"
BG=204080
wire=$(view_shot)
check "settings: wireframe clears to black whatever the background colour" \
  "000000 000000 000000 000000" "$(shot corners "$wire" 2>&1)"
expect_bands "settings, wireframe" "$wire" right:red:yes top:green:yes
drv command "$VIEW_MAIN" $IDM_WIREFRAME
sleep 0.3
solid=$(view_shot)
check "settings: the corners hold the background 0x204080" "$BG $BG $BG $BG" "$(shot corners "$solid" 2>&1)"
expect_bands "settings, solid" "$solid" right:red:yes top:green:yes
check "settings run: exit code" "0" "$(view_exit)"
check "ScreenColor written back" "4280303744" "$(view_ini_value ScreenColor)"
e2e_end
