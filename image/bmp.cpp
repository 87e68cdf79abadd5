#include "imgctl/bmp_reader.h"

#include <utility>

namespace {

const size_t kFileHeaderSize = 14;

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ReadBmpFromMemory(const uint8_t* data, size_t size, RgbImage* out) {
    *out = RgbImage();
    if (!data || size < kFileHeaderSize + 40) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = Read32(data + 10);

    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t infoSize = Read32(info);
    // BITMAPINFOHEADER and its V2..V5 extensions; the core header is refused.
    if (infoSize < 40 || infoSize > 124) return false;
    if (infoSize > size - kFileHeaderSize) return false;
    const int32_t width = static_cast<int32_t>(Read32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(Read32(info + 8));
    const uint16_t planes = Read16(info + 12);
    const uint16_t bitCount = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);

    if (planes != 1) return false;
    if (bitCount != 24 && bitCount != 32) return false;
    if (width <= 0 || width > kMaxImageSide) return false;
    if (rawHeight == 0 || rawHeight < -kMaxImageSide || rawHeight > kMaxImageSide) return false;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImagePixels) return false;

    size_t headerEnd = kFileHeaderSize + infoSize;
    if (compression == 3) {
        // Bit fields: only the plain 8-8-8 layout of a 32-bit pixel (B, G, R, x).
        if (bitCount != 32) return false;
        const uint8_t* masks = info + 40;
        if (infoSize < 52) {
            // Masks follow a 40-byte header.
            if (size < kFileHeaderSize + 40 + 12) return false;
            headerEnd = kFileHeaderSize + 40 + 12;
        }
        if (Read32(masks) != 0x00FF0000u || Read32(masks + 4) != 0x0000FF00u ||
            Read32(masks + 8) != 0x000000FFu)
            return false;
    } else if (compression != 0) {
        return false;
    }

    const size_t bytesPerPixel = bitCount / 8;
    // width <= 65535, so the stride fits easily in 32 bits.
    const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
    if (pixelOffset < headerEnd || pixelOffset > size) return false;
    const size_t available = size - pixelOffset;
    // Bounded by kMaxImagePixels * 4 plus padding: no 32-bit overflow.
    const uint64_t needed = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height);
    // The last row needs no padding after it.
    const uint64_t neededLast = needed - stride + static_cast<uint64_t>(width) * bytesPerPixel;
    if (neededLast > available) return false;

    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    const uint8_t* base = data + pixelOffset;
    for (int32_t row = 0; row < height; ++row) {
        const int32_t srcRow = topDown ? row : height - 1 - row;
        const uint8_t* src = base + static_cast<size_t>(srcRow) * stride;
        uint8_t* dst = &image.pixels[static_cast<size_t>(row) * static_cast<size_t>(width) * 3];
        for (int32_t x = 0; x < width; ++x) {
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
