// Reader for uncompressed 24-bit and 32-bit Windows bitmaps.
#ifndef KESTRUNE_IMGCTL_BMP_READER_H
#define KESTRUNE_IMGCTL_BMP_READER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// An 8-bit RGB picture, rows from top to bottom, 3 bytes per pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Largest picture accepted, in pixels (both for reading and encoding).
const uint32_t kMaxImagePixels = 1u << 26;
// Largest side accepted (the JPEG frame header holds 16 bits).
const int kMaxImageSide = 65535;

// Decodes a whole BMP file held in memory. Accepts BI_RGB 24/32-bit and
// BI_BITFIELDS 32-bit with the standard masks, bottom-up or top-down.
// Returns false, leaving *out empty, for anything else or any truncation.
bool ReadBmpFromMemory(const uint8_t* data, size_t size, RgbImage* out);

#endif
