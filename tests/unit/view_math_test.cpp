/*
 * Compares the view's helper functions with fixed results: the aspect ratio for usual and
 * degenerate sizes, the vertices of the axis and grid lines, and the file name made from a
 * screenshot's time. The line test first looks at single vertices by index, then treats the buffer
 * as pairs of end points and proves the grid complete without relying on the order of its lines.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "view/view_math.h"

namespace {

TEST(ViewAspect, WidthOverHeightAndNeverADivisionByZero) {
  struct Case {
    int32_t w, h;
    float aspect;
  };
  const Case cases[] = {{800, 600, 800.0f / 600.0f},
                        {1, 1, 1.0f},
                        {300, 0, 1.0f},
                        {0, 300, 1.0f},
                        {0, 0, 1.0f},
                        {-5, 10, 1.0f},
                        {10, -5, 1.0f},
                        {7, 3, 7.0f / 3.0f}};
  // A zero or negative side gives 1, so a minimised window still has a usable ratio.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ViewAspect(c.w, c.h), c.aspect) << c.w << "x" << c.h;
}

struct P {
  float x, y, z;
};

TEST(AxisLines, AxesThenGridInTheirOrderAndColours) {
  CRENDER_VERTEX v[AXIS_VERTEX_COUNT];
  FillAxisLines(v);
  auto at = [&](int i) { return P{v[i].position.x, v[i].position.y, v[i].position.z}; };
  auto expect = [&](int i, P p, uint32_t color) {
    EXPECT_FLOAT_EQ(at(i).x, p.x) << i;
    EXPECT_FLOAT_EQ(at(i).y, p.y) << i;
    EXPECT_FLOAT_EQ(at(i).z, p.z) << i;
    EXPECT_EQ(v[i].color, color) << i;
  };
  expect(0, {0, 0, 0}, 0xFFFF0000u);
  expect(1, {10000, 0, 0}, 0xFFFF0000u);
  expect(2, {0, 0, 0}, 0xFF00FF00u);
  expect(3, {0, -10000, 0}, 0xFF00FF00u);  // y points up the screen
  expect(4, {0, 0, 0}, 0xFF0000FFu);
  expect(5, {0, 0, 10000}, 0xFF0000FFu);
  expect(6, {0, 0, 0}, 0xFF606060u);
  expect(7, {0, 0, -1}, 0xFF606060u);
  expect(48, {0, 0, 0}, 0xFF606060u);
  expect(49, {-1, 0, 0}, 0xFF606060u);
  // Line k of each run of twenty takes vertices 2(k-1) and 2(k-1)+1.
  expect(8, {0.1f, 0, 1}, 0xFF606060u);
  expect(9, {0.1f, 0, -1}, 0xFF606060u);
  expect(26, {1, 0, 1}, 0xFF606060u);
  expect(27, {1, 0, -1}, 0xFF606060u);
  expect(28, {-0.1f, 0, 1}, 0xFF606060u);
  expect(47, {-1, 0, -1}, 0xFF606060u);
  expect(50, {1, 0, 0.1f}, 0xFF606060u);
  expect(51, {-1, 0, 0.1f}, 0xFF606060u);
  expect(70, {1, 0, -0.1f}, 0xFF606060u);
  expect(89, {-1, 0, -1}, 0xFF606060u);
  // The grid: 21 lines along z and 21 along x (centre lines continued by the axes), all on y = 0,
  // every 0.1 from -1 to 1, with no line twice.
  std::set<std::pair<int, int>> alongZ, alongX;
  // Vertices 6 to 89 are 84 end points, so 42 lines.
  for (int i = 6; i < 90; i += 2) {
    EXPECT_EQ(v[i].position.y, 0.0f);
    EXPECT_EQ(v[i + 1].position.y, 0.0f);
    // Exact comparison suits here because both ends of such a line carry the same x value. A line
    // along x differs in x and is filed by its z.
    const bool constantX = v[i].position.x == v[i + 1].position.x;
    const float c = constantX ? v[i].position.x : v[i].position.z;
    (constantX ? alongZ : alongX).insert({int(c * 100.0f + (c < 0 ? -0.5f : 0.5f)), i});
  }
  // The pairs carry the vertex index and so count lines, while these sets keep positions alone. 21
  // in both means that no position occurs twice. Positions are hundredths rounded to the nearest
  // integer, so 0.1 is 10 even if the float is slightly off.
  std::set<int> zs, xs;
  for (auto& e : alongZ) zs.insert(e.first);
  for (auto& e : alongX) xs.insert(e.first);
  EXPECT_EQ(alongZ.size(), 21u);
  EXPECT_EQ(alongX.size(), 21u);
  EXPECT_EQ(zs.size(), 21u);
  EXPECT_EQ(xs.size(), 21u);
  EXPECT_EQ(*zs.begin(), -100);
  EXPECT_EQ(*zs.rbegin(), 100);
  for (const CRENDER_VERTEX& x : v) {
    EXPECT_EQ(x.normal.x, 0.0f);
    EXPECT_EQ(x.u, 0.0f);
  }
}

// Year 4 digits, five fields of 2 digits padded with zeros, and one digit for milliseconds divided
// by 100. That digit is cut, not rounded: 999 gives 9, 99 gives 0 and 100 gives 1.
TEST(ScreenshotFileName, FifteenDigitsWithTheTenthOfASecond) {
  struct Case {
    CSCREENSHOT_TIME t;
    const char* ext;
    const char* name;
  };
  const Case cases[] = {
      {{2026, 12, 21, 17, 5, 30, 999}, "bmp", "202612211705309.bmp"},
      {{2027, 1, 2, 3, 4, 5, 0}, "jpg", "202701020304050.jpg"},
      {{2026, 7, 9, 0, 0, 0, 99}, "bmp", "202607090000000.bmp"},
      {{2026, 7, 9, 23, 59, 59, 100}, "jpg", "202607092359591.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenshotFileName(c.t, c.ext), c.name);
}

}  // namespace
