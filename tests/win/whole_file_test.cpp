// The one whole-file reader and writer on a real file system: every failure leaves the file as
// it was and no temporary file behind, and is told apart by its result.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileio/whole_file_win.h"
#include "imgctl/imgctl_win.h"
#include "tests/unit/image_fixtures.h"
#include "tests/win/win_test_support.h"

namespace {

using fileio::READ_RESULT;
using fileio::WRITE_RESULT;
using namespace wintest;

// Each test works in a real folder of its own. The folder name holds only the process id, so all
// the tests of one run share the same path; TearDown empties it for the next one, and FreshFolder
// clears it again before use.
class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override { folder = FreshFolder("wholefile"); }
  void TearDown() override { DeleteTree(folder); }

  // Only these names are in the folder: no temporary file was left behind.
  void ExpectOnly(const std::vector<std::string>& names) {
    // The system promises no order for a folder listing, so both sides are sorted before the
    // comparison; the caller may list the names in any order.
    std::vector<std::string> found = FolderNames(folder);
    std::sort(found.begin(), found.end());
    std::vector<std::string> want = names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(found, want);
  }

  // Ends in "\", so a bare name can be appended to it.
  std::string folder;
};

// The sizes go 7, 300000, 0, so the replacement is tried both growing and shrinking; a writer that
// left the old tail in place would fail at the last step. The "\r\n" must come back byte for byte.
TEST_F(WholeFile, WritesNewFilesAndReplacesOldOnes) {
  const std::string path = folder + "savedata.dat";
  EXPECT_EQ(fileio::WriteWholeFile(path, std::string("first\r\n")), WRITE_RESULT::WRITTEN);
  EXPECT_EQ(FileBytes(path), "first\r\n");
  const std::string longer(300000, 'x');
  EXPECT_EQ(fileio::WriteWholeFile(path, longer), WRITE_RESULT::WRITTEN);
  EXPECT_EQ(FileBytes(path), longer);
  EXPECT_EQ(fileio::WriteWholeFile(path, std::string()), WRITE_RESULT::WRITTEN);
  EXPECT_EQ(FileBytes(path), "");
  ExpectOnly({"savedata.dat"});

  // Starts non-empty, so the read of an empty file has to clear it.
  std::string back = "stale";
  EXPECT_EQ(fileio::ReadWholeFile(path, back), READ_RESULT::READ);
  EXPECT_EQ(back, "");
}

TEST_F(WholeFile, RefusedWritesLeaveTheFileAsItWas) {
  const std::string old = "old contents";
  ASSERT_TRUE(WriteFileBytes(folder + "locked.dat", old));
  ASSERT_TRUE(SetFileAttributesA((folder + "locked.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  // A folder under a file's name, which must give a result other than that of a read-only file.
  ASSERT_TRUE(CreateDirectoryA((folder + "name0.bmp").c_str(), nullptr));
  struct Case {
    std::string path;
    WRITE_RESULT result;
  } cases[] = {
      {folder + "locked.dat", WRITE_RESULT::READ_ONLY},
      {folder + "name0.bmp", WRITE_RESULT::NOT_A_FILE},
      {folder + "no such folder\\a.mqo", WRITE_RESULT::CANNOT_CREATE},
      {"", WRITE_RESULT::CANNOT_CREATE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fileio::WriteWholeFile(c.path, std::string("new")), c.result) << c.path;
  SetFileAttributesA((folder + "locked.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(FileBytes(folder + "locked.dat"), old);
  ExpectOnly({"locked.dat", "name0.bmp"});
}

TEST_F(WholeFile, AFileHeldByAnotherProgramIsNeitherReadNorReplaced) {
  const std::string path = folder + "1@27@82.dat";
  ASSERT_TRUE(WriteFileBytes(path, "original"));
  {
    // The inner scope matters: the destructor ends the holding process before the contents are
    // checked. While the hold lasts, FileBytes could not open the file and would return
    // "<missing>".
    CHELD_FILE held(path);
    ASSERT_TRUE(held.Held());
    // One byte put in beforehand shows that a failed read empties the buffer.
    std::vector<uint8_t> bytes = {1};
    EXPECT_EQ(fileio::ReadWholeFile(path, bytes), READ_RESULT::CANNOT_OPEN);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(fileio::WriteWholeFile(path, std::string("changed")), WRITE_RESULT::CANNOT_REPLACE);
  }
  EXPECT_EQ(FileBytes(path), "original");
  ExpectOnly({"1@27@82.dat"});
}

TEST_F(WholeFile, AFullDiskLeavesTheOldFileWhole) {
  const std::string disk = folder + "disk\\";
  ASSERT_TRUE(CreateDirectoryA(disk.c_str(), nullptr));
  // Unmounted when the test body ends, which is before TearDown deletes the folder beneath it.
  CFULL_DISK full(disk, 256);
  if (!full.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (not root)";
  const std::string path = disk + "x.mqo";
  const std::string old(10000, 'o');
  ASSERT_EQ(fileio::WriteWholeFile(path, old), WRITE_RESULT::WRITTEN);
  // 32 KiB is 32768 bytes, so 200000 bytes run out of room part-way. The later five-byte write
  // succeeds only if the failed one gave its room back.
  full.Fill(32);  // room for part of the new file only
  EXPECT_EQ(fileio::WriteWholeFile(path, std::string(200000, 'n')), WRITE_RESULT::WRITE_FAILED);
  EXPECT_EQ(FileBytes(path), old);
  // ExpectOnly looks at the outer folder, so the mounted one is listed here; "filler" is the file
  // made by Fill().
  std::vector<std::string> names = FolderNames(disk);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "x.mqo"}));
  // A small file still fits.
  EXPECT_EQ(fileio::WriteWholeFile(path, std::string("short")), WRITE_RESULT::WRITTEN);
  EXPECT_EQ(FileBytes(path), "short");
}

// The limit is inclusive: ten bytes pass with limit 10 and fail with 9, and an empty file passes
// with 0.
TEST_F(WholeFile, ReadResults) {
  ASSERT_TRUE(WriteFileBytes(folder + "ten.bin", "0123456789"));
  ASSERT_TRUE(WriteFileBytes(folder + "empty.bin", ""));
  struct Case {
    std::string path;
    uint64_t limit;
    READ_RESULT result;
    size_t size;
  } cases[] = {
      {folder + "ten.bin", 10, READ_RESULT::READ, 10},
      {folder + "ten.bin", 9, READ_RESULT::TOO_LARGE, 0},
      {folder + "empty.bin", 0, READ_RESULT::READ, 0},
      {folder + "missing.bin", 100, READ_RESULT::MISSING, 0},
      {folder + "no folder\\missing.bin", 100, READ_RESULT::MISSING, 0},
      {folder, 100, READ_RESULT::CANNOT_OPEN, 0},  // a folder, not a file
  };
  for (const Case& c : cases) {
    // Three old bytes tell clearing and replacing from appending: a failure must leave 0, and ten
    // bytes read must give 10, not 13.
    std::vector<uint8_t> bytes(3, 7);
    EXPECT_EQ(fileio::ReadWholeFile(c.path, bytes, c.limit), c.result) << c.path;
    EXPECT_EQ(bytes.size(), c.size) << c.path;
  }
}

TEST_F(WholeFile, JpegModuleReadsAndWritesThroughThem) {
  const std::string bmp = folder + "temp.bmp", jpg = folder + "shot.jpg";
  const std::vector<uint8_t> picture = MakeBmp(MakePicture(40, 30), 32, false);
  ASSERT_TRUE(WriteFileBytes(bmp, std::string(picture.begin(), picture.end())));
  ImgHandle image = ImgLoadBmpFile(bmp.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ImgLastCallFailed(), 0);
  EXPECT_NE(ImgSaveJpegFile(jpg.c_str(), image, 85, 0), 0);
  EXPECT_EQ(ImgLastCallFailed(), 0);
  const std::string written = FileBytes(jpg);
  // Must stop the test: on an empty string the substr from size() - 2 would throw. A missing file
  // reads as "<missing>", long enough to pass here, but it fails the marker checks below.
  ASSERT_GT(written.size(), 4u);
  // A JPEG stream starts with FF D8 and ends with FF D9, so the pair shows that both ends reached
  // the disk.
  EXPECT_EQ(written.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(written.substr(written.size() - 2), "\xFF\xD9");

  // A folder in the way of the JPEG file, a missing or cut bitmap: failures, nothing written.
  ASSERT_TRUE(CreateDirectoryA((folder + "in the way.jpg").c_str(), nullptr));
  EXPECT_EQ(ImgSaveJpegFile((folder + "in the way.jpg").c_str(), image, 85, 0), 0);
  EXPECT_NE(ImgLastCallFailed(), 0);
  // The failed save has just set the failure flag; a successful ImgFree must clear it again.
  ImgFree(image);
  EXPECT_EQ(ImgLastCallFailed(), 0);
  EXPECT_EQ(ImgLoadBmpFile((folder + "missing.bmp").c_str()), nullptr);
  EXPECT_NE(ImgLastCallFailed(), 0);
  // Overwrites the good bitmap with a copy that lacks its last ten bytes, so the start of the file
  // is still valid.
  ASSERT_TRUE(WriteFileBytes(bmp, std::string(picture.begin(), picture.end() - 10)));
  EXPECT_EQ(ImgLoadBmpFile(bmp.c_str()), nullptr);
  EXPECT_NE(ImgLastCallFailed(), 0);
  EXPECT_EQ(ImgSaveJpegFile((folder + "null.jpg").c_str(), nullptr, 85, 0), 0);
  // "null.jpg" is absent from the list: saving a null image must not create the file.
  ExpectOnly({"temp.bmp", "shot.jpg", "in the way.jpg"});
}

}  // namespace
