// DDS texture files: their 128-byte header, written and read (bounded), and the sizes of their
// levels. Platform-free.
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

// True for the block formats, DXT1 and DXT3.
bool IsBlockFormat(uint32_t format);
// Bytes of one mip level; 0 for an unknown format or a size outside 1..DDS_MAX_DIMENSION.
uint32_t TextureLevelSize(uint32_t format, uint32_t width, uint32_t height);
// Bytes of one row of pixels, or of 4x4 blocks for DXT formats; 0 for an unknown format or a
// width outside 1..DDS_MAX_DIMENSION.
uint32_t TextureLevelPitch(uint32_t format, uint32_t width);

// The 128 header bytes of a DDS file holding `levels` levels of the given format.
std::vector<uint8_t> BuildDdsHeader(uint32_t width, uint32_t height, uint32_t format,
                                    uint32_t levels);
// Checks a DDS file: header, a known format, sizes within the limits and every declared level
// present. False for anything else.
bool ParseDdsHeader(const uint8_t* data, size_t size, DDS_INFO& info);
