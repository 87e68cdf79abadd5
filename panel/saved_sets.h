// Saved equipment sets: the set record, the saved-set file "savedata.dat" and the saved-set
// list's rows, selection, additions and deletions behind a small window interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/whole_file.h"
#include "model/dat_item.h"

// Race or NPC model, then Face, Head, Body, Hands, Legs, Feet, Main, Sub, Ranged.
static const int EQUIP_SET_ITEM_COUNT = 10;

// A named race or NPC model with its nine equipment pieces. The file keeps only the ROM set,
// folder and file texts of each item and the label of item 0.
class CEQUIP_SET {
 public:
  std::string name;
  CDAT_ITEM items[EQUIP_SET_ITEM_COUNT];
};

// "ヌモラーデ用装備セットセーブデータファイル" in Shift-JIS: the file's first line.
static const char* const SAVED_SET_HEADER =
    "\x83\x6B\x83\x82\x83\x89\x81\x5B\x83\x66\x97\x70\x91\x95\x94\xF5\x83\x5A\x83\x62\x83\x67"
    "\x83\x5A\x81\x5B\x83\x75\x83\x66\x81\x5B\x83\x5E\x83\x74\x83\x40\x83\x43\x83\x8B";
// Row 0 of the list: no set.
static const char* const SAVED_SET_NONE_ROW = "[Saved Set]";

// Bounds of what the reader accepts; a file beyond them is refused whole.
constexpr size_t SAVED_SET_MAX_FILE_SIZE = 8u * 1024u * 1024u;
constexpr size_t SAVED_SET_MAX_LINE_LENGTH = 4096;
constexpr size_t SAVED_SET_MAX_SET_COUNT = 10000;

enum class SAVED_SET_STATUS : uint8_t {
  LOADED,         // the sets of the file (possibly none)
  NOT_SET_FILE,   // the first line is not the header
  NEWER_VERSION,  // written by a later version of the program
  TOO_LARGE,      // beyond the file size, line length or set count bounds
};

// Parses the file's bytes (lines end in LF or CR LF); an empty file holds no sets. On any status
// but LOADED `sets` is empty.
SAVED_SET_STATUS ParseSavedSets(const std::string& bytes, std::vector<CEQUIP_SET>& sets);

// The whole file as it lies on disk, lines ending in CR LF. Line breaks inside a text would
// split its line, so they are written as blanks.
std::string FormatSavedSets(const std::vector<CEQUIP_SET>& sets);

// Whether the file text of these sets stays within the reader's bounds.
bool SavedSetsFitFile(const std::vector<CEQUIP_SET>& sets);

// Information-box line for a file that exists but was refused.
std::string SavedSetRefusedText(const std::string& path);
// Information-box line for a file that exists but could not be read (held open by another
// program, a folder of that name, too large, no memory for it).
std::string SavedSetUnreadableText(const std::string& path, fileio::READ_RESULT result);
// Information-box line for a set that the file could not hold.
std::string SavedSetTooLargeText(const std::string& name);
// Information-box lines for an addition or a deletion that could not be written; why names the
// file and the reason.
std::string SavedSetNotSavedText(const std::string& name, const std::string& why);
std::string SavedSetNotDeletedText(const std::string& name, const std::string& why);

// What the saved-set list needs from its window and the application.
class CSAVED_SET_HOST {
 public:
  virtual ~CSAVED_SET_HOST() = default;
  virtual std::string FilePath() = 0;
  virtual void EmptyWindowList() = 0;
  virtual void AddWindowString(const std::string& text) = 0;
  virtual void DeleteWindowString(int32_t row) = 0;
  virtual void SetWindowSelection(int32_t row) = 0;
  // CB_GETCURSEL: -1 when no row is selected.
  virtual int32_t GetWindowSelection() = 0;
  // Has the race list and the part lists select the set's files.
  virtual void ApplySet(const CEQUIP_SET& set) = 0;
  virtual void FocusList() = 0;
  virtual void ShowInfo(const std::string& text) = 0;
  // The whole file through the program's reader; bytes empty unless READ.
  virtual fileio::READ_RESULT ReadFile(const std::string& path, std::string& bytes,
                                       uint64_t maxSize) = 0;
  // The whole file through the program's writer: afterwards the file is the old one or holds
  // exactly these bytes.
  virtual fileio::WRITE_RESULT WriteFile(const std::string& path, const std::string& bytes) = 0;
};

// The list's sets: row 0 is SAVED_SET_NONE_ROW, row k shows set k-1.
class CSAVED_SET_LIST {
 public:
  // The list became enabled: the none row, the file's sets, row 0 selected.
  void Enable(CSAVED_SET_HOST& host);
  // The list became disabled: no rows, no sets.
  void Disable(CSAVED_SET_HOST& host);
  // Selects a row (clamped to the last row; negative rows change nothing) and applies its set.
  void SelectSet(int32_t row, CSAVED_SET_HOST& host);
  // A user's pick: selects when the row differs from the current one.
  void Pick(int32_t row, CSAVED_SET_HOST& host);
  // Appends the set, rewrites the file, selects its new row without applying it. When the
  // file cannot take it (beyond the reader's bounds, kept at the last load, or the write
  // failed) the set is not added, the Information box says why, and the result is false.
  bool AddSet(const CEQUIP_SET& set, CSAVED_SET_HOST& host);
  // Removes the selected set, rewrites the file, selects the set that takes its place. When the
  // file cannot be written the set stays, the Information box says why, and the result is false.
  bool DeleteSelectedSet(CSAVED_SET_HOST& host);
  // Replaces the sets with those of the file; false when it is missing, cannot be read or is
  // refused. A file that exists but cannot be read or is refused is reported and kept.
  bool LoadSets(CSAVED_SET_HOST& host);
  // Writes the sets to the file; empty on success, else the reason: the file is kept or the
  // write failed (the file on disk is then as it was).
  std::string SaveSets(CSAVED_SET_HOST& host);

  // Rows after the none row: one per set.
  int32_t RowCount() const { return static_cast<int32_t>(sets.size()); }

  std::vector<CEQUIP_SET> sets;
  int32_t currentRow = -1;  // row last selected through SelectSet
  // Why the file on disk is kept as it is (it exists but was not read, or was refused at the
  // last load); empty when it may be written.
  std::string keptFileText;
};
