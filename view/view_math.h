// Platform-free pieces of the 3-D view: the projection's aspect ratio, the axis lines and floor
// grid, and the screenshot file names.
#pragma once

#include <cstdint>
#include <string>

#include "model/character_model.h"

// Client width over height; a client area without width or height gives 1, so the projection
// never divides by zero.
float ViewAspect(int32_t clientWidth, int32_t clientHeight);

// The axis lines (x red, y green pointing up the screen, z blue) and the grey floor grid from
// -1 to 1 in x and z on y = 0, as one line list.
static const uint32_t AXIS_LINE_COUNT = 45;
static const uint32_t AXIS_VERTEX_COUNT = 2 * AXIS_LINE_COUNT;
static const uint32_t AXIS_COLOR_X = 0xFFFF0000u;
static const uint32_t AXIS_COLOR_Y = 0xFF00FF00u;
static const uint32_t AXIS_COLOR_Z = 0xFF0000FFu;
static const uint32_t GRID_COLOR = 0xFF606060u;
void FillAxisLines(CRENDER_VERTEX out[AXIS_VERTEX_COUNT]);

// Local time of a screenshot, as GetLocalTime gives it.
struct CSCREENSHOT_TIME {
  int year, month, day, hour, minute, second, milliseconds;
};
// "ScreenShot\" name: the time as 15 digits (the last one the tenth of a second) and the
// extension, e.g. "202612211705309.bmp"; extension without the dot.
std::string ScreenshotFileName(const CSCREENSHOT_TIME& time, const char* extension);
