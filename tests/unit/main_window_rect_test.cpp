/*
 * Checks two pure window-placement calculations against tables of cases: fitting a main window
 * rectangle to a desktop size, and turning workspace coordinates into screen coordinates. Both
 * loops compare field by field and print the case name on a mismatch, so a new situation needs
 * just one more row.
 */
#include <gtest/gtest.h>

#include "app/main_window_rect.h"

namespace {

struct RectCase {
  const char* name;
  CWINDOW_RECT in;
  int32_t desktopW, desktopH;
  CWINDOW_RECT out;
};

// Each axis is judged on its own: x 1921 on a 1920 desktop is centred to (1920 - 1024) / 2 = 448,
// while y stays 0 instead of becoming 156. Size is limited before centring, so 5000 x 5000 lands
// at 0, 0.
TEST(MainWindowRect, ClampAndCentre) {
  const RectCase cases[] = {
      {"no position: centred", {-10000, -10000, 1024, 768}, 1280, 1024, {128, 128, 1024, 768}},
      {"size change marker", {-5000, -5000, 1024, 768}, 1280, 1024, {128, 128, 1024, 768}},
      {"huge size on a small desktop",
       {-10000, -10000, 5000, 5000},
       1920,
       1080,
       {0, 0, 1920, 1080}},
      {"minimum size", {10, 20, 600, 400}, 1920, 1080, {10, 20, 640, 480}},
      {"left edge inside stays", {1910, 0, 1024, 768}, 1920, 1080, {1910, 0, 1024, 768}},
      {"left edge beyond centres", {1921, 0, 1024, 768}, 1920, 1080, {448, 0, 1024, 768}},
      {"partly left of the desktop stays",
       {-1000, 5, 1024, 768},
       1920,
       1080,
       {-1000, 5, 1024, 768}},
      {"odd difference truncates", {-10000, -10000, 1023, 767}, 1280, 1024, {128, 128, 1023, 767}},
  };
  for (const RectCase& c : cases) {
    // The clamp rewrites its argument, so it works on a copy of the const case.
    CWINDOW_RECT r = c.in;
    ClampMainWindowRect(r, c.desktopW, c.desktopH);
    EXPECT_EQ(r.x, c.out.x) << c.name;
    EXPECT_EQ(r.y, c.out.y) << c.name;
    EXPECT_EQ(r.width, c.out.width) << c.name;
    EXPECT_EQ(r.height, c.out.height) << c.name;
  }
}

TEST(MainWindowRect, WorkspaceToScreen) {
  const struct {
    const char* name;
    CWINDOW_CORNER workspace, monitor, workArea, screen;
  } cases[] = {
      {"no taskbar", {100, 50}, {0, 0}, {0, 0}, {100, 50}},
      {"taskbar at the bottom", {100, 50}, {0, 0}, {0, 0}, {100, 50}},
      {"taskbar at the top", {100, 50}, {0, 0}, {0, 40}, {100, 90}},
      {"taskbar at the left", {100, 50}, {0, 0}, {62, 0}, {162, 50}},
      {"window partly off the work area", {-30, -10}, {0, 0}, {0, 40}, {-30, 30}},
      {"second monitor on the right, taskbar at its left",
       {1952, 100},
       {1920, 0},
       {1968, 0},
       {2000, 100}},
      {"monitor left of the primary, taskbar at its top",
       {-1200, 70},
       {-1280, 0},
       {-1280, 30},
       {-1200, 100}},
  };
  for (const auto& c : cases) {
    // The expected shift is work area corner minus monitor corner: 1952 + (1968 - 1920) = 2000 on
    // the second monitor.
    const CWINDOW_CORNER got = WorkspaceToScreen(c.workspace, c.monitor, c.workArea);
    EXPECT_EQ(got.x, c.screen.x) << c.name;
    EXPECT_EQ(got.y, c.screen.y) << c.name;
  }
}

}  // namespace
