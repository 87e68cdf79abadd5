#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "panel/saved_sets.h"

// Saved-set file bytes: bounded results, and what is read is written back and read the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<CEQUIP_SET> sets;
  const SAVED_SET_STATUS status = ParseSavedSets(bytes, sets);
  if (status != SAVED_SET_STATUS::LOADED) {
    if (!sets.empty()) std::abort();
    return 0;
  }
  if (sets.size() > SAVED_SET_MAX_SET_COUNT) std::abort();
  for (const CEQUIP_SET& set : sets) {
    if (set.name.size() > SAVED_SET_MAX_LINE_LENGTH) std::abort();
    for (int k = 0; k < EQUIP_SET_ITEM_COUNT; ++k) {
      const CDAT_ITEM& item = set.items[k];
      if (item.fileId != -2) std::abort();
      if (k > 0 && !item.label.empty()) std::abort();
      if (item.folder.find('\\') != std::string::npos) std::abort();
      if (item.file.find('\\') != std::string::npos) std::abort();
    }
  }

  // ROM sets are written in their shortest form, which can lengthen a line.
  if (!SavedSetsFitFile(sets)) return 0;
  std::vector<CEQUIP_SET> again;
  if (ParseSavedSets(FormatSavedSets(sets), again) != SAVED_SET_STATUS::LOADED) std::abort();
  if (again.size() != sets.size()) std::abort();
  for (size_t s = 0; s < sets.size(); ++s) {
    for (int k = 0; k < EQUIP_SET_ITEM_COUNT; ++k) {
      const CDAT_ITEM& a = sets[s].items[k];
      const CDAT_ITEM& b = again[s].items[k];
      if (a.romSet != b.romSet) std::abort();
      // Line-break characters inside texts are written as blanks.
      if (a.folder.find_first_of("\r\n") == std::string::npos && a.folder != b.folder) std::abort();
    }
  }
  return 0;
}
