// Window rectangles in pixels, as the window creators take them.
#pragma once

#include <cstdint>

struct CWINDOW_RECT {
  int32_t x, y, width, height;
};

// A rectangle's top-left corner.
struct CWINDOW_CORNER {
  int32_t x, y;
};
