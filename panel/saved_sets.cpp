#include "panel/saved_sets.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/common.h"

namespace {

// Hands out the lines of a text, as a text-mode stream with line reading would: CR LF and LF
// both end a line, and a last line without a line end still counts.
class CLINE_READER {
 public:
  explicit CLINE_READER(const std::string& text) : text(text) {}

  // False at the end of the text. tooLong is set for a line beyond the length bound.
  bool Next(std::string& line, bool& tooLong) {
    if (position >= text.size()) return false;
    const size_t end = text.find('\n', position);
    const size_t stop = end == std::string::npos ? text.size() : end;
    size_t length = stop - position;
    if (end != std::string::npos && length > 0 && text[stop - 1] == '\r') --length;
    tooLong = length > SAVED_SET_MAX_LINE_LENGTH;
    if (!tooLong) line.assign(text, position, length);
    position = end == std::string::npos ? text.size() : end + 1;
    return true;
  }

 private:
  const std::string& text;
  size_t position = 0;
};

// The ROM set of an item line: the lowest byte of what ParseNumber stores (0 for non-numbers).
uint8_t RomSetOf(const std::string& text) {
  uint32_t slot = 0;
  ParseNumber(text.c_str(), &slot);
  return static_cast<uint8_t>(slot & 0xFFu);
}

// Fills item from "romSet\folder\file\label"; true when the line has the three backslashes
// that make it count. A shorter line leaves what it supplied.
bool ReadItemLine(const std::string& line, CDAT_ITEM& item, bool keepLabel) {
  const size_t first = line.find('\\');
  if (first == std::string::npos) return false;
  item.romSet = RomSetOf(line.substr(0, first));
  const size_t second = line.find('\\', first + 1);
  if (second == std::string::npos) return false;
  item.folder = line.substr(first + 1, second - first - 1);
  const size_t third = line.find('\\', second + 1);
  if (third == std::string::npos) return false;
  item.file = line.substr(second + 1, third - second - 1);
  item.label = keepLabel ? line.substr(third + 1) : std::string();
  return true;
}

// A text as one line of the file.
std::string OneLine(const std::string& text) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

std::string ItemLine(const CDAT_ITEM& item) {
  return IntToString(item.romSet, INT_TEXT_SIGNED) + "\\" + OneLine(item.folder) + "\\" +
         OneLine(item.file) + "\\";
}

}  // namespace

SAVED_SET_STATUS ParseSavedSets(const std::string& bytes, std::vector<CEQUIP_SET>& sets) {
  sets.clear();
  if (bytes.size() > SAVED_SET_MAX_FILE_SIZE) return SAVED_SET_STATUS::TOO_LARGE;
  // An empty file (one cut to nothing by an interrupted write of an earlier version) has no
  // header to refuse and no set to keep.
  if (bytes.empty()) return SAVED_SET_STATUS::LOADED;
  CLINE_READER reader(bytes);
  std::string line;
  bool tooLong = false;

  if (!reader.Next(line, tooLong) || tooLong || line != SAVED_SET_HEADER)
    return SAVED_SET_STATUS::NOT_SET_FILE;

  // A missing or non-numeric version line stores 0 and is accepted.
  line.clear();
  if (reader.Next(line, tooLong) && tooLong) return SAVED_SET_STATUS::TOO_LARGE;
  int32_t version = 0;
  ParseNumberInt(line.c_str(), version);
  if (version > PROGRAM_VERSION_NUMBER) return SAVED_SET_STATUS::NEWER_VERSION;

  std::vector<CEQUIP_SET> read;
  bool inBlock = false;
  int itemCount = 0;
  while (reader.Next(line, tooLong)) {
    if (tooLong) return SAVED_SET_STATUS::TOO_LARGE;
    if (!inBlock) {
      // The name ends at the last "}" of the line: a "}" can be the second byte of a
      // double-byte character, and the writer puts nothing after the closing one.
      const size_t close = line.rfind('}');
      if (line.empty() || line[0] != '{' || close == std::string::npos || close == 0) continue;
      if (read.size() >= SAVED_SET_MAX_SET_COUNT) return SAVED_SET_STATUS::TOO_LARGE;
      read.emplace_back();
      read.back().name = line.substr(1, close - 1);
      inBlock = true;
      itemCount = 0;
      continue;
    }
    if (line == "END" || itemCount == EQUIP_SET_ITEM_COUNT) {
      inBlock = false;  // an eleventh item line is dropped and ends the block
      continue;
    }
    if (ReadItemLine(line, read.back().items[itemCount], itemCount == 0)) ++itemCount;
  }
  sets = std::move(read);
  return SAVED_SET_STATUS::LOADED;
}

std::string FormatSavedSets(const std::vector<CEQUIP_SET>& sets) {
  std::string text = SAVED_SET_HEADER;
  text += "\r\n";
  text += IntToString(PROGRAM_VERSION_NUMBER, INT_TEXT_SIGNED);
  text += "\r\n";
  for (const CEQUIP_SET& set : sets) {
    text += "{" + OneLine(set.name) + "}\r\n";
    text += ItemLine(set.items[0]) + OneLine(set.items[0].label) + "\r\n";
    for (int k = 1; k < EQUIP_SET_ITEM_COUNT; ++k) text += ItemLine(set.items[k]) + "\r\n";
    text += "END\r\n";
  }
  return text;
}

bool SavedSetsFitFile(const std::vector<CEQUIP_SET>& sets) {
  if (sets.size() > SAVED_SET_MAX_SET_COUNT) return false;
  const std::string text = FormatSavedSets(sets);
  if (text.size() > SAVED_SET_MAX_FILE_SIZE) return false;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);  // every line ends in CR LF
    if (end - start > SAVED_SET_MAX_LINE_LENGTH) return false;
    start = end + 2;
  }
  return true;
}

std::string SavedSetRefusedText(const std::string& path) {
  return "The file " + path +
         " is not a saved-set file that this version can read. It is left unchanged, and "
         "saved sets are not written to it.";
}

std::string SavedSetUnreadableText(const std::string& path, fileio::READ_RESULT result) {
  return fileio::ReadFailureText(path, result) +
         " It is left unchanged, and saved sets are not written to it.";
}

std::string SavedSetTooLargeText(const std::string& name) {
  return "The set " + name + " was not saved: the saved-set file cannot hold it.";
}

std::string SavedSetNotSavedText(const std::string& name, const std::string& why) {
  return "The set " + name + " was not saved. " + why;
}

std::string SavedSetNotDeletedText(const std::string& name, const std::string& why) {
  return "The set " + name + " was not deleted. " + why;
}

// ---------------------------------------------------------------------------------------------
// The list

void CSAVED_SET_LIST::Enable(CSAVED_SET_HOST& host) {
  host.EmptyWindowList();  // row k must show set k-1
  host.AddWindowString(SAVED_SET_NONE_ROW);
  if (LoadSets(host)) {
    for (const CEQUIP_SET& set : sets) host.AddWindowString(set.name);
  }
  SelectSet(0, host);
}

void CSAVED_SET_LIST::Disable(CSAVED_SET_HOST& host) {
  host.EmptyWindowList();
  sets.clear();
}

void CSAVED_SET_LIST::SelectSet(int32_t row, CSAVED_SET_HOST& host) {
  if (row > RowCount()) row = RowCount();
  if (row < 0) return;
  host.SetWindowSelection(row);
  currentRow = row;
  if (row == 0) return;
  // A copy: applying runs the whole refill cascade.
  const CEQUIP_SET set = sets[static_cast<size_t>(row - 1)];
  host.ApplySet(set);
}

void CSAVED_SET_LIST::Pick(int32_t row, CSAVED_SET_HOST& host) {
  if (row != currentRow) SelectSet(row, host);
}

bool CSAVED_SET_LIST::AddSet(const CEQUIP_SET& set, CSAVED_SET_HOST& host) {
  const CEQUIP_SET copy = set;
  sets.push_back(copy);
  const bool fits = SavedSetsFitFile(sets);
  const std::string why = fits ? SaveSets(host) : std::string();
  if (!fits || !why.empty()) {
    // The list shows only what the file holds.
    sets.pop_back();
    host.ShowInfo(fits ? SavedSetNotSavedText(copy.name, why) : SavedSetTooLargeText(copy.name));
    return false;
  }
  host.AddWindowString(copy.name);
  currentRow = RowCount();
  host.SetWindowSelection(currentRow);
  host.FocusList();
  return true;
}

bool CSAVED_SET_LIST::DeleteSelectedSet(CSAVED_SET_HOST& host) {
  const int32_t row = host.GetWindowSelection();
  if (row <= 0 || row > RowCount()) return false;
  const size_t index = static_cast<size_t>(row - 1);
  const CEQUIP_SET removed = sets[index];
  sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(index));
  const std::string why = SaveSets(host);
  if (!why.empty()) {
    sets.insert(sets.begin() + static_cast<std::ptrdiff_t>(index), removed);
    host.ShowInfo(SavedSetNotDeletedText(removed.name, why));
    host.FocusList();
    return false;
  }
  host.DeleteWindowString(row);
  SelectSet(std::min(row, RowCount()), host);
  host.FocusList();
  return true;
}

bool CSAVED_SET_LIST::LoadSets(CSAVED_SET_HOST& host) {
  sets.clear();
  keptFileText.clear();
  const std::string path = host.FilePath();
  std::string bytes;
  const fileio::READ_RESULT read = host.ReadFile(path, bytes, SAVED_SET_MAX_FILE_SIZE);
  if (read == fileio::READ_RESULT::MISSING) return false;  // no sets yet: nothing to keep
  if (read != fileio::READ_RESULT::READ) {
    // The file is there but was not read: its sets must not be replaced by the list's.
    keptFileText = SavedSetUnreadableText(path, read);
    host.ShowInfo(keptFileText);
    return false;
  }
  std::vector<CEQUIP_SET> parsed;
  if (ParseSavedSets(bytes, parsed) != SAVED_SET_STATUS::LOADED) {
    keptFileText = SavedSetRefusedText(path);
    host.ShowInfo(keptFileText);
    return false;
  }
  sets = std::move(parsed);
  return true;
}

std::string CSAVED_SET_LIST::SaveSets(CSAVED_SET_HOST& host) {
  if (!keptFileText.empty()) return keptFileText;
  const std::string path = host.FilePath();
  const fileio::WRITE_RESULT result = host.WriteFile(path, FormatSavedSets(sets));
  if (result == fileio::WRITE_RESULT::WRITTEN) return std::string();
  return fileio::WriteFailureText(path, result);
}
