/*
 * Gives the model one guarded way to read an entry's DAT: the path is made first, and a row
 * without one ends there with cleared output.
 */
#include "model/model_host.h"

bool ReadItemDat(CMODEL_HOST& host, const CDAT_ITEM& item, std::vector<uint8_t>& bytes,
                 uint32_t& size, bool reportRefused, std::string* path) {
  const std::string made = host.MakeDatPath(item);
  if (path) *path = made;
  if (made.empty()) {
    // Reading the empty path would only say "The file  could not be found.".
    if (item.romSet != CDAT_ITEM::ROM_SET_UNKNOWN && reportRefused)
      host.ShowInfo(NoDatFileText(item).c_str());
    bytes.clear();
    size = 0;
    return false;
  }
  if (!host.ReadWholeFile(made, bytes, size)) return false;
  // A host may report more bytes than it stored; the cut keeps size within bytes.
  if (size > bytes.size()) size = static_cast<uint32_t>(bytes.size());
  return true;
}

std::string NoDatFileText(const CDAT_ITEM& item) {
  return "The list row \"" + item.folder + "-" + item.file + "," + item.label +
         "\" names no DAT file: its folder and file must be numbers.";
}
