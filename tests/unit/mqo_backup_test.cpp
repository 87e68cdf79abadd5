#include <gtest/gtest.h>

#include <string>

#include "mqo/backup.h"

namespace {

TEST(MqoBackup, FileNamesStayInsideTheBackupFolder) {
  const struct {
    uint8_t romSet;
    const char* folder;
    const char* file;
    const char* name;
  } cases[] = {
      {1, "27", "82", "1@27@82.dat"},
      {2, "100", "5", "2@100@5.dat"},
      {100, "0", "007", "100@0@007.dat"},
      {0, "27", "82", ""},
      {1, "..", "82", ""},
      {1, "27", "..\\..\\x", ""},
      {1, "", "82", ""},
      {1, "27", "8 2", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeBackupFileName(c.romSet, c.folder, c.file), c.name) << c.folder << " " << c.file;
}

TEST(MqoBackup, NamesParsedBackOrRefused) {
  const struct {
    const char* name;
    bool accepted;
    uint8_t romSet;
    const char* folder;
    const char* file;
  } cases[] = {
      {"1@27@82.dat", true, 1, "27", "82"},
      {"2@100@5.dat", true, 2, "100", "5"},
      {"100@0@3.dat", true, 100, "0", "3"},
      {"257@1@2.dat", true, 1, "1", "2"},      // low byte of the ROM set
      {"x@1@2.dat", true, 0, "1", "2"},        // not a number: 0 (no DAT path)
      {"1@2@3.dat.dat", true, 1, "2", "3"},    // first ".dat" after the second "@"
      {"LastBackupFile.dat", false, 0, "", ""},
      {"1@27.dat", false, 0, "", ""},          // one "@"
      {"1@27@82.DAT", false, 0, "", ""},       // extension in capitals
      {"noat.dat", false, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBACKUP_ENTRY entry;
    entry.romSet = 0;
    ASSERT_EQ(SplitBackupFileName(entry, c.name), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(entry.backupFileName, c.name);
    EXPECT_EQ(entry.romSet, c.romSet);
    EXPECT_EQ(entry.folder, c.folder);
    EXPECT_EQ(entry.file, c.file);
    // A name made for the entry parses back to the same entry.
    const std::string made = MakeBackupFileName(entry.romSet, entry.folder, entry.file);
    if (!made.empty()) {
      CBACKUP_ENTRY again;
      ASSERT_TRUE(SplitBackupFileName(again, made));
      EXPECT_EQ(again.romSet, entry.romSet);
      EXPECT_EQ(again.folder, entry.folder);
      EXPECT_EQ(again.file, entry.file);
    }
  }
}

}  // namespace
