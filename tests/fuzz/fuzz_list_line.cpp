// Input: one byte of ROM set, then the list line. Also feeds the line to the DAT path rules
// and the Information-box log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/dat_path.h"
#include "app/info_text.h"
#include "model/dat_item.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t romSet = data[0];
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);

  CDAT_ITEM item;
  // The ROM set and the file id of -2 are checked before ok is looked at, so a refused line must
  // leave them set as well.
  const bool ok = item.ParseListLine(line, romSet);
  Check(item.romSet == romSet && item.fileId == -2);
  if (ok) {
    // Putting the separators back must give the line byte for byte. With no '-' in folder and no
    // ',' in file, the cuts fall at the first '-' and the first ',' after it: "1-2-3,a,b" gives
    // "1", "2-3" and "a,b".
    Check(item.folder + "-" + item.file + "," + item.label == line);
    Check(item.folder.find('-') == std::string::npos);
    Check(item.file.find(',') == std::string::npos);
    Check(item.GetDisplayText(false) == item.label);
    const std::string numbered = item.GetDisplayText(true);
    Check(numbered.size() >= item.label.size() + 4);
    Check(numbered.compare(numbered.size() - item.label.size(), std::string::npos, item.label) ==
          0);
  }

  // Runs for refused lines too; an empty path is then a valid answer.
  const std::string path = datpath::MakeDatPath(item, "G\\", "O\\");
  if (!path.empty()) {
    Check(datpath::IsDecimalDigits(item.folder) && datpath::IsDecimalDigits(item.file));
    Check(path.find("..") == std::string::npos);
    Check(path.find('/') == std::string::npos);
  }

  static const std::vector<uint8_t> vtable = {1, 2, 1};
  static const std::vector<uint8_t> ftable = {0xD2, 0x0D, 0x01, 0x00, 0xFF, 0xFF};
  CFILE_TABLE table;
  table.LoadFromMemory(&vtable, &ftable, nullptr, nullptr);
  datpath::ResolveItemFileId(table, item);
  // The -2 left by parsing must be gone after the lookup, replaced by -1 or an index below the
  // table's count.
  Check(item.fileId >= -1 && item.fileId < table.GetCount());

  INFO_TEXT_UPDATE info = ComposeInfoText(line, item.label.c_str());
  // Cuts the label at its first NUL, as the c_str() argument above does, so both sizes count the
  // same text.
  const std::string shown = item.label.c_str();
  Check(info.content.size() >= shown.size());
  Check(info.content.compare(info.content.size() - shown.size(), std::string::npos, shown) == 0);
  if (shown.empty() || shown[0] != '\\')
    Check(info.content.size() <= line.size() + 4 + shown.size());
  return 0;
}
