// Window rectangles and the main window's size rules.
#pragma once

#include <cstdint>

struct CWINDOW_RECT {
  int32_t x, y, width, height;
};

// Clamps the outer size to 640x480 .. 3200x2400 and the desktop, and centres an axis whose
// position lies off the desktop (the settings use -10000 and -5000 to ask for centring).
void ClampMainWindowRect(CWINDOW_RECT& rect, int32_t desktopWidth, int32_t desktopHeight);
