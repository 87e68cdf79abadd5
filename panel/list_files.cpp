/*
 * Turns a control id, a list set and a race row into rows in three steps: a list name is composed,
 * the name is resolved to a built-in table or to a file path with an optional section, and the
 * text is parsed into entries. A refill runs these steps for three consecutive list sets and
 * appends everything to one vector, so the row limit and the rollback after a memory failure both
 * start from the row count before each list. Reading files and reporting come in as callbacks, and
 * the functions share only constant tables.
 */
#include "panel/list_files.h"

#include <new>
#include <utility>

#include "model/file_table.h"
#include "panel/panel_layout.h"

namespace {

const char* const PC_RACE_LINES[] = {
    "27-82,Hume-M",     "32-58,Hume-F",     "37-31,Elvaan-M", "42-4,Elvaan-F",
    "46-93,Tarutaru-M", "46-93,Tarutaru-F", "51-89,Mithra",   "56-59,Galka",
};
const char* const PC_MOTTYPE_LINES[] = {
    "*-*,Emotions", "*-*,Common", "*-*,Battle", "*-*,Chocobo/Fsh.", "*-*,WS",
};
const char* const NPC_MOTTYPE_LINES[] = {"*-*,-------"};

// Both Tarutaru rows share one stem, so they read the same files except for the face list of set
// 1, which BuildListName names apart.
const char* const RACE_STEMS[RACE_ROW_COUNT] = {
    "Hume-M", "Hume-F", "Elvaan-M", "Elvaan-F", "Tarutaru", "Tarutaru", "Mithra", "Galka",
};

// File suffix and section name of each part list, Face to Ranged.
struct CPART_LIST_NAMES {
  const char* suffix;
  const char* section;
};
// BuildListName indexes this table by (id - face id) / 100, so the order must follow the control
// ids: 3700 gives 0, Face, and 4500 gives 8, Range.
const CPART_LIST_NAMES PART_LIST_NAMES[9] = {
    {"_Face.lst", "Face"},   {"_Hd.lst", "Head"},   {"_Bd.lst", "Body"},
    {"_Hands.lst", "Hands"}, {"_Legs.lst", "Legs"}, {"_Feet.lst", "Feet"},
    {"_Main.lst", "Main"},   {"_Sub.lst", "Sub"},   {"_Range.lst", "Range"},
};

// PC-mode lists of a race: the "List\" file for set 1, the OriginalList section for set 2.
std::string RaceListName(const char* stem, const char* suffix, const char* section,
                         uint8_t listSet) {
  // For Galka and Head, set 1 gives "Galka_Hd.lst" and set 2 "Galka@@Head"; set 3, which a PC
  // refill also asks for, has no list.
  if (listSet == 1) return std::string(stem) + suffix;
  if (listSet == 2) return std::string(stem) + LIST_SECTION_SEPARATOR + section;
  return LIST_NAME_NONE;
}

}  // namespace

const char* const* BuiltInListLines(const std::string& name, size_t& count) {
  if (name == LIST_NAME_PC_RACE) {
    count = sizeof(PC_RACE_LINES) / sizeof(PC_RACE_LINES[0]);
    return PC_RACE_LINES;
  }
  if (name == LIST_NAME_PC_MOTTYPE) {
    count = sizeof(PC_MOTTYPE_LINES) / sizeof(PC_MOTTYPE_LINES[0]);
    return PC_MOTTYPE_LINES;
  }
  if (name == LIST_NAME_NPC_MOTTYPE) {
    count = sizeof(NPC_MOTTYPE_LINES) / sizeof(NPC_MOTTYPE_LINES[0]);
    return NPC_MOTTYPE_LINES;
  }
  count = 0;
  return nullptr;
}

const char* RaceStem(int32_t raceRow) {
  if (raceRow < 0 || raceRow >= RACE_ROW_COUNT) raceRow = 1;
  return RACE_STEMS[raceRow];
}

std::string BuildListName(uint16_t controlId, uint8_t listSet, int32_t raceRow,
                          uint8_t fileTableResult) {
  if (raceRow < 0 || raceRow >= RACE_ROW_COUNT) raceRow = 1;
  const char* stem = RACE_STEMS[raceRow];
  if (controlId == PANEL_ID_RACE_LIST) {
    switch (listSet) {
      case 1:
        return LIST_NAME_PC_RACE;
      case 100:
        return "NPC_ROM1.lst";
      case 101:
        return fileTableResult == CFILE_TABLE::LOAD_ROM_ROM2 ? LIST_NAME_NPC_ROM2 : LIST_NAME_NONE;
      case 102:
        return "NPC@@NPC";
      default:
        return LIST_NAME_NONE;
    }
  }
  // This test has to come before the general part branch, which would build "Tarutaru_Face.lst"
  // for both rows. Set 2 is not caught here and gives "Tarutaru@@Face" for either.
  if (controlId == PANEL_ID_FACE_LIST && listSet == 1) {
    if (raceRow == RACE_ROW_TARUTARU_M) return "Tarutaru-M_Face.lst";
    if (raceRow == RACE_ROW_TARUTARU_F) return "Tarutaru-F_Face.lst";
  }
  if (controlId >= PANEL_ID_FACE_LIST && controlId <= PANEL_ID_RANGED_LIST &&
      (controlId - PANEL_ID_FACE_LIST) % 100 == 0) {
    const CPART_LIST_NAMES& n = PART_LIST_NAMES[(controlId - PANEL_ID_FACE_LIST) / 100];
    return RaceListName(stem, n.suffix, n.section, listSet);
  }
  if (controlId == PANEL_ID_MOTION_TYPE_LIST) {
    if (listSet == 1) return LIST_NAME_PC_MOTTYPE;
    if (listSet == 100) return LIST_NAME_NPC_MOTTYPE;
    return LIST_NAME_NONE;
  }
  if (controlId == PANEL_ID_MOTION_LIST) return RaceListName(stem, "_WS.lst", "WS", listSet);
  return LIST_NAME_NONE;
}

CLIST_SOURCE ResolveListName(const std::string& name, const std::string& programFolder) {
  CLIST_SOURCE src;
  src.kind = CLIST_SOURCE::KIND_NONE;
  src.romSet = CDAT_ITEM::ROM_SET_ROM;
  // "none" and the built-in names are sorted out first, because any other name is taken as a file
  // name below.
  if (name == LIST_NAME_NONE) return src;
  size_t count = 0;
  if (BuiltInListLines(name, count) != nullptr) {
    src.kind = CLIST_SOURCE::KIND_BUILT_IN;
    return src;
  }
  src.kind = CLIST_SOURCE::KIND_FILE;
  const size_t at = name.find(LIST_SECTION_SEPARATOR);
  if (at != std::string::npos) {
    src.romSet = CDAT_ITEM::ROM_SET_ORIGINAL;
    // "Galka@@Head" splits at 5 into the file Galka.lst and the header "[Head]"; the + 2 skips the
    // separator. Folder and name are joined as they are, so programFolder has to end with a
    // backslash.
    src.sectionHeader = "[" + name.substr(at + 2) + "]";
    src.path = programFolder + ORIGINAL_LIST_FOLDER + name.substr(0, at) + ".lst";
  } else {
    src.romSet = name == LIST_NAME_NPC_ROM2 ? CDAT_ITEM::ROM_SET_ROM2 : CDAT_ITEM::ROM_SET_ROM;
    src.path = programFolder + LIST_FOLDER + name;
  }
  return src;
}

bool ParseListText(const std::string& text, uint8_t romSet, const std::string* sectionHeader,
                   size_t maxRows, std::vector<CDAT_ITEM>& rows) {
  size_t added = 0;
  // Text mode: Ctrl-Z ends the stream.
  size_t end = text.find('\x1A');
  if (end == std::string::npos) end = text.size();
  bool inSection = sectionHeader == nullptr;
  size_t pos = 0;
  std::string line;
  while (pos < end) {
    size_t lf = text.find('\n', pos);
    if (lf == std::string::npos || lf > end) lf = end;
    size_t lineEnd = lf;
    // The CR goes only when an LF follows inside the text, so a last line without LF keeps its CR.
    // Testing lineEnd > pos keeps an empty line from looking at the character before it.
    if (lf < end && lineEnd > pos && text[lineEnd - 1] == '\r') --lineEnd;
    line.assign(text, pos, lineEnd - pos);
    pos = lf < end ? lf + 1 : end;

    if (!inSection) {
      if (line == *sectionHeader) inSection = true;
      continue;
    }
    if (!line.empty() && line[0] == ';') continue;
    if (!line.empty() && line[0] == '[') {
      // Inside a chosen section the next header ends the reading, with nothing cut. Without a
      // section header such lines are merely skipped, so the entries of all sections are taken.
      if (sectionHeader != nullptr) return false;
      continue;
    }
    CDAT_ITEM item;
    if (!item.ParseListLine(line, romSet)) continue;
    // The limit is tested only once another entry has parsed, so exactly maxRows entries followed
    // by comment lines do not count as cut.
    if (added == maxRows) return true;
    rows.push_back(std::move(item));
    ++added;
  }
  return false;
}

std::string ListCutText(const std::string& path, size_t before) {
  const std::string limit = std::to_string(LIST_ROW_LIMIT);
  if (before == 0)
    return "The list file " + path + " has more than " + limit + " rows: only the first " + limit +
           " are shown.";
  const std::string past =
      "The list file " + path + " would take the list past " + limit + " rows: ";
  // This return also protects the subtraction below, which would wrap for an unsigned size. With
  // 249999 rows before, shown is 1 and the text uses "is".
  if (before >= LIST_ROW_LIMIT) return past + "none of its rows are shown.";
  const size_t shown = LIST_ROW_LIMIT - before;
  return past + "only its first " + std::to_string(shown) + (shown == 1 ? " is" : " are") +
         " shown.";
}

bool LoadList(const std::string& name, const std::string& programFolder,
              const LIST_FILE_READER& read, const LIST_INFO_SINK& info,
              std::vector<CDAT_ITEM>& rows) {
  const CLIST_SOURCE src = ResolveListName(name, programFolder);
  if (src.kind == CLIST_SOURCE::KIND_NONE) return false;
  if (src.kind == CLIST_SOURCE::KIND_BUILT_IN) {
    size_t count = 0;
    const char* const* lines = BuiltInListLines(name, count);
    for (size_t i = 0; i < count; ++i) {
      CDAT_ITEM item;
      if (item.ParseListLine(lines[i], CDAT_ITEM::ROM_SET_ROM)) rows.push_back(item);
    }
    return true;
  }
  const size_t before = rows.size();
  // Stays MISSING when no reader was given, so that case is reported like an absent file.
  fileio::READ_RESULT result = fileio::READ_RESULT::MISSING;
  bool cut = false;
  try {
    std::string bytes;
    if (read) result = read(src.path, bytes);
    if (result == fileio::READ_RESULT::READ) {
      // With 100000 rows from earlier lists, 150000 are left for this one; at the limit room is 0
      // and the first entry found marks the list as cut.
      const size_t room = before < LIST_ROW_LIMIT ? LIST_ROW_LIMIT - before : 0;
      cut = ParseListText(bytes, src.romSet,
                          src.romSet == CDAT_ITEM::ROM_SET_ORIGINAL ? &src.sectionHeader : nullptr,
                          room, rows);
    }
  } catch (const std::bad_alloc&) {
    // The list goes, the lists before it stay; erasing from the end allocates nothing.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(before), rows.end());
    result = fileio::READ_RESULT::OUT_OF_MEMORY;
  }
  if (result != fileio::READ_RESULT::READ) {
    if (info) info(fileio::ReadFailureText(src.path, result));
    return false;
  }
  if (cut && info) info(ListCutText(src.path, before));
  return true;
}

std::vector<CDAT_ITEM> LoadRefillRows(uint16_t controlId, uintptr_t wParam, int32_t raceRow,
                                      uint8_t fileTableResult, const std::string& programFolder,
                                      const LIST_FILE_READER& read, const LIST_INFO_SINK& info) {
  const uint8_t first = FirstListSet(wParam);
  std::vector<CDAT_ITEM> rows;
  // The sets are 1 to 3 or 100 to 102. LoadList's answer is not needed: a list without rows adds
  // nothing, and the sets after it still load.
  for (uint8_t s = first; s < first + 3; ++s) {
    LoadList(BuildListName(controlId, s, raceRow, fileTableResult), programFolder, read, info,
             rows);
  }
  AppendNoListRowIfEmpty(rows);
  return rows;
}

void AppendNoListRowIfEmpty(std::vector<CDAT_ITEM>& rows) {
  if (!rows.empty()) return;
  CDAT_ITEM item;
  item.ParseListLine(NO_LIST_LINE, CDAT_ITEM::ROM_SET_UNKNOWN);
  rows.push_back(item);
}

std::string RowDisplayText(const CDAT_ITEM& item, uint16_t controlId, bool showDatNumber) {
  return item.GetDisplayText(showDatNumber && controlId != PANEL_ID_MOTION_TYPE_LIST);
}
