#include "mqo/texture_brighten.h"

#include <cmath>
#include <cstring>

namespace {

struct CURVE {
  uint8_t table[256];
  CURVE() {
    const double pi = static_cast<double>(3.14159265358979323846f);
    for (int c = 0; c < 256; ++c)
      table[c] = static_cast<uint8_t>(255.0 * std::sin(static_cast<double>(c) * pi / 510.0));
  }
};

const CURVE& Curve() {
  static const CURVE curve;
  return curve;
}

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

uint8_t BrightenChannel(uint8_t c) { return Curve().table[c]; }

uint32_t BrightenColorRef(uint32_t color) {
  const uint8_t* t = Curve().table;
  return static_cast<uint32_t>(t[color & 0xFF]) | static_cast<uint32_t>(t[(color >> 8) & 0xFF]) << 8 |
         static_cast<uint32_t>(t[(color >> 16) & 0xFF]) << 16;
}

void BrightenBytes(uint8_t* bytes, size_t count) {
  const uint8_t* t = Curve().table;
  for (size_t i = 0; i < count; ++i) bytes[i] = t[bytes[i]];
}

uint32_t Bitmap24RowBytes(int32_t width) {
  if (width <= 0 || width > 0x7FFFFFFF / 24 - 1) return 0;
  return (static_cast<uint32_t>(width) * 24u + 31u) / 32u * 4u;
}

bool BuildBitmap24Header(int32_t width, int32_t height, uint8_t header[54], uint32_t& imageSize) {
  imageSize = 0;
  const uint32_t row = Bitmap24RowBytes(width);
  if (row == 0 || height <= 0) return false;
  const uint64_t size = static_cast<uint64_t>(row) * static_cast<uint32_t>(height);
  if (size > 0xFFFFFFFFull - 54) return false;
  imageSize = static_cast<uint32_t>(size);
  std::memset(header, 0, 54);
  header[0] = 'B';
  header[1] = 'M';
  Put32(header + 2, 54u + imageSize);
  Put32(header + 10, 54);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<uint32_t>(width));
  Put32(header + 22, static_cast<uint32_t>(height));
  Put16(header + 26, 1);
  Put16(header + 28, 24);
  return true;
}
