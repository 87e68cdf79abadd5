// The saved-set list under Wine: saving through the set-name dialog, the Insert and Delete keys
// with the confirmation box, picks, and the saved-set file in the program folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "base/common.h"
#include "fileio/whole_file_win.h"
#include "panel/panel_window_win.h"
#include "panel/saved_sets.h"
#include "res/resource_ids.h"
#include "tests/win/panel_fixture.h"
#include "tests/win/win_test_support.h"

namespace {

using wintest::ComboRows;
using wintest::Pick;
using wintest::WindowText;
using wintest::WriteFileBytes;

const std::string PREFIX = std::string(SAVED_SET_HEADER) + "\r\n221\r\n";
const std::string NO_LIST_PART = "0\\*\\*\\\r\n";  // a part list without list file

int CurSel(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  fileio::ReadWholeFile(path, bytes);
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Modal boxes of this thread, answered from a thread timer that runs inside their modal loops.

struct BoxStep {
  const char* caption;
  std::function<void(HWND)> answer;  // posts, never sends
};

struct BoxScript {
  std::vector<BoxStep> steps;
  size_t next = 0;
  HWND last = nullptr;
  int ticks = 0;
  std::vector<std::string> seen;  // captions of every box that came up
};
BoxScript* g_script = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  char className[32] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(param) = window;
  return FALSE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  BoxScript& s = *g_script;
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box || box == s.last) return;
  if (++s.ticks > 1000 || s.next >= s.steps.size()) {  // unexpected or stuck: cancel it
    s.seen.push_back(WindowText(box) + " (unexpected)");
    s.last = box;
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  const BoxStep& step = s.steps[s.next];
  if (WindowText(box) != step.caption) return;
  s.seen.push_back(step.caption);
  s.last = box;
  ++s.next;
  step.answer(box);
}

// Runs action while the steps answer the boxes it opens, in order; returns the captions seen.
std::vector<std::string> WithBoxes(const std::function<void()>& action,
                                   std::vector<BoxStep> steps) {
  BoxScript script;
  script.steps = std::move(steps);
  g_script = &script;
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
  action();
  KillTimer(nullptr, timer);
  g_script = nullptr;
  return script.seen;
}

BoxStep NameBox(const std::string& name, int command = IDOK) {
  return {"Save Model Set", [name, command](HWND box) {
            SetWindowTextA(GetDlgItem(box, IDC_SETITEMNAME_EDIT), name.c_str());
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
          }};
}

BoxStep ConfirmBox(int answer) {
  return {"Confirm", [answer](HWND box) { PostMessageA(box, WM_COMMAND, answer, 0); }};
}

// ---------------------------------------------------------------------------------------------

// The panel in its parent, with a program folder of its own holding Head lists for two races.
class SavedSetWin : public wintest::PanelInParent {
 protected:
  void SetUp() override {
    PanelInParent::SetUp();
    if (HasFatalFailure()) return;
    setFile = folder + SAVE_FILE_NAME;
    DeleteFileA(setFile.c_str());
    ASSERT_TRUE(WriteFileBytes(folder + "List\\Hume-M_Hd.lst", "27-1,Hat\r\n27-2,Cap\r\n"));
    ASSERT_TRUE(WriteFileBytes(folder + "List\\Elvaan-F_Hd.lst", "42-10,Helm\r\n42-11,Crown\r\n"));
    ASSERT_TRUE(Build(1024, 768));
  }

  // The list read again alone, so the Information box holds only what the reading says.
  std::string ReadAgain() {
    app->SendControlMessage(3600, WM_ENABLE, 0, CONTROL_ENABLE_SET);
    app->ShowInfo(nullptr);
    app->SendControlMessage(3600, WM_ENABLE, 1, CONTROL_ENABLE_SET);
    return WindowText(app->infoBox.window);
  }
  // The names of the sets in the file, in order.
  std::vector<std::string> NamesOnDisk() {
    std::vector<CEQUIP_SET> sets;
    EXPECT_EQ(ParseSavedSets(ReadBytes(setFile), sets), SAVED_SET_STATUS::LOADED);
    std::vector<std::string> names;
    for (const CEQUIP_SET& set : sets) names.push_back(set.name);
    return names;
  }
  // Saves the current selection under the name; the Information box is cleared first.
  bool Save(const std::string& name) {
    app->ShowInfo(nullptr);
    bool saved = false;
    EXPECT_EQ(WithBoxes([&] { saved = app->SaveEquipmentSet(); }, {NameBox(name)}).size(), 1u);
    return saved;
  }
  void PcMode() { SendMessageA(Handle(3200), BM_CLICK, 0, 0); }
  void NpcMode() { SendMessageA(Handle(3100), BM_CLICK, 0, 0); }
  void Key(int id, WPARAM key) { SendMessageA(Handle(id), WM_KEYDOWN, key, 0); }

  // A set file of named sets of (race line, head line) pairs, written as the program writes it.
  void WriteSets(const std::vector<std::vector<std::string>>& sets) {
    std::vector<CEQUIP_SET> records;
    for (const auto& s : sets) {
      CEQUIP_SET set;
      set.name = s[0];
      set.items[0].ParseListLine(s[1], 1);
      set.items[2].ParseListLine(s[2], 1);
      records.push_back(set);
    }
    ASSERT_EQ(fileio::WriteWholeFile(setFile, FormatSavedSets(records)),
              fileio::WRITE_RESULT::WRITTEN);
  }

  std::string setFile;
};

}  // namespace

TEST_F(SavedSetWin, SaveWritesTheSelectionUnderTheTypedName) {
  PcMode();
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  Pick(Handle(3800), 1);  // Head: "Cap"

  bool saved = false;
  EXPECT_EQ(WithBoxes([&] { saved = app->SaveEquipmentSet(); }, {NameBox("My set")}),
            std::vector<std::string>{"Save Model Set"});
  EXPECT_TRUE(saved);
  std::string block = "{My set}\r\n1\\27\\82\\Hume-M\r\n" + NO_LIST_PART + "1\\27\\2\\\r\n";
  for (int k = 3; k <= 9; ++k) block += NO_LIST_PART;
  block += "END\r\n";
  EXPECT_EQ(ReadBytes(setFile), PREFIX + block);
  EXPECT_EQ(ComboRows(Handle(3600)), (std::vector<std::string>{"[Saved Set]", "My set"}));
  EXPECT_EQ(CurSel(Handle(3600)), 1);
  EXPECT_EQ(GetFocus(), Handle(3600));
  EXPECT_EQ(CurSel(Handle(3800)), 1);  // nothing was applied or reloaded

  // An empty name is saved as "noname"; Cancel saves nothing.
  EXPECT_EQ(WithBoxes([&] { saved = app->SaveEquipmentSet(); }, {NameBox("")}).size(), 1u);
  EXPECT_TRUE(saved);
  EXPECT_EQ(ComboRows(Handle(3600)).back(), "noname");
  const std::string twoSets = ReadBytes(setFile);
  EXPECT_EQ(twoSets, PREFIX + block + "{noname}" + block.substr(block.find("\r\n")));
  EXPECT_EQ(WithBoxes([&] { saved = app->SaveEquipmentSet(); }, {NameBox("x", IDCANCEL)}).size(),
            1u);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ComboRows(Handle(3600)).size(), 3u);
  EXPECT_EQ(ReadBytes(setFile), twoSets);

  // In NPC mode the list is disabled and empty: no dialog, nothing saved.
  NpcMode();
  EXPECT_TRUE(WithBoxes([&] { saved = app->SaveEquipmentSet(); }, {}).empty());
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(setFile), twoSets);
  PcMode();
  EXPECT_EQ(ComboRows(Handle(3600)), (std::vector<std::string>{"[Saved Set]", "My set", "noname"}));
}

TEST_F(SavedSetWin, InsertAndDeleteKeysInTheList) {
  WriteSets({{"one", "27-82,Hume-M", "27-1,Hat"},
             {"two", "42-4,Elvaan-F", "42-11,Crown"},
             {"three", "27-82,Hume-M", "27-2,Cap"}});
  PcMode();
  EXPECT_EQ(WithBoxes([&] { Key(3600, VK_INSERT); }, {NameBox("four")}).size(), 1u);
  EXPECT_EQ(ComboRows(Handle(3600)).size(), 5u);
  EXPECT_EQ(CurSel(Handle(3600)), 4);

  // Delete asks first; No keeps the set.
  Pick(Handle(3600), 2);
  EXPECT_EQ(WithBoxes([&] { Key(3600, VK_DELETE); }, {ConfirmBox(IDNO)}),
            std::vector<std::string>{"Confirm"});
  EXPECT_EQ(ComboRows(Handle(3600)).size(), 5u);

  // Yes on the middle set: the third set moves up, is selected and applied.
  EXPECT_EQ(WithBoxes([&] { Key(3600, VK_DELETE); }, {ConfirmBox(IDYES)}).size(), 1u);
  EXPECT_EQ(ComboRows(Handle(3600)),
            (std::vector<std::string>{"[Saved Set]", "one", "three", "four"}));
  EXPECT_EQ(CurSel(Handle(3600)), 2);
  EXPECT_EQ(app->GetRaceItem().label, "Hume-M");
  EXPECT_EQ(ComboRows(Handle(3800)).at(static_cast<size_t>(CurSel(Handle(3800)))), "Cap");
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"one", "three", "four"}));

  // Row 0: still asked, nothing deleted.
  Pick(Handle(3600), 0);
  EXPECT_EQ(WithBoxes([&] { Key(3600, VK_DELETE); }, {ConfirmBox(IDYES)}).size(), 1u);
  EXPECT_EQ(ComboRows(Handle(3600)).size(), 4u);
  EXPECT_EQ(NamesOnDisk().size(), 3u);
}

TEST_F(SavedSetWin, PickingTheCurrentRowAppliesNothingAgain) {
  WriteSets({{"elv", "42-4,Elvaan-F", "42-11,Crown"}, {"hume", "27-82,Hume-M", "27-2,Cap"}});
  PcMode();
  Pick(Handle(3600), 1);
  EXPECT_EQ(app->GetRaceItem().label, "Elvaan-F");
  EXPECT_EQ(CurSel(Handle(3800)), 1);  // "Crown"
  Pick(Handle(3800), 0);               // a part changed by hand
  Pick(Handle(3600), 1);
  EXPECT_EQ(CurSel(Handle(3800)), 0);
  Pick(Handle(3600), 2);
  EXPECT_EQ(app->GetRaceItem().label, "Hume-M");
  Pick(Handle(3600), 1);
  EXPECT_EQ(app->GetRaceItem().label, "Elvaan-F");
  EXPECT_EQ(CurSel(Handle(3800)), 1);
}

TEST_F(SavedSetWin, RefusedFileStaysAsItWasAndIsReported) {
  const std::string later = std::string(SAVED_SET_HEADER) + "\r\n222\r\n{later}\r\nEND\r\n";
  ASSERT_TRUE(WriteFileBytes(setFile, later));
  PcMode();
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(CurSel(Handle(3600)), 0);
  // Reading it again alone: the Information box tells why.
  app->SendControlMessage(3600, WM_ENABLE, 0, CONTROL_ENABLE_SET);
  app->ShowInfo(nullptr);
  app->SendControlMessage(3600, WM_ENABLE, 1, CONTROL_ENABLE_SET);
  EXPECT_EQ(WindowText(app->infoBox.window), SavedSetRefusedText(setFile));

  app->ShowInfo(nullptr);
  bool saved = true;
  EXPECT_EQ(WithBoxes([&] { saved = app->SaveEquipmentSet(); }, {NameBox("new")}).size(), 1u);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(ReadBytes(setFile), later);
  EXPECT_EQ(WindowText(app->infoBox.window),
            SavedSetNotSavedText("new", SavedSetRefusedText(setFile)));
}

TEST_F(SavedSetWin, FileHeldByAnotherProgramAtStartUpKeepsAllItsSets) {
  WriteSets({{"one", "27-82,Hume-M", "27-1,Hat"},
             {"two", "42-4,Elvaan-F", "42-11,Crown"},
             {"three", "27-82,Hume-M", "27-2,Cap"}});
  const std::string before = ReadBytes(setFile);
  const std::string unreadable = SavedSetUnreadableText(setFile, fileio::READ_RESULT::IN_USE);
  {
    wintest::CHELD_FILE held(setFile);
    ASSERT_TRUE(held.Held());
    PcMode();
    EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
    EXPECT_EQ(ReadAgain(), unreadable);
  }
  // The other program has let go: a Save must still not replace the sets it could not read.
  EXPECT_FALSE(Save("new"));
  EXPECT_EQ(ReadBytes(setFile), before);
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(WindowText(app->infoBox.window), SavedSetNotSavedText("new", unreadable));

  // Read again (back into PC mode), every set is there and a Save adds to them.
  NpcMode();
  PcMode();
  EXPECT_EQ(ComboRows(Handle(3600)),
            (std::vector<std::string>{"[Saved Set]", "one", "two", "three"}));
  EXPECT_TRUE(Save("four"));
  EXPECT_EQ(NamesOnDisk(), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(SavedSetWin, FolderNamedLikeTheFileIsKeptAndEmptyFileIsAnEmptyList) {
  ASSERT_TRUE(CreateDirectoryA(setFile.c_str(), nullptr));
  PcMode();
  const std::string unreadable = SavedSetUnreadableText(setFile, fileio::READ_RESULT::NOT_A_FILE);
  EXPECT_EQ(ReadAgain(), unreadable);
  EXPECT_FALSE(Save("new"));
  EXPECT_EQ(WindowText(app->infoBox.window), SavedSetNotSavedText("new", unreadable));
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  EXPECT_NE(GetFileAttributesA(setFile.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  ASSERT_TRUE(RemoveDirectoryA(setFile.c_str()));

  // A 0-byte file: no sets, nothing reported, and the next Save writes it.
  ASSERT_TRUE(WriteFileBytes(setFile, ""));
  EXPECT_EQ(ReadAgain(), CONTROLS_HELP_TEXT);
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  EXPECT_TRUE(Save("first"));
  EXPECT_EQ(NamesOnDisk(), std::vector<std::string>{"first"});
}

TEST_F(SavedSetWin, FullDiskKeepsTheOldFileAndTheListAsItWas) {
  const std::string disk = folder + "disk\\";
  ASSERT_TRUE(CreateDirectoryA(disk.c_str(), nullptr));
  {
    wintest::CFULL_DISK full(disk, 256);
    if (!full.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here (not root)";
    // The program folder on the small disk.
    app->programFolder = disk;
    setFile = disk + SAVE_FILE_NAME;
    ASSERT_TRUE(CreateDirectoryA((disk + "List").c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(disk + "List\\Hume-M_Hd.lst", "27-1,Hat\r\n27-2,Cap\r\n"));
    std::vector<std::vector<std::string>> many;
    for (int i = 0; i < 200; ++i)
      many.push_back({"set " + std::to_string(i), "27-82,Hume-M", "27-1,Hat"});
    WriteSets(many);
    const std::string before = ReadBytes(setFile);
    PcMode();
    ASSERT_EQ(ComboRows(Handle(3600)).size(), 201u);
    full.Fill(8);  // room for part of the new file only
    const std::string why = SavedSetNotSavedText(
        "new", fileio::WriteFailureText(setFile, fileio::WRITE_RESULT::WRITE_FAILED));

    EXPECT_FALSE(Save("new"));
    EXPECT_EQ(WindowText(app->infoBox.window), why);
    EXPECT_EQ(ComboRows(Handle(3600)).size(), 201u);
    EXPECT_EQ(ReadBytes(setFile), before);

    // A deletion that cannot be written keeps the set in its row.
    Pick(Handle(3600), 5);
    app->ShowInfo(nullptr);
    EXPECT_EQ(WithBoxes([&] { Key(3600, VK_DELETE); }, {ConfirmBox(IDYES)}).size(), 1u);
    EXPECT_EQ(WindowText(app->infoBox.window),
              SavedSetNotDeletedText(
                  "set 4", fileio::WriteFailureText(setFile, fileio::WRITE_RESULT::WRITE_FAILED)));
    EXPECT_EQ(ComboRows(Handle(3600)).size(), 201u);
    EXPECT_EQ(ComboRows(Handle(3600))[5], "set 4");
    EXPECT_EQ(ReadBytes(setFile), before);
    EXPECT_EQ(wintest::FolderNames(disk).size(), 3u);  // List, filler, savedata.dat: no leftovers
  }
  wintest::DeleteTree(disk);
}
