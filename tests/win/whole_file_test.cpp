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
  ASSERT_TRUE(CreateDirectoryA((folder + "name0.bmp").c_str(), nullptr));
  struct Case {
    std::string path;
    WRITE_RESULT result;
  } cases[] = {
      {folder + "locked.dat", WRITE_RESULT::READ_ONLY},
      {folder + "name0.bmp", WRITE_RESULT::NOT_A_FILE},
      {folder + "no such folder\\a.mqo", WRITE_RESULT::NO_FOLDER},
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
    CHELD_FILE held(path);
    ASSERT_TRUE(held.Held());
    std::vector<uint8_t> bytes = {1};
    EXPECT_EQ(fileio::ReadWholeFile(path, bytes), READ_RESULT::IN_USE);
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
      {folder, 100, READ_RESULT::NOT_A_FILE, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(3, 7);
    EXPECT_EQ(fileio::ReadWholeFile(c.path, bytes, c.limit), c.result) << c.path;
    EXPECT_EQ(bytes.size(), c.size) << c.path;
  }
}

// A folder path (ending in "\") of exactly `length` characters under `base`, made of nested
// folders, created through the long path form where the plain one cannot reach.
std::string FolderOfLength(const std::string& base, size_t length) {
  std::string folder = base;
  CreateDirectoryA(base.c_str(), nullptr);
  while (folder.size() < length) {
    const size_t left = length - folder.size();
    // Each level is at most 100 characters with its "\"; the last one takes what is left.
    const size_t part = left > 100 ? (left - 100 >= 2 ? 100 : left - 2) : left;
    folder += std::string(part - 1, 'd') + "\\";
    const std::wstring wide = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
    CreateDirectoryW(wide.c_str(), nullptr);
  }
  return folder;
}

// Deletes a tree that may lie beyond the plain path form.
void DeleteLongTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        DeleteLongTree(folder + name + L"\\");
      else
        DeleteFileW((folder + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// Whatever fits a file path is written, its temporary file in the long form where needed; a
// path longer than a file path may be is refused as too long, for reading and writing alike.
TEST_F(WholeFile, LongPathsAreWrittenWhereverTheFileFits) {
  const std::string in245 = FolderOfLength(folder, 245);
  const std::string in247 = FolderOfLength(folder + "b\\", 247);
  const std::string in254 = FolderOfLength(folder + "c\\", 254);
  ASSERT_EQ(in245.size(), 245u);
  ASSERT_EQ(in254.size(), 254u);
  struct Case {
    std::string path;
    WRITE_RESULT written;
    READ_RESULT read;
  } cases[] = {
      {in245 + "savedata.dat", WRITE_RESULT::WRITTEN, READ_RESULT::READ},  // 257 characters
      {in247 + "savedata.dat", WRITE_RESULT::WRITTEN, READ_RESULT::READ},  // 259
      {in247 + "Kestrune.ini", WRITE_RESULT::WRITTEN, READ_RESULT::READ},
      {in254 + "8.dat", WRITE_RESULT::WRITTEN, READ_RESULT::READ},  // temporary file at 266
      {in254 + "82.dat", WRITE_RESULT::PATH_TOO_LONG, READ_RESULT::PATH_TOO_LONG},  // 260
      {in247 + "savedata.dat2", WRITE_RESULT::PATH_TOO_LONG, READ_RESULT::PATH_TOO_LONG},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileio::WriteWholeFile(c.path, std::string("bytes of ") + c.path), c.written)
        << c.path.size();
    std::string back;
    EXPECT_EQ(fileio::ReadWholeFile(c.path, back), c.read) << c.path.size();
    if (c.read == READ_RESULT::READ) {
      EXPECT_EQ(back, "bytes of " + c.path);
    }
  }
  // A folder of 251 characters, beyond what the plain form can create, takes files that fit.
  const std::string model = in245 + "Model\\";
  EXPECT_TRUE(fileio::CreateFolder(model));
  EXPECT_TRUE(fileio::CreateFolder(model));  // already there
  EXPECT_EQ(fileio::WriteWholeFile(model + "x0.bmp", std::string("bitmap")), WRITE_RESULT::WRITTEN);
  EXPECT_EQ(FileBytes(model + "x0.bmp"), "bitmap");
  EXPECT_FALSE(fileio::CreateFolder(in245 + "no\\Model\\"));  // its parent is missing

  // Nothing but the files written is left in the deepest folders.
  std::vector<std::string> names = FolderNames(in254);
  EXPECT_EQ(names, std::vector<std::string>{"8.dat"});
  names = FolderNames(in247);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Kestrune.ini", "savedata.dat"}));

  // The temporary copy of a file that fits fits too, and the profile functions can change it.
  std::string copy;
  ASSERT_EQ(fileio::WriteTemporaryCopy(in247 + "Kestrune.ini", "[A]\r\nk=1\r\n", 11, copy),
            WRITE_RESULT::WRITTEN);
  EXPECT_EQ(copy.substr(0, in247.size()), in247);
  EXPECT_TRUE(fileio::IsTemporaryFileName(copy.substr(in247.size())));
  EXPECT_TRUE(WritePrivateProfileStringA("A", "k", "2", copy.c_str()));
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, copy.c_str());
  EXPECT_EQ(FileBytes(copy).substr(0, 10), "[A]\r\nk=2\r\n");
  fileio::DeleteTemporaryFile(copy);
  EXPECT_EQ(FileBytes(copy), "<missing>");
  EXPECT_EQ(fileio::WriteTemporaryCopy(in254 + "Kestrune.ini", "x", 1, copy),
            WRITE_RESULT::PATH_TOO_LONG);
  EXPECT_EQ(copy, "");

  DeleteLongTree(L"\\\\?\\" + std::wstring(folder.begin(), folder.end()));
  folder = FreshFolder("wholefile");
}

// A write first deletes what cut-short writes left in its folder: exactly the writer's own
// temporary names, never a file another program holds open, a folder or any other name.
TEST_F(WholeFile, AWriteRemovesTheLeftoversOfCutWrites) {
  const char* const mine[] = {"~kst1234.tmp", "~kst0000.tmp", "~kstDEADBEEF.tmp"};
  const char* const others[] = {"~kst12345.tmp", "~kstabcd.tmp", "~kst1234.tmp.bak", "other.tmp",
                                "~kst.tmp"};
  for (const char* name : mine) ASSERT_TRUE(WriteFileBytes(folder + name, std::string(5000, 'l')));
  for (const char* name : others) ASSERT_TRUE(WriteFileBytes(folder + name, "keep"));
  ASSERT_TRUE(CreateDirectoryA((folder + "~kstBBBB.tmp").c_str(), nullptr));
  ASSERT_TRUE(WriteFileBytes(folder + "~kstAAAA.tmp", "held"));
  {
    CHELD_FILE held(folder + "~kstAAAA.tmp");
    ASSERT_TRUE(held.Held());
    EXPECT_EQ(fileio::WriteWholeFile(folder + "savedata.dat", std::string("new")),
              WRITE_RESULT::WRITTEN);
    ExpectOnly({"savedata.dat", "~kst12345.tmp", "~kstabcd.tmp", "~kst1234.tmp.bak", "other.tmp",
                "~kst.tmp", "~kstBBBB.tmp", "~kstAAAA.tmp"});
  }
  // Once it is let go, the next write takes it too.
  ASSERT_TRUE(WriteFileBytes(folder + "~kst9999.tmp", "left"));
  EXPECT_EQ(fileio::WriteWholeFile(folder + "savedata.dat", std::string("newer")),
            WRITE_RESULT::WRITTEN);
  EXPECT_EQ(FileBytes(folder + "~kstAAAA.tmp"), "<missing>");
  EXPECT_EQ(FileBytes(folder + "~kst9999.tmp"), "<missing>");
  EXPECT_EQ(FileBytes(folder + "savedata.dat"), "newer");
  for (const char* name : others) EXPECT_EQ(FileBytes(folder + name), "keep") << name;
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
