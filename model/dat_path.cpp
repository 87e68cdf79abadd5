/*
 * Builds DAT paths from entries, matches entries with the file table in both directions, and
 * extracts a folder from registry data. Folder and file numbers stay text in the entry, so they
 * are checked to be pure digits before they enter a path or are parsed.
 */
#include "model/dat_path.h"

#include <cstring>

#include "base/common.h"

namespace datpath {

namespace {

// Parses a plain decimal text into 0..limit; false for any other text or value.
bool ParseBoundedNumber(const std::string& text, int32_t limit, int32_t& out) {
  if (!IsDecimalDigits(text)) return false;
  // Leading zeros are allowed; a long run of significant digits is out of range anyway, and
  // checking the length first keeps the parser from wrapping.
  const size_t first = text.find_first_not_of('0');
  // Nine significant digits always fit in int32_t. "0000000012" passes with two, "1234567890" is
  // refused with ten, and all zeros gives npos and parses as 0.
  if (first != std::string::npos && text.size() - first > 9) return false;
  int32_t value = 0;
  if (!ParseNumberInt(text.c_str(), value)) return false;
  if (value < 0 || value > limit) return false;
  out = value;
  return true;
}

}  // namespace

bool IsDecimalDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string MakeDatPath(const CDAT_ITEM& item, const std::string& gameFolder,
                        const std::string& originalDatFolder) {
  if (item.romSet == CDAT_ITEM::ROM_SET_UNKNOWN) return std::string();
  if (!IsDecimalDigits(item.folder) || !IsDecimalDigits(item.file)) return std::string();
  std::string path;
  switch (item.romSet) {
    case CDAT_ITEM::ROM_SET_ROM2:
      // No separator is added after either base folder, so both must end in a backslash:
      // "C:\Game\" with folder "1" and file "23" gives "C:\Game\ROM2\1\23.dat".
      path = gameFolder + "ROM2\\";
      break;
    case CDAT_ITEM::ROM_SET_ORIGINAL:
      path = originalDatFolder;
      break;
    default:
      path = gameFolder + "ROM\\";
      break;
  }
  return path + item.folder + "\\" + item.file + ".dat";
}

bool ResolveItemFile(const CFILE_TABLE& table, CDAT_ITEM& item) {
  // ROM2 is tried first and so wins when both sets resolve; if neither does, romSet stays at
  // ROM_SET_ROM.
  item.romSet = CDAT_ITEM::ROM_SET_ROM2;
  if (table.ResolveItem(item)) return true;
  item.romSet = CDAT_ITEM::ROM_SET_ROM;
  return table.ResolveItem(item);
}

void ResolveItemFileId(const CFILE_TABLE& table, CDAT_ITEM& item) {
  // Set before parsing, so folder "512" or file "128" ends as not found, not as not looked up.
  item.fileId = CDAT_ITEM::FILE_ID_NOT_FOUND;
  int32_t folder = 0, file = 0;
  if (!ParseBoundedNumber(item.folder, 511, folder)) return;
  if (!ParseBoundedNumber(item.file, 127, file)) return;
  item.fileId = table.FindFileId(item.romSet, folder, file);
}

bool RegistryValueToFolder(uint32_t type, const void* data, uint32_t size, std::string& folder) {
  if (type != REGISTRY_TYPE_SZ && type != REGISTRY_TYPE_EXPAND_SZ) return false;
  if (!data && size != 0) return false;
  const char* text = static_cast<const char*>(data);
  // Registry strings may lack a terminator, so the search is bounded by size and the whole data is
  // taken when no null turns up.
  const void* nul = size ? std::memchr(text, '\0', size) : nullptr;
  const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
  folder.assign(text ? text : "", length);
  return true;
}

}  // namespace datpath
