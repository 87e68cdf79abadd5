// MQO document reader of the conversion: arbitrary text against a few records. The counts per
// object add up to the counts over the document.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mqo/mqo_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CMCD_VERTEX> records(8);
  CMQO_DOCUMENT document;
  const int32_t translation = size > 0 ? static_cast<int8_t>(data[0]) * 100 : 0;
  const MQO_READ_RESULT r =
      ReadMqoFile(reinterpret_cast<const char*>(data), size, translation, records, document);
  if (records.size() != 8) __builtin_trap();
  if (!r.ok()) return 0;
  uint64_t vertices = 0, faces = 0;
  for (uint32_t n : document.objectVertexLines) vertices += n;
  for (uint32_t n : document.objectFaceLines) faces += n;
  if (vertices != document.vertexLines || faces != document.faces.size()) __builtin_trap();
  return 0;
}
