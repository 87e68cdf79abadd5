/*
 * Checks the saved-set file format and the list that shows its sets. The first group passes text
 * through FormatSavedSets and ParseSavedSets and compares bytes, statuses and items. The second
 * drives CSAVED_SET_LIST against FakeSetHost, which plays both the window and the disk, so that
 * the rows shown can be compared with the text stored. Enable reads the file and fills the rows;
 * AddSet and DeleteSelectedSet change them only if the file can be written. Row 0 is the "[Saved
 * Set]" entry, so the set at index i stands in row i + 1.
 */
#include "panel/saved_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dat_path.h"

namespace {

// Has to stay above PREFIX, which is built from it: objects in one source file are initialised in
// the order of their definitions.
const std::string HEADER = SAVED_SET_HEADER;
// Header line and version line, 42 + 2 + 3 + 2 = 49 bytes, which is also the complete file when
// there are no sets.
const std::string PREFIX = HEADER + "\r\n221\r\n";

// Leaves fileId alone, because the file does not hold it; a test that needs one assigns it
// afterwards.
CDAT_ITEM Item(uint8_t romSet, const std::string& folder, const std::string& file,
               const std::string& label = "") {
  CDAT_ITEM item;
  item.romSet = romSet;
  item.folder = folder;
  item.file = file;
  item.label = label;
  return item;
}

// Items from 1 on carry their index as the file, so a lost or swapped item shows up in a
// comparison. Their label is not written to the file: a set read back differs from this one in
// those labels, yet formats to the same text.
CEQUIP_SET Set(const std::string& name, uint8_t romSet = 1) {
  CEQUIP_SET set;
  set.name = name;
  set.items[0] = Item(romSet, "27", "82", "Hume-M");
  for (int k = 1; k < EQUIP_SET_ITEM_COUNT; ++k)
    set.items[k] = Item(romSet, "28", std::to_string(k), "part label");
  return set;
}

// Uses EXPECT because a fatal assertion may stand only in a function that returns void. The sets
// come back even after a wrong status, so callers check the size before they index.
std::vector<CEQUIP_SET> Parse(const std::string& text, SAVED_SET_STATUS expected) {
  std::vector<CEQUIP_SET> sets;
  EXPECT_EQ(ParseSavedSets(text, sets), expected);
  return sets;
}

}  // namespace

TEST(SavedSetFile, HeaderIsTheFortyTwoByteShiftJisText) {
  EXPECT_EQ(HEADER.size(), 42u);
  // Where char is signed, 0x83 would widen to a negative value and differ from 0x83u, hence the
  // cast.
  EXPECT_EQ(static_cast<unsigned char>(HEADER[0]), 0x83u);
  EXPECT_EQ(static_cast<unsigned char>(HEADER[41]), 0x8Bu);
}

TEST(SavedSetFile, ExactTextOfNoSetAndOneSet) {
  EXPECT_EQ(FormatSavedSets({}), PREFIX);
  EXPECT_EQ(FormatSavedSets({}).size(), 49u);

  // Items 2 to 6 and item 8 stay unset but still get a line each, because the reader assigns lines
  // to items by their position in the block.
  CEQUIP_SET set;
  set.name = "Mine";
  set.items[0] = Item(1, "27", "82", "Hume-M");
  // Only item 0 has its label written, so this line ends after the third backslash.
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
  // The first name gets a "}" of its own below. A reader that ended the name at the first one
  // would return just "a".
  std::vector<CEQUIP_SET> written = {Set("first"), Set("", 2), Set("x", 100)};
  // "マ" is 83 7D and "ソ" 83 5C: Shift-JIS second bytes that are "}" and "\".
  written[0].name = "a}b\x83\x7D";
  // The label is everything after the third backslash, so it may hold backslashes itself, here
  // even as its last byte.
  written[0].items[0].label = "Tarutaru-F\\with\\\x83\x5C";
  // Set to show that the id is lost on the way: it comes back as -2 like the others.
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

// CR and LF each become one space, so the pair in the name leaves two. Left as they are, they
// would spread one text over two lines of a format that is read line by line.
TEST(SavedSetFile, LineBreaksInTextsDoNotSplitTheBlock) {
  CEQUIP_SET set = Set("two\r\nlines");
  set.items[0].label = "a\nb";
  const std::vector<CEQUIP_SET> read =
      Parse(FormatSavedSets({set, Set("next")}), SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "two  lines");
  EXPECT_EQ(read[0].items[0].label, "a b");
  EXPECT_EQ(read[1].name, "next");
}

// The number is compared as a signed 32-bit value and refused above 221, which is why -5 and the
// stored -1 pass. The text 221.5 gives the float bits 0x435D8000, which are 1130201088 as an
// integer and so count as newer.
TEST(SavedSetFile, VersionLine) {
  const struct {
    const char* line;
    SAVED_SET_STATUS status;
  } cases[] = {
      {"221", SAVED_SET_STATUS::LOADED},          {"0", SAVED_SET_STATUS::LOADED},
      {"-5", SAVED_SET_STATUS::LOADED},           {"", SAVED_SET_STATUS::LOADED},
      {"abc", SAVED_SET_STATUS::LOADED},          {"222", SAVED_SET_STATUS::NEWER_VERSION},
      {"4294967295", SAVED_SET_STATUS::LOADED},    // stores -1
      {"221.5", SAVED_SET_STATUS::NEWER_VERSION},  // float bits, a large integer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<CEQUIP_SET> sets =
        Parse(HEADER + "\r\n" + c.line + "\r\n{s}\r\n1\\2\\3\\r\r\nEND\r\n", c.status);
    // A refused file has to leave the vector empty, although the block in it is well formed.
    EXPECT_EQ(sets.size(), c.status == SAVED_SET_STATUS::LOADED ? 1u : 0u);
  }
  Parse(HEADER, SAVED_SET_STATUS::LOADED);  // no version line at all
}

// The first line must equal the header byte for byte: a space before or after it, or a missing
// last byte, refuses the file. A lone line break is refused as well, since its first line exists
// but is empty, unlike that of a file without bytes.
TEST(SavedSetFile, HeaderComparedOnBytes) {
  const std::string cases[] = {"\r\n",
                               "\n",
                               HEADER + " \r\n221\r\n",
                               " " + HEADER + "\r\n221\r\n",
                               HEADER.substr(0, 41) + "\r\n221\r\n",
                               "garbage\x00\xff\r\n"};
  for (const std::string& text : cases) Parse(text, SAVED_SET_STATUS::NOT_SET_FILE);
  Parse(HEADER + "\n221\n", SAVED_SET_STATUS::LOADED);
  // A 0-byte file has no header to refuse: no sets.
  EXPECT_TRUE(Parse("", SAVED_SET_STATUS::LOADED).empty());
}

TEST(SavedSetFile, BlocksAsTheReaderTakesThem) {
  // LF-only lines read as CR LF ones; lines outside blocks are skipped.
  const std::string lf = HEADER + "\n221\nnoise\n{A}rest\n2\\10\\20\\Elvaan\\M\nEND\nEND\n";
  std::vector<CEQUIP_SET> sets = Parse(lf, SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "A");
  EXPECT_EQ(sets[0].items[0].romSet, 2);
  EXPECT_EQ(sets[0].items[0].label, "Elvaan\\M");
  // Items for which the block has no line stay empty.
  for (int k = 1; k < EQUIP_SET_ITEM_COUNT; ++k) {
    EXPECT_EQ(sets[0].items[k].romSet, 0);
    EXPECT_EQ(sets[0].items[k].folder, "");
    EXPECT_EQ(sets[0].items[k].fileId, -2);
  }

  // Twelve item lines: the first ten are kept, the rest up to END is dropped.
  std::string twelve = PREFIX + "{B}\r\n";
  // The folder is the number of the line, so "9" in items[9] shows that the tenth line was not
  // overwritten by the two after it.
  for (int k = 0; k < 12; ++k) twelve += "1\\" + std::to_string(k) + "\\0\\\r\n";
  twelve += "END\r\n{C}\r\n";
  sets = Parse(twelve, SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].items[9].folder, "9");
  EXPECT_EQ(sets[1].name, "C");  // no END at the end of the file: still a set

  // Lines with fewer than three backslashes leave what they supplied in the same item.
  sets =
      Parse(PREFIX + "{D}\r\n7\r\n100\\55\r\n2\\6\\7\\L\r\n100\\9\\\r\n", SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  // Traced: "7" sets the ROM set, "100\55" replaces it and adds folder 55, and the complete line
  // "2\6\7\L" replaces both and moves on to item 1. The last line has two backslashes, so item 1
  // gets 100 and "9" but no file.
  EXPECT_EQ(sets[0].items[0].romSet, 2);
  EXPECT_EQ(sets[0].items[0].folder, "6");
  EXPECT_EQ(sets[0].items[1].romSet, 100);
  EXPECT_EQ(sets[0].items[1].folder, "9");
  EXPECT_EQ(sets[0].items[1].file, "");

  // The ROM set is the lowest byte of the stored number; non-numbers give 0.
  sets =
      Parse(PREFIX + "{E}\r\n357\\1\\2\\\r\nx\\1\\2\\\r\n-1\\1\\2\\\r\n", SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  // 357 is 0x165, whose lowest byte 0x65 is 101. In the same way -1 ends in 0xFF, which is 255.
  EXPECT_EQ(sets[0].items[0].romSet, 101);
  EXPECT_EQ(sets[0].items[1].romSet, 0);
  EXPECT_EQ(sets[0].items[2].romSet, 255);
}

TEST(SavedSetFile, BoundsRefuseTheWholeFile) {
  std::string many = PREFIX;
  // The <= makes one block more than the bound allows.
  for (size_t i = 0; i <= SAVED_SET_MAX_SET_COUNT; ++i) many += "{}\nEND\n";
  Parse(many, SAVED_SET_STATUS::TOO_LARGE);

  // The braces count towards the line, so this name makes it two over the bound, while the name
  // two shorter at the end of the test fits exactly. The line break is not counted.
  Parse(PREFIX + "{" + std::string(SAVED_SET_MAX_LINE_LENGTH, 'n') + "}\r\n",
        SAVED_SET_STATUS::TOO_LARGE);
  // The overlong line is the version line and has no line break after it, so the bound has to hold
  // at the end of the file too.
  Parse(HEADER + "\r\n" + std::string(SAVED_SET_MAX_LINE_LENGTH + 1, '1'),
        SAVED_SET_STATUS::TOO_LARGE);
  // The added lines are empty, so it is the total size that goes over, by the 49 bytes of PREFIX.
  Parse(PREFIX + std::string(SAVED_SET_MAX_FILE_SIZE, '\n'), SAVED_SET_STATUS::TOO_LARGE);
  // Just inside the bounds.
  Parse(PREFIX + "{" + std::string(SAVED_SET_MAX_LINE_LENGTH - 2, 'n') + "}\r\n",
        SAVED_SET_STATUS::LOADED);
}

TEST(SavedSetFile, TextsThatAreNotNumbersNeverBecomePaths) {
  // The first item line splits into ROM set 1, folder "..", file ".." and the remainder as label.
  // The parser keeps such text unchanged; it is MakeDatPath that answers with an empty path, so a
  // caller that joined folder and file itself would bypass that check.
  const std::vector<CEQUIP_SET> sets = Parse(
      PREFIX +
          "{p}\r\n1\\..\\..\\..\\Windows\r\n100\\..\\..\\\r\n2\\1\\..\\\r\n1\\C:\\5\\\r\nEND\r\n",
      SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].items[0].folder, "..");
  EXPECT_EQ(sets[0].items[0].label, "..\\Windows");
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(datpath::MakeDatPath(sets[0].items[k], "C:\\Game\\", "C:\\Orig\\"), "") << k;
}

// ---------------------------------------------------------------------------------------------
// The list

namespace {

// The list's window and an in-memory saved-set file whose reads and writes can be made to fail
// as the program's reader and writer report it.
class FakeSetHost : public CSAVED_SET_HOST {
 public:
  std::string path = "C:\\Kestrune\\savedata.dat";
  bool exists = false;
  std::string disk;                                             // the file's bytes while it exists
  // Any other value is returned before exists, disk and the size limit are looked at.
  fileio::READ_RESULT readFailure = fileio::READ_RESULT::READ;  // READ: reads succeed
  fileio::WRITE_RESULT writeFailure = fileio::WRITE_RESULT::WRITTEN;  // WRITTEN: writes succeed
  // Counts attempts, failed ones included, so 0 means that no write was tried.
  int writes = 0;
  std::vector<std::string> rows;
  int32_t selection = -1;
  std::vector<std::string> applied;  // names of the applied sets
  std::vector<std::string> infos;
  int focus = 0;

  std::string FilePath() override { return path; }
  void EmptyWindowList() override { rows.clear(), selection = -1; }
  void AddWindowString(const std::string& text) override { rows.push_back(text); }
  // The row must exist, as erasing past the end is undefined. The selection is not adjusted, so
  // the list has to set it after a deletion.
  void DeleteWindowString(int32_t row) override { rows.erase(rows.begin() + row); }
  void SetWindowSelection(int32_t row) override {
    // A row past the end leaves nothing selected, as in a Windows combo box.
    selection = row < static_cast<int32_t>(rows.size()) ? row : -1;
  }
  int32_t GetWindowSelection() override { return selection; }
  void ApplySet(const CEQUIP_SET& set) override { applied.push_back(set.name); }
  void FocusList() override { ++focus; }
  void ShowInfo(const std::string& text) override { infos.push_back(text); }
  fileio::READ_RESULT ReadFile(const std::string& from, std::string& bytes,
                               uint64_t maxSize) override {
    // Cleared before the checks, so a failed read does not hand back bytes from an earlier one.
    bytes.clear();
    EXPECT_EQ(from, path);
    if (readFailure != fileio::READ_RESULT::READ) return readFailure;
    if (!exists) return fileio::READ_RESULT::MISSING;
    if (disk.size() > maxSize) return fileio::READ_RESULT::TOO_LARGE;
    bytes = disk;
    return fileio::READ_RESULT::READ;
  }
  fileio::WRITE_RESULT WriteFile(const std::string& to, const std::string& bytes) override {
    EXPECT_EQ(to, path);
    ++writes;
    // A failed write leaves disk and exists untouched, so a test can tell a kept file from a
    // replaced one.
    if (writeFailure != fileio::WRITE_RESULT::WRITTEN) return writeFailure;
    disk = bytes;
    exists = true;
    return fileio::WRITE_RESULT::WRITTEN;
  }
  void Holds(const std::string& bytes) {
    disk = bytes;
    exists = true;
  }
};

class SavedSetListTest : public ::testing::Test {
 protected:
  // Puts the sets into the file and lets Enable read them, so the list gets them through the
  // parser and not directly.
  void EnableWith(const std::vector<std::string>& names) {
    std::vector<CEQUIP_SET> sets;
    for (const std::string& n : names) sets.push_back(Set(n));
    host.Holds(FormatSavedSets(sets));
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
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(list.sets.empty());
  EXPECT_TRUE(host.applied.empty());
  EXPECT_TRUE(host.infos.empty());
}

TEST_F(SavedSetListTest, AddToEmptyListWritesOneBlockAndSelectsWithoutApplying) {
  list.Enable(host);
  CEQUIP_SET set = Set("new");
  // The file text expected below comes from a set without this id, so storing it would fail the
  // comparison.
  set.items[0].fileId = 77;
  list.AddSet(set, host);
  EXPECT_EQ(host.disk, FormatSavedSets({Set("new")}));
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "new"}));
  EXPECT_EQ(host.selection, 1);
  EXPECT_EQ(list.currentRow, 1);
  EXPECT_EQ(list.RowCount(), 1);
  EXPECT_TRUE(host.applied.empty());
  EXPECT_EQ(host.focus, 1);
}

TEST_F(SavedSetListTest, DeletionSelectsAndAppliesTheSetThatTakesItsPlace) {
  EnableWith({"a", "b", "c"});
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "b", "c"}));
  // Moves only the window's selection and not the list's currentRow; that "b" is the set deleted
  // shows that the window's selection decides.
  host.selection = 2;
  list.DeleteSelectedSet(host);
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "c"}));
  // Row 2 held "b"; "c" moves up into it and is applied. Row 2 is now the last one, so the next
  // deletion falls back to row 1.
  EXPECT_EQ(host.selection, 2);
  EXPECT_EQ(host.applied, std::vector<std::string>{"c"});
  EXPECT_EQ(host.disk, FormatSavedSets({Set("a"), Set("c")}));

  list.DeleteSelectedSet(host);  // the last one: the new last row
  EXPECT_EQ(host.selection, 1);
  EXPECT_EQ(host.applied, (std::vector<std::string>{"c", "a"}));

  list.DeleteSelectedSet(host);  // the only one: row 0, nothing applied
  EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(host.selection, 0);
  EXPECT_EQ(host.applied.size(), 2u);
  EXPECT_EQ(host.disk, FormatSavedSets({}));
  EXPECT_TRUE(list.sets.empty());
}

TEST_F(SavedSetListTest, DeleteOnNoSetChangesNothing) {
  EnableWith({"a"});
  // Row 0 stands for no set, -1 for no selection, and 2 is one past the only set.
  for (int32_t row : {0, -1, 2}) {
    host.selection = row;
    list.DeleteSelectedSet(host);
    EXPECT_EQ(list.RowCount(), 1);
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
  // A negative row is ignored, whereas one that is too high is brought down to the last row.
  list.SelectSet(-1, host);
  EXPECT_EQ(list.currentRow, 2);
  list.Pick(0, host);
  // Three names were applied before SelectSet(9), so just one of the last three calls applied a
  // set.
  EXPECT_EQ(host.applied.size(), 4u);
}

TEST_F(SavedSetListTest, DisableEmptiesAndEnableReadsTheFileAgain) {
  EnableWith({"a"});
  list.Disable(host);
  EXPECT_TRUE(host.rows.empty());
  EXPECT_TRUE(list.sets.empty());
  EXPECT_EQ(list.RowCount(), 0);
  // The file changes while the list is disabled; the new names show that Enable does not reuse the
  // earlier sets.
  host.Holds(FormatSavedSets({Set("x"), Set("y")}));
  list.Enable(host);
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "x", "y"}));
}

TEST_F(SavedSetListTest, FileThatExistsButIsNotReadIsKeptAndNothingIsAdded) {
  const std::string later = HEADER + "\r\n222\r\n{later}\r\nEND\r\n";
  const std::string sets = FormatSavedSets({Set("a"), Set("b"), Set("c")});
  // In the first three cases the bytes are read but the parser refuses them. In the last three the
  // bytes are well formed and the read itself fails.
  const struct {
    const char* name;
    std::string bytes;
    fileio::READ_RESULT read;
    std::string text;
  } cases[] = {
      {"newer version", later, fileio::READ_RESULT::READ, SavedSetRefusedText(host.path)},
      {"not a set file", "not a set file\r\n", fileio::READ_RESULT::READ,
       SavedSetRefusedText(host.path)},
      {"line beyond the bound", PREFIX + std::string(SAVED_SET_MAX_LINE_LENGTH + 1, 'x'),
       fileio::READ_RESULT::READ, SavedSetRefusedText(host.path)},
      {"held by another program", sets, fileio::READ_RESULT::IN_USE,
       SavedSetUnreadableText(host.path, fileio::READ_RESULT::IN_USE)},
      {"larger than the reader takes", sets, fileio::READ_RESULT::TOO_LARGE,
       SavedSetUnreadableText(host.path, fileio::READ_RESULT::TOO_LARGE)},
      {"no memory for it", sets, fileio::READ_RESULT::OUT_OF_MEMORY,
       SavedSetUnreadableText(host.path, fileio::READ_RESULT::OUT_OF_MEMORY)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.Holds(c.bytes);
    host.readFailure = c.read;
    // The host lives through all the cases, so messages and the write count have to start afresh.
    host.infos.clear();
    host.writes = 0;
    list.Enable(host);
    EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
    EXPECT_EQ(host.selection, 0);
    EXPECT_EQ(host.infos, std::vector<std::string>{c.text});

    // Save neither replaces the file nor shows a row that the file does not hold.
    EXPECT_FALSE(list.AddSet(Set("new"), host));
    EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(host.selection, 0);
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.disk, c.bytes);
    // The reason reported by Enable is kept and given again when the new set cannot be saved.
    EXPECT_EQ(host.infos, (std::vector<std::string>{c.text, SavedSetNotSavedText("new", c.text)}));
    list.Disable(host);
  }

  // Once it reads again, its sets are listed and a Save keeps every one of them.
  host.readFailure = fileio::READ_RESULT::READ;
  list.Enable(host);
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "b", "c"}));
  // A successful Enable lifts the block on writing. A list still empty at this point would replace
  // the three stored sets with "d" alone.
  EXPECT_TRUE(list.AddSet(Set("d"), host));
  EXPECT_EQ(host.disk, FormatSavedSets({Set("a"), Set("b"), Set("c"), Set("d")}));
}

TEST_F(SavedSetListTest, MissingOrEmptyFileIsAnEmptyListThatCanBeWritten) {
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "0-byte file" : "no file");
    // Set in each pass, because the successful write in the first one turns it on.
    host.exists = exists;
    host.disk.clear();
    list.Enable(host);
    EXPECT_EQ(host.rows, std::vector<std::string>{"[Saved Set]"});
    EXPECT_TRUE(host.infos.empty());
    EXPECT_TRUE(list.AddSet(Set("first"), host));
    EXPECT_EQ(host.disk, FormatSavedSets({Set("first")}));
    list.Disable(host);
  }
}

TEST_F(SavedSetListTest, FailedWriteLeavesListAndFileAsTheyWere) {
  const fileio::WRITE_RESULT failures[] = {
      fileio::WRITE_RESULT::WRITE_FAILED,  fileio::WRITE_RESULT::CANNOT_REPLACE,
      fileio::WRITE_RESULT::NOT_A_FILE,    fileio::WRITE_RESULT::READ_ONLY,
      fileio::WRITE_RESULT::CANNOT_CREATE, fileio::WRITE_RESULT::VERIFY_FAILED,
  };
  EnableWith({"a", "b"});
  const std::string before = host.disk;
  for (fileio::WRITE_RESULT failure : failures) {
    SCOPED_TRACE(static_cast<int>(failure));
    const std::string why = fileio::WriteFailureText(host.path, failure);
    host.writeFailure = failure;
    host.infos.clear();
    // A successful AddSet would select its new row, so a selection still at 1 shows that nothing
    // moved. The deletion below then acts on that row, set "a".
    host.selection = 1;
    EXPECT_FALSE(list.AddSet(Set("c"), host));
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "b"}));
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(host.selection, 1);

    // The deletion is undone too: the set stays in its row and nothing is applied.
    EXPECT_FALSE(list.DeleteSelectedSet(host));
    EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "b"}));
    // Stops the test before the lines below index a vector that may have lost a set.
    ASSERT_EQ(list.sets.size(), 2u);
    EXPECT_EQ(list.sets[0].name, "a");
    EXPECT_EQ(list.sets[1].name, "b");
    EXPECT_EQ(host.selection, 1);
    EXPECT_TRUE(host.applied.empty());
    EXPECT_EQ(host.infos, (std::vector<std::string>{SavedSetNotSavedText("c", why),
                                                    SavedSetNotDeletedText("a", why)}));
    EXPECT_EQ(host.disk, before);
  }
  // The next write that succeeds holds exactly the rows shown.
  host.writeFailure = fileio::WRITE_RESULT::WRITTEN;
  // If the failed attempts had left their sets in memory, this write would store "c" more than
  // once.
  EXPECT_TRUE(list.AddSet(Set("c"), host));
  EXPECT_EQ(host.disk, FormatSavedSets({Set("a"), Set("b"), Set("c")}));
  EXPECT_EQ(host.rows, (std::vector<std::string>{"[Saved Set]", "a", "b", "c"}));
}

TEST_F(SavedSetListTest, SetTheFileCannotHoldIsNotAdded) {
  EnableWith({"a"});
  CEQUIP_SET big = Set("big");
  // The fields "1\27\82\" take eight characters before the label, so this line is eight over the
  // bound. Once written, it would make the next read refuse the complete file, set "a" included.
  big.items[0].label = std::string(SAVED_SET_MAX_LINE_LENGTH, 'L');
  EXPECT_FALSE(SavedSetsFitFile({big}));
  list.AddSet(big, host);
  EXPECT_EQ(list.RowCount(), 1);
  EXPECT_EQ(host.rows.size(), 2u);
  EXPECT_EQ(host.infos, std::vector<std::string>{SavedSetTooLargeText("big")});
  EXPECT_EQ(host.disk, FormatSavedSets({Set("a")}));

  // Eight characters plus a label twelve below the bound give a line four below it.
  big.items[0].label.resize(SAVED_SET_MAX_LINE_LENGTH - 12);  // "1\27\82\" + label
  EXPECT_TRUE(SavedSetsFitFile({big}));
  list.AddSet(big, host);
  EXPECT_EQ(list.RowCount(), 2);
  std::vector<CEQUIP_SET> read;
  // Reads the written text back, since a set that passes SavedSetsFitFile has to be accepted by
  // the parser as well.
  EXPECT_EQ(ParseSavedSets(host.disk, read), SAVED_SET_STATUS::LOADED);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].items[0].label, big.items[0].label);
}
