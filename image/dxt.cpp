/*
 * Converts one texture level to tightly packed BGRA pixels. DecodeTextureToBgra checks format,
 * size and pitch using the rules of image/dds.h, then either copies 32-bit rows or walks the 4x4
 * blocks. Each block's colours go through DecodeColorBlock, which builds a four-entry palette with
 * Color565ToBgr; for DXT3 the alpha is then overwritten from the block's own alpha values.
 */
#include "image/dxt.h"

#include <cstring>

#include "image/byte_order.h"

namespace {

// One 8-byte colour block into a 4x4 BGRA block (alpha 255, or 0 for the transparent entry).
void DecodeColorBlock(const uint8_t* b, bool allowTransparent, uint8_t out[16][4]) {
  const uint32_t c0 = ReadU16LE(b), c1 = ReadU16LE(b + 2);
  uint8_t palette[4][4];
  Color565ToBgr(c0, palette[0]);
  Color565ToBgr(c1, palette[1]);
  palette[0][3] = palette[1][3] = 255;
  for (int k = 0; k < 3; ++k) {
    const int a = palette[0][k], e = palette[1][k];
    // The order of the two stored colours selects the mode: c0 > c1 gives two blends at thirds,
    // otherwise one midpoint and a transparent entry. DXT3 passes false and so gets thirds in
    // either order.
    if (c0 > c1 || !allowTransparent) {
      // With ends 255 and 0 the blends are 170 and 85.
      palette[2][k] = static_cast<uint8_t>((2 * a + e) / 3);
      palette[3][k] = static_cast<uint8_t>((a + 2 * e) / 3);
    } else {
      palette[2][k] = static_cast<uint8_t>((a + e) / 2);
      palette[3][k] = 0;
    }
  }
  palette[2][3] = 255;
  palette[3][3] = (c0 > c1 || !allowTransparent) ? 255 : 0;
  const uint32_t indices = ReadU32LE(b + 4);
  // Two bits per texel, lowest first and row by row: texel 5 uses bits 10 and 11.
  for (int i = 0; i < 16; ++i) std::memcpy(out[i], palette[(indices >> (2 * i)) & 3], 4);
}

}  // namespace

void Color565ToBgr(uint32_t c, uint8_t bgr[3]) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Repeating the high bits makes full scale reach 255: 31 gives 248 | 7.
  bgr[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
  bgr[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
  bgr[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
}

bool DecodeTextureToBgra(uint32_t format, const uint8_t* source, uint32_t pitch, uint32_t width,
                         uint32_t height, std::vector<uint8_t>& bgra) {
  bgra.clear();
  const uint32_t minPitch = TextureLevelPitch(format, width);
  if (minPitch == 0 || height == 0 || height > DDS_MAX_DIMENSION || pitch < minPitch ||
      source == nullptr)
    return false;
  bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  if (!IsBlockFormat(format)) {
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* row = source + static_cast<size_t>(y) * pitch;
      uint8_t* out = &bgra[static_cast<size_t>(y) * width * 4];
      // Rows are copied singly because pitch may exceed width * 4, while the output has no gaps.
      std::memcpy(out, row, static_cast<size_t>(width) * 4);
      // The fourth byte carries no alpha in this format, so it is set to opaque.
      if (format == DDS_FORMAT_X8R8G8B8)
        for (uint32_t x = 0; x < width; ++x) out[4 * x + 3] = 255;
    }
    return true;
  }
  const bool dxt3 = format == DDS_FORMAT_DXT3;
  const uint32_t blockBytes = dxt3 ? 16 : 8;
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
      const uint8_t* block = source + static_cast<size_t>(by) * pitch + bx * blockBytes;
      uint8_t texels[16][4];
      // A DXT3 block holds 8 bytes of alpha and then its colours; a DXT1 block is colours alone.
      DecodeColorBlock(dxt3 ? block + 8 : block, !dxt3, texels);
      if (dxt3)
        for (int i = 0; i < 16; ++i) {
          // Two texels share a byte, the first in the low half: texel 3 is the high half of byte
          // 1. Multiplying by 17 spreads 0..15 over 0..255, so 8 becomes 136.
          const uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 15;
          texels[i][3] = static_cast<uint8_t>(a * 17);
        }
      for (int i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Edge blocks can reach past the image: at width 5 the second block covers columns 4 to 7,
        // and 5 to 7 are dropped.
        if (x < width && y < height)
          std::memcpy(&bgra[(static_cast<size_t>(y) * width + x) * 4], texels[i], 4);
      }
    }
  }
  return true;
}
