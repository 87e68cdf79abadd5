// Encoding speed of the JPG image module for a 1024x768 screenshot frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "image/jpeg_encoder.h"

namespace {

RgbImage MakeFrame() {
  RgbImage img;
  img.width = 1024;
  img.height = 768;
  // Widened before multiplying; the frame takes 1024 * 768 * 3 = 2,359,296 bytes.
  img.pixels.resize(static_cast<size_t>(img.width) * img.height * 3);
  uint32_t s = 1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 3];
      // The seed is fixed and unsigned arithmetic wraps, so every run encodes the same pixels.
      s = s * 1664525u + 1013904223u;
      // Background, a gradient "model" in the middle, a little noise.
      bool inside = (x - 512) * (x - 512) + (y - 384) * (y - 384) < 250 * 250;
      // The top three bits add 0 to 7: at x = 512 this byte is 128 to 135. Inside the circle x is
      // at most 761, so the sum stays below 256.
      p[0] = inside ? static_cast<uint8_t>(x / 4 + (s >> 29)) : 0x80;
      p[1] = inside ? static_cast<uint8_t>(y / 3 + (s >> 29)) : 0xC0;
      p[2] = inside ? static_cast<uint8_t>((x + y) / 8) : 0xC0;
    }
  return img;
}

void BM_EncodeJpeg1024x768(benchmark::State& state) {
  const RgbImage frame = MakeFrame();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    EncodeJpeg(frame, static_cast<uint32_t>(state.range(0)), &out);
    benchmark::DoNotOptimize(out.data());
  }
  // Size of the last encoding, set once after the timed loop.
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeJpeg1024x768)->Arg(10)->Arg(85)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
