/*
 * Drives an application object through its service calls and checks what a user or a later start
 * would notice: window texts, returned values, files, INI keys and registry effects. The tests
 * share a fixture that gives the application a temporary program folder and a real edit control as
 * its Information box, where failed file reads leave their messages. That box keeps its content
 * between calls, so tests put the help text back with ShowInfo(nullptr) before they compare a
 * message exactly. Recording windows and fake lists stand in for panel controls and note which
 * messages reach them. Calls that open a message box block until it is closed, so a second thread
 * finds the box, notes its texts and answers it.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/app_object_win.h"
#include "app/app_services.h"
#include "base/common.h"
#include "app/info_text.h"
#include "base/wnd_object_win.h"
#include "tests/win/win_test_support.h"

namespace {

using wintest::DeleteTree;
using wintest::WindowText;

// Stands between two messages of the log. It also precedes a message added to an empty box, which
// is why some expected texts begin with it.
const char* const SEPARATOR = "\r\n\r\n";

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper but not the
// test that called it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  // For an empty vector data() may be null, so nothing is written; written stays 0, which equals
  // the size, and an empty file remains.
  if (!bytes.empty())
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Closed ahead of the check, since a failing ASSERT_EQ returns from the function at once and
  // would leave the handle open.
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

// A window object that records what reaches its procedure.
class RecordingControl : public CWND_OBJECT {
 public:
  LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
    // Noted and then passed on to the base procedure, unlike the two messages below, which end
    // here.
    if (m == WM_ENABLE) enableMessages.push_back(static_cast<int>(w));
    // A fixed answer that differs from 0, so a test can tell a delivered message from one that was
    // dropped.
    if (m == WM_USER + 7) return 77;
    if (m == WM_APP) {
      appMessages.push_back(static_cast<int>(w));
      return 1;
    }
    return CWND_OBJECT::WindowProc(h, m, w, l);
  }
  std::vector<int> enableMessages;
  std::vector<int> appMessages;
};

// A list object as the panel's lists offer it to the services.
class FakeList : public RecordingControl, public CITEM_LIST_CONTROL {
 public:
  // The recording window is no combo box, so a control value of 42 can come from this method alone
  // and not from a message to the window.
  int GetCurSel() override { return 42; }
  CDAT_ITEM GetSelectedItem() override { return selected; }
  // Sets a flag besides the item, because a pending item that equals a default one could not be
  // told from no call at all.
  void SetPendingItem(const CDAT_ITEM& item) override {
    pending = item;
    pendingSet = true;
  }
  CDAT_ITEM selected;
  CDAT_ITEM pending;
  bool pendingSet = false;
};

// A saved-set list as the services see it.
class FakeSetList : public RecordingControl, public CSET_LIST_CONTROL {
 public:
  void DeleteSelectedSet() override { ++deletions; }
  int deletions = 0;
};

// Called at the start of the tests that create recording windows. The class stays registered for
// the process, so a later call fails with no effect, and the result is ignored for that reason.
void RegisterRecordingClass() {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = CommonWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KestruneServicesTest";
  RegisterClassExA(&wc);
}

// WS_POPUP without WS_VISIBLE gives a hidden top-level window, so no parent is needed and nothing
// appears on the screen.
bool CreateRecording(CWND_OBJECT& object) {
  return object.Create("KestruneServicesTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                       GetModuleHandleA(nullptr), true);
}

// Watches for message boxes of this process, records caption and text, and answers them.
class BoxWatcher {
 public:
  // The thread starts polling inside the constructor, so a watcher must be created before the call
  // that opens the box.
  explicit BoxWatcher(int answerWith = IDOK) : answer(answerWith), thread([this] { Run(); }) {}
  ~BoxWatcher() { Stop(); }
  // Must run before captions or texts are read: the thread fills them without a lock, and the join
  // is what orders its writes before the reads. A second call, as from the destructor, finds
  // nothing to join.
  void Stop() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
  std::vector<std::string> captions, texts;

 private:
  // Static because EnumWindows takes a plain function pointer; the watcher itself travels in the
  // LPARAM.
  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    auto* watcher = reinterpret_cast<BoxWatcher*>(self);
    // "#32770" is the window class of system dialogs, message boxes included. The process check
    // keeps out boxes of other programs, and Seen keeps a box that is still closing at the next
    // poll from being recorded twice.
    if (process == GetCurrentProcessId() && std::string(className) == "#32770" &&
        IsWindowVisible(window) && !watcher->Seen(window)) {
      watcher->seen.push_back(window);
      watcher->captions.push_back(WindowText(window));
      const HWND text = GetDlgItem(window, 0xFFFF);
      // A box without that child adds an empty string, so captions[i] and texts[i] stay a pair.
      watcher->texts.push_back(text ? WindowText(text) : std::string());
      // WM_COMMAND with a button id acts like a click on that button. Posting it leaves the box's
      // own thread to handle it and does not make the watcher wait.
      PostMessageA(window, WM_COMMAND, watcher->answer, 0);
    }
    return TRUE;
  }
  bool Seen(HWND window) const {
    for (HWND h : seen)
      if (h == window) return true;
    return false;
  }
  void Run() {
    // Bounded, so that a box that is never answered cannot hang the test.
    for (int i = 0; i < 2000 && !stop; ++i) {
      // With a pause of 5 ms per round, 2000 rounds last at least 10 seconds; a box that opens
      // after the last round is no longer answered.
      EnumWindows(Visit, reinterpret_cast<LPARAM>(this));
      Sleep(5);
    }
  }
  int answer;
  std::vector<HWND> seen;
  // Written by the test's thread and read by the watcher's, hence atomic.
  std::atomic<bool> stop{false};
  // Declared last on purpose of order: members are initialised in declaration order, so the
  // vectors, answer and stop exist before Run starts to use them.
  std::thread thread;
};

// An application with a real multi-line Information box and a temporary program folder.
class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    // Process id and tick count keep the folders of different runs apart. The final backslash is
    // part of the value, because file names are appended to it directly.
    folder = std::string(temp) + "kestrune_services_" + std::to_string(GetCurrentProcessId()) +
             "_" + std::to_string(GetTickCount()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // Must point to the temporary folder before a test stores a setting, since Kestrune.ini is
    // read back from there.
    app.programFolder = folder;
    // Created directly as a system EDIT control, so the tests see how real edit text, line counts
    // and scrolling behave. ES_MULTILINE is needed for the line breaks of the log.
    infoBox.window = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_MULTILINE | WS_VSCROLL, 0, 0, 200,
                                     60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(infoBox.window, nullptr);
    app.RegisterControl(PANEL_ID_INFO_BOX, &infoBox);
  }
  void TearDown() override {
    DestroyWindow(infoBox.window);
    DeleteTree(folder);
  }
  std::string Info() { return WindowText(infoBox.window); }
  std::string Info(HWND box) { return WindowText(box); }
  // The default "<missing>" tells an absent key from one stored with an empty value; both would
  // otherwise read as "".
  std::string IniValue(const char* key) {
    char buffer[1024];
    const DWORD n = GetPrivateProfileStringA("GENERAL", key, "<missing>", buffer, sizeof buffer,
                                             (folder + "Kestrune.ini").c_str());
    return std::string(buffer, n);
  }

  CAPP_OBJECT app;
  CWND_OBJECT infoBox;
  std::string folder;
};

// ---------------------------------------------------------------------------------------------
// Whole-file reading

using ServicesFiles = ServicesFixture;

TEST_F(ServicesFiles, ReadWholeFilePresentEmptyAndMissing) {
  // The bytes 0 and 255 would expose a read that stops at a NUL or treats the file as text.
  WriteBytes(folder + "data.bin", {1, 2, 3, 0, 255});
  WriteBytes(folder + "empty.bin", {});
  // Filled with leftovers, as is size, so the test fails if a read appends to the vector or leaves
  // the old size.
  std::vector<uint8_t> bytes = {9, 9};
  uint32_t size = 77;

  ASSERT_TRUE(app.ReadWholeFile(folder + "data.bin", bytes, size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 0, 255}));
  EXPECT_EQ(Info(), "");  // nothing reported

  ASSERT_TRUE(app.ReadWholeFile(folder + "empty.bin", bytes, size));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(bytes.empty());

  const std::string missing = folder + "ROM\\27\\82.dat";
  EXPECT_FALSE(app.ReadWholeFile(missing, bytes, size));
  // The box is still empty here, not showing the help text, so the separator comes first. After
  // ShowInfo(nullptr) the next message takes the place of the help text and has none, as in the
  // folder case below.
  EXPECT_EQ(Info(), std::string(SEPARATOR) + "The file " + missing + " could not be found.");
  // A folder cannot be opened as a file.
  app.ShowInfo(nullptr);
  EXPECT_FALSE(app.ReadWholeFile(folder, bytes, size));
  EXPECT_EQ(Info(), "The file " + folder + " could not be read: it is a folder.");
}

TEST_F(ServicesFiles, ReadWholeFileReportsTooLargeAndOutOfMemoryWithoutReading) {
  // A sparse file one byte above 256 MiB.
  const std::string path = folder + "huge.dat";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end;
  // Moving the end of the file sets its length without writing any data: 256 * 1024 * 1024 + 1 =
  // 268435457 bytes.
  end.QuadPart = 256LL * 1024 * 1024 + 1;
  ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);

  app.ShowInfo(nullptr);
  std::vector<uint8_t> bytes = {1};
  uint32_t size = 5;
  EXPECT_FALSE(app.ReadWholeFile(path, bytes, size));
  // A refused read also clears its outputs; the old byte and the old size 5 must not survive.
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(Info(), "The file " + path + " is too large to be read.");

  // Within a caller's larger limit but beyond the memory of the process: reported, not thrown.
  end.QuadPart = 0x7F000000LL;
  // OPEN_EXISTING keeps the file from above, and the new end stretches it to 0x7F000000 =
  // 2130706432 bytes, a little under 2 GiB.
  file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
  app.ShowInfo(nullptr);
  // UINT64_MAX lifts the size limit, so the refusal has to come from the allocation. The expected
  // message needs a process that cannot get a block of nearly 2 GiB, such as one with a 2 GiB
  // address space.
  EXPECT_FALSE(app.ReadWholeFile(path, bytes, size, UINT64_MAX));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(Info(), "The file " + path + " could not be read: there is not enough memory.");
}

// ---------------------------------------------------------------------------------------------
// Folders and the file-id table

using ServicesFolders = ServicesFixture;

// FTABLE word of folder and file.
void PutWord(std::vector<uint8_t>& table, int folderNumber, int fileNumber) {
  // The folder takes the upper 9 bits and the file the lower 7, so folders run to 511 and files to
  // 127. For 27 and 82 the word is 27 * 128 + 82 = 3538 = 0x0DD2, stored low byte first as D2 0D.
  const uint16_t w = static_cast<uint16_t>(folderNumber * 128 + fileNumber);
  table.push_back(static_cast<uint8_t>(w & 0xFF));
  table.push_back(static_cast<uint8_t>(w >> 8));
}

// A game folder: ids 0..3 in ROM (id 1 without a file), ROM2 holds ids 1 and 4 (its tables are
// one id longer).
std::string MakeGameFolder(const std::string& parent, const char* name, bool withRom2) {
  // The returned path ends with a backslash, which the application needs because it joins folder
  // and table name as they are.
  const std::string game = parent + name + "\\";
  CreateDirectoryA(game.c_str(), nullptr);
  std::vector<uint8_t> ftable;
  PutWord(ftable, 27, 82);
  PutWord(ftable, 0, 0);
  PutWord(ftable, 511, 127);
  PutWord(ftable, 1, 5);
  // One byte per id: 0 means no file there, 1 a file in ROM, and 2 in the second table a file in
  // ROM2. The FTABLE word of an id starts at byte 2 * id, so both tables must list the ids in the
  // same order.
  WriteBytes(game + "VTABLE.DAT", {1, 0, 1, 1});
  WriteBytes(game + "FTABLE.DAT", ftable);
  if (withRom2) {
    CreateDirectoryA((game + "ROM2").c_str(), nullptr);
    std::vector<uint8_t> ftable2;
    PutWord(ftable2, 0, 0);
    PutWord(ftable2, 3, 4);
    PutWord(ftable2, 0, 0);
    PutWord(ftable2, 0, 0);
    PutWord(ftable2, 100, 9);
    // Ids 1 and 4 get their place from here, 3/4 and 100/9. The zeros at 0, 2 and 3 leave those
    // ids to the ROM tables.
    WriteBytes(game + "ROM2\\VTABLE2.DAT", {0, 2, 0, 0, 2});
    WriteBytes(game + "ROM2\\FTABLE2.DAT", ftable2);
  }
  return game;
}

// Makes the file sparse, `size` bytes long.
void MakeSparse(const std::string& path, int64_t size) {
  // CREATE_ALWAYS empties a table that already exists, so the file keeps its name but none of its
  // earlier content.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end;
  end.QuadPart = size;
  ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
}

// What an item must hold after resolving. For an id that is not found, folderText and fileText are
// the values it held before the call.
struct ResolveCase {
  int32_t id;
  bool found;
  uint8_t romSet;
  const char* folderText;
  const char* fileText;
};

TEST_F(ServicesFolders, SetGamePathWritesTheKeyAtOnceAndReloadsTheTable) {
  const std::string game = MakeGameFolder(folder, "game", true);
  app.SetGamePath(game);
  EXPECT_EQ(app.gameFolder, game);
  EXPECT_EQ(IniValue("FFXIPath"), game);
  // 2 means that ROM and ROM2 were loaded, 1 ROM alone and 0 that the load failed.
  EXPECT_EQ(app.fileTableResult, 2);
  // The count follows the longer table: four ids in ROM, five in ROM2.
  EXPECT_EQ(app.fileTable.GetCount(), 5);

  const ResolveCase cases[] = {
      {0, true, 1, "27", "82"}, {1, true, 2, "3", "4"},   {2, true, 1, "511", "127"},
      {3, true, 1, "1", "5"},   {4, true, 2, "100", "9"}, {5, false, 1, "x", "y"},
      {-1, false, 1, "x", "y"},
  };
  for (const ResolveCase& c : cases) {
    CDAT_ITEM item;
    item.fileId = c.id;
    // Placeholders that a failed lookup must leave alone, as ids 5 and -1 check: one just past the
    // end of the table, one below its start.
    item.folder = "x";
    item.file = "y";
    EXPECT_EQ(app.ResolveItemFile(item), c.found) << c.id;
    EXPECT_EQ(item.romSet, c.romSet) << c.id;
    EXPECT_EQ(item.folder, c.folderText) << c.id;
    EXPECT_EQ(item.file, c.fileText) << c.id;
    if (c.found) {
      CDAT_ITEM back = item;
      // No id in the cases is -2, so the lookup back from folder and file has to set the id
      // itself. It has one answer, since no two ids here share a place.
      back.fileId = -2;
      app.ResolveItemFileId(back);
      EXPECT_EQ(back.fileId, c.id);
      // For id 1 this is the game folder plus "ROM2\3\4.dat", for id 0 the game folder plus
      // "ROM\27\82.dat".
      EXPECT_EQ(app.MakeDatPath(item), game + (c.romSet == 2 ? "ROM2\\" : "ROM\\") + c.folderText +
                                           "\\" + c.fileText + ".dat");
    }
  }

  // A game without ROM2: both missing files are reported, the ROM tables alone are loaded.
  const std::string romOnly = MakeGameFolder(folder, "romonly", false);
  app.ShowInfo(nullptr);
  app.SetGamePath(romOnly);
  EXPECT_EQ(IniValue("FFXIPath"), romOnly);
  EXPECT_EQ(app.fileTableResult, 1);
  EXPECT_EQ(Info(), "The file " + romOnly + "ROM2\\VTABLE2.DAT could not be found." + SEPARATOR +
                        "The file " + romOnly + "ROM2\\FTABLE2.DAT could not be found.");

  // "none" is a folder like any other for this run: the table fails and is emptied.
  app.SetGamePath("none");
  EXPECT_EQ(IniValue("FFXIPath"), "none");
  EXPECT_EQ(app.fileTableResult, 0);
  EXPECT_EQ(app.fileTable.GetCount(), 0);
  CDAT_ITEM item;
  item.fileId = 0;
  EXPECT_FALSE(app.ResolveItemFile(item));
}

TEST_F(ServicesFolders, TablesBeyondTheirLimitAreReportedNotLoaded) {
  // Four huge tables once took a second per table and ended the program when memory ran out.
  const std::string game = MakeGameFolder(folder, "game", true);
  for (const char* name : {"VTABLE.DAT", "FTABLE.DAT", "ROM2\\VTABLE2.DAT", "ROM2\\FTABLE2.DAT"})
    MakeSparse(game + name, 256LL * 1024 * 1024);
  app.ShowInfo(nullptr);
  // Set directly and followed by LoadFileTable, so this test checks the load alone, without the
  // INI write of SetGamePath.
  app.gameFolder = game;
  EXPECT_EQ(app.LoadFileTable(), CFILE_TABLE::LOAD_FAILED);
  EXPECT_EQ(app.fileTable.GetCount(), 0);
  // One message although four tables are too large: a refused ROM table ends the load before the
  // others are reported.
  EXPECT_EQ(Info(), "The file " + game + "VTABLE.DAT is too large to be read.");

  // Only the ROM2 tables too large: the ROM tables load alone, each refusal reported.
  const std::string other = MakeGameFolder(folder, "other", true);
  // One byte over the limit, the smallest size that must be refused.
  MakeSparse(other + "ROM2\\VTABLE2.DAT", CFILE_TABLE::MAX_FILE_SIZE + 1);
  MakeSparse(other + "ROM2\\FTABLE2.DAT", CFILE_TABLE::MAX_FILE_SIZE + 1);
  app.ShowInfo(nullptr);
  app.gameFolder = other;
  EXPECT_EQ(app.LoadFileTable(), CFILE_TABLE::LOAD_ROM);
  EXPECT_EQ(Info(), "The file " + other + "ROM2\\VTABLE2.DAT is too large to be read." + SEPARATOR +
                        "The file " + other + "ROM2\\FTABLE2.DAT is too large to be read.");
}

TEST_F(ServicesFolders, FolderTextsAreStoredWithoutControlCharacters) {
  // Written unchanged, the line break would end the value early and make "Version=999\" a key of
  // its own in the INI file.
  app.SetGamePath("C:\\Game\r\nVersion=999\\");
  EXPECT_EQ(IniValue("FFXIPath"), "C:\\GameVersion=999\\");
  EXPECT_EQ(IniValue("Version"), "<missing>");

  // Here the line feed would open a new section, [MENU], in the INI file.
  app.SetOriginalDatPath("D:\\Mine\n[MENU]\\");
  EXPECT_EQ(IniValue("OriginalDatPath"), "D:\\Mine[MENU]\\");
  CDAT_ITEM item;
  // An item with romSet 100 is looked for below OriginalDatPath instead of the game folder, with
  // no ROM or ROM2 part in between.
  item.romSet = 100;
  item.folder = "3";
  item.file = "4";
  EXPECT_EQ(app.MakeDatPath(item), "D:\\Mine[MENU]\\3\\4.dat");

  app.SetOriginalDatPath("");
  // The key exists with an empty value; "<missing>" would mean that it was not stored. The path
  // built from it is then relative.
  EXPECT_EQ(IniValue("OriginalDatPath"), "");
  EXPECT_EQ(app.MakeDatPath(item), "3\\4.dat");
}

// ---------------------------------------------------------------------------------------------
// Registry search (the Wine prefix belongs to the test run)

const char* const GAME_KEY = "SOFTWARE\\PlayOnline\\InstallFolder";
const char* const GAME_NOT_FOUND =
    "The viewer cannot find Final Fantasy XI installed. If the viewer is placed in the FFXI "
    "folder, it will operate without problem.";

// Removes the key before and after a test, so no value reaches the next one. The keys lie in
// HKEY_LOCAL_MACHINE, so the process needs write access there.
class ServicesRegistry : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    RemoveKey();
  }
  void TearDown() override {
    RemoveKey();
    ServicesFixture::TearDown();
  }
  static void RemoveKey() {
    // RegDeleteKeyA refuses a key that still has subkeys, so InstallFolder goes before PlayOnline.
    // The results are ignored because a missing key is a normal state here.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, GAME_KEY);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\PlayOnline");
  }
  // Creates the key; with a type, also the value "0001" with those bytes.
  static void MakeKey(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, GAME_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // REG_NONE serves as the mark for a key without a value.
    if (type != REG_NONE) {
      // EXPECT carries on after a failure, so the key handle is still closed below.
      EXPECT_EQ(RegSetValueExA(key, "0001", 0, type, static_cast<const BYTE*>(data), size),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }
};

TEST_F(ServicesRegistry, MissingKeyLeavesTheFolderEmptyWithoutABox) {
  BoxWatcher boxes;
  // Shows that the search resets the folder even when it finds no key.
  app.gameFolder = "stale";
  app.FindGameFolder();
  boxes.Stop();
  EXPECT_EQ(app.gameFolder, "");
  EXPECT_TRUE(boxes.captions.empty());
}

TEST_F(ServicesRegistry, UnusableValueShowsTheErrorBoxAndUsesTheProgramFolder) {
  const DWORD number = 7;
  struct Case {
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {
      {REG_NONE, nullptr, 0},               // key without the value
      {REG_DWORD, &number, sizeof number},  // not a text
      {REG_BINARY, "C:\\Game\\", 9},
  };
  for (const Case& c : cases) {
    RemoveKey();
    MakeKey(c.type, c.data, c.size);
    // A new watcher for each case, so the count of one box below belongs to this case alone.
    // FindGameFolder returns once the watcher has answered with its default, IDOK.
    BoxWatcher boxes;
    app.gameFolder.clear();
    app.FindGameFolder();
    boxes.Stop();
    // The fixture's folder is the program folder, so this is the fallback the box text speaks of.
    EXPECT_EQ(app.gameFolder, folder) << c.type;
    ASSERT_EQ(boxes.captions.size(), 1u) << c.type;
    EXPECT_EQ(boxes.captions[0], "Error");
    EXPECT_EQ(boxes.texts[0], GAME_NOT_FOUND);
  }
}

TEST_F(ServicesRegistry, TextValueIsTakenAsStoredEvenWithoutItsTerminator) {
  // Eight characters and the terminator make 9 bytes. The next value also has 9 bytes, but there
  // they are nine characters with no terminator.
  MakeKey(REG_SZ, "C:\\FFXI\\", 9);
  app.FindGameFolder();
  EXPECT_EQ(app.gameFolder, "C:\\FFXI\\");
  // Stored without the terminating NUL: the text ends where the value ends.
  RemoveKey();
  MakeKey(REG_EXPAND_SZ, "C:\\Other\\", 9);
  app.FindGameFolder();
  EXPECT_EQ(app.gameFolder, "C:\\Other\\");
}

TEST_F(ServicesRegistry, EmptyGamePathSearchesAndNamesTheJoinedPaths) {
  MakeKey(REG_SZ, "C:\\NoSuchGame", 14);  // without the final "\"
  app.SetGamePath("");
  // The stored text is used without adding a separator, so the table name runs straight on from it
  // in the message below.
  EXPECT_EQ(app.gameFolder, "C:\\NoSuchGame");
  EXPECT_EQ(IniValue("FFXIPath"), "");  // the empty text, so the next start searches again
  EXPECT_EQ(app.fileTableResult, 0);
  EXPECT_EQ(Info(),
            std::string(SEPARATOR) + "The file C:\\NoSuchGameVTABLE.DAT could not be found.");

  // A found folder with the separator loads the table.
  const std::string game = MakeGameFolder(folder, "game", true);
  RemoveKey();
  // The size of a registry text counts its terminator, hence size() + 1.
  MakeKey(REG_SZ, game.c_str(), static_cast<DWORD>(game.size() + 1));
  app.SetGamePath("");
  EXPECT_EQ(app.gameFolder, game);
  EXPECT_EQ(app.fileTableResult, 2);
}

// ---------------------------------------------------------------------------------------------
// Control access

using ServicesControls = ServicesFixture;

TEST_F(ServicesControls, HandlesOnlyForAddressableIds) {
  RegisterRecordingClass();
  RecordingControl objects[CAPP_OBJECT::CONTROL_SLOT_COUNT];
  for (int k = 0; k < CAPP_OBJECT::CONTROL_SLOT_COUNT; ++k) {
    ASSERT_TRUE(CreateRecording(objects[k]));
    // Slot k belongs to id 3100 + 100 * k, so objects[21] is 5200 and objects[24] is 5500, the two
    // indexes used further down.
    app.RegisterControl(3100 + 100 * k, &objects[k]);
  }
  for (int k = 0; k < CAPP_OBJECT::CONTROL_SLOT_COUNT; ++k) {
    const int id = 3100 + 100 * k;
    // 5300, 5400 and 5500 answer nullptr although a control is registered for them.
    const bool addressable = id <= 5200 || (id >= 5600 && id <= 5800);
    EXPECT_EQ(app.GetControlHandle(id), addressable ? objects[k].window : nullptr) << id;
  }
  // 3101 and 3150 would land in slot 0 if the id were merely divided by 100; an id between two
  // slots must be refused. The others lie outside the range, one of them negative.
  for (int id : {0, 2000, 3000, 3050, 3150, 3101, 3099, 6000, -3100})
    EXPECT_EQ(app.GetControlHandle(id), nullptr) << id;
  // The Information box takes no messages through the services, whatever is registered there.
  EXPECT_EQ(app.SendControlMessage(5500, WM_USER + 7, 0, 0), 0);
  // The registered control would answer 77 to the message above, and it is enabled, so a result of
  // 0 in both cases shows that nothing was passed on.
  EXPECT_EQ(app.SendControlMessage(5500, WM_ENABLE, 0, CONTROL_ENABLE_QUERY), 0);
  app.SetControlText(5500, "x");
  EXPECT_EQ(WindowText(objects[24].window), "");
  app.SetControlText(5200, "27-82");
  EXPECT_EQ(WindowText(objects[21].window), "27-82");
  for (RecordingControl& o : objects) DestroyWindow(o.window);
}

TEST_F(ServicesControls, EnableIsCarriedOutAndOtherMessagesAreSent) {
  RegisterRecordingClass();
  RecordingControl motionList;
  ASSERT_TRUE(CreateRecording(motionList));
  app.RegisterControl(PANEL_ID_MOTION_LIST, &motionList);

  EXPECT_EQ(app.SendControlMessage(4700, WM_USER + 7, 0, 0), 77);
  EXPECT_NE(app.SendControlMessage(4700, WM_ENABLE, 0, CONTROL_ENABLE_QUERY), 0);  // the query
  EXPECT_TRUE(motionList.enableMessages.empty());  // a query sends nothing
  // The two modes answer in opposite senses. A query gives nonzero for an enabled control, while a
  // set gives nonzero if the control was disabled before, as EnableWindow does.
  EXPECT_EQ(app.SendControlMessage(4700, WM_ENABLE, 0, CONTROL_ENABLE_SET), 0);  // was enabled
  EXPECT_FALSE(IsWindowEnabled(motionList.window));
  EXPECT_EQ(app.SendControlMessage(4700, WM_ENABLE, 1, CONTROL_ENABLE_QUERY),
            0);  // query, wParam ignored
  EXPECT_FALSE(IsWindowEnabled(motionList.window));
  EXPECT_NE(app.SendControlMessage(4700, WM_ENABLE, 1, CONTROL_ENABLE_SET), 0);  // was disabled
  EXPECT_TRUE(IsWindowEnabled(motionList.window));
  // The control reacted to the system's own WM_ENABLE, once per change.
  EXPECT_EQ(motionList.enableMessages, (std::vector<int>{0, 1}));

  // Ids without a control.
  EXPECT_EQ(app.SendControlMessage(4600, WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(app.SendControlMessage(4600, WM_ENABLE, 0, CONTROL_ENABLE_QUERY), 0);
  EXPECT_EQ(app.GetControlValue(4600), 0);
  // No control is registered for this id, so the call has to return without effect.
  app.SetControlText(4800, "12");
  DestroyWindow(motionList.window);
}

TEST_F(ServicesControls, ValuesByIdAndTheSpeedLabel) {
  // The trackbar class belongs to the common controls and must be registered before the slider
  // window can be created.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  CWND_OBJECT radio, raceList, setList, motionList, slider, label;
  // A three-state button, so that BST_INDETERMINATE can be set too; it counts as 1, like a checked
  // one.
  radio.window = CreateWindowExA(0, "BUTTON", "NPC", WS_POPUP | BS_AUTO3STATE, 0, 0, 50, 20,
                                 nullptr, nullptr, instance, nullptr);
  for (CWND_OBJECT* list : {&raceList, &setList, &motionList}) {
    list->window = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                                   nullptr, nullptr, instance, nullptr);
    for (const char* row : {"a", "b", "c"})
      SendMessageA(list->window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    // Row 2 is selected in the three lists. The race list reports it, while ids 3600 and 4700
    // still answer 0, which shows that their selection is not read.
    SendMessageA(list->window, CB_SETCURSEL, 2, 0);
  }
  slider.window = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                  instance, nullptr);
  label.window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                 instance, nullptr);
  ASSERT_TRUE(radio.window && raceList.window && slider.window && label.window);
  app.RegisterControl(3100, &radio);
  app.RegisterControl(3500, &raceList);
  app.RegisterControl(3600, &setList);
  app.RegisterControl(4700, &motionList);
  app.RegisterControl(5100, &slider);
  app.RegisterSpeedLabel(&label);

  for (int state : {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE}) {
    SendMessageA(radio.window, BM_SETCHECK, state, 0);
    EXPECT_EQ(app.GetControlValue(3100), state != BST_UNCHECKED ? 1 : 0) << state;
  }
  EXPECT_EQ(app.GetControlValue(3500), 2);
  EXPECT_EQ(app.GetControlValue(3600), 0);  // whatever is selected
  EXPECT_EQ(app.GetControlValue(4700), 0);
  // Index -1 clears the selection, and the combo box then reports -1, which is handed on and not
  // turned into 0.
  SendMessageA(raceList.window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(app.GetControlValue(3500), -1);
  EXPECT_EQ(app.GetControlValue(3200), 0);  // not registered

  // Position 5 is normal speed, lower ones slow down and higher ones up to 10 speed up. Position 4
  // reads 1/1.5 and gives 2/3; 11 and 20 lie past the last step and fall back to normal.
  struct SpeedCase {
    int position;
    const char* label;
    float factor;
  } speeds[] = {
      {0, "Speed : 1/8", 0.125f},        {1, "Speed : 1/6", 1.0f / 6.0f},
      {4, "Speed : 1/1.5", 2.0f / 3.0f}, {5, "Speed : Normal", 1.0f},
      {6, "Speed : 1.5", 1.5f},          {10, "Speed : 8", 8.0f},
      {11, "Speed : Normal", 1.0f},      {20, "Speed : Normal", 1.0f},
  };
  SendMessageA(slider.window, TBM_SETRANGE, TRUE, MAKELONG(0, 20));
  for (const SpeedCase& c : speeds) {
    SendMessageA(slider.window, TBM_SETPOS, TRUE, c.position);
    EXPECT_EQ(app.GetControlValue(5100), c.position);
    // None of the cases expects -1, so a match proves that UpdateMotionSpeed wrote the factor. The
    // model host must receive the same one.
    app.view.motionSpeedFactor = -1.0f;
    app.UpdateMotionSpeed();
    EXPECT_EQ(WindowText(label.window), c.label) << c.position;
    EXPECT_FLOAT_EQ(app.view.motionSpeedFactor, c.factor) << c.position;
    EXPECT_FLOAT_EQ(app.modelHost.GetMotionSpeedFactor(), c.factor);
  }
  for (CWND_OBJECT* o : {&radio, &raceList, &setList, &motionList, &slider, &label})
    DestroyWindow(o->window);
}

TEST_F(ServicesControls, EquipmentItemsGoToThePendingRowsAndTheRaceListRefills) {
  RegisterRecordingClass();
  FakeList lists[EQUIPMENT_ENTRY_COUNT];
  CDAT_ITEM items[EQUIPMENT_ENTRY_COUNT];
  for (int k = 0; k < EQUIPMENT_ENTRY_COUNT; ++k) {
    ASSERT_TRUE(CreateRecording(lists[k]));
    // Entry 0 is the race list at 3500, and the parts follow from 3700 on: k = 1 gives 3700, k = 2
    // gives 3800. Id 3600 is left out.
    app.RegisterControl(k == 0 ? 3500 : 3700 + 100 * (k - 1), &lists[k]);
    items[k].romSet = 1;
    items[k].folder = std::to_string(k);
    items[k].label = "entry " + std::to_string(k);
    lists[k].selected = items[k];
  }
  app.ApplyEquipmentItems(items);
  for (int k = 0; k < EQUIPMENT_ENTRY_COUNT; ++k) {
    EXPECT_TRUE(lists[k].pendingSet) << k;
    EXPECT_EQ(lists[k].pending.label, items[k].label) << k;
    // Only the race list is told to refill; its cascade reaches the part lists.
    EXPECT_EQ(lists[k].appMessages, k == 0 ? std::vector<int>{0} : std::vector<int>{}) << k;
  }
  CDAT_ITEM collected[EQUIPMENT_ENTRY_COUNT];
  // Reads the selected items, not the pending ones; the test gave both the same content.
  app.CollectEquipmentItems(collected);
  for (int k = 0; k < EQUIPMENT_ENTRY_COUNT; ++k) EXPECT_EQ(collected[k].folder, items[k].folder);
  EXPECT_EQ(app.GetRaceItem().label, "entry 0");
  EXPECT_EQ(app.GetControlValue(3500), 42);  // the list's own answer
  // Without the set-name dialog nothing is saved; without a saved-set list nothing is deleted.
  EXPECT_FALSE(app.SaveEquipmentSet());
  // No watcher runs here, so a confirmation box would block the test. The refusal has to come
  // before the question.
  EXPECT_FALSE(app.DeleteEquipmentSet());
  for (FakeList& l : lists) DestroyWindow(l.window);
}

TEST_F(ServicesControls, DeletingASetAsksFirst) {
  RegisterRecordingClass();
  FakeSetList sets;
  ASSERT_TRUE(CreateRecording(sets));
  app.RegisterControl(PANEL_ID_SET_LIST, &sets);
  struct Case {
    int answer;
    bool result;
    // A running total over both cases, since they share one list object: still 0 after No, then 1
    // after Yes.
    int deletions;
  } cases[] = {{IDNO, false, 0}, {IDYES, true, 1}};
  for (const Case& c : cases) {
    BoxWatcher boxes(c.answer);
    EXPECT_EQ(app.DeleteEquipmentSet(), c.result);
    boxes.Stop();
    EXPECT_EQ(sets.deletions, c.deletions);
    ASSERT_EQ(boxes.captions.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "Confirm");
    EXPECT_EQ(boxes.texts[0], "Are you sure you want to delete this equipment set?");
  }
  DestroyWindow(sets.window);
}

// ---------------------------------------------------------------------------------------------
// Information box

using ServicesInfo = ServicesFixture;

TEST_F(ServicesInfo, LogOnARealEditKeepsTheNewestTextOfLongContent) {
  app.ShowInfo(nullptr);
  EXPECT_EQ(Info(), CONTROLS_HELP_TEXT);
  app.ShowInfo("first");
  EXPECT_EQ(Info(), "first");  // the help text goes without a leading empty line

  // 2104 characters: more than a 2047-character read would see.
  const std::string oldest(1500, 'a');
  const std::string newest(600, 'b');
  SetWindowTextA(infoBox.window, (oldest + SEPARATOR + newest).c_str());
  app.ShowInfo("new");
  // The log drops its oldest text at a paragraph border, so the 600 characters of newest stay
  // whole. A read cut at 2047 characters would have lost the end of them.
  EXPECT_EQ(Info(), newest + SEPARATOR + "new");

  // This progress text replaces the content instead of being appended, and its leading backslash
  // stays visible.
  app.ShowInfo("\\Saving MQO: 3");
  EXPECT_EQ(Info(), "\\Saving MQO: 3");
  app.ShowInfo(nullptr);
  EXPECT_EQ(Info(), CONTROLS_HELP_TEXT);
}

TEST_F(ServicesInfo, ScrollsToTheNewestLine) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
  app.ShowInfo(nullptr);
  app.ShowInfo((lines + "last").c_str());
  const LRESULT count = SendMessageA(infoBox.window, EM_GETLINECOUNT, 0, 0);
  const LRESULT first = SendMessageA(infoBox.window, EM_GETFIRSTVISIBLELINE, 0, 0);
  // 30 lines with a line break plus "last" without one.
  EXPECT_EQ(count, 31);
  EXPECT_GT(first, 20);  // a 60-pixel box shows only the last few lines
  // The help text is put back without scrolling.
  app.ShowInfo(nullptr);
  EXPECT_EQ(SendMessageA(infoBox.window, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// The log edited in place on a shown box (its redraw held back while it changes) holds after
// every message what the composition of the whole text gives.
TEST_F(ServicesInfo, InPlaceLogOnAShownBoxMatchesTheComposition) {
  CWND_OBJECT shown;
  shown.window = CreateWindowExA(
      0, "EDIT", "",
      WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_BORDER | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE,
      0, 0, 200, 80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(shown.window, nullptr);
  // Takes the place of the fixture's hidden box, so the texts are read from this window by its
  // handle.
  app.RegisterControl(PANEL_ID_INFO_BOX, &shown);
  std::vector<std::string> texts;
  for (int i = 0; i < 30; ++i)
    texts.push_back("The file C:\\Game\\ROM\\" + std::to_string(300 + i) +
                    "\\5.dat could not be found.");
  texts.push_back("\\Saving MQO: Go!\r\nNote: While saving all input is ignored.");
  // Progress texts of growing length that follow one another, with repeated second lines: the box
  // content changes between them by a few characters.
  for (int p : {0, 1, 9, 10, 55, 99, 100})
    texts.push_back("\\Saving MQO: " + std::to_string(p) +
                    "% done\r\nNote: While saving all input is ignored.");
  texts.push_back("\\Saving MQO: 100% done");
  texts.push_back("The current model selected\nC:\\Model\\a.mqo is MQO compliant.");
  texts.push_back(std::string(1500, 'x'));  // one paragraph over the trim
  texts.push_back("after");
  texts.push_back("\xe9t\xe9");  // bytes above 0x7F
  // Built from its own previous value and not from the box, so a slip in one in-place edit cannot
  // find its way into the expected text.
  std::string want;
  app.ShowInfo(nullptr);
  want = ComposeInfoText(want, nullptr).content;
  EXPECT_EQ(Info(shown.window), want);
  for (size_t i = 0; i < texts.size(); ++i) {
    app.ShowInfo(texts[i].c_str());
    want = ComposeInfoText(want, texts[i].c_str()).content;
    ASSERT_EQ(Info(shown.window), want) << "message " << i;
    if (i == 29) {  // the log of 30 lines is shown at its end
      const LRESULT count = SendMessageA(shown.window, EM_GETLINECOUNT, 0, 0);
      const LRESULT first = SendMessageA(shown.window, EM_GETFIRSTVISIBLELINE, 0, 0);
      EXPECT_GT(first, 0);
      // The first visible line is at most seven lines before the end, so the newest line is in
      // view in the 80-pixel box.
      EXPECT_GT(first + 8, count);
    }
  }
  app.ShowInfo(nullptr);
  EXPECT_EQ(Info(shown.window), CONTROLS_HELP_TEXT);
  EXPECT_EQ(SendMessageA(shown.window, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(shown.window));
  DestroyWindow(shown.window);
}

// A search over many unreadable files: the first line, then one line with the count of the
// others; outside the search every line shows again.
TEST_F(ServicesInfo, LimitScopeShowsTheFirstLineAndTheCount) {
  app.ShowInfo(nullptr);
  {
    // The inner block matters: the count line is written when the scope object is destroyed, so
    // the box is checked once inside and once after it.
    CINFO_LIMIT_SCOPE limit(app);
    for (int i = 0; i < 1500; ++i)
      app.ShowInfo(("The file f" + std::to_string(i) + ".dat could not be found.").c_str());
    EXPECT_EQ(Info(), "The file f0.dat could not be found.");
  }
  // 1500 messages less the one that was shown make 1499.
  EXPECT_EQ(Info(), std::string("The file f0.dat could not be found.") + SEPARATOR +
                        "1499 more files could not be read.");
  {
    CINFO_LIMIT_SCOPE limit(app);
    // A single message is shown and nothing was held back, so no count line follows. The 1499 of
    // the scope before are not carried over.
    app.ShowInfo("only");
  }
  app.ShowInfo("next");
  EXPECT_EQ(Info(), std::string("The file f0.dat could not be found.") + SEPARATOR +
                        "1499 more files could not be read." + SEPARATOR + "only" + SEPARATOR +
                        "next");
}

}  // namespace
