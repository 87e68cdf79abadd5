/*
 * Maps the colour channels of a decoded bitmap through a fixed 256-entry table and writes the
 * result as a new 24-bit bitmap in memory. The one-byte, in-place and whole-bitmap functions share
 * that table, so they agree on every value. The whole-bitmap path decodes to top-down RGB, builds
 * the header that also gives the output size, then maps and reorders the pixels into bottom-up BGR
 * rows.
 */
#include "mqo/texture_brighten.h"

#include <cstring>
#include <new>

#include "image/bmp.h"

namespace {

// trunc(255 x sin(c x pi' / 510)) for c = 0 .. 255. Held as a table: near c = 255 the product
// lies within 1e-13 of 255, where C runtimes' sin differ in the last bit.
const uint8_t CURVE[256] = {
    0,   1,   3,   4,   6,   7,   9,   10,  12,  14,  15,  17,  18,  20,  21,  23,  25,  26,  28,
    29,  31,  32,  34,  36,  37,  39,  40,  42,  43,  45,  46,  48,  49,  51,  53,  54,  56,  57,
    59,  60,  62,  63,  65,  66,  68,  69,  71,  72,  74,  75,  77,  78,  80,  81,  83,  84,  86,
    87,  89,  90,  92,  93,  95,  96,  97,  99,  100, 102, 103, 105, 106, 108, 109, 110, 112, 113,
    115, 116, 117, 119, 120, 122, 123, 124, 126, 127, 128, 130, 131, 132, 134, 135, 136, 138, 139,
    140, 142, 143, 144, 146, 147, 148, 149, 151, 152, 153, 154, 156, 157, 158, 159, 161, 162, 163,
    164, 165, 167, 168, 169, 170, 171, 172, 174, 175, 176, 177, 178, 179, 180, 181, 183, 184, 185,
    186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204,
    205, 206, 207, 208, 209, 209, 210, 211, 212, 213, 214, 215, 215, 216, 217, 218, 219, 220, 220,
    221, 222, 223, 223, 224, 225, 226, 226, 227, 228, 228, 229, 230, 230, 231, 232, 232, 233, 234,
    234, 235, 236, 236, 237, 237, 238, 238, 239, 239, 240, 241, 241, 242, 242, 243, 243, 243, 244,
    244, 245, 245, 246, 246, 246, 247, 247, 248, 248, 248, 249, 249, 249, 250, 250, 250, 250, 251,
    251, 251, 251, 252, 252, 252, 252, 253, 253, 253, 253, 253, 253, 254, 254, 254, 254, 254, 254,
    254, 254, 254, 254, 254, 254, 254, 254, 254,
};

}  // namespace

// The byte type limits the index to the table's 256 entries, so no range check is needed. For
// example 10 becomes 15, and 255 becomes 254.
uint8_t BrightenChannel(uint8_t c) { return CURVE[c]; }

// Works in place, so a second call brightens again. Zero stays zero, which leaves zero padding
// between rows unchanged.
void BrightenBytes(uint8_t* bytes, size_t count) {
  const uint8_t* t = CURVE;
  for (size_t i = 0; i < count; ++i) bytes[i] = t[bytes[i]];
}

bool BrightenBitmapFile(const uint8_t* data, size_t size, std::vector<uint8_t>& brightened) {
  brightened.clear();
  try {
    RgbImage image;  // top-down, red, green, blue
    uint8_t header[BMP_HEADER_SIZE];
    uint32_t imageSize = 0;
    // The reader must run first, because the header is built from the size it stores in the image.
    // A failure here leaves the result empty from the clear above.
    if (!ReadBmpFromMemory(data, size, &image) ||
        !BuildBmpHeader(image.width, image.height, 24, BRIGHTENED_BMP_FIELDS, header, imageSize))
      return false;
    // Rows padded with zeros.
    brightened.assign(BMP_HEADER_SIZE + static_cast<size_t>(imageSize), 0);
    std::memcpy(brightened.data(), header, BMP_HEADER_SIZE);
    const size_t width = static_cast<size_t>(image.width);
    const size_t height = static_cast<size_t>(image.height);
    // A stored row can be longer than its pixels: a width of 3 has 9 colour bytes in a 12-byte
    // row. The extra bytes keep the zeros already assigned.
    const size_t row = BmpRowBytes(image.width, 24);
    const uint8_t* t = CURVE;
    for (size_t y = 0; y < height; ++y) {
      const uint8_t* rgb = &image.pixels[y * width * 3];
      // The last stored row is the top of the picture: with a height of 4, y = 0 fills row 3 and y
      // = 3 fills row 0.
      uint8_t* bgr = &brightened[BMP_HEADER_SIZE + (height - 1 - y) * row];
      for (size_t x = 0; x < width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = t[rgb[2]];
        bgr[1] = t[rgb[1]];
        bgr[2] = t[rgb[0]];
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<uint8_t>().swap(brightened);
    return false;
  }
}
