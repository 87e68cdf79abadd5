// Texture levels to pixels: DXT1 and DXT3 blocks decoded, 32-bit pixels copied. Platform-free.
#pragma once

#include <cstdint>
#include <vector>

#include "image/dds.h"  // the DDS_FORMAT_ values

// Level-0 image of the given format to top-down BGRA pixels (width x height x 4 bytes). The
// source holds TextureLevelSize bytes with rows of `pitch` bytes (pixel rows or block rows).
// False for an unknown format or a pitch too small.
bool DecodeTextureToBgra(uint32_t format, const uint8_t* source, uint32_t pitch, uint32_t width,
                         uint32_t height, std::vector<uint8_t>& bgra);

// A 5-6-5 colour (red in the high bits) to blue, green, red, each widened to 8 bits by
// repeating its high bits.
void Color565ToBgr(uint32_t color, uint8_t bgr[3]);
