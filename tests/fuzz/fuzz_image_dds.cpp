// DDS header check and block decoding of the image layer (what the D3DX layer reads texture
// files with): any accepted file decodes its level 0 within the bytes it holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/dds.h"
#include "image/dxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DDS_INFO info;
  if (!ParseDdsHeader(data, size, info)) return 0;
  if (info.width > 256 || info.height > 256) return 0;  // keep the decode small
  std::vector<uint8_t> bgra;
  if (!DecodeTextureToBgra(info.format, data + info.dataOffset,
                           TextureLevelPitch(info.format, info.width), info.width, info.height,
                           bgra))
    __builtin_trap();
  if (bgra.size() != static_cast<size_t>(info.width) * info.height * 4) __builtin_trap();
  return 0;
}
