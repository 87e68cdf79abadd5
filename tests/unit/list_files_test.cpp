/*
 * Checks how the rows of a list box are found, read and limited. A control id, a set number, a
 * race and a table number give a list name; the name resolves to a built-in list, a plain file or
 * one section of a file; the text is then parsed into rows. LoadList does this for one name and
 * appends to the caller's rows, while LoadRefillRows joins the sets of one control and adds a
 * fallback row if nothing was found. Files come from a reader callback and messages go to a sink,
 * so the tests run on maps in memory and compare the exact wording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "panel/list_files.h"

namespace {

// Flattens rows to "set|folder|file|label|id;" so that a whole list is compared with one literal
// and a failure prints all of it.
std::string Rows(const std::vector<CDAT_ITEM>& rows) {
  std::string out;
  for (const CDAT_ITEM& r : rows) {
    out += std::to_string(r.romSet) + "|" + r.folder + "|" + r.file + "|" + r.label + "|" +
           std::to_string(r.fileId) + ";";
  }
  return out;
}

TEST(ListFiles, BuiltInListsInOrder) {
  struct Case {
    const char* name;
    const char* labels;
  };
  const Case cases[] = {
      {"PC_RACE", "Hume-M,Hume-F,Elvaan-M,Elvaan-F,Tarutaru-M,Tarutaru-F,Mithra,Galka,"},
      {"PC_MOTTYPE", "Emotions,Common,Battle,Chocobo/Fsh.,WS,"},
      {"NPC_MOTTYPE", "-------,"},
  };
  for (const Case& c : cases) {
    std::vector<CDAT_ITEM> rows;
    // Built-in lists need neither a reader nor a sink, so null callbacks are accepted here.
    EXPECT_TRUE(LoadList(c.name, ".\\", nullptr, nullptr, rows));
    std::string labels;
    for (const CDAT_ITEM& r : rows) {
      labels += r.label + ",";
      EXPECT_EQ(r.romSet, 1);
      EXPECT_EQ(r.fileId, -2);
    }
    EXPECT_EQ(labels, c.labels);
  }
  std::vector<CDAT_ITEM> race;
  LoadList("PC_RACE", "", nullptr, nullptr, race);
  ASSERT_EQ(race.size(), 8u);
  // Both Tarutaru rows carry the same folder and file, 46 and 93; only their labels differ.
  const char* folders[] = {"27", "32", "37", "42", "46", "46", "51", "56"};
  const char* files[] = {"82", "58", "31", "4", "93", "93", "89", "59"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(race[i].folder, folders[i]);
    EXPECT_EQ(race[i].file, files[i]);
  }
  EXPECT_EQ(RowDisplayText(race[0], 3500, true), "1-27-82:Hume-M");
  EXPECT_EQ(RowDisplayText(race[0], 3500, false), "Hume-M");
  std::vector<CDAT_ITEM> types;
  LoadList("PC_MOTTYPE", "", nullptr, nullptr, types);
  EXPECT_EQ(RowDisplayText(types[4], 4600, true), "WS");  // motion types never show numbers
  // The same row under another control id does show its numbers, so hiding them depends on 4600
  // and not on the row. Built-in motion types have "*" as folder and file.
  EXPECT_EQ(RowDisplayText(types[4], 4700, true), "1-*-*:WS");
}

TEST(ListFiles, ListNamesByControlAndSet) {
  struct Case {
    uint16_t id;
    uint8_t set;
    int32_t race;
    uint8_t table;
    const char* name;
  };
  // Set 1 names a plain file and set 2 a section as stem@@section, with longer section names:
  // "_Hd.lst" but "@@Head". The two Tarutaru rows, 4 and 5, share one stem except in the face list
  // of set 1. For control 3500 the sets 100 to 102 are the NPC lists, and the second of them
  // exists only with table 2. A combination without a list gives "none".
  const Case cases[] = {
      {3500, 1, 0, 2, "PC_RACE"},
      {3500, 2, 0, 2, "none"},
      {3500, 100, 0, 2, "NPC_ROM1.lst"},
      {3500, 101, 0, 2, "NPC_ROM2.lst"},
      {3500, 101, 0, 1, "none"},
      {3500, 102, 0, 1, "NPC@@NPC"},
      {3700, 1, 4, 2, "Tarutaru-M_Face.lst"},
      {3700, 1, 5, 2, "Tarutaru-F_Face.lst"},
      {3700, 2, 5, 2, "Tarutaru@@Face"},
      {3700, 1, 7, 2, "Galka_Face.lst"},
      {3800, 1, 3, 2, "Elvaan-F_Hd.lst"},
      {3800, 2, 3, 2, "Elvaan-F@@Head"},
      {3800, 3, 3, 2, "none"},
      {3900, 1, 4, 2, "Tarutaru_Bd.lst"},
      {4000, 2, 6, 2, "Mithra@@Hands"},
      {4100, 1, 0, 2, "Hume-M_Legs.lst"},
      {4200, 1, 0, 2, "Hume-M_Feet.lst"},
      {4300, 2, 2, 2, "Elvaan-M@@Main"},
      {4400, 1, 2, 2, "Elvaan-M_Sub.lst"},
      {4500, 1, 2, 2, "Elvaan-M_Range.lst"},
      {4500, 2, 2, 2, "Elvaan-M@@Range"},
      {4500, 100, 2, 2, "none"},
      {4600, 1, 0, 2, "PC_MOTTYPE"},
      {4600, 100, 0, 2, "NPC_MOTTYPE"},
      {4600, 101, 0, 2, "none"},
      {4700, 1, 5, 2, "Tarutaru_WS.lst"},
      {4700, 2, 2, 2, "Elvaan-M@@WS"},
      {3600, 1, 0, 2, "none"},
      // No race selected (-1) or out of range: the stem of row 1.
      {3800, 1, -1, 2, "Hume-F_Hd.lst"},
      {3700, 1, 8, 2, "Hume-F_Face.lst"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildListName(c.id, c.set, c.race, c.table), c.name)
        << c.id << " set " << int(c.set) << " race " << c.race;
  }
}

TEST(ListFiles, ResolveListNamePaths) {
  // The directory is passed with its trailing backslash, and the list folder is appended directly
  // to it.
  CLIST_SOURCE a = ResolveListName("Elvaan-F_Hd.lst", "C:\\K\\");
  EXPECT_EQ(a.kind, CLIST_SOURCE::KIND_FILE);
  EXPECT_EQ(a.romSet, 1);
  EXPECT_EQ(a.path, "C:\\K\\List\\Elvaan-F_Hd.lst");
  CLIST_SOURCE b = ResolveListName("NPC_ROM2.lst", "C:\\K\\");
  // The set number of a plain file comes from its name: NPC_ROM2.lst gives 2, where the other file
  // above gives 1.
  EXPECT_EQ(b.romSet, 2);
  EXPECT_EQ(b.path, "C:\\K\\List\\NPC_ROM2.lst");
  // Stem before the first "@@", section everything after it.
  CLIST_SOURCE c = ResolveListName("Galka@@Body@@x", "C:\\K\\");
  // Names with "@@" always point into OriginalList and get set 100, whatever the stem is.
  EXPECT_EQ(c.romSet, 100);
  EXPECT_EQ(c.path, "C:\\K\\OriginalList\\Galka.lst");
  EXPECT_EQ(c.sectionHeader, "[Body@@x]");
  EXPECT_EQ(ResolveListName("none", "").kind, CLIST_SOURCE::KIND_NONE);
  EXPECT_EQ(ResolveListName("PC_RACE", "").kind, CLIST_SOURCE::KIND_BUILT_IN);
}

TEST(ListFiles, PlainFileLines) {
  struct Case {
    const char* text;
    const char* rows;
  };
  // A line is split at its first "-" and then at the first "," after it: "1-2-3,d" gives folder 1,
  // file 2-3 and label d, while "1,2-3" has no comma after the dash and is dropped. The literal
  // with Ctrl-Z is in two pieces because "\x1A5" would be read as one longer hex escape.
  const Case cases[] = {
      {"27-82,Hume-M\n", "1|27|82|Hume-M|-2;"},
      // CR LF and LF endings, last line without an end, empty lines.
      {"1-2,a\r\n\r\n3-4,b\n5-6,c", "1|1|2|a|-2;1|3|4|b|-2;1|5|6|c|-2;"},
      // Comments and "[" lines are skipped in a plain file; only at the first character.
      {";1-2,x\n[Head]\n1-3,y\n ;1-4,z\n [1-5,w", "1|1|3|y|-2;1| ;1|4|z|-2;1| [1|5|w|-2;"},
      // Label keeps commas and dashes; a second "-" before the comma goes to the file text.
      {"10-20,a,b-c\n1-2-3,d\n", "1|10|20|a,b-c|-2;1|1|2-3|d|-2;"},
      // Without "-" or without "," after it: skipped. Texts are not trimmed.
      {"abc\n1,2-3\n12-34\n 1 - 2 , x \n", "1| 1 | 2 | x |-2;"},
      // A lone CR stays part of the line; Ctrl-Z ends the text.
      {"1-2,a\rb\n3-4,c\x1A"
       "5-6,d\n",
       "1|1|2|a\rb|-2;1|3|4|c|-2;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::vector<CDAT_ITEM> rows;
    // The result tells whether entries were cut off at the limit, not whether any were found, so
    // an empty text gives false too.
    EXPECT_FALSE(ParseListText(c.text, 1, nullptr, LIST_ROW_LIMIT, rows));
    EXPECT_EQ(Rows(rows), c.rows) << c.text;
  }
}

TEST(ListFiles, SectionedFile) {
  // The header must match the whole line, so "[Body] " with a blank behind it opens nothing, while
  // the CR LF ending of the next one is no obstacle. The section ends at the next "[" line, and a
  // second section of the same name is not read.
  const std::string galka =
      "1-1,before\n"
      "[Body] \n"
      "9-9,blank after bracket\n"
      "[Body]\r\n"
      "10-1,Body A\n"
      ";10-2,comment\n"
      "10-3,Body B\n"
      "[Feet]\n"
      "11-1,Feet A\n"
      "[Body]\n"
      "12-1,second Body section\n";
  struct Case {
    const char* header;
    const char* rows;
  };
  // An absent section and one that differs only in case both give no rows, without any special
  // result.
  const Case cases[] = {
      {"[Body]", "100|10|1|Body A|-2;100|10|3|Body B|-2;"},
      {"[Feet]", "100|11|1|Feet A|-2;"},
      {"[Head]", ""},
      {"[body]", ""},
  };
  for (const Case& c : cases) {
    std::vector<CDAT_ITEM> rows;
    const std::string header = c.header;
    EXPECT_FALSE(ParseListText(galka, 100, &header, LIST_ROW_LIMIT, rows));
    EXPECT_EQ(Rows(rows), c.rows) << c.header;
  }
}

TEST(ListFiles, LoadListReadsAndReports) {
  std::map<std::string, std::string> files = {
      {".\\List\\Galka_Bd.lst", "56-1,Body 1\n56-2,Body 2\n"},
      {".\\OriginalList\\Galka.lst", "[Body]\n7-8,Mine\n"},
      {".\\List\\Empty_Bd.lst", ";nothing\n"},
  };
  std::vector<std::string> infos;
  // Stands in for the disk: an unknown path is MISSING and leaves bytes untouched.
  auto read = [&](const std::string& path, std::string& bytes) {
    auto it = files.find(path);
    if (it == files.end()) return fileio::READ_RESULT::MISSING;
    bytes = it->second;
    return fileio::READ_RESULT::READ;
  };
  auto info = [&](const std::string& t) { infos.push_back(t); };

  std::vector<CDAT_ITEM> rows;
  EXPECT_TRUE(LoadList("Galka_Bd.lst", ".\\", read, info, rows));
  EXPECT_TRUE(LoadList("Galka@@Body", ".\\", read, info, rows));
  // "none" fails without a message, unlike a file that is missing.
  EXPECT_FALSE(LoadList("none", ".\\", read, info, rows));
  // All three calls used the same vector, so this also shows that LoadList appends and that the
  // failed call left the earlier rows alone.
  EXPECT_EQ(Rows(rows), "1|56|1|Body 1|-2;1|56|2|Body 2|-2;100|7|8|Mine|-2;");
  EXPECT_TRUE(infos.empty());

  // A found file without entries adds nothing and reports nothing.
  rows.clear();
  // True means that the list was found, even if it holds no entry.
  EXPECT_TRUE(LoadList("Empty_Bd.lst", ".\\", read, info, rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(infos.empty());

  // Missing files: one line each, exactly worded; then the fallback row.
  EXPECT_FALSE(LoadList("Hume-M_Hd.lst", ".\\", read, info, rows));
  EXPECT_FALSE(LoadList("Hume-M@@Head", ".\\", read, info, rows));
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0], "The file .\\List\\Hume-M_Hd.lst could not be found.");
  EXPECT_EQ(infos[1], "The file .\\OriginalList\\Hume-M.lst could not be found.");
  // A file too large to read has its own line.
  auto tooLarge = [](const std::string&, std::string&) { return fileio::READ_RESULT::TOO_LARGE; };
  infos.clear();
  EXPECT_FALSE(LoadList("Galka_Bd.lst", ".\\", tooLarge, info, rows));
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], "The file .\\List\\Galka_Bd.lst is too large to be read.");
  // rows is still empty after the failed loads, so the fallback row is added. The second call
  // below finds that row and adds nothing.
  AppendNoListRowIfEmpty(rows);
  EXPECT_EQ(Rows(rows), "0|*|*|No list was found.|-2;");
  EXPECT_EQ(RowDisplayText(rows[0], 3800, true), "0-*-*:No list was found.");
  AppendNoListRowIfEmpty(rows);
  EXPECT_EQ(rows.size(), 1u);
}

}  // namespace

namespace {

TEST(ListFiles, RefillRowsByModeAndTables) {
  std::map<std::string, std::string> files = {
      {"P\\List\\NPC_ROM1.lst", "10-1,Npc A\n"},
      {"P\\List\\NPC_ROM2.lst", "20-2,Npc B\n"},
      {"P\\OriginalList\\NPC.lst", "[NPC]\n30-3,Mine\n"},
      {"P\\List\\Tarutaru_Hd.lst", "46-1,Head\n"},
  };
  std::vector<std::string> infos;
  auto read = [&](const std::string& path, std::string& bytes) {
    auto it = files.find(path);
    if (it == files.end()) return fileio::READ_RESULT::MISSING;
    bytes = it->second;
    return fileio::READ_RESULT::READ;
  };
  auto info = [&](const std::string& t) { infos.push_back(t); };

  struct Case {
    uint16_t id;
    uintptr_t wParam;
    int32_t race;
    uint8_t table;
    const char* labels;
    size_t missing;  // lines reported
  };
  // For 3500 and 4600 a wParam of 1 selects the NPC lists and 0 the PC lists. A name of "none"
  // costs no message, so just the files really looked for count as missing: with race 5, control
  // 3800 finds Tarutaru_Hd.lst and misses one file, while 3700 misses both and ends with the
  // fallback row.
  const Case cases[] = {
      {3500, 1, 0, 2, "Npc A,Npc B,Mine,", 0},
      {3500, 1, 0, 1, "Npc A,Mine,", 0},  // NPC_ROM2.lst not even looked for
      {3500, 0, 0, 1, "Hume-M,Hume-F,Elvaan-M,Elvaan-F,Tarutaru-M,Tarutaru-F,Mithra,Galka,", 0},
      {4600, 1, 0, 2, "-------,", 0},
      {4600, 0, 0, 2, "Emotions,Common,Battle,Chocobo/Fsh.,WS,", 0},
      {3800, 0, 5, 2, "Head,", 1},  // OriginalList\Tarutaru.lst is missing
      {3700, 0, 5, 2, "No list was found.,", 2},
  };
  for (const Case& c : cases) {
    infos.clear();
    std::vector<CDAT_ITEM> rows =
        LoadRefillRows(c.id, c.wParam, c.race, c.table, "P\\", read, info);
    std::string labels;
    for (const CDAT_ITEM& r : rows) labels += r.label + ",";
    EXPECT_EQ(labels, c.labels) << c.id;
    EXPECT_EQ(infos.size(), c.missing) << c.id;
  }
  infos.clear();
  std::vector<CDAT_ITEM> npc = LoadRefillRows(3500, 1, 0, 2, "P\\", read, info);
  ASSERT_EQ(npc.size(), 3u);
  // The rows keep the set of the file they came from, in the order in which the lists are joined.
  EXPECT_EQ(npc[0].romSet, 1);
  EXPECT_EQ(npc[1].romSet, 2);
  EXPECT_EQ(npc[2].romSet, 100);
  std::vector<CDAT_ITEM> face = LoadRefillRows(3700, 0, 5, 2, "P\\", read, info);
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0], "The file P\\List\\Tarutaru-F_Face.lst could not be found.");
  EXPECT_EQ(infos[1], "The file P\\OriginalList\\Tarutaru.lst could not be found.");
  // Set 0 marks the fallback row, which is the only one here.
  EXPECT_EQ(face[0].romSet, 0);
}

}  // namespace

namespace {

// n list entries "1-<first + i>,r<first + i>", LF-ended.
std::string Entries(size_t n, size_t first = 0) {
  std::string text;
  // The number is both file and label, so a label tells which entry a row came from: Entries(2, 5)
  // gives "1-5,r5" and "1-6,r6".
  for (size_t i = first; i < first + n; ++i) {
    const std::string k = std::to_string(i);
    text += "1-" + k + ",r" + k + "\n";
  }
  return text;
}

std::string Labels(const std::vector<CDAT_ITEM>& rows) {
  std::string out;
  for (const CDAT_ITEM& r : rows) out += r.label + ",";
  return out;
}

// Reads the files of a map; a file named in `failing` throws as an allocation that fails.
struct CFAKE_LIST_FILES {
  std::map<std::string, std::string> files;
  std::string failing;
  std::vector<std::string> infos;

  // The reader and the sink hold a pointer to this object, so it has to outlive them.
  LIST_FILE_READER Reader() {
    return [this](const std::string& path, std::string& bytes) {
      // Thrown before the lookup, so a failing file need not differ from the others in the map.
      if (path == failing) throw std::bad_alloc();
      auto it = files.find(path);
      if (it == files.end()) return fileio::READ_RESULT::MISSING;
      bytes = it->second;
      return fileio::READ_RESULT::READ;
    };
  }
  LIST_INFO_SINK Info() {
    return [this](const std::string& t) { infos.push_back(t); };
  }
};

TEST(ListFiles, ParseKeepsTheFirstEntriesUpToTheLimit) {
  // Comments, section lines and broken lines take no room.
  const std::string plain = "1-1,a\n;1-9,c\n[x]\nbad\n2-2,b\n3-3,c\n";
  const std::string sectioned = "[Head]\n1-1,a\n2-2,b\n[Body]\n3-3,c\n";
  const std::string head = "[Head]";
  struct Case {
    const std::string* text;
    const std::string* header;
    size_t limit;
    const char* labels;
    bool cut;
  };
  // cut becomes true only when one more valid entry would follow: three entries with a limit of 3
  // are complete, with a limit of 2 they are not.
  const Case cases[] = {
      {&plain, nullptr, 0, "", true},
      {&plain, nullptr, 1, "a,", true},
      {&plain, nullptr, 2, "a,b,", true},
      {&plain, nullptr, 3, "a,b,c,", false},
      {&plain, nullptr, 4, "a,b,c,", false},
      // The entries of the next section are not the section's.
      {&sectioned, &head, 1, "a,", true},
      {&sectioned, &head, 2, "a,b,", false},
  };
  for (const Case& c : cases) {
    // The limit counts the entries added by this call, not the row already there: with a limit of
    // 1 "a" is still appended. The default row has an empty label and accounts for the leading
    // comma below.
    std::vector<CDAT_ITEM> rows(1);  // appended to, never replaced
    EXPECT_EQ(ParseListText(*c.text, 1, c.header, c.limit, rows), c.cut) << c.limit;
    EXPECT_EQ(Labels(rows), std::string(",") + c.labels) << c.limit;
  }
}

TEST(ListFiles, ListFileRowLimit) {
  // The shortest entries, just under the file-size limit: 1.7 million rows.
  std::string maximal;
  // One entry takes five bytes, so the division gives the largest number of them that stays within
  // the size limit. Their labels are empty, which is why the label checks below leave this text
  // out.
  for (uint64_t i = 0; i < LIST_FILE_MAX_SIZE / 5; ++i) maximal += "1-1,\n";
  struct Case {
    std::string text;
    size_t rows;
    bool reported;
  };
  // The cases just below, at and just above the limit show that a file with exactly the limit is
  // complete and unreported, and that one entry more is dropped with a message.
  const Case cases[] = {
      {Entries(200000), 200000, false},  // the long list of the start-up measurement
      {Entries(LIST_ROW_LIMIT - 1), LIST_ROW_LIMIT - 1, false},
      {Entries(LIST_ROW_LIMIT), LIST_ROW_LIMIT, false},
      {Entries(LIST_ROW_LIMIT + 1), LIST_ROW_LIMIT, true},
      {maximal, LIST_ROW_LIMIT, true},
  };
  for (const Case& c : cases) {
    CFAKE_LIST_FILES lists;
    lists.files["P\\List\\Hume-M_Hd.lst"] = c.text;
    std::vector<CDAT_ITEM> rows;
    // A shortened list still counts as loaded; the cut shows only in the message.
    EXPECT_TRUE(LoadList("Hume-M_Hd.lst", "P\\", lists.Reader(), lists.Info(), rows));
    ASSERT_EQ(rows.size(), c.rows);
    // The first rows are kept, in file order.
    if (c.text != maximal) {
      EXPECT_EQ(rows.front().label, "r0");
      // Labels count from 0, so the last of N kept rows is r(N - 1).
      EXPECT_EQ(rows.back().label, "r" + std::to_string(c.rows - 1));
    }
    const std::vector<std::string> want =
        c.reported ? std::vector<std::string>{"The list file P\\List\\Hume-M_Hd.lst has more than "
                                              "250000 rows: only the first 250000 are shown."}
                   : std::vector<std::string>{};
    EXPECT_EQ(lists.infos, want) << c.rows;
  }
}

TEST(ListFiles, RefillRowLimitAcrossLists) {
  const std::string rom1 = "P\\List\\NPC_ROM1.lst", rom2 = "P\\List\\NPC_ROM2.lst",
                    npc = "P\\OriginalList\\NPC.lst";
  const std::string past = " would take the list past 250000 rows: ";
  struct Case {
    size_t rom1, rom2, npc;  // entries of each list
    size_t rom2Kept, npcKept;
    std::vector<std::string> infos;
  };
  // The three lists share one limit in refill order. With 249990 rows from the first, 10 places
  // are left: 25 entries in the second keep 10, and the 3 of the third keep none. A full box is
  // not reported for a list without entries, as in the fourth case. A first list that is too long
  // by itself gets the wording for a single file instead.
  const Case cases[] = {
      {LIST_ROW_LIMIT - 10, 5, 5, 5, 5, {}},
      {LIST_ROW_LIMIT - 10, 10, 0, 10, 0, {}},
      {LIST_ROW_LIMIT - 10,
       25,
       3,
       10,
       0,
       {"The list file " + rom2 + past + "only its first 10 are shown.",
        "The list file " + npc + past + "none of its rows are shown."}},
      {LIST_ROW_LIMIT, 0, 1, 0, 0, {"The list file " + npc + past + "none of its rows are shown."}},
      {LIST_ROW_LIMIT + 1,
       1,
       0,
       0,
       0,
       {"The list file " + rom1 + " has more than 250000 rows: only the first 250000 are shown.",
        "The list file " + rom2 + past + "none of its rows are shown."}},
  };
  for (const Case& c : cases) {
    CFAKE_LIST_FILES lists;
    lists.files[rom1] = Entries(c.rom1);
    // The lists start their numbers far apart, so a label shows both the list and the position of
    // a row.
    lists.files[rom2] = Entries(c.rom2, 1000000);
    // The five entries under [Other] must not count: in the first case 249990 + 5 + 5 fills the
    // box exactly and nothing may be reported.
    lists.files[npc] = "[NPC]\n" + Entries(c.npc, 2000000) + "[Other]\n" + Entries(5);
    const std::vector<CDAT_ITEM> rows =
        LoadRefillRows(3500, 1, 0, 2, "P\\", lists.Reader(), lists.Info());
    const size_t rom1Kept = std::min(c.rom1, LIST_ROW_LIMIT);
    ASSERT_EQ(rows.size(), rom1Kept + c.rom2Kept + c.npcKept) << c.rom1 << "+" << c.rom2;
    EXPECT_LE(rows.size(), LIST_ROW_LIMIT);
    // Each list keeps its first rows, in refill order.
    EXPECT_EQ(rows[rom1Kept - 1].label, "r" + std::to_string(rom1Kept - 1));
    if (c.rom2Kept > 0)
      EXPECT_EQ(rows[rom1Kept + c.rom2Kept - 1].label,
                "r" + std::to_string(1000000 + c.rom2Kept - 1));
    if (c.npcKept > 0) EXPECT_EQ(rows.back().label, "r" + std::to_string(2000000 + c.npcKept - 1));
    EXPECT_EQ(lists.infos, c.infos) << c.rom1 << "+" << c.rom2;
  }
}

TEST(ListFiles, ListOutOfMemoryDropsOnlyThatList) {
  CFAKE_LIST_FILES lists;
  lists.files["P\\List\\Hume-M_Hd.lst"] = Entries(3);
  lists.files["P\\OriginalList\\Hume-M.lst"] = "[Head]\n7-8,Mine\n";
  struct Case {
    const char* failing;
    const char* labels;
  };
  // Each of the two lists of one refill fails in turn, and the other one must still arrive
  // complete.
  const Case cases[] = {
      {"P\\List\\Hume-M_Hd.lst", "Mine,"},
      {"P\\OriginalList\\Hume-M.lst", "r0,r1,r2,"},
  };
  for (const Case& c : cases) {
    lists.failing = c.failing;
    lists.infos.clear();
    const std::vector<CDAT_ITEM> rows =
        LoadRefillRows(3800, 0, 0, 2, "P\\", lists.Reader(), lists.Info());
    EXPECT_EQ(Labels(rows), c.labels);
    // One message for the failed list and no other. The allocation failure stays inside the refill
    // and does not reach the caller.
    EXPECT_EQ(lists.infos, std::vector<std::string>{"The file " + lists.failing +
                                                    " could not be read: there is not enough "
                                                    "memory."});
  }
}

}  // namespace
