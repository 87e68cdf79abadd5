// MQO document reader of the conversion: arbitrary text against a few records.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mqo/mqo_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CMCD_VERTEX> records(8);
  std::vector<CMQO_FACE_UV> faces;
  uint32_t vertexLines = 0;
  const int32_t translation = size > 0 ? static_cast<int8_t>(data[0]) * 100 : 0;
  ReadMqoFile(reinterpret_cast<const char*>(data), size, translation, records, faces, vertexLines);
  if (records.size() != 8) __builtin_trap();
  return 0;
}
