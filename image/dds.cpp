/*
 * Computes the sizes of texture levels and uses them to write and to check DDS headers.
 * TextureLevelPitch gives the bytes of a row, TextureLevelSize multiplies that by the number of
 * rows, and a result of 0 from either means an unsupported format or dimension. BuildDdsHeader
 * stores one of the two, depending on the format. ParseDdsHeader settles the format first, then
 * the dimensions, then the level count, and last adds up the levels to see that the data is all
 * there.
 */
#include "image/dds.h"

#include <cstring>

#include "image/byte_order.h"

namespace {

// DDS header fields and flags.
const uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
               DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
const uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40;
const uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;

// Size of the next smaller level, never below 1: 5 gives 2, then 1, then 1 again.
uint32_t Half(uint32_t v) { return v > 1 ? v / 2 : 1; }

}  // namespace

bool IsBlockFormat(uint32_t format) {
  return format == DDS_FORMAT_DXT1 || format == DDS_FORMAT_DXT3;
}

uint32_t TextureLevelPitch(uint32_t format, uint32_t width) {
  if (width == 0 || width > DDS_MAX_DIMENSION) return 0;
  // Partly filled blocks are stored whole, so the width rounds up: 5 pixels make 2 blocks, which
  // is 16 bytes in DXT1 and 32 in DXT3.
  if (IsBlockFormat(format)) return (width + 3) / 4 * (format == DDS_FORMAT_DXT1 ? 8u : 16u);
  if (format == DDS_FORMAT_A8R8G8B8 || format == DDS_FORMAT_X8R8G8B8) return width * 4;
  return 0;
}

uint32_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height) {
  if (height == 0 || height > DDS_MAX_DIMENSION) return 0;
  const uint32_t pitch = TextureLevelPitch(format, width);
  // A pitch of 0 makes the product 0, which passes on an unknown format or bad width. For DXT1 at
  // 5 x 5 it is 16 * 2 = 32 bytes.
  return pitch * (IsBlockFormat(format) ? (height + 3) / 4 : height);  // at most 1 GiB
}

std::vector<uint8_t> BuildDdsHeader(uint32_t width, uint32_t height, uint32_t format,
                                    uint32_t levels) {
  // Starts zeroed, so reserved and unused fields need no writing.
  std::vector<uint8_t> h(DDS_HEADER_SIZE, 0);
  std::memcpy(h.data(), "DDS ", 4);
  const bool block = IsBlockFormat(format);
  WriteU32LE(&h[4], 124);
  WriteU32LE(&h[8], DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT |
                        (block ? DDSD_LINEARSIZE : DDSD_PITCH) |
                        (levels > 1 ? DDSD_MIPMAPCOUNT : 0));
  WriteU32LE(&h[12], height);
  WriteU32LE(&h[16], width);
  // One field with two meanings, told apart by the flag set above: the size of all of level 0 for
  // block formats, the bytes of one row otherwise.
  WriteU32LE(&h[20],
             block ? TextureLevelSize(format, width, height) : TextureLevelPitch(format, width));
  WriteU32LE(&h[28], levels);
  WriteU32LE(&h[76], 32);
  if (block) {
    WriteU32LE(&h[80], DDPF_FOURCC);
    // The format constant is itself the four-character code; written low byte first it spells DXT1
    // or DXT3.
    WriteU32LE(&h[84], format);
  } else {
    const bool alpha = format == DDS_FORMAT_A8R8G8B8;
    WriteU32LE(&h[80], DDPF_RGB | (alpha ? DDPF_ALPHAPIXELS : 0));
    WriteU32LE(&h[88], 32);
    WriteU32LE(&h[92], 0x00FF0000u);
    WriteU32LE(&h[96], 0x0000FF00u);
    WriteU32LE(&h[100], 0x000000FFu);
    WriteU32LE(&h[104], alpha ? 0xFF000000u : 0);
  }
  WriteU32LE(&h[108], DDSCAPS_TEXTURE | (levels > 1 ? DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : 0));
  return h;
}

bool ParseDdsHeader(const uint8_t* data, size_t size, DDS_INFO& info) {
  // Cleared first and filled after the last check, so a refused file leaves zeros.
  info = DDS_INFO();
  if (data == nullptr || size < DDS_HEADER_SIZE || std::memcmp(data, "DDS ", 4) != 0) return false;
  // The sizes that the header and its pixel format record for themselves, at the offsets where
  // BuildDdsHeader writes them.
  if (ReadU32LE(data + 4) != 124 || ReadU32LE(data + 76) != 32) return false;
  const uint32_t flags = ReadU32LE(data + 8);
  const uint32_t height = ReadU32LE(data + 12), width = ReadU32LE(data + 16);
  const uint32_t pfFlags = ReadU32LE(data + 80);
  uint32_t format = 0;
  if (pfFlags & DDPF_FOURCC) {
    format = ReadU32LE(data + 84);
    if (!IsBlockFormat(format)) return false;
  } else if ((pfFlags & DDPF_RGB) && ReadU32LE(data + 88) == 32 &&
             ReadU32LE(data + 92) == 0x00FF0000u && ReadU32LE(data + 96) == 0x0000FF00u &&
             ReadU32LE(data + 100) == 0x000000FFu) {
    // Alpha needs both the flag and the full mask; without either one the pixels are taken as
    // X8R8G8B8.
    const bool alpha = (pfFlags & DDPF_ALPHAPIXELS) && ReadU32LE(data + 104) == 0xFF000000u;
    format = alpha ? DDS_FORMAT_A8R8G8B8 : DDS_FORMAT_X8R8G8B8;
  } else {
    return false;
  }
  // Rejects zero and oversized dimensions before the level loops use them.
  if (TextureLevelSize(format, width, height) == 0) return false;
  uint32_t maxLevels = 1;
  // Counts levels down to 1 x 1: 8 x 2, 4 x 1, 2 x 1 and 1 x 1 make 4.
  for (uint32_t w = width, h = height; w > 1 || h > 1; w = Half(w), h = Half(h)) ++maxLevels;
  // Without the flag the stored count is ignored and one level is assumed; a stored 0 also means
  // one.
  uint32_t levels = (flags & DDSD_MIPMAPCOUNT) ? ReadU32LE(data + 28) : 1;
  if (levels == 0) levels = 1;
  if (levels > maxLevels) return false;
  // Two DXT1 levels from 8 x 8 need 128 + 32 + 8 = 168 bytes. Extra bytes after the last level are
  // accepted.
  uint64_t needed = DDS_HEADER_SIZE;
  for (uint32_t l = 0, w = width, h = height; l < levels; ++l, w = Half(w), h = Half(h))
    needed += TextureLevelSize(format, w, h);
  if (needed > size) return false;
  info.width = width;
  info.height = height;
  info.format = format;
  info.mipLevels = levels;
  info.dataOffset = DDS_HEADER_SIZE;
  return true;
}
