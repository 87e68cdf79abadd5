// Model-file entry: one selectable DAT file (race, equipment piece, NPC model, motion file or
// user-made DAT) as a list row, a saved set, a part slot and a backup name refer to it.
#pragma once

#include <cstdint>
#include <string>

class CDAT_ITEM {
 public:
  // fileId values.
  static constexpr int32_t FILE_ID_NOT_LOOKED_UP = -2;
  static constexpr int32_t FILE_ID_NOT_FOUND = -1;
  // romSet values.
  static constexpr uint8_t ROM_SET_UNKNOWN = 0;     // to be found through fileId
  static constexpr uint8_t ROM_SET_ROM = 1;         // the game's "ROM\" tree
  static constexpr uint8_t ROM_SET_ROM2 = 2;        // the game's "ROM2\" tree
  static constexpr uint8_t ROM_SET_ORIGINAL = 100;  // the folder of user-made DAT files

  int32_t fileId;
  uint8_t romSet;
  std::string folder;  // folder number in decimal, kept as text
  std::string file;    // file number in decimal (file name without ".dat"), kept as text
  std::string label;   // name shown in the lists, system code page

  CDAT_ITEM();
  void Reset();

  // Fills the entry from a list line "folder-file,label". romSet is always replaced; folder is
  // replaced as soon as a "-" is found, file and label only when the line is accepted. fileId
  // is not touched and nothing is trimmed.
  bool ParseListLine(const std::string& line, uint8_t lineRomSet);

  // The list-row text: the label, or "romSet-folder-file:label" with numbers.
  std::string GetDisplayText(bool withNumbers) const;
};
