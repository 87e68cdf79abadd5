// List names, the built-in lists and the list files under "List\" and "OriginalList\": which
// list a list control reads for a list set, where its file lies and how its text becomes rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileio/whole_file.h"
#include "model/dat_item.h"

static const char* const LIST_NAME_NONE = "none";
static const char* const LIST_NAME_PC_RACE = "PC_RACE";
static const char* const LIST_NAME_PC_MOTTYPE = "PC_MOTTYPE";
static const char* const LIST_NAME_NPC_MOTTYPE = "NPC_MOTTYPE";
static const char* const LIST_NAME_NPC_ROM2 = "NPC_ROM2.lst";
static const char* const LIST_SECTION_SEPARATOR = "@@";
static const char* const LIST_FOLDER = "List\\";
static const char* const ORIGINAL_LIST_FOLDER = "OriginalList\\";
static const char* const NO_LIST_LINE = "*-*,No list was found.";

// Race rows of PC_RACE.
static const int32_t RACE_ROW_COUNT = 8;
static const int32_t RACE_ROW_TARUTARU_M = 4;
static const int32_t RACE_ROW_TARUTARU_F = 5;

// First list set of a refill: 100 for the NPC lists (wParam not 0), 1 for the PC lists.
static const uint8_t LIST_SET_PC = 1;
static const uint8_t LIST_SET_NPC = 100;
inline uint8_t FirstListSet(uintptr_t wParam) { return wParam != 0 ? LIST_SET_NPC : LIST_SET_PC; }

// The rows of a built-in list in list-line form, or null (count 0) for any other name.
const char* const* BuiltInListLines(const std::string& name, size_t& count);

// Stem of the list files of a race row; a row outside 0..7 counts as row 1.
const char* RaceStem(int32_t raceRow);

// The list name a list control reads for a list set; "none" for every case without a list.
// raceRow is the race list's selected window row; fileTableResult the file-table load result.
std::string BuildListName(uint16_t controlId, uint8_t listSet, int32_t raceRow,
                          uint8_t fileTableResult);

// Where a list name points to.
struct CLIST_SOURCE {
  enum KIND : uint8_t { KIND_NONE, KIND_BUILT_IN, KIND_FILE } kind;
  uint8_t romSet;             // ROM set of every row it gives
  std::string path;           // program folder + "List\" or "OriginalList\" + file name
  std::string sectionHeader;  // "[" + section + "]" for a section of an OriginalList file
};
CLIST_SOURCE ResolveListName(const std::string& name, const std::string& programFolder);

// Appends the entries of list-file text, read as a text-mode stream (lines end at LF, a CR
// before the LF is dropped, Ctrl-Z ends the text). With a section header only the lines
// between the first line equal to it and the next line starting with "[" are read. Appends at
// most maxRows entries: true when the text holds more, which are dropped.
bool ParseListText(const std::string& text, uint8_t romSet, const std::string* sectionHeader,
                   size_t maxRows, std::vector<CDAT_ITEM>& rows);

// Largest list file read.
constexpr uint64_t LIST_FILE_MAX_SIZE = 8u * 1024u * 1024u;

// Most rows a list control holds: those of one list file, and those of all the lists of one
// refill together. Real lists hold a few thousand rows; a 200,000-row list stays whole. A row
// costs 120 to 200 bytes (its entry and its copy in the combo box), so every list of the panel
// at the limit takes about half a gigabyte; an 8 MiB file of the shortest entries holds 1.7
// million rows, and five of them did not fit in a 32-bit process.
constexpr size_t LIST_ROW_LIMIT = 250000;

// The Information-box line for a list file whose rows past the limit were dropped; `before` is
// the number of rows the lists before it in the same refill gave.
std::string ListCutText(const std::string& path, size_t before);

// Reads a file whole (at most LIST_FILE_MAX_SIZE bytes). Reports nothing itself.
using LIST_FILE_READER =
    std::function<fileio::READ_RESULT(const std::string& path, std::string& bytes)>;
using LIST_INFO_SINK = std::function<void(const std::string& text)>;

// Appends the rows of a list. True for a built-in list or a file that was read; false for
// "none" and for a file that cannot be read or does not fit in memory, which is reported
// through info (the rows of the lists before it stay). rows holds the rows of the lists before
// it in the same refill: a file's rows past LIST_ROW_LIMIT in all are dropped and reported
// (ListCutText).
bool LoadList(const std::string& name, const std::string& programFolder,
              const LIST_FILE_READER& read, const LIST_INFO_SINK& info,
              std::vector<CDAT_ITEM>& rows);

// The rows a list control's refill builds: the lists of its three list sets from the first
// (100 when wParam is not 0, else 1), in order, or the "No list was found." row when they
// give none. raceRow is the race list's selected row.
std::vector<CDAT_ITEM> LoadRefillRows(uint16_t controlId, uintptr_t wParam, int32_t raceRow,
                                      uint8_t fileTableResult, const std::string& programFolder,
                                      const LIST_FILE_READER& read, const LIST_INFO_SINK& info);

// Appends the single row "No list was found." (ROM set 0) when there is no row.
void AppendNoListRowIfEmpty(std::vector<CDAT_ITEM>& rows);

// The text of a row in a list control: with DAT numbers while "Show DAT Number" is checked,
// except in the motion-type list, which always shows labels.
std::string RowDisplayText(const CDAT_ITEM& item, uint16_t controlId, bool showDatNumber);
