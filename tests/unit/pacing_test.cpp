/*
 * Checks the timing that decides when a frame is drawn. Each elapsed millisecond counts three
 * units, so a period is 3000 units divided by the frame rate. Step draws once the units reach the
 * period and carries over what is left. ComputeFrameRate derives that period from a requested
 * rate.
 */
#include <gtest/gtest.h>

#include "app/pacing.h"
#include "res/resource_ids.h"

namespace {

struct PaceCase {
  const char* name;
  uint32_t last, remainder, now;
  uint16_t period;
  bool draw;
  uint32_t newLast, newRemainder;
};

TEST(FramePacer, Table) {
  const PaceCase cases[] = {
      // The first pass counts from the whole timer value: 1000 ms = 3000 units.
      {"first pass", 0, 0, 1000, 100, true, 1000, 0},
      {"first pass, wrapped product below a period", 0, 0, 0x55555556u, 100, false, 0, 0},
      {"exactly one period", 1000, 0, 1000 + 33, 99, true, 1033, 0},
      {"one unit short", 1000, 0, 1033, 100, false, 1000, 0},
      {"exactly one period with remainder", 1000, 1, 1033, 100, true, 1033, 0},
      {"2.5 periods draw one frame and carry half", 1000, 0, 1000 + 250 / 3, 100, true, 1083, 49},
      {"late frame is not caught up", 0, 99, 5000, 100, true, 5000, 99},
      {"timer wrap-around", 0xFFFFFFF0u, 0, 0x00000012u, 100, true, 0x12u, 2},
      {"wrap-around, short", 0xFFFFFFF0u, 0, 0x00000010u, 100, false, 0xFFFFFFF0u, 0},
      {"1 fps period", 0, 0, 999, 3000, false, 0, 0},
  };
  // A pass that draws sets last to now and keeps the units modulo the period: 83 ms give 249, so
  // 49 remain. A pass that does not draw must leave both fields alone, or short waits would never
  // add up.
  for (const PaceCase& c : cases) {
    CFRAME_PACER p;
    p.last = c.last;
    p.remainder = c.remainder;
    EXPECT_EQ(p.Step(c.now, c.period), c.draw) << c.name;
    EXPECT_EQ(p.last, c.newLast) << c.name;
    EXPECT_EQ(p.remainder, c.newRemainder) << c.name;
  }
}

TEST(FramePacer, FramesAverageOnePeriodApart) {
  // At 30 fps (100 units) a loop polling every millisecond draws 30 frames per second.
  CFRAME_PACER p;
  p.last = 10000;
  int frames = 0;
  // Draws fall 34, 33 and 33 ms apart, carrying 2, 1 and 0 units, so three frames take exactly 100
  // ms.
  for (uint32_t t = 10001; t <= 10000 + 3000; ++t) frames += p.Step(t, 100);
  EXPECT_EQ(frames, 90);
}

struct RateCase {
  int requested;
  int rate;
  int period;
  int radio;
};

TEST(FrameRate, ClampPeriodAndMarks) {
  const RateCase cases[] = {
      {0, 1, 3000, 0}, {1, 1, 3000, 0},         {7, 7, 428, 0},    {30, 30, 100, IDM_FPS30},
      {45, 45, 66, 0}, {60, 60, 50, IDM_FPS60}, {120, 120, 25, 0}, {200, 120, 25, 0},
  };
  for (const RateCase& c : cases) {
    CFRAME_RATE r = ComputeFrameRate(static_cast<uint8_t>(c.requested));
    EXPECT_EQ(r.rate, c.rate) << c.requested;
    // The division drops its fraction, 3000 / 7 = 428, whereas msPerFrame comes from the clamped
    // rate.
    EXPECT_EQ(r.period, c.period) << c.requested;
    EXPECT_EQ(r.radioCommand, c.radio) << c.requested;
    EXPECT_FLOAT_EQ(r.msPerFrame, 1000.0f / c.rate);
    EXPECT_FLOAT_EQ(r.secondsPerFrame, r.msPerFrame / 1000.0f);
  }
}

}  // namespace
