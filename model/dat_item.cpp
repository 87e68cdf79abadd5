/*
 * Keeps the identity and label of one DAT entry, splitting them out of a list line and joining
 * them again for display.
 */
#include "model/dat_item.h"

#include "base/common.h"

CDAT_ITEM::CDAT_ITEM() : fileId(FILE_ID_NOT_LOOKED_UP), romSet(ROM_SET_UNKNOWN) {}

void CDAT_ITEM::Reset() {
  fileId = FILE_ID_NOT_LOOKED_UP;
  romSet = ROM_SET_UNKNOWN;
  folder.clear();
  file.clear();
  label.clear();
}

bool CDAT_ITEM::ParseListLine(const std::string& line, uint8_t lineRomSet) {
  romSet = lineRomSet;
  const size_t dash = line.find('-');
  if (dash == std::string::npos) return false;
  folder = line.substr(0, dash);
  // Only the first comma after the dash separates: "27-82,Red, large" gives folder "27", file "82"
  // and label "Red, large".
  const size_t comma = line.find(',', dash + 1);
  if (comma == std::string::npos) return false;
  file = line.substr(dash + 1, comma - dash - 1);
  label = line.substr(comma + 1);
  return true;
}

std::string CDAT_ITEM::GetDisplayText(bool withNumbers) const {
  if (!withNumbers) return label;
  return IntToString(romSet, INT_TEXT_SIGNED) + "-" + folder + "-" + file + ":" + label;
}
