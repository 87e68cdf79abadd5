#include "mqo/texture_files.h"

#include <cstring>

namespace {

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

bool IsBlockFormat(uint32_t format) {
  return format == DDS_FORMAT_DXT1 || format == DDS_FORMAT_DXT3;
}

// DDS header fields and flags.
const uint32_t DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
               DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000, DDSD_LINEARSIZE = 0x80000;
const uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_FOURCC = 0x4, DDPF_RGB = 0x40;
const uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_TEXTURE = 0x1000, DDSCAPS_MIPMAP = 0x400000;

uint32_t Half(uint32_t v) { return v > 1 ? v / 2 : 1; }

void Color565(uint32_t c, uint8_t bgr[3]) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  bgr[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
  bgr[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
  bgr[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
}

// One 8-byte colour block into a 4x4 BGRA block (alpha 255, or 0 for the transparent entry).
void DecodeColorBlock(const uint8_t* b, bool allowTransparent, uint8_t out[16][4]) {
  const uint32_t c0 = b[0] | b[1] << 8, c1 = b[2] | b[3] << 8;
  uint8_t palette[4][4];
  Color565(c0, palette[0]);
  Color565(c1, palette[1]);
  palette[0][3] = palette[1][3] = 255;
  for (int k = 0; k < 3; ++k) {
    const int a = palette[0][k], e = palette[1][k];
    if (c0 > c1 || !allowTransparent) {
      palette[2][k] = static_cast<uint8_t>((2 * a + e) / 3);
      palette[3][k] = static_cast<uint8_t>((a + 2 * e) / 3);
    } else {
      palette[2][k] = static_cast<uint8_t>((a + e) / 2);
      palette[3][k] = 0;
    }
  }
  palette[2][3] = 255;
  palette[3][3] = (c0 > c1 || !allowTransparent) ? 255 : 0;
  const uint32_t indices = Get32(b + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(out[i], palette[(indices >> (2 * i)) & 3], 4);
}

}  // namespace

uint32_t TextureLevelPitch(uint32_t format, uint32_t width) {
  if (width == 0 || width > DDS_MAX_DIMENSION) return 0;
  if (IsBlockFormat(format)) return (width + 3) / 4 * (format == DDS_FORMAT_DXT1 ? 8u : 16u);
  if (format == DDS_FORMAT_A8R8G8B8 || format == DDS_FORMAT_X8R8G8B8) return width * 4;
  return 0;
}

uint32_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height) {
  if (height == 0 || height > DDS_MAX_DIMENSION) return 0;
  const uint32_t pitch = TextureLevelPitch(format, width);
  return pitch * (IsBlockFormat(format) ? (height + 3) / 4 : height);  // at most 1 GiB
}

std::vector<uint8_t> BuildDdsHeader(uint32_t width, uint32_t height, uint32_t format,
                                    uint32_t levels) {
  std::vector<uint8_t> h(DDS_HEADER_SIZE, 0);
  std::memcpy(h.data(), "DDS ", 4);
  const bool block = IsBlockFormat(format);
  Put32(&h[4], 124);
  Put32(&h[8], DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT |
                   (block ? DDSD_LINEARSIZE : DDSD_PITCH) | (levels > 1 ? DDSD_MIPMAPCOUNT : 0));
  Put32(&h[12], height);
  Put32(&h[16], width);
  Put32(&h[20], block ? TextureLevelSize(format, width, height) : TextureLevelPitch(format, width));
  Put32(&h[28], levels);
  Put32(&h[76], 32);
  if (block) {
    Put32(&h[80], DDPF_FOURCC);
    Put32(&h[84], format);
  } else {
    const bool alpha = format == DDS_FORMAT_A8R8G8B8;
    Put32(&h[80], DDPF_RGB | (alpha ? DDPF_ALPHAPIXELS : 0));
    Put32(&h[88], 32);
    Put32(&h[92], 0x00FF0000u);
    Put32(&h[96], 0x0000FF00u);
    Put32(&h[100], 0x000000FFu);
    Put32(&h[104], alpha ? 0xFF000000u : 0);
  }
  Put32(&h[108], DDSCAPS_TEXTURE | (levels > 1 ? DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : 0));
  return h;
}

bool ParseDdsHeader(const uint8_t* data, size_t size, DDS_INFO& info) {
  info = DDS_INFO();
  if (data == nullptr || size < DDS_HEADER_SIZE || std::memcmp(data, "DDS ", 4) != 0) return false;
  if (Get32(data + 4) != 124 || Get32(data + 76) != 32) return false;
  const uint32_t flags = Get32(data + 8);
  const uint32_t height = Get32(data + 12), width = Get32(data + 16);
  const uint32_t pfFlags = Get32(data + 80);
  uint32_t format = 0;
  if (pfFlags & DDPF_FOURCC) {
    format = Get32(data + 84);
    if (!IsBlockFormat(format)) return false;
  } else if ((pfFlags & DDPF_RGB) && Get32(data + 88) == 32 && Get32(data + 92) == 0x00FF0000u &&
             Get32(data + 96) == 0x0000FF00u && Get32(data + 100) == 0x000000FFu) {
    const bool alpha = (pfFlags & DDPF_ALPHAPIXELS) && Get32(data + 104) == 0xFF000000u;
    format = alpha ? DDS_FORMAT_A8R8G8B8 : DDS_FORMAT_X8R8G8B8;
  } else {
    return false;
  }
  if (TextureLevelSize(format, width, height) == 0) return false;
  uint32_t maxLevels = 1;
  for (uint32_t w = width, h = height; w > 1 || h > 1; w = Half(w), h = Half(h)) ++maxLevels;
  uint32_t levels = (flags & DDSD_MIPMAPCOUNT) ? Get32(data + 28) : 1;
  if (levels == 0) levels = 1;
  if (levels > maxLevels) return false;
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
      std::memcpy(out, row, static_cast<size_t>(width) * 4);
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
      DecodeColorBlock(dxt3 ? block + 8 : block, !dxt3, texels);
      if (dxt3)
        for (int i = 0; i < 16; ++i) {
          const uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 15;
          texels[i][3] = static_cast<uint8_t>(a * 17);
        }
      for (int i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        if (x < width && y < height)
          std::memcpy(&bgra[(static_cast<size_t>(y) * width + x) * 4], texels[i], 4);
      }
    }
  }
  return true;
}

std::vector<uint8_t> BuildBitmap32File(const uint8_t* bgra, uint32_t width, uint32_t height) {
  const size_t image = static_cast<size_t>(width) * height * 4;
  std::vector<uint8_t> file(54 + image, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(&file[2], static_cast<uint32_t>(54 + image));
  Put32(&file[10], 54);
  Put32(&file[14], 40);
  Put32(&file[18], width);
  Put32(&file[22], height);
  Put16(&file[26], 1);
  Put16(&file[28], 32);
  Put32(&file[34], static_cast<uint32_t>(image));
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(&file[54 + static_cast<size_t>(height - 1 - y) * width * 4],
                bgra + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  return file;
}
