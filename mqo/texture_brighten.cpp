#include "mqo/texture_brighten.h"

#include <cstring>
#include <new>

#include "imgctl/bmp_reader.h"

namespace {

// trunc(255 x sin(c x pi' / 510)) for c = 0 .. 255. Held as a table: near c = 255 the product
// lies within 1e-13 of 255, where C runtimes' sin differ in the last bit.
const uint8_t CURVE[256] = {
      0,   1,   3,   4,   6,   7,   9,  10,  12,  14,  15,  17,  18,  20,  21,  23,
     25,  26,  28,  29,  31,  32,  34,  36,  37,  39,  40,  42,  43,  45,  46,  48,
     49,  51,  53,  54,  56,  57,  59,  60,  62,  63,  65,  66,  68,  69,  71,  72,
     74,  75,  77,  78,  80,  81,  83,  84,  86,  87,  89,  90,  92,  93,  95,  96,
     97,  99, 100, 102, 103, 105, 106, 108, 109, 110, 112, 113, 115, 116, 117, 119,
    120, 122, 123, 124, 126, 127, 128, 130, 131, 132, 134, 135, 136, 138, 139, 140,
    142, 143, 144, 146, 147, 148, 149, 151, 152, 153, 154, 156, 157, 158, 159, 161,
    162, 163, 164, 165, 167, 168, 169, 170, 171, 172, 174, 175, 176, 177, 178, 179,
    180, 181, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196,
    197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 209, 210, 211,
    212, 213, 214, 215, 215, 216, 217, 218, 219, 220, 220, 221, 222, 223, 223, 224,
    225, 226, 226, 227, 228, 228, 229, 230, 230, 231, 232, 232, 233, 234, 234, 235,
    236, 236, 237, 237, 238, 238, 239, 239, 240, 241, 241, 242, 242, 243, 243, 243,
    244, 244, 245, 245, 246, 246, 246, 247, 247, 248, 248, 248, 249, 249, 249, 250,
    250, 250, 250, 251, 251, 251, 251, 252, 252, 252, 252, 253, 253, 253, 253, 253,
    253, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254, 254,
};

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

uint8_t BrightenChannel(uint8_t c) { return CURVE[c]; }

void BrightenBytes(uint8_t* bytes, size_t count) {
  const uint8_t* t = CURVE;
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

bool BrightenBitmapFile(const uint8_t* data, size_t size, std::vector<uint8_t>& brightened) {
  brightened.clear();
  try {
    RgbImage image;  // top-down, red, green, blue
    uint8_t header[54];
    uint32_t imageSize = 0;
    if (!ReadBmpFromMemory(data, size, &image) ||
        !BuildBitmap24Header(image.width, image.height, header, imageSize))
      return false;
    brightened.assign(54u + static_cast<size_t>(imageSize), 0);  // rows padded with zeros
    std::memcpy(brightened.data(), header, 54);
    const size_t width = static_cast<size_t>(image.width);
    const size_t height = static_cast<size_t>(image.height);
    const size_t row = Bitmap24RowBytes(image.width);
    const uint8_t* t = CURVE;
    for (size_t y = 0; y < height; ++y) {
      const uint8_t* rgb = &image.pixels[y * width * 3];
      uint8_t* bgr = &brightened[54 + (height - 1 - y) * row];
      for (size_t x = 0; x < width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = t[rgb[2]];
        bgr[1] = t[rgb[1]];
        bgr[2] = t[rgb[0]];
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    std::vector<uint8_t>().swap(brightened);
    return false;
  }
}
