// Texture image files of the MQO export: DDS headers (written and read, bounded), DXT block
// decoding and 32-bit bitmaps. Platform-free; the D3DX layer's texture file operations use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// D3DFORMAT values of the formats handled here.
static const uint32_t DDS_FORMAT_A8R8G8B8 = 21u;
static const uint32_t DDS_FORMAT_X8R8G8B8 = 22u;
static const uint32_t DDS_FORMAT_DXT1 = 0x31545844u;
static const uint32_t DDS_FORMAT_DXT3 = 0x33545844u;

static const uint32_t DDS_HEADER_SIZE = 128;  // "DDS " and the 124-byte header
static const uint32_t DDS_MAX_DIMENSION = 16384;

struct DDS_INFO {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;      // one of the DDS_FORMAT_ values
  uint32_t mipLevels = 0;   // levels present in the file, at least 1
  uint32_t dataOffset = 0;  // of level 0
};

// Bytes of one mip level; 0 for an unknown format or a size outside 1..DDS_MAX_DIMENSION.
uint32_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height);
// Bytes of one row of pixels, or of 4x4 blocks for DXT formats.
uint32_t TextureLevelPitch(uint32_t format, uint32_t width);

// The 128 header bytes of a DDS file holding `levels` levels of the given format.
std::vector<uint8_t> BuildDdsHeader(uint32_t width, uint32_t height, uint32_t format,
                                    uint32_t levels);
// Checks a DDS file: header, a known format, sizes within the limits and every declared level
// present. False for anything else.
bool ParseDdsHeader(const uint8_t* data, size_t size, DDS_INFO& info);

// Level-0 image of the given format to top-down BGRA pixels (width x height x 4 bytes). The
// source holds TextureLevelSize bytes with rows of `pitch` bytes (pixel rows or block rows).
// False for an unknown format or a pitch too small.
bool DecodeTextureToBgra(uint32_t format, const uint8_t* source, uint32_t pitch, uint32_t width,
                         uint32_t height, std::vector<uint8_t>& bgra);

// An uncompressed 32-bit bottom-up bitmap file of top-down BGRA pixels.
std::vector<uint8_t> BuildBitmap32File(const uint8_t* bgra, uint32_t width, uint32_t height);
