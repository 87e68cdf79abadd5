// The panel under Wine: every control created in its layout, the message protocol between the
// controls, the list refills from list files and the Tab ring.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "base/common.h"
#include "fileio/whole_file_win.h"
#include "panel/panel_layout.h"
#include "panel/panel_window_win.h"
#include "panel/saved_sets.h"
#include "res/resource_ids.h"
#include "tests/win/panel_fixture.h"
#include "tests/win/win_test_support.h"

namespace {

using wintest::ComboRows;
using wintest::Pick;
using wintest::WindowText;

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// Rectangle of a child in its parent's client area.
RECT RectInParent(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void WriteTextFile(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(wintest::WriteFileBytes(path, bytes)) << path;
}

// The panel in its parent (a program folder without any list file), with the panel tests'
// helpers.
class PanelFixture : public wintest::PanelInParent {
 protected:
  bool Enabled(int id) {
    return app->SendControlMessage(id, WM_ENABLE, 0, CONTROL_ENABLE_QUERY) != 0;
  }
  void Click(int id) { SendMessageA(Handle(id), BM_CLICK, 0, 0); }
  void AddListFile(const std::string& name, const std::string& text) {
    written.push_back(folder + "List\\" + name);
    WriteTextFile(written.back(), text);
  }
  std::string NotFound(const std::string& relative) {
    return "The file " + folder + relative + " could not be found.";
  }

  std::vector<std::string> written;
};

struct LayoutCase {
  int32_t settingsWidth, settingsHeight;
  bool listWidth;
  uint8_t f;
  bool compact;
};

const LayoutCase LAYOUT_CASES[] = {
    {1024, 768, false, 15, false},
    {800, 600, true, 12, false},
    {799, 700, false, 10, false},
    {640, 480, false, 10, true},
};

class PanelLayout : public PanelFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PanelLayout, EveryControlIsCreatedInOrderAsLaidOut) {
  const LayoutCase c = GetParam();
  ASSERT_TRUE(Build(c.settingsWidth, c.settingsHeight, c.listWidth));
  EXPECT_EQ(listWidthReads, 1);
  EXPECT_EQ(app->IsMenuChecked(IDM_LIST_WIDTH), c.listWidth);

  // The panel: a subclassed STATIC with id 2000 on the right of the main window's client area.
  const HWND panel = app->panel.window;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetDlgCtrlID(panel), 2000);
  EXPECT_EQ(lstrcmpiA(ClassOf(panel).c_str(), "STATIC"), 0);
  EXPECT_NE(GetWindowLongA(panel, GWL_STYLE) & WS_DLGFRAME, 0);
  EXPECT_NE(GetPropA(panel, "CWND_OBJECT"), nullptr);
  const RECT pr = RectInParent(panel);
  EXPECT_EQ(pr.left, clientWidth - 20 * c.f);
  EXPECT_EQ(pr.top, 0);
  EXPECT_EQ(pr.right - pr.left, 20 * c.f);
  EXPECT_EQ(pr.bottom, clientHeight);

  RECT client;
  GetClientRect(panel, &client);
  const CPANEL_LAYOUT layout = ComputePanelLayout(
      {c.settingsWidth, c.settingsHeight, client.right, client.bottom, c.listWidth});
  ASSERT_EQ(layout.f, c.f);
  ASSERT_EQ(layout.compact, c.compact);

  // Children in creation order.
  std::vector<HWND> children;
  for (HWND w = GetWindow(panel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
  ASSERT_EQ(children.size(), layout.controls.size());
  const RECT first = RectInParent(children.front());
  if (first.left != 1 || first.top != 1) children.assign(children.rbegin(), children.rend());

  for (size_t i = 0; i < children.size(); ++i) {
    const CCONTROL_PLACEMENT& p = layout.controls[i];
    const HWND w = children[i];
    SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(p.controlId) + " \"" +
                 p.text.substr(0, 12) + "\"");
    EXPECT_EQ(lstrcmpiA(ClassOf(w).c_str(), p.className), 0) << ClassOf(w);
    EXPECT_EQ(GetDlgCtrlID(w), p.windowId);
    // The edit and up-down classes draw their own border and the combo box hands its scroll
    // bar to the drop-down list: those bits do not stay in the window's style.
    DWORD kept = p.windowStyle;
    if (p.creator == PANEL_CREATOR::COMBO) kept &= ~static_cast<DWORD>(WS_VSCROLL);
    if (p.creator == PANEL_CREATOR::UPDOWN || lstrcmpiA(p.className, "EDIT") == 0)
      kept &= ~static_cast<DWORD>(WS_BORDER);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
    EXPECT_EQ(style & kept, kept);
    EXPECT_EQ(IsWindowEnabled(w) != 0, p.enabled);
    EXPECT_EQ(GetPropA(w, "CWND_OBJECT") != nullptr, p.subclassed);
    const RECT r = RectInParent(w);
    EXPECT_EQ(r.left, p.x);
    EXPECT_EQ(r.top, p.y);
    if (p.creator == PANEL_CREATOR::UPDOWN) {
      // The up-down class may narrow itself; it must match one made directly with that size.
      HWND reference = CreateUpDownControl(p.windowStyle & ~WS_DISABLED, p.x, p.y, p.width,
                                           p.height, panel, 1, nullptr, nullptr, 0, 10, 5);
      const RECT expected = RectInParent(reference);
      DestroyWindow(reference);
      EXPECT_EQ(r.right - r.left, expected.right - expected.left);
    } else {
      EXPECT_EQ(r.right - r.left, p.width);
    }
    if (p.creator == PANEL_CREATOR::COMBO) {
      // The open list as a combo box created directly with the laid-out height has it.
      HWND reference = CreateWindowExA(0, "COMBOBOX", "", p.windowStyle & ~WS_DISABLED, p.x, p.y,
                                       p.width, p.height, panel, nullptr, nullptr, nullptr);
      SendMessageA(reference, WM_SETFONT, SendMessageA(w, WM_GETFONT, 0, 0), FALSE);
      RECT dropped, expected;
      SendMessageA(w, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
      SendMessageA(reference, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&expected));
      DestroyWindow(reference);
      EXPECT_EQ(dropped.bottom - dropped.top, expected.bottom - expected.top);
      const LRESULT droppedWidth = SendMessageA(w, CB_GETDROPPEDWIDTH, 0, 0);
      EXPECT_EQ(droppedWidth, p.droppedWidth > p.width ? p.droppedWidth : p.width);
      EXPECT_EQ(SendMessageA(w, CB_GETCOUNT, 0, 0), 0);
    } else {
      EXPECT_EQ(r.bottom - r.top, p.height);
      EXPECT_EQ(WindowText(w), p.text);
    }
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
    if (p.fontHeight == 0) {
      EXPECT_EQ(font, nullptr);
    } else {
      LOGFONTA lf = {};
      ASSERT_NE(font, nullptr);
      ASSERT_NE(GetObjectA(font, sizeof lf, &lf), 0);
      EXPECT_EQ(lf.lfHeight, p.fontHeight);
      EXPECT_EQ(lf.lfWeight, FW_NORMAL);
      EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
      EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
      EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
      EXPECT_STREQ(lf.lfFaceName, PANEL_FONT_FACE);
    }
    if (p.creator == PANEL_CREATOR::UPDOWN) {
      const LRESULT range = SendMessageA(w, UDM_GETRANGE, 0, 0);
      EXPECT_EQ(LOWORD(range), p.rangeA);  // upper
      EXPECT_EQ(HIWORD(range), p.rangeB);  // lower
      EXPECT_EQ(LOWORD(SendMessageA(w, UDM_GETPOS, 0, 0)), p.position);
    }
    if (p.creator == PANEL_CREATOR::TRACKBAR) {
      EXPECT_EQ(SendMessageA(w, TBM_GETRANGEMIN, 0, 0), p.rangeA);
      EXPECT_EQ(SendMessageA(w, TBM_GETRANGEMAX, 0, 0), p.rangeB);
      EXPECT_EQ(SendMessageA(w, TBM_GETPOS, 0, 0), p.position);
    }
  }

  // The services find every addressable control that has a window, and the compact layout's
  // missing buttons answer as absent.
  for (int id = 3100; id <= 5100; id += 100) EXPECT_NE(Handle(id), nullptr) << id;
  EXPECT_EQ(Handle(5200), app->datNameLabel.window);
  for (int id = 5600; id <= 5800; id += 100) EXPECT_EQ(Handle(id) != nullptr, !c.compact) << id;
  EXPECT_EQ(app->clearButton.window != nullptr, !c.compact);
  EXPECT_EQ(Handle(5500), nullptr);
  EXPECT_EQ(app->SendControlMessage(5600, WM_ENABLE, 1, CONTROL_ENABLE_SET), 0);
}

INSTANTIATE_TEST_SUITE_P(FourCases, PanelLayout, ::testing::ValuesIn(LAYOUT_CASES));

// Enabled states after each mode switch, by control id.
struct EnabledCase {
  int id;
  bool npc, pc;
};
const EnabledCase MODE_STATES[] = {
    {3300, true, false}, {3400, true, false}, {3600, false, true},  {5600, false, true},
    {5700, false, true}, {5800, false, true}, {3700, false, true},  {3800, false, true},
    {3900, false, true}, {4000, false, true}, {4100, false, true},  {4200, false, true},
    {4300, false, true}, {4400, false, true}, {4500, false, true},  {3500, true, true},
    {4600, true, true},  {4700, true, true},  {4800, false, false}, {4900, false, false},
};

TEST_F(PanelFixture, ModeRadiosSwitchEnabledStatesAndRefillTheLists) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);
  EXPECT_EQ(app->GetControlValue(3200), 1);
  EXPECT_EQ(app->GetControlValue(3100), 0);
  for (const EnabledCase& c : MODE_STATES) EXPECT_EQ(Enabled(c.id), c.pc) << "PC " << c.id;
  EXPECT_EQ(ComboRows(Handle(3500)),
            (std::vector<std::string>{"Hume-M", "Hume-F", "Elvaan-M", "Elvaan-F", "Tarutaru-M",
                                      "Tarutaru-F", "Mithra", "Galka"}));
  EXPECT_EQ(app->GetControlValue(3500), 0);
  for (int id = 3700; id <= 4500; id += 100)
    EXPECT_EQ(ComboRows(Handle(id)), std::vector<std::string>{"No list was found."}) << id;
  EXPECT_EQ(ComboRows(Handle(4600)),
            (std::vector<std::string>{"Emotions", "Common", "Battle", "Chocobo/Fsh.", "WS"}));
  EXPECT_EQ(ComboRows(Handle(4700)), std::vector<std::string>{"None"});
  EXPECT_EQ(ComboRows(Handle(3600)), std::vector<std::string>{"[Saved Set]"});
  EXPECT_EQ(app->GetRaceItem().label, "Hume-M");

  // Clicking the checked button again changes nothing; Enter on the unchecked one switches.
  app->ShowInfo(nullptr);
  Click(3200);
  EXPECT_EQ(WindowText(app->infoBox.window), CONTROLS_HELP_TEXT);
  SendMessageA(Handle(3100), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(app->GetControlValue(3100), 1);
  EXPECT_EQ(app->GetControlValue(3200), 0);
  for (const EnabledCase& c : MODE_STATES) EXPECT_EQ(Enabled(c.id), c.npc) << "NPC " << c.id;
  for (int id = 3600; id <= 4500; id += 100)
    EXPECT_EQ(SendMessageA(Handle(id), CB_GETCOUNT, 0, 0), 0) << id;
  EXPECT_EQ(app->partLists[0].state.RowCount(), 0);
  // No NPC list exists in the program folder.
  EXPECT_EQ(ComboRows(Handle(3500)), std::vector<std::string>{"No list was found."});
  EXPECT_EQ(ComboRows(Handle(4600)), std::vector<std::string>{"-------"});
  const std::string info = WindowText(app->infoBox.window);
  EXPECT_NE(info.find(NotFound("List\\NPC_ROM1.lst")), std::string::npos) << info;
  EXPECT_EQ(info.find("NPC_ROM2.lst"), std::string::npos);  // no ROM2 table loaded
}

TEST_F(PanelFixture, RefillReadsListFilesAndReportsMissingOnes) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);
  AddListFile("Hume-M_Hd.lst", "; hats\r\n27-1,Hat, red\r\n[Head]\r\n 27-2,Cap\r\nbroken\r\n");

  app->ShowInfo(nullptr);
  SendMessageA(Handle(3800), WM_APP, 0, 0);
  EXPECT_EQ(ComboRows(Handle(3800)), (std::vector<std::string>{"Hat, red", "Cap"}));
  EXPECT_EQ(app->GetControlValue(3800), 0);
  // The file that was found is not reported; the missing OriginalList file is.
  const std::string info = WindowText(app->infoBox.window);
  EXPECT_EQ(info.find("Hume-M_Hd.lst"), std::string::npos) << info;
  EXPECT_EQ(info.find(NotFound("OriginalList\\Hume-M.lst")), 0u) << info;

  // A list without any file: one "No list was found." row and a line per missing file.
  app->ShowInfo(nullptr);
  SendMessageA(Handle(3700), WM_APP, 0, 0);
  EXPECT_EQ(ComboRows(Handle(3700)), std::vector<std::string>{"No list was found."});
  EXPECT_EQ(app->partLists[0].state.rows.at(0).romSet, 0);
  EXPECT_EQ(WindowText(app->infoBox.window),
            NotFound("List\\Hume-M_Face.lst") + "\r\n\r\n" + NotFound("OriginalList\\Hume-M.lst"));

  // "Show DAT Number": rows show ROM set, folder and file; the motion-type list never does.
  CheckMenuItem(app->mainMenu, IDM_SHOW_DAT_NUMBER, MF_BYCOMMAND | MF_CHECKED);
  SendMessageA(Handle(3500), WM_APP, 0, 0);
  const std::vector<std::string> races = ComboRows(Handle(3500));
  ASSERT_EQ(races.size(), 8u);
  EXPECT_EQ(races[0], "1-27-82:Hume-M");
  EXPECT_EQ(races[7], "1-56-59:Galka");
  // Texts are not trimmed: the blank before the folder number stays.
  EXPECT_EQ(ComboRows(Handle(3800)), (std::vector<std::string>{"1-27-1:Hat, red", "1- 27-2:Cap"}));
  EXPECT_EQ(ComboRows(Handle(4600)).at(0), "Emotions");
}

// A long list fills in file order and is drawn again afterwards; the next refill empties it and
// fills it anew, and one without the file leaves the single "No list was found." row.
TEST_F(PanelFixture, LongListRefillsInOrderAndIsDrawnAgain) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "28-" + std::to_string(i) + ",Hat " + std::to_string(i) + "\r\n";
  AddListFile("Hume-M_Hd.lst", text);
  const HWND head = Handle(3800);
  for (int round = 0; round < 2; ++round) {
    SendMessageA(head, WM_APP, 0, 0);
    const std::vector<std::string> rows = ComboRows(head);
    ASSERT_EQ(rows.size(), 3000u);
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], "Hat " + std::to_string(i));
    EXPECT_EQ(app->partLists[1].state.RowCount(), 3000);
    EXPECT_EQ(app->GetControlValue(3800), 0);
    EXPECT_TRUE(IsWindowVisible(head));  // redrawing is on again
  }
  DeleteFileA(written.back().c_str());
  SendMessageA(head, WM_APP, 0, 0);
  EXPECT_EQ(ComboRows(head), std::vector<std::string>{"No list was found."});
  EXPECT_TRUE(IsWindowVisible(head));
}

TEST_F(PanelFixture, PickSelectsRememberedRowsAndPendingItems) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);
  AddListFile("Elvaan-F_Hd.lst", "42-10,Hood\r\n42-11,Helm\r\n42-12,Cap\r\n");
  // A pick in the race list: Elvaan-F's part lists are read.
  HWND race = Handle(3500);
  Pick(race, 3);
  EXPECT_EQ(app->raceList.GetCurrentIndex(1), 3);
  EXPECT_EQ(ComboRows(Handle(3800)), (std::vector<std::string>{"Hood", "Helm", "Cap"}));

  // A part pick remembers its row; the remembered row survives a refill, clamped.
  HWND head = Handle(3800);
  Pick(head, 2);
  EXPECT_EQ(app->partLists[1].GetCurrentIndex(0), 2);
  SendMessageA(head, WM_APP, 0, 0);
  EXPECT_EQ(app->GetControlValue(3800), 2);

  // A pending item selects its row at the next refill, once.
  CDAT_ITEM pending;
  ASSERT_TRUE(pending.ParseListLine("42-11,anything", 1));
  app->partLists[1].SetPendingItem(pending);
  SendMessageA(head, WM_APP, 0, 0);
  EXPECT_EQ(app->GetControlValue(3800), 1);
  EXPECT_EQ(app->partLists[1].GetSelectedItem().label, "Helm");

  // Tarutaru-F of a saved set selects row 5, not the Tarutaru-M row with the same DAT.
  CDAT_ITEM taru;
  ASSERT_TRUE(taru.ParseListLine("46-93,Tarutaru-F", 1));
  app->raceList.SetPendingItem(taru);
  SendMessageA(race, WM_APP, 0, 0);
  EXPECT_EQ(app->GetControlValue(3500), 5);
  EXPECT_EQ(app->GetRaceItem().label, "Tarutaru-F");
}

TEST_F(PanelFixture, ArrowKeyInAClosedListPicksThroughItsOwnDropDownList) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);
  app->ShowInfo(nullptr);
  // The combo box hands the key to its list, whose selection change comes back as the pick.
  SendMessageA(Handle(3500), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(app->GetControlValue(3500), 1);
  EXPECT_EQ(app->raceList.GetCurrentIndex(1), 1);
  EXPECT_EQ(app->GetRaceItem().label, "Hume-F");
  const std::string info = WindowText(app->infoBox.window);
  EXPECT_NE(info.find(NotFound("List\\Hume-F_Range.lst")), std::string::npos) << info;
}

TEST_F(PanelFixture, MotionListFollowsTheMotionType) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);
  AddListFile("Hume-M_WS.lst", "10-1,Slash\r\n10-2,Spin\r\n");
  Pick(Handle(4600), 4);  // "WS": the race's weapon-skill lists
  EXPECT_EQ(ComboRows(Handle(4700)), (std::vector<std::string>{"Slash", "Spin"}));
  Pick(Handle(4700), 1);
  EXPECT_EQ(app->GetControlValue(4700), 0);  // the services give 0 for the motion list
  EXPECT_EQ(SendMessageA(Handle(4700), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(app->motionList.motion.currentRow, 1);
  // Back in group mode the remembered row is clamped to "None", the only group.
  Pick(Handle(4600), 0);
  EXPECT_EQ(ComboRows(Handle(4700)), std::vector<std::string>{"None"});
  EXPECT_EQ(app->motionList.motion.currentRow, 0);
}

TEST_F(PanelFixture, WideDropDownOpensFlushWithTheRightEdgeOnce) {
  ASSERT_TRUE(Build(1024, 768, true));
  CCOMBO_OBJECT& face = app->partLists[0];
  RECT client;
  GetClientRect(app->panel.window, &client);
  const CPANEL_LAYOUT layout = ComputePanelLayout({1024, 768, client.right, client.bottom, true});
  const CCONTROL_PLACEMENT* p = layout.Find(3700);
  ASSERT_NE(p, nullptr);
  ASSERT_GT(p->droppedWidth, p->width);
  EXPECT_EQ(face.dropShift, p->droppedWidth - p->width);

  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(face.window, &info));
  RECT before, after, again;
  GetWindowRect(info.hwndList, &before);
  HDC dc = GetDC(info.hwndList);
  SendMessageA(face.window, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(info.hwndList));
  GetWindowRect(info.hwndList, &after);
  EXPECT_EQ(after.left, before.left - face.dropShift);
  EXPECT_EQ(after.top, before.top);
  SendMessageA(face.window, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(info.hwndList));
  GetWindowRect(info.hwndList, &again);
  EXPECT_EQ(again.left, after.left);
  ReleaseDC(info.hwndList, dc);
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  fileio::ReadWholeFile(path, bytes);
  return bytes;
}

CEQUIP_SET MakeSet(const char* name, const char* raceLine) {
  CEQUIP_SET set;
  set.name = name;
  set.items[0].ParseListLine(raceLine, 1);
  return set;
}

TEST_F(PanelFixture, SavedSetListReadsTheFileAndAppliesPicks) {
  const std::string file = folder + "savedata.dat";
  written.push_back(file);
  WriteTextFile(file, FormatSavedSets(
                          {MakeSet("Taru", "46-93,Tarutaru-F"), MakeSet("Elv", "37-31,Elvaan-M")}));
  ASSERT_TRUE(Build(1024, 768));
  Click(3200);  // enabling the list reads the file
  EXPECT_EQ(ComboRows(Handle(3600)), (std::vector<std::string>{"[Saved Set]", "Taru", "Elv"}));
  EXPECT_EQ(SendMessageA(Handle(3600), CB_GETCURSEL, 0, 0), 0);

  // A pick applies the set: the race list selects its race (Tarutaru-F, not the M row).
  Pick(Handle(3600), 1);
  EXPECT_EQ(app->GetControlValue(3500), 5);
  EXPECT_EQ(app->GetRaceItem().label, "Tarutaru-F");

  // Adding selects the new row without applying it and rewrites the file.
  app->setList.AddSet(MakeSet("New", "27-82,Hume-M"));
  EXPECT_EQ(ComboRows(Handle(3600)).size(), 4u);
  EXPECT_EQ(SendMessageA(Handle(3600), CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(app->GetControlValue(3500), 5);
  EXPECT_NE(ReadAll(file).find("{New}"), std::string::npos);

  // Deleting the last set selects and applies the one before it.
  app->setList.DeleteSelectedSet();
  EXPECT_EQ(ComboRows(Handle(3600)), (std::vector<std::string>{"[Saved Set]", "Taru", "Elv"}));
  EXPECT_EQ(SendMessageA(Handle(3600), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(app->GetControlValue(3500), 2);
  EXPECT_EQ(ReadAll(file).find("{New}"), std::string::npos);

  // NPC mode empties the list; the file stays.
  Click(3100);
  EXPECT_EQ(SendMessageA(Handle(3600), CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(app->setList.sets.RowCount(), 0);
  EXPECT_NE(ReadAll(file).find("{Elv}"), std::string::npos);
}

TEST_F(PanelFixture, EnableRoutingEmptiesDisabledLists) {
  ASSERT_TRUE(Build(800, 600));
  Click(3200);
  ASSERT_EQ(SendMessageA(Handle(3700), CB_GETCOUNT, 0, 0), 1);
  // Disabling through the services empties the list; enabling again does not fill it.
  EXPECT_EQ(app->SendControlMessage(3700, WM_ENABLE, 0, CONTROL_ENABLE_SET), 0);  // was enabled
  EXPECT_FALSE(Enabled(3700));
  EXPECT_EQ(SendMessageA(Handle(3700), CB_GETCOUNT, 0, 0), 0);
  EXPECT_NE(app->SendControlMessage(3700, WM_ENABLE, 1, CONTROL_ENABLE_SET), 0);  // was disabled
  EXPECT_TRUE(Enabled(3700));
  EXPECT_EQ(SendMessageA(Handle(3700), CB_GETCOUNT, 0, 0), 0);
  // The motion list empties likewise; ids without a control answer 0.
  ASSERT_EQ(SendMessageA(Handle(4700), CB_GETCOUNT, 0, 0), 1);
  app->SendControlMessage(4700, WM_ENABLE, 0, CONTROL_ENABLE_SET);
  EXPECT_EQ(SendMessageA(Handle(4700), CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(app->motionList.motion.rowCount, 0);
  EXPECT_EQ(app->SendControlMessage(5500, WM_ENABLE, 0, CONTROL_ENABLE_QUERY), 0);
  EXPECT_EQ(app->SendControlMessage(5300, WM_APP, 0, 0), 0);
  EXPECT_EQ(app->SendControlMessage(1234, WM_ENABLE, 0, CONTROL_ENABLE_QUERY), 0);
}

TEST_F(PanelFixture, PanelButtonsSliderAndUpDowns) {
  ASSERT_TRUE(Build(1024, 768));
  Click(3100);
  HWND panel = app->panel.window;

  // "Stop" enables the frame display and its up-down and pauses; again undoes both.
  Click(5000);
  EXPECT_TRUE(Enabled(4800));
  EXPECT_TRUE(Enabled(4900));
  EXPECT_EQ(app->characterModel.paused, 1);
  Click(5000);
  EXPECT_FALSE(Enabled(4800));
  EXPECT_FALSE(Enabled(4900));
  EXPECT_EQ(app->characterModel.paused, 0);

  // The slider's scroll notification updates the speed label.
  SendMessageA(Handle(5100), TBM_SETPOS, TRUE, 3);
  SendMessageA(panel, WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(Handle(5100)));
  EXPECT_EQ(WindowText(app->motionSpeedLabel.window), "Speed : 1/2");
  EXPECT_FLOAT_EQ(app->view.motionSpeedFactor, 0.5f);

  // Up-down clicks become keypad keys for the display: up (negative delta) adds.
  app->characterModel.frameCount = 10;
  app->characterModel.currentFrame = 3.0f;
  NMUPDOWN change = {};
  change.hdr.hwndFrom = Handle(4900);
  change.hdr.idFrom = 4900;
  change.hdr.code = UDN_DELTAPOS;
  change.iDelta = -1;
  SendMessageA(panel, WM_NOTIFY, 4900, reinterpret_cast<LPARAM>(&change));
  EXPECT_FLOAT_EQ(app->characterModel.currentFrame, 4.0f);
  change.iDelta = 1;
  SendMessageA(panel, WM_NOTIFY, 4900, reinterpret_cast<LPARAM>(&change));
  SendMessageA(panel, WM_NOTIFY, 4900, reinterpret_cast<LPARAM>(&change));
  EXPECT_FLOAT_EQ(app->characterModel.currentFrame, 2.0f);
  change.iDelta = 0;
  SendMessageA(panel, WM_NOTIFY, 4900, reinterpret_cast<LPARAM>(&change));
  EXPECT_FLOAT_EQ(app->characterModel.currentFrame, 2.0f);

  // With an empty file table a file-id step returns at once and changes nothing.
  const std::string shown = WindowText(Handle(3300));
  change.hdr.hwndFrom = Handle(3400);
  change.hdr.idFrom = 3400;
  change.iDelta = -1;
  SendMessageA(panel, WM_NOTIFY, 3400, reinterpret_cast<LPARAM>(&change));
  SendMessageA(Handle(3300), WM_KEYDOWN, VK_SUBTRACT, 0);
  EXPECT_EQ(WindowText(Handle(3300)), shown);

  // Enter in the Information box and "clear" bring the controls help back.
  app->ShowInfo("one line");
  ASSERT_NE(WindowText(app->infoBox.window), CONTROLS_HELP_TEXT);
  SendMessageA(app->infoBox.window, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(WindowText(app->infoBox.window), CONTROLS_HELP_TEXT);
  app->ShowInfo("another line");
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(5900, BN_CLICKED),
               reinterpret_cast<LPARAM>(app->clearButton.window));
  EXPECT_EQ(WindowText(app->infoBox.window), CONTROLS_HELP_TEXT);
}

// Tab and Shift+Tab from a control, with the focus expected after each.
struct TabCase {
  int from;
  bool shift;
  int to;
};

TEST_F(PanelFixture, TabRingMovesTheFocus) {
  ASSERT_TRUE(Build(1024, 768));
  auto press = [&](const TabCase& c) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = c.shift ? 0x80 : 0;
    SetKeyboardState(keys);
    SetFocus(Handle(c.from));
    SendMessageA(Handle(c.from), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), Handle(c.to)) << c.from << (c.shift ? " shift" : "") << " -> " << c.to;
  };
  Click(3200);
  const TabCase pcRing[] = {{3100, false, 3200}, {3200, false, 3500}, {3500, false, 3600},
                            {3600, false, 3700}, {4400, false, 4500}, {4500, false, 4600},
                            {4600, false, 4700}, {4700, false, 3100}, {3100, true, 4700},
                            {3600, true, 3500},  {4600, true, 4500},  {3700, true, 3600}};
  for (const TabCase& c : pcRing) press(c);
  Click(3100);
  const TabCase npcRing[] = {{3500, false, 4600}, {4600, true, 3500}, {3200, false, 3500}};
  for (const TabCase& c : npcRing) press(c);
}

class PanelOnDemo : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    const std::string demo = wintest::DemoFolder("game\\VTABLE.DAT");
    if (demo.empty()) GTEST_SKIP() << "no demo game folder (tools/gamedata/make_gamedata.py)";
    app->gameFolder = demo + "game\\";
    app->programFolder = demo + "program\\";
    app->originalDatFolder = app->gameFolder + "ROM\\";
    ASSERT_EQ(app->LoadFileTable(), 2);
    ASSERT_TRUE(Build(1024, 768));
  }
  std::string Display() { return WindowText(Handle(3300)); }
  void Key(UINT key) { SendMessageA(Handle(3300), WM_KEYDOWN, key, 0); }
};

TEST_F(PanelOnDemo, FileIdDisplayWalksTheNpcModelsWithWrapAround) {
  Click(3100);
  EXPECT_EQ(ComboRows(Handle(3500)),
            (std::vector<std::string>{"Demo Golem", "Demo Slime", "Demo Lantern", "Demo Sentinel",
                                      "Demo Imp (ROM2)", "Demo Imp B (ROM2)",
                                      "Demo Slime (original list)"}));
  EXPECT_EQ(Display(), "1300");
  EXPECT_EQ(WindowText(app->datNameLabel.window), "1-10-0.dat");
  EXPECT_EQ(ComboRows(Handle(4600)), std::vector<std::string>{"-------"});

  // 1301 holds motions only and is skipped; ids without a DAT are skipped as well.
  Key(VK_ADD);
  EXPECT_EQ(Display(), "1302");
  Key(VK_ADD);
  EXPECT_EQ(Display(), "1310");
  Key(VK_SUBTRACT);
  EXPECT_EQ(Display(), "1302");
  // Wrap-around at both ends of 1300 .. 2799.
  SetWindowTextA(Handle(3300), "1300");
  Key(VK_SUBTRACT);
  EXPECT_EQ(Display(), "2799");
  EXPECT_EQ(WindowText(app->datNameLabel.window), "1-10-4.dat");
  Key(VK_ADD);
  EXPECT_EQ(Display(), "1300");
  EXPECT_EQ(ComboRows(Handle(4600)), std::vector<std::string>{"-------"});
  EXPECT_GE(SendMessageA(Handle(4700), CB_GETCOUNT, 0, 0), 1);
}

TEST_F(PanelOnDemo, PcModeFillsEveryPartListFromItsListFile) {
  Click(3200);
  EXPECT_EQ(ComboRows(Handle(3700)),
            (std::vector<std::string>{"Face A (blue eyes)", "Face B (green eyes, beard)"}));
  for (int id = 3700; id <= 4500; id += 100)
    EXPECT_NE(ComboRows(Handle(id)).at(0), "No list was found.") << id;
  const std::string info = WindowText(app->infoBox.window);
  EXPECT_EQ(info.find("List\\Hume-M_"), std::string::npos) << info;
  // The race and its parts are loaded: slot 0 holds 27-82, the Face slot its first row.
  EXPECT_EQ(app->characterModel.slots[0].folder, "27");
  EXPECT_EQ(app->characterModel.slots[0].file, "82");
  EXPECT_EQ(app->characterModel.slots[1].folder, "28");
  EXPECT_EQ(app->characterModel.slots[1].file, "0");
  EXPECT_FALSE(app->characterModel.IsSlotEmpty(0));
  // "Show DAT Number" shows the rows in the "1-27-82:Hume-M" form.
  CheckMenuItem(app->mainMenu, IDM_SHOW_DAT_NUMBER, MF_BYCOMMAND | MF_CHECKED);
  SendMessageA(Handle(3500), WM_APP, 0, 0);
  EXPECT_EQ(ComboRows(Handle(3500)).at(0), "1-27-82:Hume-M");
  EXPECT_EQ(ComboRows(Handle(3700)).at(0), "1-28-0:Face A (blue eyes)");
  // The motion list offers "None" and the groups of the chosen type.
  std::vector<std::string> all;
  for (int type = 0; type < 4; ++type) {
    Pick(Handle(4600), type);
    const std::vector<std::string> rows = ComboRows(Handle(4700));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "None");
    all.insert(all.end(), rows.begin() + 1, rows.end());
  }
  EXPECT_FALSE(all.empty());
}

}  // namespace
