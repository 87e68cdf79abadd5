// Windows bitmap files: the one reader of their headers and pixels, and the one writer of their
// headers. Platform-free.
#ifndef KESTRUNE_IMAGE_BMP_H
#define KESTRUNE_IMAGE_BMP_H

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

// File header (14 bytes) and the 40-byte information header that every file written here has.
const uint32_t BMP_HEADER_SIZE = 54;

// The fields of a bitmap's file header and information header, as stored.
struct BMP_HEADER {
  uint32_t pixelOffset = 0;  // of the first pixel row, from the start of the file
  uint32_t infoSize = 0;     // at least 40
  int32_t width = 0;
  int32_t height = 0;  // negative: rows from the top down
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;  // 0 uncompressed, 3 bit fields
};

// Reads the headers of a bitmap file held in memory: at least 54 bytes, "BM" and an information
// header of at least 40 bytes. The fields are not checked further. False, leaving *out empty, for
// anything shorter or else.
bool ReadBmpHeader(const uint8_t* data, size_t size, BMP_HEADER* out);

// Decodes a whole BMP file held in memory. Accepts BI_RGB 24/32-bit and
// BI_BITFIELDS 32-bit with the standard masks, bottom-up or top-down.
// Returns false, leaving *out empty, for anything else or any truncation.
bool ReadBmpFromMemory(const uint8_t* data, size_t size, RgbImage* out);

// Bytes per row of an uncompressed bitmap of `bitCount` (24 or 32) bits per pixel, padded to 4;
// 0 when the width is not positive or so large that a row would not fit in 31 bits.
uint32_t BmpRowBytes(int32_t width, uint32_t bitCount);

// The optional fields of a written information header.
struct BMP_HEADER_FIELDS {
  bool imageSize = false;       // the bytes of the pixel rows; 0 when false
  uint32_t pixelsPerMetre = 0;  // both resolutions
};

// The 54 header bytes of an uncompressed bottom-up bitmap of `bitCount` (24 or 32) bits per
// pixel with the given size; `imageSize` gets the bytes of its rows, which follow the header.
// False, with `imageSize` 0, when the size is not positive or the file would not fit in 31 bits.
bool BuildBmpHeader(int32_t width, int32_t height, uint32_t bitCount, BMP_HEADER_FIELDS fields,
                    uint8_t header[BMP_HEADER_SIZE], uint32_t& imageSize);

// An uncompressed 32-bit bottom-up bitmap file (image size recorded) of top-down BGRA pixels,
// width and height at most 16384.
std::vector<uint8_t> BuildBmp32File(const uint8_t* bgra, uint32_t width, uint32_t height);

#endif
