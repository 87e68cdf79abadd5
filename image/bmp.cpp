/*
 * Decodes bitmap files in memory to top-down RGB and builds headers and whole 32-bit files.
 * Reading goes through ReadBmpHeader for the raw fields, then ReadBmpFromMemory checks them
 * against its limits and the buffer size before it allocates or copies pixels. Writing goes from
 * BmpRowBytes to BuildBmpHeader to BuildBmp32File, each relying on the range checks of the one
 * before. Both directions reverse the row order of bottom-up files, and reading also swaps blue
 * and red. No state is kept between calls.
 */
#include "image/bmp.h"

#include <cstring>
#include <utility>

#include "image/byte_order.h"

namespace {

const size_t kFileHeaderSize = 14;

}  // namespace

bool ReadBmpHeader(const uint8_t* data, size_t size, BMP_HEADER* out) {
  *out = BMP_HEADER();
  if (!data || size < kFileHeaderSize + 40) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const uint8_t* info = data + kFileHeaderSize;
  // Filled locally and copied to *out at the end, so that a refused header leaves no partial
  // fields behind.
  BMP_HEADER header;
  header.pixelOffset = ReadU32LE(data + 10);
  header.infoSize = ReadU32LE(info);
  if (header.infoSize < 40) return false;
  header.width = static_cast<int32_t>(ReadU32LE(info + 4));
  header.height = static_cast<int32_t>(ReadU32LE(info + 8));
  header.planes = ReadU16LE(info + 12);
  header.bitCount = ReadU16LE(info + 14);
  header.compression = ReadU32LE(info + 16);
  *out = header;
  return true;
}

bool ReadBmpFromMemory(const uint8_t* data, size_t size, RgbImage* out) {
  *out = RgbImage();
  BMP_HEADER header;
  if (!ReadBmpHeader(data, size, &header)) return false;
  const uint32_t pixelOffset = header.pixelOffset;

  const uint8_t* info = data + kFileHeaderSize;
  const uint32_t infoSize = header.infoSize;
  // BITMAPINFOHEADER and its V2..V5 extensions; the core header is refused.
  if (infoSize > 124) return false;
  // ReadBmpHeader has made sure of at least 54 bytes, so this subtraction cannot wrap.
  if (infoSize > size - kFileHeaderSize) return false;
  const int32_t width = header.width;
  const int32_t rawHeight = header.height;
  const uint16_t planes = header.planes;
  const uint16_t bitCount = header.bitCount;
  const uint32_t compression = header.compression;

  if (planes != 1) return false;
  if (bitCount != 24 && bitCount != 32) return false;
  if (width <= 0 || width > kMaxImageSide) return false;
  // The lower bound also keeps the negation below from overflowing, as it would for the smallest
  // 32-bit value.
  if (rawHeight == 0 || rawHeight < -kMaxImageSide || rawHeight > kMaxImageSide) return false;
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  // Both sides can be within range and the product still too large: 8192 x 8192 is exactly the
  // limit and passes, 65535 x 65535 does not.
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImagePixels) return false;

  // First offset at which pixels may begin; it moves up when colour masks follow the header.
  size_t headerEnd = kFileHeaderSize + infoSize;
  if (compression == 3) {
    // Bit fields: only the plain 8-8-8 layout of a 32-bit pixel (B, G, R, x).
    if (bitCount != 32) return false;
    // The masks sit at this offset either way: inside a header of 52 bytes or more, or directly
    // after a 40-byte one.
    const uint8_t* masks = info + 40;
    if (infoSize < 52) {
      // Masks follow a 40-byte header.
      if (size < kFileHeaderSize + 40 + 12) return false;
      headerEnd = kFileHeaderSize + 40 + 12;
    }
    if (ReadU32LE(masks) != 0x00FF0000u || ReadU32LE(masks + 4) != 0x0000FF00u ||
        ReadU32LE(masks + 8) != 0x000000FFu)
      return false;
  } else if (compression != 0) {
    return false;
  }

  const size_t bytesPerPixel = bitCount / 8;
  // width <= 65535, so the stride fits easily in 32 bits.
  const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
  // An offset inside the headers is refused, and one past the end would make the next subtraction
  // wrap.
  if (pixelOffset < headerEnd || pixelOffset > size) return false;
  const size_t available = size - pixelOffset;
  // Bounded by kMaxImagePixels * 4 plus padding: no 32-bit overflow.
  const uint64_t needed = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
  // The last row needs no padding after it.
  const uint64_t neededLast = needed - stride + static_cast<uint64_t>(width) * bytesPerPixel;
  // For 5 x 2 pixels of 24 bits the stride is 16, so 31 bytes are enough: 32 less the last row's
  // one padding byte.
  if (neededLast > available) return false;

  RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  const uint8_t* base = data + pixelOffset;
  for (int32_t row = 0; row < height; ++row) {
    // In a bottom-up file of height 3, output row 0 comes from stored row 2.
    const int32_t srcRow = topDown ? row : height - 1 - row;
    const uint8_t* src = base + static_cast<size_t>(srcRow) * stride;
    uint8_t* dst = &image.pixels[static_cast<size_t>(row) * static_cast<size_t>(width) * 3];
    for (int32_t x = 0; x < width; ++x) {
      // Stored order is blue, green, red. The fourth byte of a 32-bit pixel is stepped over and
      // not copied.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      src += bytesPerPixel;
      dst += 3;
    }
  }
  *out = std::move(image);
  return true;
}

uint32_t BmpRowBytes(int32_t width, uint32_t bitCount) {
  // The width limit keeps width * bitCount + 31 from wrapping in 32 bits.
  if ((bitCount != 24 && bitCount != 32) || width <= 0 ||
      width > static_cast<int32_t>(0x7FFFFFFFu / bitCount) - 1)
    return 0;
  // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits give (120 + 31) / 32 = 4 words,
  // 16 bytes.
  return (static_cast<uint32_t>(width) * bitCount + 31u) / 32u * 4u;
}

bool BuildBmpHeader(int32_t width, int32_t height, uint32_t bitCount, BMP_HEADER_FIELDS fields,
                    uint8_t header[BMP_HEADER_SIZE], uint32_t& imageSize) {
  imageSize = 0;
  const uint32_t row = BmpRowBytes(width, bitCount);
  // A row of 0 stands for a bad width or bit count, so neither needs a test of its own.
  if (row == 0 || height <= 0) return false;
  const uint64_t size = static_cast<uint64_t>(row) * static_cast<uint32_t>(height);
  // Leaves room for the header, so that the file size written at offset 2 also fits in 31 bits.
  if (size > 0x7FFFFFFFu - BMP_HEADER_SIZE) return false;
  imageSize = static_cast<uint32_t>(size);
  // Fields not written below, such as compression and the palette counts, rely on these zeros.
  std::memset(header, 0, BMP_HEADER_SIZE);
  header[0] = 'B';
  header[1] = 'M';
  WriteU32LE(header + 2, BMP_HEADER_SIZE + imageSize);
  WriteU32LE(header + 10, BMP_HEADER_SIZE);
  WriteU32LE(header + 14, 40);
  WriteU32LE(header + 18, static_cast<uint32_t>(width));
  WriteU32LE(header + 22, static_cast<uint32_t>(height));  // positive: rows from the bottom up
  WriteU16LE(header + 26, 1);
  WriteU16LE(header + 28, bitCount);
  // 30: compression 0 (BI_RGB)
  if (fields.imageSize) WriteU32LE(header + 34, imageSize);
  WriteU32LE(header + 38, fields.pixelsPerMetre);
  WriteU32LE(header + 42, fields.pixelsPerMetre);
  return true;
}

std::vector<uint8_t> BuildBmp32File(const uint8_t* bgra, uint32_t width, uint32_t height) {
  BMP_HEADER_FIELDS fields;
  fields.imageSize = true;
  uint8_t header[BMP_HEADER_SIZE];
  uint32_t image = 0;
  // The limits come before the casts, which could turn a huge unsigned value negative. A zero side
  // is refused by BuildBmpHeader.
  if (width > 16384 || height > 16384 ||
      !BuildBmpHeader(static_cast<int32_t>(width), static_cast<int32_t>(height), 32, fields, header,
                      image))
    return std::vector<uint8_t>();
  std::vector<uint8_t> file(BMP_HEADER_SIZE + static_cast<size_t>(image), 0);
  std::memcpy(file.data(), header, BMP_HEADER_SIZE);
  // Four bytes per pixel is already a multiple of 4, so this equals the padded row and the rows
  // can be copied whole.
  const size_t row = static_cast<size_t>(width) * 4;
  // Source row 0 goes to the end of the file, as the header's positive height says bottom-up.
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(&file[BMP_HEADER_SIZE + static_cast<size_t>(height - 1 - y) * row],
                bgra + static_cast<size_t>(y) * row, row);
  return file;
}
