// Frame pacing of the message loop: time is counted in thirds of a millisecond.
#pragma once

#include <cstdint>

struct CFRAME_PACER {
  uint32_t last = 0;
  uint32_t remainder = 0;

  // One idle pass at time `now` (ms, wrapping). True when a frame is due; the remainder of
  // the elapsed units is carried into the next period.
  bool Step(uint32_t now, uint16_t period);
};

struct CFRAME_RATE {
  uint8_t rate;     // frames per second, 1..120
  uint16_t period;  // thirds of a millisecond per frame
  float msPerFrame;
  float secondsPerFrame;
  int radioCommand;  // fps menu item to mark, or 0 to leave the marks alone
};

CFRAME_RATE ComputeFrameRate(uint8_t requested);
