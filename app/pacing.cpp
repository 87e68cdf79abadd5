/*
 * Derives a frame period from a requested rate and tells the idle loop when the next frame is due.
 */
#include "app/pacing.h"

#include "res/resource_ids.h"

bool CFRAME_PACER::Step(uint32_t now, uint16_t period) {
  const uint32_t units = (now - last) * 3u + remainder;
  if (period == 0 || units < static_cast<uint32_t>(period)) return false;
  last = now;
  // At 60 fps the period is 50: 17 ms give 51 units, and 1 is carried.
  remainder = units % period;
  return true;
}

CFRAME_RATE ComputeFrameRate(uint8_t requested) {
  CFRAME_RATE r;
  uint8_t rate = requested;
  if (rate < 1) rate = 1;
  if (rate > 120) rate = 120;
  r.rate = rate;
  r.msPerFrame = static_cast<float>(1000.0 / rate);
  r.period = static_cast<uint16_t>(3000 / rate);
  r.secondsPerFrame = r.msPerFrame / 1000.0f;
  r.radioCommand = rate == 30 ? IDM_FPS30 : rate == 60 ? IDM_FPS60 : 0;
  return r;
}
