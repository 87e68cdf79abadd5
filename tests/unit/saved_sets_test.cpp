#include "panel/saved_sets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dat_path.h"

namespace {

const std::string HEADER = SAVED_SET_HEADER;
const std::string PREFIX = HEADER + "\r\n221\r\n";

CDAT_ITEM Item(uint8_t romSet, const std::string& folder, const std::string& file,
               const std::string& label = "") {
  CDAT_ITEM item;
  item.romSet = romSet;
  item.folder = folder;
  item.file = file;
  item.label = label;
  return item;
}

CEQUIP_SET Set(const std::string& name, uint8_t romSet = 1) {
  CEQUIP_SET set;
  set.name = name;
  set.items[0] = Item(romSet, "27", "82", "Hume-M");
  for (int k = 1; k < EQUIP_SET_ITEM_COUNT; ++k)
    set.items[k] = Item(romSet, "28", std::to_string(k), "part label");
  return set;
}

std::vector<CEQUIP_SET> Parse(const std::string& text, SAVED_SET_STATUS expected) {
  std::vector<CEQUIP_SET> sets;
  EXPECT_EQ(ParseSavedSets(text, sets), expected);
  return sets;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(SavedSetFile, HeaderIsTheFortyTwoByteShiftJisText) {
  EXPECT_EQ(HEADER.size(), 42u);
  EXPECT_EQ(static_cast<unsigned char>(HEADER[0]), 0x83u);
  EXPECT_EQ(static_cast<unsigned char>(HEADER[41]), 0x8Bu);
}

TEST(SavedSetFile, ExactTextOfNoSetAndOneSet) {
  EXPECT_EQ(FormatSavedSets({}), PREFIX);
  EXPECT_EQ(FormatSavedSets({}).size(), 49u);

  CEQUIP_SET set;
  set.name = "Mine";
  set.items[0] = Item(1, "27", "82", "Hume-M");
  set.items[1] = Item(1, "28", "5", "ignored");
  set.items[7] = Item(100, "3", "9");
  set.items[9] = Item(2, "150", "127");
  const std::string expected = PREFIX +
                               "{Mine}\r\n"
                               "1\\27\\82\\Hume-M\r\n"
                               "1\\28\\5\\\r\n"
                               "0\\\\\\\r\n"
                               "0\\\\\\\r\n"
                               "0\\\\\\\r\n"
                               "0\\\\\\\r\n"
                               "0\\\\\\\r\n"
                               "100\\3\\9\\\r\n"
                               "0\\\\\\\r\n"
                               "2\\150\\127\\\r\n"
                               "END\r\n";
  EXPECT_EQ(FormatSavedSets({set}), expected);
}

TEST(SavedSetFile, RoundTripKeepsWhatTheFileHolds) {
  std::vector<CEQUIP_SET> written = {Set("first"), Set("", 2), Set("x", 100)};
  // "マ" is 83 7D and "ソ" 83 5C: Shift-JIS second bytes that are "}" and "\".
  written[0].name = "a}b\x83\x7D";
  written[0].items[0].label = "Tarutaru-F\\with\\\x83\x5C";
  written[1].items[4].fileId = 1234;
  const std::vector<CEQUIP_SET> read = Parse(FormatSavedSets(written), SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(read.size(), written.size());
  for (size_t s = 0; s < read.size(); ++s) {
    EXPECT_EQ(read[s].name, written[s].name);
    for (int k = 0; k < EQUIP_SET_ITEM_COUNT; ++k) {
      const CDAT_ITEM& got = read[s].items[k];
      const CDAT_ITEM& want = written[s].items[k];
      EXPECT_EQ(got.fileId, -2);
      EXPECT_EQ(got.romSet, want.romSet);
      EXPECT_EQ(got.folder, want.folder);
      EXPECT_EQ(got.file, want.file);
      EXPECT_EQ(got.label, k == 0 ? want.label : "");
    }
  }
}

TEST(SavedSetFile, LineBreaksInTextsDoNotSplitTheBlock) {
  CEQUIP_SET set = Set("two\r\nlines");
  set.items[0].label = "a\nb";
  const std::vector<CEQUIP_SET> read = Parse(FormatSavedSets({set, Set("next")}),
                                             SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "two  lines");
  EXPECT_EQ(read[0].items[0].label, "a b");
  EXPECT_EQ(read[1].name, "next");
}

TEST(SavedSetFile, VersionLine) {
  const struct {
    const char* line;
    SAVED_SET_STATUS status;
  } cases[] = {
      {"221", SAVED_SET_STATUS::LOADED},        {"0", SAVED_SET_STATUS::LOADED},
      {"-5", SAVED_SET_STATUS::LOADED},         {"", SAVED_SET_STATUS::LOADED},
      {"abc", SAVED_SET_STATUS::LOADED},        {"222", SAVED_SET_STATUS::NEWER_VERSION},
      {"4294967295", SAVED_SET_STATUS::LOADED},  // stores -1
      {"221.5", SAVED_SET_STATUS::NEWER_VERSION},  // float bits, a large integer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<CEQUIP_SET> sets =
        Parse(HEADER + "\r\n" + c.line + "\r\n{s}\r\n1\\2\\3\\r\r\nEND\r\n", c.status);
    EXPECT_EQ(sets.size(), c.status == SAVED_SET_STATUS::LOADED ? 1u : 0u);
  }
  Parse(HEADER, SAVED_SET_STATUS::LOADED);  // no version line at all
}

TEST(SavedSetFile, HeaderComparedOnBytes) {
  const std::string cases[] = {"", "\r\n", HEADER + " \r\n221\r\n", " " + HEADER + "\r\n221\r\n",
                               HEADER.substr(0, 41) + "\r\n221\r\n", "garbage\x00\xff\r\n"};
  for (const std::string& text : cases) Parse(text, SAVED_SET_STATUS::NOT_SET_FILE);
  Parse(HEADER + "\n221\n", SAVED_SET_STATUS::LOADED);
}

TEST(SavedSetFile, BlocksAsTheReaderTakesThem) {
  // LF-only lines read as CR LF ones; lines outside blocks are skipped.
  const std::string lf = HEADER + "\n221\nnoise\n{A}rest\n2\\10\\20\\Elvaan\\M\nEND\nEND\n";
  std::vector<CEQUIP_SET> sets = Parse(lf, SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "A");
  EXPECT_EQ(sets[0].items[0].romSet, 2);
  EXPECT_EQ(sets[0].items[0].label, "Elvaan\\M");
  for (int k = 1; k < EQUIP_SET_ITEM_COUNT; ++k) {
    EXPECT_EQ(sets[0].items[k].romSet, 0);
    EXPECT_EQ(sets[0].items[k].folder, "");
    EXPECT_EQ(sets[0].items[k].fileId, -2);
  }

  // Twelve item lines: the first ten are kept, the rest up to END is dropped.
  std::string twelve = PREFIX + "{B}\r\n";
  for (int k = 0; k < 12; ++k) twelve += "1\\" + std::to_string(k) + "\\0\\\r\n";
  twelve += "END\r\n{C}\r\n";
  sets = Parse(twelve, SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].items[9].folder, "9");
  EXPECT_EQ(sets[1].name, "C");  // no END at the end of the file: still a set

  // Lines with fewer than three backslashes leave what they supplied in the same item.
  sets = Parse(PREFIX + "{D}\r\n7\r\n100\\55\r\n2\\6\\7\\L\r\n100\\9\\\r\n", SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].items[0].romSet, 2);
  EXPECT_EQ(sets[0].items[0].folder, "6");
  EXPECT_EQ(sets[0].items[1].romSet, 100);
  EXPECT_EQ(sets[0].items[1].folder, "9");
  EXPECT_EQ(sets[0].items[1].file, "");

  // The ROM set is the lowest byte of the stored number; non-numbers give 0.
  sets = Parse(PREFIX + "{E}\r\n357\\1\\2\\\r\nx\\1\\2\\\r\n-1\\1\\2\\\r\n", SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].items[0].romSet, 101);
  EXPECT_EQ(sets[0].items[1].romSet, 0);
  EXPECT_EQ(sets[0].items[2].romSet, 255);
}

TEST(SavedSetFile, BoundsRefuseTheWholeFile) {
  std::string many = PREFIX;
  for (size_t i = 0; i <= SAVED_SET_MAX_SET_COUNT; ++i) many += "{}\nEND\n";
  Parse(many, SAVED_SET_STATUS::TOO_LARGE);

  Parse(PREFIX + "{" + std::string(SAVED_SET_MAX_LINE_LENGTH, 'n') + "}\r\n",
        SAVED_SET_STATUS::TOO_LARGE);
  Parse(HEADER + "\r\n" + std::string(SAVED_SET_MAX_LINE_LENGTH + 1, '1'),
        SAVED_SET_STATUS::TOO_LARGE);
  Parse(PREFIX + std::string(SAVED_SET_MAX_FILE_SIZE, '\n'), SAVED_SET_STATUS::TOO_LARGE);
  // Just inside the bounds.
  Parse(PREFIX + "{" + std::string(SAVED_SET_MAX_LINE_LENGTH - 2, 'n') + "}\r\n",
        SAVED_SET_STATUS::LOADED);
}

TEST(SavedSetFile, TextsThatAreNotNumbersNeverBecomePaths) {
  const std::vector<CEQUIP_SET> sets = Parse(
      PREFIX + "{p}\r\n1\\..\\..\\..\\Windows\r\n100\\..\\..\\\r\n2\\1\\..\\\r\n1\\C:\\5\\\r\nEND\r\n",
      SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].items[0].folder, "..");
  EXPECT_EQ(sets[0].items[0].label, "..\\Windows");
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(datpath::MakeDatPath(sets[0].items[k], "C:\\Game\\", "C:\\Orig\\"), "") << k;
}

TEST(SavedSetFile, FileReadAndWrite) {
  const std::string path =
      ::testing::TempDir() + "kestrune_sets_" + std::to_string(::getpid()) + ".dat";
  std::remove(path.c_str());
  std::vector<CEQUIP_SET> sets;
  EXPECT_EQ(ReadSavedSetFile(path, sets), SAVED_SET_STATUS::NOT_OPENED);
  ASSERT_TRUE(WriteSavedSetFile(path, {Set("one")}));
  EXPECT_EQ(ReadFile(path), FormatSavedSets({Set("one")}));
  EXPECT_EQ(ReadSavedSetFile(path, sets), SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "one");
  WriteFile(path, PREFIX + std::string(SAVED_SET_MAX_FILE_SIZE, ' '));
  EXPECT_EQ(ReadSavedSetFile(path, sets), SAVED_SET_STATUS::TOO_LARGE);
  EXPECT_TRUE(sets.empty());
  std::remove(path.c_str());
  EXPECT_FALSE(WriteSavedSetFile(::testing::TempDir() + "no_such_folder_kst/x.dat", {}));
}

// ---------------------------------------------------------------------------------------------
// The list

namespace {

class FakeSetHost : public CSAVED_SET_HOST {
 public:
  std::string path;
  std::vector<std::string> rows;
  int32_t selection = -1;
  std::vector<std::string> applied;  // names of the applied sets
  std::vector<std::string> infos;
  int focus = 0;

  std::string FilePath() override { return path; }
  void EmptyWindowList() override { rows.clear(), selection = -1; }
  void AddWindowString(const std::string& text) override { rows.push_back(text); }
  void DeleteWindowString(int32_t row) override { rows.erase(rows.begin() + row); }
  void SetWindowSelection(int32_t row) override {
    selection = row < static_cast<int32_t>(rows.size()) ? row : -1;
  }
  int32_t GetWindowSelection() override { return selection; }
  void ApplySet(const CEQUIP_SET& set) override { applied.push_back(set.name); }
  void FocusList() override { ++focus; }
  void ShowInfo(const std::string& text) override { infos.push_back(text); }
};

class SavedSetListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.path = ::testing::TempDir() + "kestrune_setlist_" + std::to_string(::getpid()) + ".dat";
    std::remove(host.path.c_str());
  }
  void TearDown() override { std::remove(host.path.c_str()); }

  void EnableWith(const std::vector<std::string>& names) {
    std::vector<CEQUIP_SET> sets;
    for (const std::string& n : names) sets.push_back(Set(n));
    ASSERT_TRUE(WriteSavedSetFile(host.path, sets));
    list.Enable(host);
  }

  FakeSetHost host;
  CSAVED_SET_LIST list;
};

}  // namespace

TEST_F(SavedSetListTest, EnableWithoutFileShowsTheNoneRowOnly) {
  list.Enable(host);
  EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(host.selection, 0);
  EXPECT_EQ(list.currentRow, 0);
  EXPECT_EQ(list.rowCount, 0);
  EXPECT_EQ(list.firstSet, nullptr);
  EXPECT_TRUE(host.applied.empty());
  EXPECT_TRUE(host.infos.empty());
}

TEST_F(SavedSetListTest, AddToEmptyListWritesOneBlockAndSelectsWithoutApplying) {
  list.Enable(host);
  CEQUIP_SET set = Set("new");
  set.items[0].fileId = 77;
  list.AddSet(set, host);
  EXPECT_EQ(ReadFile(host.path), FormatSavedSets({Set("new")}));
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "new"}));
  EXPECT_EQ(host.selection, 1);
  EXPECT_EQ(list.currentRow, 1);
  EXPECT_EQ(list.rowCount, 1);
  EXPECT_EQ(list.firstSet, list.sets.data());
  EXPECT_TRUE(host.applied.empty());
  EXPECT_EQ(host.focus, 1);
}

TEST_F(SavedSetListTest, DeletionSelectsAndAppliesTheSetThatTakesItsPlace) {
  EnableWith({"a", "b", "c"});
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "b", "c"}));
  host.selection = 2;
  list.DeleteSelectedSet(host);
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "c"}));
  EXPECT_EQ(host.selection, 2);
  EXPECT_EQ(host.applied, std::vector<std::string>{"c"});
  EXPECT_EQ(ReadFile(host.path), FormatSavedSets({Set("a"), Set("c")}));

  list.DeleteSelectedSet(host);  // the last one: the new last row
  EXPECT_EQ(host.selection, 1);
  EXPECT_EQ(host.applied, (std::vector<std::string>{"c", "a"}));

  list.DeleteSelectedSet(host);  // the only one: row 0, nothing applied
  EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(host.selection, 0);
  EXPECT_EQ(host.applied.size(), 2u);
  EXPECT_EQ(ReadFile(host.path), FormatSavedSets({}));
  EXPECT_EQ(list.firstSet, nullptr);
}

TEST_F(SavedSetListTest, DeleteOnNoSetChangesNothing) {
  EnableWith({"a"});
  for (int32_t row : {0, -1, 2}) {
    host.selection = row;
    list.DeleteSelectedSet(host);
    EXPECT_EQ(list.rowCount, 1);
    EXPECT_EQ(host.rows.size(), 2u);
  }
  EXPECT_EQ(host.focus, 0);
}

TEST_F(SavedSetListTest, PickAppliesOnlyAnotherRow) {
  EnableWith({"a", "b"});
  list.Pick(1, host);
  list.Pick(1, host);  // the current row: nothing again
  EXPECT_EQ(host.applied, std::vector<std::string>{"a"});
  list.Pick(2, host);
  list.Pick(1, host);
  EXPECT_EQ(host.applied, (std::vector<std::string>{"a", "b", "a"}));
  list.SelectSet(9, host);  // above the last row: the last row
  EXPECT_EQ(list.currentRow, 2);
  list.SelectSet(-1, host);
  EXPECT_EQ(list.currentRow, 2);
  list.Pick(0, host);
  EXPECT_EQ(host.applied.size(), 4u);
}

TEST_F(SavedSetListTest, DisableEmptiesAndEnableReadsTheFileAgain) {
  EnableWith({"a"});
  list.Disable(host);
  EXPECT_TRUE(host.rows.empty());
  EXPECT_TRUE(list.sets.empty());
  EXPECT_EQ(list.rowCount, 0);
  WriteSavedSetFile(host.path, {Set("x"), Set("y")});
  list.Enable(host);
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "x", "y"}));
}

TEST_F(SavedSetListTest, RefusedFileIsNeverOverwritten) {
  const std::string kinds[] = {HEADER + "\r\n222\r\n{later}\r\nEND\r\n", "not a set file\r\n",
                               PREFIX + std::string(SAVED_SET_MAX_LINE_LENGTH + 1, 'x')};
  for (const std::string& bytes : kinds) {
    WriteFile(host.path, bytes);
    host.infos.clear();
    list.Enable(host);
    EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
    EXPECT_EQ(host.selection, 0);
    ASSERT_EQ(host.infos.size(), 1u);
    EXPECT_EQ(host.infos[0], SavedSetRefusedText(host.path));
    list.AddSet(Set("kept in memory"), host);
    EXPECT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(ReadFile(host.path), bytes);
    EXPECT_EQ(host.infos.size(), 2u);
    list.Disable(host);
  }
  // A file that could be read again is written again.
  std::remove(host.path.c_str());
  list.Enable(host);
  list.AddSet(Set("saved"), host);
  EXPECT_EQ(ReadFile(host.path), FormatSavedSets({Set("saved")}));
}

TEST_F(SavedSetListTest, SetTheFileCannotHoldIsNotAdded) {
  EnableWith({"a"});
  CEQUIP_SET big = Set("big");
  big.items[0].label = std::string(SAVED_SET_MAX_LINE_LENGTH, 'L');
  EXPECT_FALSE(SavedSetsFitFile({big}));
  list.AddSet(big, host);
  EXPECT_EQ(list.rowCount, 1);
  EXPECT_EQ(host.rows.size(), 2u);
  EXPECT_EQ(host.infos, std::vector<std::string>{SavedSetTooLargeText("big")});
  EXPECT_EQ(ReadFile(host.path), FormatSavedSets({Set("a")}));

  big.items[0].label.resize(SAVED_SET_MAX_LINE_LENGTH - 12);  // "1\27\82\" + label
  EXPECT_TRUE(SavedSetsFitFile({big}));
  list.AddSet(big, host);
  EXPECT_EQ(list.rowCount, 2);
  std::vector<CEQUIP_SET> read;
  EXPECT_EQ(ReadSavedSetFile(host.path, read), SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].items[0].label, big.items[0].label);
}
