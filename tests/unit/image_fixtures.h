// Test pictures and BMP files built independently of the program's readers and writers.
#pragma once

#include <cstdint>
#include <vector>

#include "image/bmp.h"

namespace {

// Stores the low 16 bits, low byte first. The vector must already reach at + 1, because nothing
// here grows it.
inline void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A test picture of pseudo-random bytes.
inline RgbImage MakeNoise(int w, int h) {
  RgbImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h * 3);
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  uint32_t s = 12345;
  for (uint8_t& b : img.pixels) {
    s = s * 1103515245u + 12345u;
    // Takes the top byte, because the low bits of a generator modulo 2^32 repeat after short
    // periods.
    b = static_cast<uint8_t>(s >> 24);
  }
  return img;
}

// A test picture: smooth gradients with a few sharp edges.
inline RgbImage MakePicture(int w, int h) {
  RgbImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 3];
      // Dividing by w - 1 makes the last column exactly 255 (w = 20: 19 * 255 / 19). A width of 1
      // divides by 1 instead of 0.
      p[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = ((x / 16 + y / 16) % 2) ? 200 : 60;
    }
  return img;
}

// Builds a BMP file independently of the reader: BITMAPINFOHEADER (40 bytes),
// optional bit-field masks, rows padded to 4 bytes.
inline std::vector<uint8_t> MakeBmp(const RgbImage& img, int bits, bool topDown,
                                    uint32_t compression = 0) {
  const size_t bpp = bits / 8;
  // Rounds a row up to a multiple of 4: 3 pixels at 24 bits are 9 bytes, stored as 12.
  const size_t stride = (img.width * bpp + 3) / 4 * 4;
  const size_t masks = compression == 3 ? 12 : 0;
  const size_t offset = 14 + 40 + masks;
  std::vector<uint8_t> f(offset + stride * img.height, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, static_cast<uint32_t>(offset));
  Put32(f, 14, 40);
  Put32(f, 18, img.width);
  // A negative height is how BMP marks rows stored top first.
  Put32(f, 22, static_cast<uint32_t>(topDown ? -img.height : img.height));
  Put16(f, 26, 1);
  Put16(f, 28, bits);
  Put32(f, 30, compression);
  if (masks) {
    Put32(f, 54, 0x00FF0000);
    Put32(f, 58, 0x0000FF00);
    Put32(f, 62, 0x000000FF);
  }
  for (int y = 0; y < img.height; ++y) {
    const int fileRow = topDown ? y : img.height - 1 - y;
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 3];
      // Padding bytes are never written here and keep the zero from the vector's construction.
      uint8_t* d = &f[offset + fileRow * stride + x * bpp];
      d[0] = p[2];
      d[1] = p[1];
      d[2] = p[0];
      // Neither 0 nor 255, so a reader that let the fourth byte leak into a colour would show it.
      if (bpp == 4) d[3] = 0x5A;
    }
  }
  return f;
}

}  // namespace
