// MQO-to-DAT conversion and restore on real files: a copy of the demo race DAT in a temporary
// game folder, exported, edited, converted, backed up once and restored.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "base/common.h"
#include "model/dat_path.h"
#include "d3dx/d3dx8_texture_win.h"
#include "fileio/whole_file_win.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "mqo/backup.h"
#include "mqo/backup_win.h"
#include "mqo/convert.h"
#include "mqo/convert_win.h"
#include "mqo/mqo_export.h"
#include "res/resource_ids.h"
#include "tests/unit/model_fixtures.h"
#include "tests/win/win_test_support.h"

namespace {

using namespace wintest;

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<uint8_t> Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  fileio::ReadWholeFile(path, bytes);
  return bytes;
}

// The model's services over real files under one game folder; no device.
class FileHost : public modeltest::FakeHost {
 public:
  FileHost() {
    noFactory = true;
    msPerFrame = 33.0f;
  }
  std::string gameFolder;
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                     uint32_t& size) override {
    const bool ok = fileio::ReadWholeFile(path, bytes) == fileio::READ_RESULT::READ;
    size = static_cast<uint32_t>(bytes.size());
    return ok;
  }
  std::string MakeDatPath(const CDAT_ITEM& item) override {
    return datpath::MakeDatPath(item, gameFolder, std::string());
  }
};

class FileSink : public CMQO_EXPORT_SINK {
 public:
  std::string SaveTexture(IDirect3DTexture8*, const std::string&, bool) override { return ""; }
  std::string BrightenBitmap(const std::string&) override { return ""; }
  std::string WriteTextFile(const std::string& path, const std::string& text) override {
    const bool ok =
        ReplaceFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())) == DAT_WRITE_OK;
    return ok ? "" : "cannot write " + path;
  }
  void ShowSuccess(const std::string&) override {}
};

// The Windows platform with its boxes recorded instead of shown.
class QuietPlatform : public CWIN_CONVERT_PLATFORM {
 public:
  using CWIN_CONVERT_PLATFORM::CWIN_CONVERT_PLATFORM;
  std::vector<std::string> errors, successes;
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowSuccess(const std::string& text) override { successes.push_back(text); }
};

class ConvertFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string demo = DemoFolder("game\\ROM\\27\\82.dat");
    if (demo.empty()) GTEST_SKIP() << "no demo game folder (tools/gamedata/make_gamedata.py)";
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    root = std::string(temp) + "kestrune_convert_" +
           IntToString(int32_t(GetCurrentProcessId()), INT_TEXT_SIGNED) + "\\";
    DeleteTree(root);
    game = root + "game\\";
    program = root + "program\\";
    for (const std::string& f :
         {root, game, game + "ROM\\", game + "ROM\\27\\", program, program + "Model\\"})
      CreateDirectoryA(f.c_str(), nullptr);
    datPath = game + "ROM\\27\\82.dat";
    ASSERT_TRUE(CopyFileA((demo + "game\\ROM\\27\\82.dat").c_str(), datPath.c_str(), FALSE));
    original = Read(datPath);
    ASSERT_FALSE(original.empty());

    host.gameFolder = game;
    model.Initialize(&host);
    CDAT_ITEM item;
    item.romSet = 1;
    item.folder = "27";
    item.file = "82";
    model.LoadSlot(0, item, 1);
    ASSERT_FALSE(model.slots[0].IsEmpty());
    base = program + "Model\\robe";
    FileSink sink;
    ASSERT_TRUE(RunMqoExport(model, 0, base, "robe", false, sink));
    ASSERT_TRUE(Exists(base + ".mcd"));
    // Move the first vertex by 40 MQO units in x.
    std::vector<uint8_t> text = Read(base + ".mqo");
    std::string mqo(text.begin(), text.end());
    const size_t list = mqo.find("\tvertex ");
    ASSERT_NE(list, std::string::npos);
    const size_t line = mqo.find("\n", list) + 1;
    const size_t end = mqo.find("\n", line);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(sscanf(mqo.substr(line, end - line).c_str(), "\t\t%f %f %f", &x, &y, &z), 3);
    mqo.replace(line, end - line,
                "\t\t" + FloatToString(x + 40.0f, 4) + " " + FloatToString(y, 4) + " " +
                    FloatToString(z, 4));
    ASSERT_EQ(ReplaceFileBytes(base + ".mqo", std::vector<uint8_t>(mqo.begin(), mqo.end())),
              DAT_WRITE_OK);
  }
  void TearDown() override {
    if (!root.empty()) DeleteTree(root);
  }
  std::string BackupPath() { return program + "Backup\\1@27@82.dat"; }
  // The DAT as an earlier conversion found it: one byte inside its last chunk differs.
  std::vector<uint8_t> Older() const {
    std::vector<uint8_t> older = original;
    older[older.size() - 8] ^= 0x5A;
    return older;
  }
  // A copy of the DAT at game + relative path (folders made).
  void PlaceDat(const std::string& folder, const std::string& file,
                const std::vector<uint8_t>& bytes) {
    CreateDirectoryA((game + folder).c_str(), nullptr);
    ASSERT_EQ(ReplaceFileBytes(game + folder + file, bytes), DAT_WRITE_OK);
  }

  std::string root, game, program, datPath, base;
  std::vector<uint8_t> original;
  FileHost host;
  CCHARACTER_MODEL model;
};

TEST_F(ConvertFiles, ConvertBacksUpOnceAndRestoreTakesTheBackupBack) {
  QuietPlatform platform(nullptr, program, nullptr);
  ASSERT_TRUE(RunMqoConversion(model, base + ".mcd", platform))
      << (platform.errors.empty() ? "" : platform.errors[0]);
  EXPECT_EQ(platform.successes, std::vector<std::string>{"Conversion is done."});
  const std::vector<uint8_t> converted = Read(datPath);
  EXPECT_EQ(converted.size(), original.size());
  EXPECT_NE(converted, original);
  EXPECT_EQ(Read(BackupPath()), original);
  EXPECT_FALSE(Exists(datPath + ".tmp"));

  // A second conversion keeps the first backup.
  ASSERT_TRUE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_EQ(Read(BackupPath()), original);

  // The listing holds the backup and never "LastBackupFile.dat".
  std::vector<CBACKUP_ENTRY> list = ListBackups(program, game, std::string());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].backupFileName, "1@27@82.dat");
  EXPECT_EQ(list[0].datPath, datPath);
  std::string note;
  EXPECT_TRUE(RestoreBackup(list[0], program, &model, note));
  EXPECT_EQ(note, "");
  EXPECT_EQ(Read(datPath), original);
  // The DAT as it stood before the restore (the second conversion moved nothing more).
  EXPECT_EQ(Read(program + "Backup\\LastBackupFile.dat"), converted);
  EXPECT_FALSE(Exists(BackupPath()));
  EXPECT_TRUE(ListBackups(program, game, std::string()).empty());
  EXPECT_FALSE(Exists(datPath + ".tmp"));

  // After the restore the next conversion backs up the restored file again.
  ASSERT_TRUE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_EQ(Read(BackupPath()), original);
}

TEST_F(ConvertFiles, NoBackupMeansNoWriteAndAFailedWriteLeavesTheDat) {
  // "Backup" is a file, so no backup can be made.
  ASSERT_EQ(ReplaceFileBytes(program + "Backup", std::vector<uint8_t>{1}), DAT_WRITE_OK);
  QuietPlatform platform(nullptr, program, nullptr);
  EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_BACKUP_FAILED_TEXT});
  EXPECT_EQ(Read(datPath), original);
  DeleteFileA((program + "Backup").c_str());

  // A DAT with the read-only attribute is not replaced.
  platform.errors.clear();
  ASSERT_TRUE(SetFileAttributesA(datPath.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
  SetFileAttributesA(datPath.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_WRITE_FAILED_TEXT});
  EXPECT_EQ(Read(datPath), original);

  // Writing into a folder that does not exist fails before anything is replaced.
  EXPECT_EQ(ReplaceFileBytes(root + "none\\1.dat", original), DAT_WRITE_UNCHANGED);

  // A restore whose backup cannot be read leaves the DAT alone and keeps nothing else.
  SetFileAttributesA(BackupPath().c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(DeleteFileA(BackupPath().c_str()));
  CBACKUP_ENTRY missing;
  ASSERT_TRUE(SplitBackupFileName(missing, "1@27@82.dat"));
  missing.datPath = datPath;
  std::string note;
  EXPECT_FALSE(RestoreBackup(missing, program, &model, note));
  EXPECT_EQ(Read(datPath), original);
  EXPECT_EQ(note, "The file " + BackupPath() + " could not be found.");
}

// A full disk under "Backup\": the copy fails part-way, no cut backup is kept, the DAT is not
// rewritten and the reason is told.
TEST_F(ConvertFiles, FullDiskKeepsNoPartialBackupAndLeavesTheDat) {
  const std::string folder = program + "Backup\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  CFULL_DISK disk(folder, 64);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  ASSERT_GT(original.size(), 16u * 1024u);
  disk.Fill(12);
  QuietPlatform platform(nullptr, program, nullptr);
  EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_BACKUP_FAILED_TEXT});
  EXPECT_TRUE(platform.successes.empty());
  EXPECT_TRUE(Read(datPath) == original);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"filler"});
  ASSERT_FALSE(host.info.empty());
  EXPECT_EQ(host.info.back(),
            fileio::WriteFailureText(BackupPath(), fileio::WRITE_RESULT::WRITE_FAILED));

  // Once more: still nothing counts as a backup, and the DAT stays as it is.
  platform.errors.clear();
  EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_BACKUP_FAILED_TEXT});
  EXPECT_TRUE(Read(datPath) == original);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"filler"});
}

// A copy cut short by an earlier failure is not "an earlier backup": it is replaced by a whole
// one before the DAT is written. An earlier backup that is whole stays, although the DAT has
// changed since.
TEST_F(ConvertFiles, CutBackupIsReplacedAndTheFirstWholeBackupKept) {
  const std::string folder = program + "Backup\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::vector<uint8_t> cut(original.begin(), original.begin() + long(original.size() / 3));
  ASSERT_EQ(ReplaceFileBytes(BackupPath(), cut), DAT_WRITE_OK);
  QuietPlatform platform(nullptr, program, nullptr);
  ASSERT_TRUE(RunMqoConversion(model, base + ".mcd", platform))
      << (platform.errors.empty() ? "" : platform.errors[0]);
  EXPECT_TRUE(Read(BackupPath()) == original);
  EXPECT_FALSE(Read(datPath) == original);

  ASSERT_EQ(ReplaceFileBytes(BackupPath(), Older()), DAT_WRITE_OK);
  ASSERT_TRUE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_TRUE(Read(BackupPath()) == Older());
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"1@27@82.dat"});
}

// A backup that cannot be made because a folder stands at its name: the DAT is not rewritten.
TEST_F(ConvertFiles, FolderInPlaceOfTheBackupStopsTheConversion) {
  ASSERT_TRUE(CreateDirectoryA((program + "Backup\\").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(BackupPath().c_str(), nullptr));
  QuietPlatform platform(nullptr, program, nullptr);
  EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_BACKUP_FAILED_TEXT});
  EXPECT_TRUE(Read(datPath) == original);
  ASSERT_FALSE(host.info.empty());
  EXPECT_EQ(host.info.back(),
            fileio::WriteFailureText(BackupPath(), fileio::WRITE_RESULT::NOT_A_FILE));
}

// A new file of `size` bytes that takes no room on the disk.
bool MakeSparseFile(const std::string& path, int64_t size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return made;
}

// A conversion-data file or MQO document that cannot be read is told by its cause: only a
// missing file "could not be found"; one held open by another program, a folder in its place
// and one of 257 MiB each get the reader's own text. The DAT stays, no backup is made.
TEST_F(ConvertFiles, UnreadableFilesAreToldByTheirCause) {
  enum HOW { GONE, HELD, FOLDER, BIG };
  for (const char* extension : {".mcd", ".mqo"})
    for (HOW how : {GONE, HELD, FOLDER, BIG}) {
      const std::string path = base + extension;
      SCOPED_TRACE(path + " case " + std::to_string(int(how)));
      const std::vector<uint8_t> saved = Read(path);
      ASSERT_FALSE(saved.empty());
      ASSERT_TRUE(DeleteFileA(path.c_str()));
      std::unique_ptr<CHELD_FILE> held;
      if (how == HELD) {
        ASSERT_EQ(ReplaceFileBytes(path, saved), DAT_WRITE_OK);
        held.reset(new CHELD_FILE(path));
        ASSERT_TRUE(held->Held());
      }
      if (how == FOLDER) ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
      if (how == BIG) ASSERT_TRUE(MakeSparseFile(path, int64_t(257) << 20));

      QuietPlatform platform(nullptr, program, nullptr);
      std::vector<char> text(1, 'x');
      const fileio::READ_RESULT result = platform.ReadTextFile(path, text);
      EXPECT_TRUE(text.empty());
      std::string expected;
      if (how == GONE) {
        EXPECT_EQ(result, fileio::READ_RESULT::MISSING);
        expected = "The file " + path + " could not be found.";
      } else if (how == BIG) {
        EXPECT_EQ(result, fileio::READ_RESULT::TOO_LARGE);
        expected = "The file " + path + " is too large to be read.";
      } else {
        EXPECT_NE(result, fileio::READ_RESULT::READ);
        EXPECT_NE(result, fileio::READ_RESULT::MISSING);
        expected = fileio::ReadFailureText(path, result);
      }
      EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
      EXPECT_EQ(platform.errors, std::vector<std::string>{expected});
      EXPECT_TRUE(platform.successes.empty());

      held.reset();
      if (how == FOLDER)
        ASSERT_TRUE(RemoveDirectoryA(path.c_str()));
      else if (how != GONE)
        ASSERT_TRUE(DeleteFileA(path.c_str()));
      ASSERT_EQ(ReplaceFileBytes(path, saved), DAT_WRITE_OK);
      EXPECT_TRUE(Read(datPath) == original);
      EXPECT_FALSE(Exists(program + "Backup"));
    }
  // Put back, the same files convert.
  QuietPlatform platform(nullptr, program, nullptr);
  EXPECT_TRUE(RunMqoConversion(model, base + ".mcd", platform))
      << (platform.errors.empty() ? "" : platform.errors[0]);
}

// Another program opens the DAT without sharing once the backup is made: the DAT is not
// replaced, the backup stays, the failure is told.
class HoldingPlatform : public QuietPlatform {
 public:
  using QuietPlatform::QuietPlatform;
  std::string holdPath;
  std::unique_ptr<CHELD_FILE> held;
  bool BackUpDat(const std::string& backupPath, const std::vector<uint8_t>& bytes,
                 std::string& failure) override {
    const bool made = QuietPlatform::BackUpDat(backupPath, bytes, failure);
    held.reset(new CHELD_FILE(holdPath));
    return made;
  }
};

TEST_F(ConvertFiles, DatHeldByAnotherProgramDuringTheConversion) {
  HoldingPlatform platform(nullptr, program, nullptr);
  platform.holdPath = datPath;
  EXPECT_FALSE(RunMqoConversion(model, base + ".mcd", platform));
  ASSERT_TRUE(platform.held && platform.held->Held());
  platform.held.reset();
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_WRITE_FAILED_TEXT});
  EXPECT_TRUE(Read(datPath) == original);
  EXPECT_TRUE(Read(BackupPath()) == original);
  ASSERT_FALSE(host.info.empty());
  EXPECT_EQ(host.info.back(),
            fileio::WriteFailureText(datPath, fileio::WRITE_RESULT::CANNOT_REPLACE));
  EXPECT_EQ(FolderNames(game + "ROM\\27\\"), std::vector<std::string>{"82.dat"});
}

// Restores that must not happen: the game DAT stays, the backup stays, nothing else is
// written, and the reason is told.
TEST_F(ConvertFiles, RestoreRefusals) {
  const std::string folder = program + "Backup\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  CBACKUP_ENTRY entry;
  ASSERT_TRUE(SplitBackupFileName(entry, "1@27@82.dat"));
  entry.datPath = datPath;
  const std::vector<uint8_t> cut(original.begin(), original.end() - 5);
  const struct {
    const char* name;
    std::vector<uint8_t> backup;
  } refused[] = {
      {"empty backup", {}},
      {"not a DAT", std::vector<uint8_t>(3000, 'x')},
      {"cut DAT", cut},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ReplaceFileBytes(BackupPath(), c.backup), DAT_WRITE_OK);
    std::string note;
    EXPECT_FALSE(RestoreBackup(entry, program, &model, note));
    EXPECT_EQ(note, "The backup " + BackupPath() +
                        " is empty or is not a DAT file. It was not restored.");
    EXPECT_TRUE(Read(datPath) == original);
    EXPECT_TRUE(Read(BackupPath()) == c.backup);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"1@27@82.dat"});
  }

  // The game DAT held by another program.
  ASSERT_EQ(ReplaceFileBytes(BackupPath(), Older()), DAT_WRITE_OK);
  {
    CHELD_FILE held(datPath);
    ASSERT_TRUE(held.Held());
    std::string note;
    EXPECT_FALSE(RestoreBackup(entry, program, &model, note));
    EXPECT_FALSE(note.empty());
  }
  EXPECT_TRUE(Read(datPath) == original);
  EXPECT_TRUE(Read(BackupPath()) == Older());
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"1@27@82.dat"});

  // A backup whose DAT is not there: a restore never creates one, and it is not listed.
  ASSERT_EQ(ReplaceFileBytes(folder + "1@27@99.dat", Older()), DAT_WRITE_OK);
  CBACKUP_ENTRY absent;
  ASSERT_TRUE(SplitBackupFileName(absent, "1@27@99.dat"));
  absent.datPath = game + "ROM\\27\\99.dat";
  std::string note;
  EXPECT_FALSE(RestoreBackup(absent, program, &model, note));
  EXPECT_EQ(note, "The file " + absent.datPath + " could not be found.");
  EXPECT_EQ(FolderNames(game + "ROM\\27\\"), std::vector<std::string>{"82.dat"});
  std::vector<std::string> listed;
  for (const CBACKUP_ENTRY& e : ListBackups(program, game, std::string()))
    listed.push_back(e.backupFileName);
  EXPECT_EQ(listed, std::vector<std::string>{"1@27@82.dat"});
}

// "Backup\" on a full disk: the DAT as it stands cannot be kept in "LastBackupFile.dat", so
// the restore does not go on.
TEST_F(ConvertFiles, RestoreOnAFullDiskLeavesEverything) {
  const std::string folder = program + "Backup\\";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  CFULL_DISK disk(folder, 64);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  ASSERT_EQ(ReplaceFileBytes(BackupPath(), Older()), DAT_WRITE_OK);
  disk.Fill(8);
  CBACKUP_ENTRY entry;
  ASSERT_TRUE(SplitBackupFileName(entry, "1@27@82.dat"));
  entry.datPath = datPath;
  std::string note;
  EXPECT_FALSE(RestoreBackup(entry, program, &model, note));
  EXPECT_EQ(note, fileio::WriteFailureText(folder + "LastBackupFile.dat",
                                           fileio::WRITE_RESULT::WRITE_FAILED));
  EXPECT_TRUE(Read(datPath) == original);
  EXPECT_TRUE(Read(BackupPath()) == Older());
  std::vector<std::string> names = FolderNames(folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"1@27@82.dat", "filler"}));
}

// A DXT3 texture of the view saved as a DDS file, its blocks `fill`.
bool SaveDds(CVIEW_WINDOW& view, const std::string& path, UINT size, D3DFORMAT format,
             uint8_t fill) {
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(view.CreateTexture(size, size, format, &texture)) || texture == nullptr) return false;
  D3DLOCKED_RECT locked;
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
    texture->Release();
    return false;
  }
  const UINT rowBytes = size / 4 * (format == D3DFMT_DXT3 ? 16 : 8);
  for (UINT r = 0; r < size / 4; ++r)
    for (UINT b = 0; b < rowBytes; ++b)
      static_cast<uint8_t*>(locked.pBits)[locked.Pitch * r + b] = uint8_t(fill + r * 7 + b);
  texture->UnlockRect(0);
  const bool ok = SUCCEEDED(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_DDS, texture, nullptr));
  texture->Release();
  return ok;
}

// The race DAT's first texture is a 32 x 32 DXT3 chunk: robe0.dds replaces its blocks, through
// the view's device; DDS files of another size or format are not taken.
TEST_F(ConvertFiles, DdsTextureReplacesTheDxt3Blocks) {
  CAPP_OBJECT app;
  HWND parent = CreateParentWindow(WS_OVERLAPPEDWINDOW, 300, 200);
  ASSERT_NE(parent, nullptr);
  if (!app.view.Create(&app, GetModuleHandleA(nullptr), parent, 0, 0, 200, 150, false)) {
    DestroyWindow(parent);
    GTEST_SKIP() << "no Direct3D device";
  }
  QuietPlatform platform(nullptr, program, &app.view);
  uint8_t blocks[256];
  // Missing file, wrong size, wrong format.
  EXPECT_FALSE(platform.ReadDxt3Blocks(base + "9.dds", 32, 32, blocks, 256));
  ASSERT_TRUE(SaveDds(app.view, base + "0.dds", 16, D3DFMT_DXT3, 1));
  EXPECT_FALSE(platform.ReadDxt3Blocks(base + "0.dds", 32, 32, blocks, 256));
  ASSERT_TRUE(SaveDds(app.view, base + "0.dds", 32, D3DFMT_DXT1, 1));
  EXPECT_FALSE(platform.ReadDxt3Blocks(base + "0.dds", 32, 32, blocks, 256));

  ASSERT_TRUE(SaveDds(app.view, base + "0.dds", 32, D3DFMT_DXT3, 3));
  ASSERT_TRUE(RunMqoConversion(model, base + ".mcd", platform))
      << (platform.errors.empty() ? "" : platform.errors[0]);
  const std::vector<uint8_t> now = Read(datPath);
  // Block data of the first texture chunk, from chunk offset 85; the rest of the DAT is as it
  // was but for the moved vertex.
  CDAT_CHUNK_WALKER walker(now.data(), uint32_t(now.size()));
  CDAT_CHUNK chunk;
  while (walker.Next(chunk) && chunk.type != CHUNK_TYPE_TEXTURE) {
  }
  ASSERT_EQ(chunk.type, CHUNK_TYPE_TEXTURE);
  const size_t at = chunk.offset + 85;
  ASSERT_LE(at + 1024, now.size());
  for (UINT r = 0; r < 8; ++r)
    for (UINT b = 0; b < 128; ++b)
      ASSERT_EQ(now[at + r * 128 + b], uint8_t(3 + r * 7 + b)) << r << " " << b;
  for (size_t i = 0; i < at; ++i) ASSERT_EQ(now[i], original[i]) << i;
  app.view.ReleaseDirectX();
  DestroyWindow(parent);
}

// ---------------------------------------------------------------------------------------------
// The restore dialog, driven by a thread timer that its modal loop dispatches; commands that
// open a message box are posted.

BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0)
    *reinterpret_cast<std::string*>(param) += WindowText(child);
  return TRUE;
}
// Waits for a message box with the caption, checks its text and answers it.
void AnswerBox(std::vector<Step>& steps, const char* caption, std::string text, int answer) {
  auto box = std::make_shared<HWND>(nullptr);
  steps.push_back([box, caption] { return (*box = FindThreadDialog(caption)) != nullptr; });
  steps.push_back([box, text, answer] {
    std::string shown;
    EnumChildWindows(*box, CollectStatic, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown, text);
    PostMessageA(*box, WM_COMMAND, answer, 0);
    return true;
  });
  steps.push_back([box] { return !IsWindow(*box); });
}

// The open-file dialog starts in "Model\" and hands back the chosen conversion-data file, whose
// ".mcd" is cut off for the other files; Cancel gives false.
TEST_F(ConvertFiles, OpenFileDialogChoosesTheConversionData) {
  CWIN_CONVERT_PLATFORM platform(nullptr, program, nullptr);
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, before);
  HWND dialog = nullptr;
  auto find = [&] {
    dialog = FindThreadDialog(nullptr);
    return dialog != nullptr && IsWindowVisible(dialog);
  };
  std::string chosen;
  bool ok = false;
  RunScripted(
      [&] {
        ok = platform.ChooseMcdFile(chosen);
        return 0;
      },
      {find, [&] {
         // The file-name field: a combo box (1148) or an edit (1152).
         HWND name = GetDlgItem(dialog, 1148);
         if (name == nullptr) name = GetDlgItem(dialog, 1152);
         EXPECT_NE(name, nullptr);
         SetWindowTextA(name, "robe.mcd");
         PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
         return true;
       }});
  ASSERT_TRUE(ok);
  EXPECT_EQ(McdBasePath(chosen), base);
  // The working directory was not changed by the dialog.
  char after[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, after);
  EXPECT_STREQ(after, before);

  RunScripted(
      [&] {
        ok = platform.ChooseMcdFile(chosen);
        return 0;
      },
      {find, [&] {
         PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
         return true;
       }});
  EXPECT_FALSE(ok);
}

// The real dialog lists only names the conversion makes whose DAT exists; a restore replaces
// exactly the DAT the confirmation names. Hostile names that once overwrote real DATs, or made
// new ones, are never listed.
TEST_F(ConvertFiles, RestoreDialogListsOnlyRestorableBackups) {
  const std::string folder = program + "Backup\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string original100 = root + "original\\";
  CreateDirectoryA(original100.c_str(), nullptr);
  for (const char* file : {"1.dat", "3.dat", "5.dat", "6.dat", "7.dat", "8.dat"})
    PlaceDat("ROM\\300\\", file, original);
  CreateDirectoryA((game + "ROM2\\").c_str(), nullptr);
  PlaceDat("ROM2\\100\\", "5.dat", original);
  CreateDirectoryA((original100 + "7\\").c_str(), nullptr);
  ASSERT_EQ(ReplaceFileBytes(original100 + "7\\7.dat", original), DAT_WRITE_OK);
  const std::vector<uint8_t> older = Older();
  const char* const restorable[] = {"1@300@5.dat", "2@100@5.dat", "100@7@7.dat"};
  const char* const hostile[] = {"257@300@7.dat", "-255@300@3.dat",  "4294967297@300@6.dat",
                                 "10@300@1.dat",  "1@300@8.dat.dat", "1@300@0005.dat",
                                 "01@300@5.dat",  "1@300@9.dat",     "LastBackupFile.dat",
                                 "1@27.dat",      "3@4@5.DAT",       "1@300@5.dat.bak.dat"};
  for (const char* name : restorable)
    ASSERT_EQ(ReplaceFileBytes(folder + name, older), DAT_WRITE_OK);
  for (const char* name : hostile) ASSERT_EQ(ReplaceFileBytes(folder + name, older), DAT_WRITE_OK);
  CreateDirectoryA((folder + "1@300@1.dat").c_str(), nullptr);  // a folder is no backup
  std::vector<std::string> listed;
  for (const CBACKUP_ENTRY& e : ListBackups(program, game, original100))
    listed.push_back(e.backupFileName);
  std::vector<std::string> sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(sorted, (std::vector<std::string>{"100@7@7.dat", "1@300@5.dat", "2@100@5.dat"}));

  CAPP_OBJECT app;
  app.programFolder = program;
  app.gameFolder = game;
  app.originalDatFolder = original100;
  const std::string target = game + "ROM\\300\\5.dat";
  const std::string held = game + "ROM2\\100\\5.dat";
  HWND dialog = nullptr;
  auto command = [&](int id) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  auto choose = [&](const std::string& name, const std::string& path) {
    HWND list = GetDlgItem(dialog, IDC_BACKUP_LIST);
    const int row = int(std::find(listed.begin(), listed.end(), name) - listed.begin());
    SendMessageA(list, LB_SETCURSEL, row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_BACKUP_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_BACKUP_PATH)), path);
    command(IDOK);
  };
  std::unique_ptr<CHELD_FILE> holder;
  std::vector<Step> steps = {
      [&] { return (dialog = FindThreadDialog("Restore DAT from Backup")) != nullptr; },
      [&] {
        HWND list = GetDlgItem(dialog, IDC_BACKUP_LIST);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), LRESULT(listed.size()));
        for (int r = 0; r < int(listed.size()); ++r) {
          char row[64] = {};
          SendMessageA(list, LB_GETTEXT, r, reinterpret_cast<LPARAM>(row));
          EXPECT_EQ(row, listed[r]);  // listing order, not sorted
        }
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_BACKUP_PATH)), "No file is selected.");
        // The ROM2 DAT is held by another program: the restore fails, the dialog stays.
        holder.reset(new CHELD_FILE(held));
        EXPECT_TRUE(holder->Held());
        choose("2@100@5.dat", held);
        return true;
      }};
  AnswerBox(steps, "Confirm", held + " will be restored. Are you sure?", IDYES);
  AnswerBox(steps, "Error", "Restoration failed.", IDOK);
  steps.push_back([&] {
    holder.reset();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(Read(held) == original);
    EXPECT_TRUE(Exists(folder + "2@100@5.dat"));
    choose("1@300@5.dat", target);
    return true;
  });
  AnswerBox(steps, "Confirm", target + " will be restored. Are you sure?", IDNO);
  steps.push_back([&] {
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(Read(target) == original);  // No touches nothing
    command(IDOK);
    return true;
  });
  AnswerBox(steps, "Confirm", target + " will be restored. Are you sure?", IDYES);
  AnswerBox(steps, "Success", "DAT file restored.", IDOK);
  steps.pop_back();  // the dialog ends with the box
  EXPECT_EQ(
      RunScripted([&] { return app.backupDialog.ShowDialog(&app, nullptr, DLG_BACKUP); }, steps),
      1);
  EXPECT_TRUE(Read(target) == older);
  EXPECT_TRUE(Read(folder + "LastBackupFile.dat") == original);
  EXPECT_FALSE(Exists(folder + "1@300@5.dat"));
  EXPECT_TRUE(Exists(folder + "2@100@5.dat"));
  // Every other DAT is as it was, and no DAT was made.
  for (const char* file : {"1.dat", "3.dat", "6.dat", "7.dat", "8.dat"})
    EXPECT_TRUE(Read(game + "ROM\\300\\" + file) == original) << file;
  EXPECT_TRUE(Read(held) == original);
  EXPECT_TRUE(Read(original100 + "7\\7.dat") == original);
  std::vector<std::string> dats = FolderNames(game + "ROM\\300\\");
  std::sort(dats.begin(), dats.end());
  EXPECT_EQ(dats, (std::vector<std::string>{"1.dat", "3.dat", "5.dat", "6.dat", "7.dat", "8.dat"}));
  for (const char* name : hostile) EXPECT_TRUE(Exists(folder + name)) << name;

  // OK without a row closes silently; Cancel gives 0.
  HWND d2 = nullptr;
  auto find2 = [&] { return (d2 = FindThreadDialog("Restore DAT from Backup")) != nullptr; };
  EXPECT_EQ(RunScripted([&] { return app.backupDialog.ShowDialog(&app, nullptr, DLG_BACKUP); },
                        {find2,
                         [&] {
                           PostMessageA(d2, WM_COMMAND, IDOK, 0);
                           return true;
                         }}),
            1);
  EXPECT_EQ(RunScripted([&] { return app.backupDialog.ShowDialog(&app, nullptr, DLG_BACKUP); },
                        {find2,
                         [&] {
                           PostMessageA(d2, WM_COMMAND, IDCANCEL, 0);
                           return true;
                         }}),
            0);
}

}  // namespace
