/*
 * Computes the projection's aspect ratio, the vertices of the axis and grid lines, and screenshot
 * names from a given time. The functions keep no state between calls.
 */
#include "view/view_math.h"

#include <cstdio>

float ViewAspect(int32_t clientWidth, int32_t clientHeight) {
  if (clientWidth <= 0 || clientHeight <= 0) return 1.0f;
  return static_cast<float>(clientWidth) / static_cast<float>(clientHeight);
}

namespace {

void Set(CRENDER_VERTEX& v, float x, float y, float z, uint32_t color) {
  // Resets the whole vertex, so that fields not set below do not keep what the caller's array
  // held.
  v = CRENDER_VERTEX();
  v.position = D3DXVECTOR3(x, y, z);
  v.color = color;
}

}  // namespace

void FillAxisLines(CRENDER_VERTEX out[AXIS_VERTEX_COUNT]) {
  const float step = 0.1f;
  const float one = step * 10.0f;
  Set(out[0], 0.0f, 0.0f, 0.0f, AXIS_COLOR_X);
  Set(out[1], 10000.0f, 0.0f, 0.0f, AXIS_COLOR_X);
  Set(out[2], 0.0f, 0.0f, 0.0f, AXIS_COLOR_Y);
  // Negative y, because RenderFrame looks with an up vector of (0, -1, 0).
  Set(out[3], 0.0f, -10000.0f, 0.0f, AXIS_COLOR_Y);
  Set(out[4], 0.0f, 0.0f, 0.0f, AXIS_COLOR_Z);
  Set(out[5], 0.0f, 0.0f, 10000.0f, AXIS_COLOR_Z);
  Set(out[6], 0.0f, 0.0f, 0.0f, GRID_COLOR);
  // The centre lines cover only the negative halves; the blue and red axes already draw the
  // positive ones.
  Set(out[7], 0.0f, 0.0f, -one, GRID_COLOR);
  Set(out[48], 0.0f, 0.0f, 0.0f, GRID_COLOR);
  Set(out[49], -one, 0.0f, 0.0f, GRID_COLOR);
  // Each pass fills four lines: k = 1 writes vertices 8-9, 28-29, 50-51 and 70-71, k = 10 ends at
  // 89.
  for (int k = 1; k <= 10; ++k) {
    const float a = static_cast<float>(k) * step;
    const int i = 2 * (k - 1);
    Set(out[8 + i], a, 0.0f, one, GRID_COLOR);  // x = a
    Set(out[9 + i], a, 0.0f, -one, GRID_COLOR);
    Set(out[28 + i], -a, 0.0f, one, GRID_COLOR);  // x = -a
    Set(out[29 + i], -a, 0.0f, -one, GRID_COLOR);
    Set(out[50 + i], one, 0.0f, a, GRID_COLOR);  // z = a
    Set(out[51 + i], -one, 0.0f, a, GRID_COLOR);
    Set(out[70 + i], one, 0.0f, -a, GRID_COLOR);  // z = -a
    Set(out[71 + i], -one, 0.0f, -a, GRID_COLOR);
  }
}

std::string ScreenshotFileName(const CSCREENSHOT_TIME& t, const char* extension) {
  char name[160];
  // Dividing by 100 keeps one digit: 987 ms gives 9. Shots within the same tenth of a second share
  // a name.
  std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d%01d.%s", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.milliseconds / 100, extension ? extension : "");
  return name;
}
