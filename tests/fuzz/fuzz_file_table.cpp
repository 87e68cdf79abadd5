// Input: one byte of flags (bit k: table k could be read), then for each table a 16-bit
// little-endian length followed by that many bytes (cut short at the end of the input), in the
// order VTABLE, FTABLE, VTABLE2, FTABLE2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "model/dat_path.h"
#include "image/byte_order.h"
#include "model/file_table.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  size_t pos = 1;
  std::vector<uint8_t> tables[4];
  for (auto& table : tables) {
    size_t length = 0;
    if (pos + 2 <= size) {
      length = ReadU16LE(data + pos);
      pos += 2;
    } else {
      pos = size;
    }
    if (length > size - pos) length = size - pos;
    table.assign(data + pos, data + pos + length);
    pos += length;
  }
  const std::vector<uint8_t>* present[4];
  for (int k = 0; k < 4; ++k) present[k] = (flags >> k) & 1 ? &tables[k] : nullptr;

  CFILE_TABLE table;
  const uint8_t result = table.LoadFromMemory(present[0], present[1], present[2], present[3]);
  Check(result <= 2);
  if (result == 0) Check(table.GetCount() == 0);

  // The same through the reader gives the same table.
  static const char* const names[4] = {"G\\VTABLE.DAT", "G\\FTABLE.DAT", "G\\ROM2\\VTABLE2.DAT",
                                       "G\\ROM2\\FTABLE2.DAT"};
  CFILE_TABLE viaReader;
  viaReader.SetReader([&](const std::string& path, std::vector<uint8_t>& bytes, uint32_t& n) {
    for (int k = 0; k < 4; ++k)
      if (path == names[k] && present[k]) {
        bytes = *present[k];
        n = static_cast<uint32_t>(bytes.size());
        return true;
      }
    return false;
  });
  Check(viaReader.Load("G\\") == result);
  Check(viaReader.GetCount() == table.GetCount());

  const int32_t count = table.GetCount();
  for (int32_t id = -2; id <= count; ++id) {
    CDAT_ITEM item;
    item.fileId = id;
    const bool ok = datpath::ResolveItemFile(table, item);
    Check(item.fileId == id);
    Check(item.romSet == 1 || item.romSet == 2);
    if (id < 0 || id >= count) Check(!ok);
    if (!ok) continue;
    Check(!datpath::MakeDatPath(item, "G\\", "O\\").empty());
    // Back from the texts: the lowest id with the same ROM set, folder and file.
    CDAT_ITEM back = item;
    back.fileId = -2;
    datpath::ResolveItemFileId(table, back);
    Check(back.fileId >= 0 && back.fileId <= id);
    CDAT_ITEM again = back;
    again.folder.clear();
    again.file.clear();
    Check(table.ResolveItem(again));
    Check(again.folder == item.folder && again.file == item.file);
  }
  return 0;
}
