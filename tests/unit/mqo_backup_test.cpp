#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dat_chunks.h"
#include "model_fixtures.h"
#include "mqo/backup.h"

namespace {

using modeltest::Bytes;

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
      {1, "123456789", "1", "1@123456789@1.dat"},
      {0, "27", "82", ""},
      {7, "27", "82", ""},  // a ROM set the restore could not name
      {255, "27", "82", ""},
      {1, "..", "82", ""},
      {1, "27", "..\\..\\x", ""},
      {1, "", "82", ""},
      {1, "27", "8 2", ""},
      {1, "27", "-8", ""},
      {1, "1234567890", "1", ""},  // ten digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeBackupFileName(c.romSet, c.folder, c.file), c.name) << c.folder << " " << c.file;
}

// The listing and the restore take exactly the names the conversion makes.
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
      {"1@300@0005.dat", true, 1, "300", "0005"},  // a name of its own; its DAT must exist
      {"1@123456789@987654321.dat", true, 1, "123456789", "987654321"},
      {"LastBackupFile.dat", false, 0, "", ""},
      {"257@300@7.dat", false, 0, "", ""},  // once the low byte: ROM set 1
      {"-255@300@3.dat", false, 0, "", ""},
      {"4294967297@300@6.dat", false, 0, "", ""},  // once wrapped to 1
      {"10@300@1.dat", false, 0, "", ""},          // once the "ROM\" tree
      {"01@300@1.dat", false, 0, "", ""},
      {"0@300@1.dat", false, 0, "", ""},
      {"x@1@2.dat", false, 0, "", ""},
      {"@1@2.dat", false, 0, "", ""},
      {"1@300@8.dat.dat", false, 0, "", ""},  // once file 8
      {"1@2@3@4.dat", false, 0, "", ""},
      {"1@@3.dat", false, 0, "", ""},
      {"1@2@.dat", false, 0, "", ""},
      {"1@2@3", false, 0, "", ""},
      {"1@2@3.dat ", false, 0, "", ""},
      {" 1@2@3.dat", false, 0, "", ""},
      {"1@+2@3.dat", false, 0, "", ""},
      {"1@2@-3.dat", false, 0, "", ""},
      {"1@1234567890@3.dat", false, 0, "", ""},
      {"1@2@1234567890.dat", false, 0, "", ""},
      {"1@27.dat", false, 0, "", ""},     // one "@"
      {"1@27@82.DAT", false, 0, "", ""},  // extension in capitals
      {"1@27@82.dat.txt", false, 0, "", ""},
      {"noat.dat", false, 0, "", ""},
      {".dat", false, 0, "", ""},
      {"", false, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBACKUP_ENTRY entry;
    ASSERT_EQ(SplitBackupFileName(entry, c.name), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(entry.backupFileName, c.name);
    EXPECT_EQ(entry.romSet, c.romSet);
    EXPECT_EQ(entry.folder, c.folder);
    EXPECT_EQ(entry.file, c.file);
    // One rule: the name made for the entry is the name itself.
    EXPECT_EQ(MakeBackupFileName(entry.romSet, entry.folder, entry.file), c.name);
  }
}

// Chunks of the given types and lengths (in 16-byte units), each filled with its own byte.
Bytes Chunks(const std::vector<std::pair<uint8_t, uint32_t>>& chunks, uint8_t fill = 0x10) {
  Bytes bytes;
  for (const auto& c : chunks) {
    Bytes chunk(c.second * 16, fill++);
    const uint32_t word = c.first | (c.second << 7);
    for (int k = 0; k < 4; ++k) chunk[4 + k] = uint8_t(word >> (8 * k));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  return bytes;
}

TEST(MqoBackup, WholeDatsAndEarlierBackups) {
  const Bytes dat = Chunks({{CHUNK_TYPE_TEXTURE, 3}, {CHUNK_TYPE_MESH, 5}, {CHUNK_TYPE_MESH, 2}});
  Bytes converted = dat;
  converted[16 * 3 + 40] ^= 0xFF;  // a change inside a chunk, as a conversion makes
  Bytes otherLayout = Chunks({{CHUNK_TYPE_TEXTURE, 3}, {CHUNK_TYPE_MESH, 7}});
  Bytes zeroTail = dat;
  std::fill(zeroTail.end() - 32, zeroTail.end(), 0);  // the last chunk's header is zeros
  Bytes longer = dat;
  longer.insert(longer.end(), dat.begin(), dat.begin() + 48);
  const struct {
    const char* name;
    Bytes file;
    bool whole;    // a DAT the loader reads to its end
    bool earlier;  // kept as the first backup of `dat`
  } cases[] = {
      {"the DAT itself", dat, true, true},
      {"the DAT before a conversion", converted, true, true},
      {"a DAT of another layout", otherLayout, true, true},
      {"a DAT with one chunk more", longer, true, true},
      {"empty", Bytes(), false, false},
      {"cut inside a chunk", Bytes(dat.begin(), dat.end() - 1), false, false},
      {"cut inside the first header", Bytes(dat.begin(), dat.begin() + 6), false, false},
      {"cut between two chunks", Bytes(dat.begin(), dat.begin() + 16 * 8), true, false},
      {"cut after the first chunk", Bytes(dat.begin(), dat.begin() + 16 * 3), true, false},
      {"zeros at the end", zeroTail, false, false},
      {"not a DAT", Bytes(100, 'x'), false, false},
      {"one byte", Bytes{1}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsWholeChunkStream(c.file.empty() ? nullptr : c.file.data(), uint32_t(c.file.size())),
              c.whole);
    EXPECT_EQ(CountsAsEarlierBackup(c.file, dat), c.earlier);
  }
  // A shorter DAT of its own layout is a backup of its own.
  const Bytes small = Chunks({{CHUNK_TYPE_SKELETON, 2}});
  EXPECT_TRUE(CountsAsEarlierBackup(small, dat));
}

}  // namespace
