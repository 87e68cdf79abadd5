#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/file_table.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture tables, written byte by byte from the file format: VTABLE one ROM-set byte per id,
// FTABLE one little-endian word per id, bits 0-6 file, bits 7-15 folder.
//   id:        0      1      2      3      4      5
//   VTABLE:    1      1      0      1      1      1
//   FTABLE:  27/82  27/82  0/0    511/127 1/0    0/1
const Bytes VTABLE = {1, 1, 0, 1, 1, 1};
const Bytes FTABLE = {0xD2, 0x0D, 0xD2, 0x0D, 0x00, 0x00, 0xFF, 0xFF, 0x80, 0x00, 0x01, 0x00};
//   id:        0      1      2      3      4      5      6
//   VTABLE2:   0      2      2      0      0      0      2
//   FTABLE2:  9/9    3/4    3/4    9/9    9/9    9/9    100/5
const Bytes VTABLE2 = {0, 2, 2, 0, 0, 0, 2};
const Bytes FTABLE2 = {0x89, 0x04, 0x84, 0x01, 0x84, 0x01, 0x89,
                       0x04, 0x89, 0x04, 0x89, 0x04, 0x05, 0x32};

struct Resolved {
  bool ok;
  std::string folder, file;
};

Resolved Resolve(const CFILE_TABLE& table, int32_t id, uint8_t romSet) {
  CDAT_ITEM item;
  item.fileId = id;
  item.romSet = romSet;
  item.folder = "F";
  item.file = "f";
  bool ok = table.ResolveItem(item);
  EXPECT_EQ(item.fileId, id);
  EXPECT_EQ(item.romSet, romSet);
  return {ok, item.folder, item.file};
}

TEST(FileTable, LoadResultsAndCount) {
  struct Case {
    const Bytes *v, *f, *v2, *f2;
    uint8_t result;
    int32_t count;
  };
  const Case cases[] = {
      {&VTABLE, &FTABLE, &VTABLE2, &FTABLE2, 2, 7},
      {&VTABLE, &FTABLE, nullptr, nullptr, 1, 6},
      // Only one ROM2 file: nothing merged, but an opened VTABLE2 still gives the count.
      {&VTABLE, &FTABLE, &VTABLE2, nullptr, 1, 7},
      {&VTABLE, &FTABLE, nullptr, &FTABLE2, 1, 6},
      {nullptr, &FTABLE, &VTABLE2, &FTABLE2, 0, 0},
      {&VTABLE, nullptr, &VTABLE2, &FTABLE2, 0, 0},
  };
  for (const Case& c : cases) {
    CFILE_TABLE table;
    EXPECT_EQ(table.LoadFromMemory(c.v, c.f, c.v2, c.f2), c.result);
    EXPECT_EQ(table.GetCount(), c.count);
  }
}

TEST(FileTable, ResolveMergedTable) {
  CFILE_TABLE table;
  ASSERT_EQ(table.LoadFromMemory(&VTABLE, &FTABLE, &VTABLE2, &FTABLE2), 2);
  struct Case {
    int32_t id;
    uint8_t romSet;
    Resolved want;
  };
  const Case cases[] = {
      {0, 1, {true, "27", "82"}},  // VTABLE2 byte 0 keeps the first tables
      {0, 2, {false, "F", "f"}},
      {1, 2, {true, "3", "4"}},   // merged from ROM2
      {1, 1, {false, "F", "f"}},  // the ROM entry is replaced
      {2, 2, {true, "3", "4"}},
      {3, 1, {true, "511", "127"}},  // all 16 bits
      {4, 1, {true, "1", "0"}},
      {5, 1, {true, "0", "1"}},
      {6, 2, {true, "100", "5"}},  // beyond the ROM tables
      {6, 1, {false, "F", "f"}},
      {2, 0, {false, "F", "f"}},
      {-2, 1, {false, "F", "f"}},
      {-1, 1, {false, "F", "f"}},
      {7, 2, {false, "F", "f"}},  // id equal to the count
      {-2147483647 - 1, 1, {false, "F", "f"}},
  };
  for (const Case& c : cases) {
    Resolved got = Resolve(table, c.id, c.romSet);
    EXPECT_EQ(got.ok, c.want.ok) << c.id << "/" << int(c.romSet);
    EXPECT_EQ(got.folder, c.want.folder) << c.id;
    EXPECT_EQ(got.file, c.want.file) << c.id;
  }
}

TEST(FileTable, FindFileId) {
  CFILE_TABLE table;
  ASSERT_EQ(table.LoadFromMemory(&VTABLE, &FTABLE, &VTABLE2, &FTABLE2), 2);
  struct Case {
    uint8_t romSet;
    int32_t folder, file, id;
  };
  const Case cases[] = {
      {1, 27, 82, 0},                       // lowest of ids 0 and 1
      {2, 3, 4, 1},                         // lowest of ids 1 and 2
      {2, 27, 82, -1},   {1, 3, 4, -1},     // ROM entry of id 1 was replaced
      {1, 511, 127, 3},  {1, 513, 128, 4},  // folder and file keep only their low 9 and 7 bits
      {1, 0, 1, 5},      {2, 100, 5, 6},
      {0, 0, 0, -1},  // id 2, the only one without a file in ROM, is taken by ROM2
      {100, 27, 82, -1}, {1, -1, -1, 3},  // low bits of -1 are all ones
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.FindFileId(c.romSet, c.folder, c.file), c.id)
        << int(c.romSet) << "/" << c.folder << "/" << c.file;

  const Bytes highSet = {0xFF};
  const Bytes word = {0x01, 0x00};
  ASSERT_EQ(table.LoadFromMemory(&highSet, &word, nullptr, nullptr), 1);
  EXPECT_EQ(table.FindFileId(255, 0, 1), 0);
  EXPECT_EQ(Resolve(table, 0, 255).ok, true);
}

TEST(FileTable, ShortFilesReadNothingPastTheirEnd) {
  // Each table is copied into a vector of exactly its own length, so any read past the end is
  // caught by the address sanitizer. Missing entries count as ids without a file.
  const Bytes v = {1, 1, 1, 1};
  const Bytes f = {0xD2, 0x0D, 0x05};  // one whole word and one stray byte
  const Bytes v2 = {0, 0, 2, 0, 2, 2};
  const Bytes f2 = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04};  // three words and a byte
  CFILE_TABLE table;
  ASSERT_EQ(table.LoadFromMemory(&v, &f, &v2, &f2), 2);
  ASSERT_EQ(table.GetCount(), 6);
  EXPECT_EQ(Resolve(table, 0, 1).folder, "27");
  EXPECT_EQ(Resolve(table, 1, 1).file, "0");  // past FTABLE: word 0
  EXPECT_EQ(Resolve(table, 2, 2).file, "3");
  EXPECT_EQ(Resolve(table, 4, 2).file, "0");  // past FTABLE2: word 0
  EXPECT_FALSE(Resolve(table, 5, 1).ok);      // past VTABLE, taken from VTABLE2
  EXPECT_TRUE(Resolve(table, 5, 2).ok);

  const Bytes empty;
  ASSERT_EQ(table.LoadFromMemory(&empty, &empty, nullptr, nullptr), 1);
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.FindFileId(0, 0, 0), -1);
  ASSERT_EQ(table.LoadFromMemory(&VTABLE, &empty, nullptr, nullptr), 1);
  EXPECT_EQ(table.FindFileId(1, 0, 0), 0);
}

// A reader over an in-memory folder that records every path asked for.
struct FakeFolder {
  std::map<std::string, Bytes> files;
  std::vector<std::string> asked;

  CFILE_TABLE::Reader Reader() {
    return [this](const std::string& path, Bytes& bytes, uint32_t& size) {
      asked.push_back(path);
      auto it = files.find(path);
      if (it == files.end()) return false;
      bytes = it->second;
      size = static_cast<uint32_t>(bytes.size());
      return true;
    };
  }
};

TEST(FileTable, LoadThroughReader) {
  struct Case {
    bool v, f, v2, f2;
    uint8_t result;
    int asked;  // files asked for
  };
  const Case cases[] = {
      {true, true, true, true, 2, 4},
      {true, true, false, true, 1, 4},  // both ROM2 files are always tried
      {true, true, false, false, 1, 4},
      {true, false, true, true, 0, 2},
      {false, true, true, true, 0, 1},
  };
  const std::string game = "C:\\Game";  // no trailing separator: none is inserted
  for (const Case& c : cases) {
    FakeFolder folder;
    if (c.v) folder.files[game + "VTABLE.DAT"] = VTABLE;
    if (c.f) folder.files[game + "FTABLE.DAT"] = FTABLE;
    if (c.v2) folder.files[game + "ROM2\\VTABLE2.DAT"] = VTABLE2;
    if (c.f2) folder.files[game + "ROM2\\FTABLE2.DAT"] = FTABLE2;
    CFILE_TABLE table;
    table.SetReader(folder.Reader());
    EXPECT_EQ(table.Load(game), c.result);
    const std::vector<std::string> order = {game + "VTABLE.DAT", game + "FTABLE.DAT",
                                            game + "ROM2\\VTABLE2.DAT", game + "ROM2\\FTABLE2.DAT"};
    EXPECT_EQ(folder.asked, std::vector<std::string>(order.begin(), order.begin() + c.asked));
  }
}

TEST(FileTable, FailedLoadEmptiesTable) {
  FakeFolder folder;
  folder.files["G\\VTABLE.DAT"] = VTABLE;
  folder.files["G\\FTABLE.DAT"] = FTABLE;
  CFILE_TABLE table;
  EXPECT_EQ(&table.SetReader(folder.Reader()), &table);
  ASSERT_EQ(table.Load("G\\"), 1);
  ASSERT_TRUE(Resolve(table, 0, 1).ok);

  EXPECT_EQ(table.Load("H\\"), 0);
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_FALSE(Resolve(table, 0, 1).ok);
  EXPECT_EQ(table.FindFileId(1, 27, 82), -1);

  CFILE_TABLE noReader;
  EXPECT_EQ(noReader.Load("G\\"), 0);
}

}  // namespace
