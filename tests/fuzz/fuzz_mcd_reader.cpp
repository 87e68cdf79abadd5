// Conversion-data reader: header and vertex records of arbitrary text; the groups hold every
// record, and every record read is written back and read again to the same numbers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mqo/mqo_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMCD_FILE read;
  const MQO_READ_RESULT r = ReadMcdFile(reinterpret_cast<const char*>(data), size, read);
  if (!r.ok()) return 0;
  const CMCD_HEADER& header = read.header;
  const std::vector<CMCD_VERTEX>& records = read.records;
  if (!read.headerRead || header.magnification <= 0 || read.groups.empty()) __builtin_trap();
  uint64_t grouped = 0;
  for (uint32_t n : read.groups) grouped += n;
  if (grouped != records.size()) __builtin_trap();
  std::string text = McdHeaderText(header.magnification, header.translation, header.romSet,
                                   header.folder, header.file) +
                     MCD_VERTEX_LINE + "\n";
  for (size_t i = 0; i < records.size(); ++i)
    text += McdRecordLine(static_cast<int32_t>(i), records[i].datVertices);
  text += MCD_END_LINE;
  text += "\n";
  CMCD_FILE again;
  // Folder or file texts holding line ends cannot round-trip; everything else must.
  if (header.folder.find_first_of("\r\n") != std::string::npos ||
      header.file.find_first_of("\r\n") != std::string::npos)
    return 0;
  if (!ReadMcdFile(text.data(), text.size(), again).ok()) __builtin_trap();
  const std::vector<CMCD_VERTEX>& back = again.records;
  if (back.size() != records.size()) __builtin_trap();
  for (size_t i = 0; i < back.size(); ++i)
    if (back[i].datVertices != records[i].datVertices) __builtin_trap();
  return 0;
}
