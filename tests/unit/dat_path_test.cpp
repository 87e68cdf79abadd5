/*
 * Checks the conversions between an item's ROM set, folder and file texts, its file id and a path
 * on disk, and the reading of a folder from registry data. The path and registry tests work on
 * plain values. The two lookup tests each load their own table from the same four in-memory byte
 * vectors, so no game files or registry are needed. Most checks run from case tables, and many
 * cases cover refusals and what the item or string holds afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dat_path.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Leaves fileId at its reset value of -2, so a lookup that reports -1 must have written it.
CDAT_ITEM Entry(uint8_t romSet, const char* folder, const char* file) {
  CDAT_ITEM item;
  item.romSet = romSet;
  item.folder = folder;
  item.file = file;
  return item;
}

TEST(DatPath, MakeDatPathTable) {
  struct Case {
    uint8_t romSet;
    const char* folder;
    const char* file;
    const char* path;
  };
  // Sets 1 and 2 select ROM and ROM2 under the first folder, and 100 uses the second folder with
  // no ROM part. Other nonzero sets, such as 7 and 255, fall back to ROM, while 0 gives no path.
  // Digits are copied as text, so "007" keeps its zeros.
  const Case cases[] = {
      {0, "27", "82", ""},
      {1, "27", "82", "C:\\Game\\ROM\\27\\82.dat"},
      {2, "27", "82", "C:\\Game\\ROM2\\27\\82.dat"},
      {100, "27", "82", "D:\\Mine\\27\\82.dat"},
      {7, "27", "82", "C:\\Game\\ROM\\27\\82.dat"},
      {255, "0", "007", "C:\\Game\\ROM\\0\\007.dat"},
      // Only plain decimal numbers name a path.
      {1, "..\\..", "82", ""},
      {100, "27", "..\\..\\x", ""},
      {1, "", "82", ""},
      {1, "27", "", ""},
      {1, "-1", "82", ""},
      {1, "27", "8.2", ""},
      {2, " 27", "82", ""},
      {1, "27", "82\\", ""},
      {1, "*", "*", ""},
  };
  for (const Case& c : cases) {
    CDAT_ITEM item = Entry(c.romSet, c.folder, c.file);
    EXPECT_EQ(datpath::MakeDatPath(item, "C:\\Game\\", "D:\\Mine\\"), c.path)
        << int(c.romSet) << " " << c.folder << " " << c.file;
  }
  // Folders are joined as given, without a separator being added.
  EXPECT_EQ(datpath::MakeDatPath(Entry(1, "27", "82"), "C:\\Game", ""), "C:\\GameROM\\27\\82.dat");
  EXPECT_EQ(datpath::MakeDatPath(Entry(100, "27", "82"), "", ""), "27\\82.dat");
}

// ROM tables: id 0 only in ROM, id 1 only in ROM2, id 2 in both (ROM2 wins), id 3 in neither.
const Bytes VTABLE = {1, 0, 1, 0};
// Id 2 is 1/1 here but 16/7 in the ROM2 table, so a lookup that read the wrong table would show.
const Bytes FTABLE = {0xD2, 0x0D, 0x00, 0x00, 0x81, 0x00, 0x00, 0x00};  // 27/82, -, 1/1, -
const Bytes VTABLE2 = {0, 2, 2, 0};
const Bytes FTABLE2 = {0x00, 0x00, 0x05, 0x06, 0x07, 0x08, 0x00, 0x00};  // -, 12/5, 16/7, -

TEST(DatPath, ResolveItemFileTable) {
  CFILE_TABLE table;
  ASSERT_EQ(table.LoadFromMemory(&VTABLE, &FTABLE, &VTABLE2, &FTABLE2), 2);
  struct Case {
    int32_t id;
    bool ok;
    uint8_t romSet;
    const char* folder;
    const char* file;
  };
  // A failed lookup still sets romSet to 1 but leaves both texts alone. Success overwrites all
  // three.
  const Case cases[] = {
      {0, true, 1, "27", "82"},    {1, true, 2, "12", "5"},      {2, true, 2, "16", "7"},
      {3, false, 1, "old", "old"}, {-2, false, 1, "old", "old"}, {-1, false, 1, "old", "old"},
      {4, false, 1, "old", "old"},  // the count
  };
  for (const Case& c : cases) {
    CDAT_ITEM item = Entry(0, "old", "old");
    item.fileId = c.id;
    EXPECT_EQ(datpath::ResolveItemFile(table, item), c.ok) << c.id;
    EXPECT_EQ(item.romSet, c.romSet) << c.id;
    EXPECT_EQ(item.folder, c.folder) << c.id;
    EXPECT_EQ(item.file, c.file) << c.id;
    EXPECT_EQ(item.fileId, c.id);
  }
}

TEST(DatPath, ResolveItemFileId) {
  CFILE_TABLE table;
  ASSERT_EQ(table.LoadFromMemory(&VTABLE, &FTABLE, &VTABLE2, &FTABLE2), 2);
  struct Case {
    uint8_t romSet;
    const char* folder;
    const char* file;
    int32_t id;
  };
  // The ROM set is part of the match: 16/7 is found in set 2 but not in set 1. Texts compare by
  // numeric value, so leading zeros don't matter, however many there are.
  const Case cases[] = {
      {1, "27", "82", 0},
      {1, "0027", "082", 0},
      {2, "12", "5", 1},
      {2, "16", "7", 2},
      {1, "16", "7", -1},
      {100, "27", "82", -1},
      {1, "27", "x2", -1},
      {1, "", "82", -1},
      {1, "27", "", -1},
      {1, "-27", "82", -1},
      {1, "27", "82.0", -1},
      {1, "27", "+82", -1},
      // Outside the packed ranges: never matched through the low bits.
      {1, "539", "82", -1},         // 539 = 512 + 27
      {1, "27", "210", -1},         // 210 = 128 + 82
      {1, "4294967323", "82", -1},  // wraps to 27 in 32 bits
      {1, "0000000000027", "82", 0},
  };
  for (const Case& c : cases) {
    CDAT_ITEM item = Entry(c.romSet, c.folder, c.file);
    datpath::ResolveItemFileId(table, item);
    EXPECT_EQ(item.fileId, c.id) << int(c.romSet) << " " << c.folder << " " << c.file;
    EXPECT_EQ(item.folder, c.folder);
  }

  // A table that was never loaded has no ids, so even a well-formed entry gets -1.
  CFILE_TABLE empty;
  CDAT_ITEM item = Entry(1, "27", "82");
  datpath::ResolveItemFileId(empty, item);
  EXPECT_EQ(item.fileId, -1);
}

TEST(DatPath, RegistryValueToFolder) {
  struct Case {
    uint32_t type;
    const char* data;
    uint32_t size;
    bool ok;
    const char* folder;
  };
  // Types 1 and 2 are the registry's plain and expandable strings. The size counts stored bytes,
  // including a NUL if present: 8 characters plus one give 9.
  const Case cases[] = {
      {1, "C:\\Game\\\0", 9, true, "C:\\Game\\"},
      {1, "C:\\Game\\", 8, true, "C:\\Game\\"},     // no terminating NUL stored
      {2, "C:\\Game\0junk", 12, true, "C:\\Game"},  // text ends at the first NUL
      {1, "C:\\GameXYZ", 7, true, "C:\\Game"},      // only the returned length
      {1, "", 0, true, ""},
      {3, "C:\\Game\\", 8, false, "keep"},         // binary
      {4, "\1\0\0\0", 4, false, "keep"},           // DWORD
      {7, "C:\\A\0C:\\B\0\0", 11, false, "keep"},  // multi-string
  };
  for (const Case& c : cases) {
    // The preset text shows that a refused value leaves the caller's string untouched.
    std::string folder = "keep";
    EXPECT_EQ(datpath::RegistryValueToFolder(c.type, c.data, c.size, folder), c.ok) << c.data;
    EXPECT_EQ(folder, c.folder) << c.data;
  }
  std::string folder = "keep";
  // Null data is refused when a size is claimed, but with size 0 it counts as an empty string and
  // clears the folder.
  EXPECT_FALSE(datpath::RegistryValueToFolder(1, nullptr, 4, folder));
  EXPECT_TRUE(datpath::RegistryValueToFolder(1, nullptr, 0, folder));
  EXPECT_EQ(folder, "");
}

}  // namespace
