/*
 * Drives the application's modal dialogs from scripts and checks what their controls show, what
 * the call returns and what lands in the app object or the ini file. A modal call blocks its
 * caller, so a test hands RunScripted the call together with a list of steps that find the dialog
 * by caption, work its controls and post the closing command. The steps share window handles
 * through references: a WaitDialog step fills a handle and later steps read it, so the wait has to
 * come first. The fixture supplies a new app object, a parent window and a private settings folder
 * for each test.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "panel/dialog_logic.h"
#include "panel/dialogs_win.h"
#include "res/resource_ids.h"
#include "tests/win/win_test_support.h"

namespace {

using namespace wintest;

// The handle is captured by reference and looked up again on each call. While no dialog with this
// caption exists it is null and the step reports false, which means not done yet. Both the handle
// variable and the caption text must outlive the script, because neither is copied here.
Step WaitDialog(const char* caption, HWND& dialog) {
  return [caption, &dialog] {
    dialog = FindThreadDialog(caption);
    return dialog != nullptr;
  };
}
// Reports true whatever the action found, so a failed expectation does not hold up the script. An
// ASSERT inside the action leaves the action alone; the later steps, which close the dialog, still
// run.
Step Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}
// The handle comes by reference because the step list is built before the dialog exists. A copy
// would keep what the variable held at that time: null, or the handle of an earlier showing.
Step Post(HWND& dialog, int command) {
  return [&dialog, command] {
    // Posted, not sent: a command that opens a nested modal box would not return from a send until
    // that box closes, and the steps that close it come later in the script.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    return true;
  };
}

std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

// The param points to a std::string that gathers the texts of the static children without a
// separator. A static without text, such as one that holds an icon, adds nothing, so a box with a
// single message yields exactly that message.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  char className[32] = {};
  GetClassNameA(child, className, sizeof className);
  // lstrcmpiA gives 0 for equal texts and ignores case, as window class names do.
  if (lstrcmpiA(className, "Static") == 0) {
    const std::string text = WindowText(child);
    if (!text.empty()) *reinterpret_cast<std::string*>(param) += text;
  }
  // TRUE asks for the next child; FALSE would end the enumeration at the first one.
  return TRUE;
}

// Waits for the "Error" box, checks its text and owner and closes it; the next step waits until
// it is gone.
void AddErrorBoxSteps(std::vector<Step>& steps, const char* text, HWND& owner, HWND& box) {
  steps.push_back(WaitDialog(DLG_ERROR_CAPTION, box));
  // The text pointer is captured by value because the parameter is gone when the step runs. The
  // owner and box references go on to the caller's variables, which must live until the script
  // ends.
  steps.push_back(Do([text, &owner, &box] {
    std::string shown;
    // EnumChildWindows returns after the last callback, so passing the address of a local string
    // is fine.
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown, text);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }));
  // Without this wait, a following search for the "Error" caption could find the old box, still
  // closing, and take it for the next one.
  steps.push_back([&box] { return !IsWindow(box); });
  steps.push_back(Do([&owner] { EXPECT_TRUE(IsWindow(owner)) << "the dialog was closed"; }));
}

LRESULT TrackbarPos(HWND dialog, int id) {
  return SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0);
}
// Moves a trackbar as the user would and lets the dialog hear of it.
void MoveTrackbar(HWND dialog, int id, int position) {
  HWND bar = GetDlgItem(dialog, id);
  // TBM_SETPOS does not notify the parent, so the scroll message is sent by hand. The position is
  // set first, so that a handler which asks the control sees the new value, and lParam carries the
  // bar's handle, which tells one trackbar from another.
  SendMessageA(bar, TBM_SETPOS, TRUE, position);
  SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
               reinterpret_cast<LPARAM>(bar));
}

// GoogleTest builds a new fixture object for each test, so the app object, and with it the stored
// sizes, speeds and names, starts anew and nothing carries over between tests.
class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the trackbar class before a template uses it. A dialog with a control of an
    // unregistered class normally fails to open.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    // The temp path already ends in a backslash. The process id keeps test programs that run side
    // by side apart, and the closing backslash lets file names be appended directly.
    folder = std::string(temp) + "kestrune_dialogs_" + std::to_string(GetCurrentProcessId()) + "\\";
    // The result is not looked at, so a folder that already exists is accepted.
    CreateDirectoryA(folder.c_str(), nullptr);
    app.programFolder = folder;
    parent = CreateParentWindow(WS_OVERLAPPEDWINDOW, 300, 200);
    // A fatal failure here skips the test body, but GoogleTest still calls TearDown.
    ASSERT_NE(parent, nullptr);
    app.mainWindow.window = parent;
  }
  // The app lets go of the window handle before the window is destroyed. The ini file goes before
  // its folder, because RemoveDirectoryA refuses a folder that is not empty.
  void TearDown() override {
    app.mainWindow.window = nullptr;
    DestroyWindow(parent);
    DeleteFileA((folder + "Kestrune.ini").c_str());
    RemoveDirectoryA(folder.c_str());
  }
  // The default text tells a key that was never written from one written with an empty value,
  // which comes back as an empty string. The full path matters: for a bare file name the profile
  // functions look in the Windows folder.
  std::string IniValue(const char* key) {
    char buffer[1024];
    GetPrivateProfileStringA("GENERAL", key, "<missing>", buffer, sizeof buffer,
                             (folder + "Kestrune.ini").c_str());
    return buffer;
  }
  // Goes through the same command entry as the menu, so the test also covers which dialog a
  // command opens and what result comes back. The steps are taken by value, so a caller's named
  // list stays intact.
  int Menu(UINT command, std::vector<Step> steps) {
    return RunScripted([this, command] { return app.RunMenuDialog(command); }, std::move(steps));
  }

  CAPP_OBJECT app;
  HWND parent = nullptr;
  std::string folder;
  // Not cleared when a dialog closes: between two showings it holds a dead handle until the next
  // WaitDialog step replaces it.
  HWND dialog = nullptr;
  HWND box = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Dialog base

// Records what the base hands on: the bound property at WM_INITDIALOG and at WM_DESTROY.
class ProbeDialog : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_INITDIALOG) propertyAtInit = GetPropA(window, "CDLG_OBJECT");
    if (message == WM_DESTROY) {
      destroySeen = true;
      propertyAtDestroy = GetPropA(window, "CDLG_OBJECT");
    }
    // OK ends with 1 and Cancel with 0. The close box and Escape need no branch of their own: the
    // FALSE returned for other messages leaves them to the system's dialog handling, which turns
    // both into an IDCANCEL command.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
      EndDialog(window, LOWORD(wParam) == IDOK ? 1 : 0);
      return TRUE;
    }
    return FALSE;
  }
  void* propertyAtInit = nullptr;
  // Starts non-null so that a null afterwards can come only from the WM_DESTROY branch. With a
  // null start the check would pass even if that message never arrived.
  void* propertyAtDestroy = reinterpret_cast<void*>(1);
  bool destroySeen = false;
};

TEST_F(DialogFixture, DialogBaseBindsReturnsAndRefuses) {
  // OK, Cancel, the close box and Escape.
  struct Case {
    const char* name;
    std::function<void(HWND)> end;
    int result;
  } cases[] = {
      {"OK", [](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }, 1},
      {"Cancel", [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); }, 0},
      {"close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, 0},
      {"Escape",
       [](HWND d) {
         // The key is posted to the focused edit so that it passes through the dialog's message
         // loop, where Escape becomes IDCANCEL. A sent message would go straight to the edit and
         // skip that translation.
         HWND edit = GetDlgItem(d, IDC_SETITEMNAME_EDIT);
         SetFocus(edit);
         PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
       },
       0},
  };
  for (const Case& c : cases) {
    // A new probe for each case, so that a recorded value cannot stem from the case before.
    ProbeDialog probe;
    const int result =
        RunScripted([&] { return probe.ShowDialog(&app, parent, DLG_SETITEMNAME); },
                    {WaitDialog("Save Model Set", dialog), Do([&] { c.end(dialog); })});
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(probe.owner, &app);
    // The object is already bound to the window when WM_INITDIALOG reaches the override, and by
    // WM_DESTROY the binding has been taken off again.
    EXPECT_EQ(probe.propertyAtInit, &probe) << c.name;
    EXPECT_TRUE(probe.destroySeen) << c.name;
    EXPECT_EQ(probe.propertyAtDestroy, nullptr) << c.name;
  }
  ProbeDialog probe;
  // No window appears for a missing template, so the call does not block and needs no script. The
  // -1 stays distinct from 0 for Cancel and 1 for OK.
  EXPECT_EQ(probe.ShowDialog(&app, parent, "IDD_DIALOG_NOT_THERE"), -1);
  // A window without a bound object gets FALSE.
  EXPECT_EQ(CommonDialogProc(parent, WM_COMMAND, IDOK, 0), FALSE);
  EXPECT_EQ(CommonDialogProc(parent, WM_INITDIALOG, 0, 0), FALSE);
}

// Every template opens from its resource, from the menu where a command opens it.
TEST_F(DialogFixture, DialogTemplatesOpenWithTheirControls) {
  struct Control {
    int id;
    const char* className;
    const char* text;  // null: not compared
  };
  struct Case {
    UINT command;  // 0: shown directly
    // Used by the rows whose command is 0; the rows with a menu command leave it null.
    CDLG_OBJECT* object;
    const char* resource;
    const char* caption;
    std::vector<Control> controls;
  } cases[] = {
      {IDM_GAME_FOLDER,
       nullptr,
       DLG_FFXIPATH,
       "Final Fantasy XI Folder",
       {{IDOK, "Button", "OK"}, {IDCANCEL, "Button", "Cancel"}, {IDC_FFXIPATH_EDIT, "Edit", ""}}},
      {IDM_ORIGINAL_DAT_FOLDER,
       nullptr,
       DLG_ORIGINALDATPATH,
       "Orginal DAT Path",
       {{IDC_ORIGINALDATPATH_EDIT, "Edit", ""}}},
      {IDM_WINDOW_SIZE,
       nullptr,
       DLG_WNDSIZE,
       "Window Size",
       {{IDC_WNDSIZE_QVGA, "Button", "QVGA (1280x960)"},
        {IDC_WNDSIZE_CUSTOM, "Button", "Custom Size"},
        {IDC_WNDSIZE_WIDTH, "Edit", nullptr}}},
      {IDM_SHOT_JPG,
       nullptr,
       DLG_JPGQUALITY,
       "JPEG Quality",
       {{IDC_JPGQUALITY_TRACKBAR, "msctls_trackbar32", nullptr},
        {IDC_JPGQUALITY_LABEL, "Static", nullptr}}},
      {IDM_INPUT_SETTINGS,
       nullptr,
       DLG_CONTROL,
       "Mouse/Keyboard Settings",
       {{IDCANCEL, "Button", "Cancle"},
        {IDC_CONTROL_MOUSE_ROTATION, "msctls_trackbar32", "Slider1"},
        {IDC_CONTROL_KEY_LIGHT, "msctls_trackbar32", "Slider1"}}},
      {IDM_LIGHT_SETTINGS,
       nullptr,
       DLG_LIGHT,
       "Light Settings",
       {{IDC_LIGHT_DEFAULT, "Button", "Default"},
        {IDC_LIGHT_SPECULAR_A, "msctls_trackbar32", "Slider2"},
        {IDC_LIGHT_FRAME, "Static", ""}}},
      {0,
       &app.setNameDialog,
       DLG_SETITEMNAME,
       "Save Model Set",
       {{IDC_SETITEMNAME_EDIT, "Edit", ""}}},
      {0, &app.mqoPartDialog, DLG_MQO, "Convert DAT to MQO", {{IDC_MQO_LIST, "ListBox", nullptr}}},
      {IDM_RESTORE_BACKUP,
       nullptr,
       "IDD_DIALOG_BACKUP",
       "Restore DAT from Backup",
       {{IDC_BACKUP_LIST, "ListBox", nullptr},
        {IDC_BACKUP_PATH, "Static", "No file is selected."}}},
  };
  for (const Case& c : cases) {
    std::vector<Step> steps = {
        WaitDialog(c.caption, dialog), Do([&] {
          EXPECT_EQ(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME)
              << c.resource;
          for (const Control& control : c.controls) {
            HWND item = GetDlgItem(dialog, control.id);
            // Inside the lambda this returns from the lambda alone: the remaining controls of the
            // template go unchecked, but the Cancel step still follows and closes the dialog.
            ASSERT_NE(item, nullptr) << c.resource << " " << control.id;
            char className[64] = {};
            GetClassNameA(item, className, sizeof className);
            EXPECT_EQ(lstrcmpiA(className, control.className), 0)
                << c.resource << " " << control.id << " " << className;
            if (control.text) {
              EXPECT_EQ(WindowText(item), control.text) << c.resource << control.id;
            }
          }
        }),
        Post(dialog, IDCANCEL)};
    int result;
    // Both routes end in Cancel and must give 0. The direct route uses the app's own dialog
    // objects, the menu route leaves the choice of object to the app.
    if (c.command) {
      result = Menu(c.command, steps);
    } else {
      CDLG_OBJECT* object = c.object;
      const char* resource = c.resource;
      result = RunScripted([&] { return object->ShowDialog(&app, parent, resource); }, steps);
    }
    EXPECT_EQ(result, 0) << c.resource;
  }
}

// The texts with quotes and backslashes come through the resource compiler intact.
TEST_F(DialogFixture, DialogFolderTextsAreExact) {
  const struct {
    UINT command;
    const char* caption;
    const char* text;
  } cases[] = {
      {IDM_GAME_FOLDER, "Final Fantasy XI Folder",
       "Please enter your Final Fantasy XI installation folder.\nDo not forget the final "
       "\"\\\".\nThe default is C:\\Program Files\\PlayOnline\\SQUARE\\FINAL FANTASY XI\\"},
      {IDM_ORIGINAL_DAT_FOLDER, "Orginal DAT Path",
       "User-made DAT files described in the OrginalList folder will be loaded from this "
       "path.  Do not forget the final \"\\\".\nThe default path is "
       "\"C:\\Kestrune\\OrginalDatFiles\\\".\n\nNote: To view the Chains of Promathia NPCs, "
       "this needs to point to the ROM3 folder in your FFXI installation folder."},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The message is looked up by the control id -1, the usual id of static texts that code does
    // not address. A later match overwrites an earlier one, so a second control with that id in
    // the template would change what is compared.
    Menu(c.command, {WaitDialog(c.caption, dialog), Do([&] {
                       for (HWND child = GetWindow(dialog, GW_CHILD); child;
                            child = GetWindow(child, GW_HWNDNEXT))
                         if (GetDlgCtrlID(child) == -1) shown = WindowText(child);
                     }),
                     Post(dialog, IDCANCEL)});
    EXPECT_EQ(shown, c.text) << c.caption;
  }
}

// ---------------------------------------------------------------------------------------------
// Folders

TEST_F(DialogFixture, DialogFoldersOkStoresAndWritesCancelKeeps) {
  struct Case {
    UINT command;
    const char* caption;
    int edit;
    // Pointer to the app string that the dialog edits, so that one loop body can set and check
    // either folder through app.*c.field.
    std::string CAPP_OBJECT::*field;
    const char* key;
  } cases[] = {
      {IDM_GAME_FOLDER, "Final Fantasy XI Folder", IDC_FFXIPATH_EDIT, &CAPP_OBJECT::gameFolder,
       "FFXIPath"},
      {IDM_ORIGINAL_DAT_FOLDER, "Orginal DAT Path", IDC_ORIGINALDATPATH_EDIT,
       &CAPP_OBJECT::originalDatFolder, "OriginalDatPath"},
  };
  for (const Case& c : cases) {
    app.*c.field = "C:\\Old Folder\\";
    std::string shown;
    // Cancel after editing: nothing changes, nothing is written.
    int result = Menu(c.command, {WaitDialog(c.caption, dialog), Do([&] {
                                    shown = ItemText(dialog, c.edit);
                                    SetDlgItemTextA(dialog, c.edit, "Z:\\typed\\");
                                  }),
                                  Post(dialog, IDCANCEL)});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, "C:\\Old Folder\\");
    EXPECT_EQ(app.*c.field, "C:\\Old Folder\\");
    // In the second round the ini file already exists from the first, so this also shows that
    // confirming the game folder did not write the other folder's key.
    EXPECT_EQ(IniValue(c.key), "<missing>");
    // OK stores the text unchecked (no final backslash) and writes the setting at once.
    result = Menu(c.command, {WaitDialog(c.caption, dialog),
                              Do([&] { SetDlgItemTextA(dialog, c.edit, "Z:\\no such folder"); }),
                              Post(dialog, IDOK)});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(app.*c.field, "Z:\\no such folder") << c.key;
    EXPECT_EQ(IniValue(c.key), "Z:\\no such folder");
  }
}

// ---------------------------------------------------------------------------------------------
// Window size

TEST_F(DialogFixture, DialogWindowSizeOpensOnPresetOrCustom) {
  struct Case {
    int32_t w, h;
    int checked;
    bool editsEnabled;
    const char* widthText;
    const char* heightText;
  } cases[] = {
      {1280, 960, IDC_WNDSIZE_QVGA, false, "", ""},
      {640, 480, IDC_WNDSIZE_VGA, false, "", ""},
      {3200, 2400, IDC_WNDSIZE_QUXGA, false, "", ""},
      {1280, 1000, IDC_WNDSIZE_CUSTOM, true, "1280", "1000"},
      {-7, 99999, IDC_WNDSIZE_CUSTOM, true, "-7", "99999"},
  };
  // The ten radios are checked one by one in each case, so a second marked button is noticed as
  // well as a missing mark.
  const int radios[] = {IDC_WNDSIZE_VGA,  IDC_WNDSIZE_SVGA,      IDC_WNDSIZE_XGA,
                        IDC_WNDSIZE_SXGA, IDC_WNDSIZE_UXGA,      IDC_WNDSIZE_CUSTOM,
                        IDC_WNDSIZE_QVGA, IDC_WNDSIZE_SVGA_PLUS, IDC_WNDSIZE_QXGA,
                        IDC_WNDSIZE_QUXGA};
  for (const Case& c : cases) {
    // A preset needs both numbers to match: 1280x960 opens on its radio with empty, disabled
    // edits, while 1280x1000 opens on "Custom Size" with its numbers filled in. The pair -7 and
    // 99999 is shown as stored, without a range check on opening.
    app.windowWidth = c.w;
    app.windowHeight = c.h;
    Menu(IDM_WINDOW_SIZE,
         {WaitDialog("Window Size", dialog), Do([&] {
            for (int radio : radios)
              EXPECT_EQ(IsDlgButtonChecked(dialog, radio) == BST_CHECKED, radio == c.checked)
                  << c.w << "x" << c.h << " radio " << radio;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_WNDSIZE_WIDTH)) != 0, c.editsEnabled);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_WNDSIZE_HEIGHT)) != 0, c.editsEnabled);
            EXPECT_EQ(ItemText(dialog, IDC_WNDSIZE_WIDTH), c.widthText);
            EXPECT_EQ(ItemText(dialog, IDC_WNDSIZE_HEIGHT), c.heightText);
          }),
          Post(dialog, IDCANCEL)});
    // Cancel writes nothing back, not even a corrected form of the out-of-range pair.
    EXPECT_EQ(app.windowWidth, c.w);
    EXPECT_EQ(app.windowHeight, c.h);
  }
}

TEST_F(DialogFixture, DialogWindowSizeOkStoresForTheNextStart) {
  struct Case {
    const char* name;
    int click;  // radio clicked before OK
    const char* w;
    const char* h;
    int32_t expectW, expectH;
  } cases[] = {
      {"preset", IDC_WNDSIZE_SVGA, nullptr, nullptr, 800, 600},
      {"custom low bounds", IDC_WNDSIZE_CUSTOM, "640", "480", 640, 480},
      {"custom high bounds", IDC_WNDSIZE_CUSTOM, "3200", "2400", 3200, 2400},
      {"custom", IDC_WNDSIZE_CUSTOM, " 1500 ", "1000", 1500, 1000},
      // A preset after "Custom Size": the edits grey out, keep their text and are ignored.
      {"preset after custom", IDC_WNDSIZE_UXGA, "9", "9", 1600, 1200},
  };
  for (const Case& c : cases) {
    // The start size differs from each expected size in the table, so a match cannot be a
    // leftover.
    app.windowWidth = 1024;
    app.windowHeight = 768;
    const int result =
        Menu(IDM_WINDOW_SIZE,
             {WaitDialog("Window Size", dialog), Do([&] {
                // BM_CLICK also sends the BN_CLICKED notice that makes the dialog enable the
                // edits; setting the check state directly would not. Each case passes through
                // "Custom Size" first, so the texts are typed while the edits are enabled.
                SendDlgItemMessageA(dialog, IDC_WNDSIZE_CUSTOM, BM_CLICK, 0, 0);
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_WNDSIZE_WIDTH)));
                if (c.w) SetDlgItemTextA(dialog, IDC_WNDSIZE_WIDTH, c.w);
                if (c.h) SetDlgItemTextA(dialog, IDC_WNDSIZE_HEIGHT, c.h);
                SendDlgItemMessageA(dialog, c.click, BM_CLICK, 0, 0);
                EXPECT_EQ(IsDlgButtonChecked(dialog, c.click), BST_CHECKED) << c.name;
                if (c.click != IDC_WNDSIZE_CUSTOM) {
                  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_WNDSIZE_CUSTOM), BST_UNCHECKED);
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WNDSIZE_WIDTH)));
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WNDSIZE_HEIGHT)));
                  // The 9 typed here lies below the lowest accepted width of 640. That OK still
                  // returns 1 and stores 1600x1200 shows that the edits are not read while a
                  // preset is chosen.
                  if (c.w) {
                    EXPECT_EQ(ItemText(dialog, IDC_WNDSIZE_WIDTH), c.w);
                  }
                }
              }),
              Post(dialog, IDOK)});
    EXPECT_EQ(result, 1) << c.name;
    EXPECT_EQ(app.windowWidth, c.expectW) << c.name;
    EXPECT_EQ(app.windowHeight, c.expectH) << c.name;
  }
}

TEST_F(DialogFixture, DialogWindowSizeRefusesAndStaysOpen) {
  struct Case {
    const char* w;
    const char* h;
    // Text that is not a whole number gets the invalid message, and a number outside the limits
    // gets the range message. "-800" parses and then fails the range, while "80x" is refused
    // outright and not read as 80. The limits hold per side: 639 is one below the lowest width,
    // 2401 one above the greatest height.
    const char* message;
  } cases[] = {
      {"639", "480", WINDOW_SIZE_RANGE_TEXT},   {"800", "2401", WINDOW_SIZE_RANGE_TEXT},
      {"-800", "600", WINDOW_SIZE_RANGE_TEXT},  {"", "600", WINDOW_SIZE_INVALID_TEXT},
      {"abc", "600", WINDOW_SIZE_INVALID_TEXT}, {"80x", "600", WINDOW_SIZE_INVALID_TEXT},
      {"800", "", WINDOW_SIZE_INVALID_TEXT},
  };
  // One showing: after each refusal the dialog is still open and takes the next try; a valid
  // size after all of them is stored.
  app.windowWidth = 1280;
  // 1280x1000 matches no preset, so the dialog opens on "Custom Size" with its edits enabled and
  // the steps can type without clicking a radio first.
  app.windowHeight = 1000;
  std::vector<Step> steps = {WaitDialog("Window Size", dialog)};
  for (const Case& c : cases) {
    // The lambdas run long after the loop has ended. They stay valid because c refers to an
    // element of the cases array, which lives until the test returns; a loop over copies would
    // leave them with dangling references.
    steps.push_back(Do([&] {
      SetDlgItemTextA(dialog, IDC_WNDSIZE_WIDTH, c.w);
      SetDlgItemTextA(dialog, IDC_WNDSIZE_HEIGHT, c.h);
    }));
    steps.push_back(Post(dialog, IDOK));
    AddErrorBoxSteps(steps, c.message, dialog, box);
    steps.push_back(Do([&] {
      // A refusal keeps the typed text for correction and leaves the stored size alone.
      EXPECT_EQ(ItemText(dialog, IDC_WNDSIZE_WIDTH), c.w);
      EXPECT_EQ(app.windowWidth, 1280) << c.w << " x " << c.h;
      EXPECT_EQ(app.windowHeight, 1000) << c.w << " x " << c.h;
    }));
  }
  steps.push_back(Do([&] {
    SetDlgItemTextA(dialog, IDC_WNDSIZE_WIDTH, "800");
    SetDlgItemTextA(dialog, IDC_WNDSIZE_HEIGHT, "600");
  }));
  steps.push_back(Post(dialog, IDOK));
  EXPECT_EQ(Menu(IDM_WINDOW_SIZE, steps), 1);
  EXPECT_EQ(app.windowWidth, 800);
  EXPECT_EQ(app.windowHeight, 600);
  // Cancel after a refusal stores nothing.
  app.windowWidth = 1280;
  app.windowHeight = 1000;
  steps = {WaitDialog("Window Size", dialog),
           Do([&] { SetDlgItemTextA(dialog, IDC_WNDSIZE_WIDTH, "639"); }), Post(dialog, IDOK)};
  // The height edit still holds the 1000 it opened with, so the width of 639 alone causes the
  // refusal.
  AddErrorBoxSteps(steps, WINDOW_SIZE_RANGE_TEXT, dialog, box);
  steps.push_back(Post(dialog, IDCANCEL));
  EXPECT_EQ(Menu(IDM_WINDOW_SIZE, steps), 0);
  EXPECT_EQ(app.windowWidth, 1280);
  EXPECT_EQ(app.windowHeight, 1000);
}

// ---------------------------------------------------------------------------------------------
// Set name

TEST_F(DialogFixture, DialogSetNameCutsKeepsAndCancels) {
  CDLG_SETITEMNAME& names = app.setNameDialog;
  EXPECT_STREQ(names.nameBuffer, "");
  // The same dialog object is shown three times, so its name buffer carries over from one showing
  // to the next, which the Cancel check relies on.
  auto show = [&] { return names.ShowDialog(&app, parent, DLG_SETITEMNAME); };
  const std::string seventy(70, 'n');
  int result = RunScripted(show, {WaitDialog("Save Model Set", dialog), Do([&] {
                                    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_SETITEMNAME_EDIT));
                                    SetDlgItemTextA(dialog, IDC_SETITEMNAME_EDIT, seventy.c_str());
                                  }),
                                  Post(dialog, IDOK)});
  EXPECT_EQ(result, 1);
  // Of 70 characters 60 are kept. Text set by a program is not held back by an edit control's
  // typing limit, so the full 70 can be in the edit and the cut has to happen when OK stores the
  // name.
  EXPECT_EQ(std::string(names.nameBuffer), std::string(60, 'n'));
  // Cancel keeps the last confirmed name.
  result = RunScripted(show, {WaitDialog("Save Model Set", dialog),
                              Do([&] { SetDlgItemTextA(dialog, IDC_SETITEMNAME_EDIT, "other"); }),
                              Post(dialog, IDCANCEL)});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(names.nameBuffer), std::string(60, 'n'));
  // An empty name reaches the caller as empty text.
  result = RunScripted(show, {WaitDialog("Save Model Set", dialog), Post(dialog, IDOK)});
  // The edit was not touched in this showing, so the empty result also shows that the dialog does
  // not open with the 60 characters confirmed earlier.
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(names.nameBuffer, "");
}

// ---------------------------------------------------------------------------------------------
// JPEG quality

TEST_F(DialogFixture, DialogJpegQualityShowsAndStoresOneHundredMinus) {
  // The trackbar holds 100 minus the quality, kept within 0 to 99, while the label opens with the
  // unclamped difference. Quality 0 gives the label 100 but position 99, and OK stores 100 - 99 =
  // 1. Quality 200 gives the label -100 and position 0, and OK stores 100. So OK can change a
  // quality that nobody moved.
  struct Case {
    uint8_t quality;
    LRESULT openPosition;
    const char* openLabel;
    int moveTo;  // -1: untouched
    const char* movedLabel;
    bool ok;
    uint8_t result;
  } cases[] = {
      {85, 15, "Quality : 15", 30, "Quality : 30", true, 70},
      {85, 15, "Quality : 15", 30, "Quality : 30", false, 85},
      {0, 99, "Quality : 100", -1, nullptr, true, 1},
      {200, 0, "Quality : -100", -1, nullptr, true, 100},
      {100, 0, "Quality : 0", 99, "Quality : 99", true, 1},
  };
  for (const Case& c : cases) {
    app.jpegQuality = c.quality;
    const int result = Menu(
        IDM_SHOT_JPG, {WaitDialog("JPEG Quality", dialog), Do([&] {
                         EXPECT_EQ(TrackbarPos(dialog, IDC_JPGQUALITY_TRACKBAR), c.openPosition);
                         EXPECT_EQ(ItemText(dialog, IDC_JPGQUALITY_LABEL), c.openLabel);
                         if (c.moveTo >= 0) {
                           MoveTrackbar(dialog, IDC_JPGQUALITY_TRACKBAR, c.moveTo);
                           EXPECT_EQ(ItemText(dialog, IDC_JPGQUALITY_LABEL), c.movedLabel);
                           EXPECT_EQ(app.jpegQuality, c.quality) << "changed before OK";
                         }
                       }),
                       Post(dialog, c.ok ? IDOK : IDCANCEL)});
    EXPECT_EQ(result, c.ok ? 1 : 0);
    // The cast prints the quality as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(app.jpegQuality, c.result) << int(c.quality);
  }
}

// ---------------------------------------------------------------------------------------------
// Input speeds

TEST_F(DialogFixture, DialogSpeedsOpenAtTheirPositionsAndApplyOnOk) {
  // Positions count from 1 and a stored speed between two table speeds opens at the lower one: 12
  // opens at position 5, whose speed is 10, and 99 at position 9, whose speed is 65. A stored 0
  // opens at position 1, and 200 at position 10, whose speed is 100.
  const uint8_t stored[8] = {12, 1, 0, 200, 10, 65, 99, 100};
  const LRESULT positions[8] = {5, 1, 1, 10, 5, 9, 9, 10};
  app.view.SetSpeeds(stored);
  // Moving trackbars and cancelling changes nothing.
  int result = Menu(IDM_INPUT_SETTINGS,
                    {WaitDialog("Mouse/Keyboard Settings", dialog), Do([&] {
                       for (size_t i = 0; i < 8; ++i) {
                         EXPECT_EQ(TrackbarPos(dialog, SPEED_TRACKBAR_IDS[i]), positions[i]) << i;
                         MoveTrackbar(dialog, SPEED_TRACKBAR_IDS[i], 3);
                       }
                     }),
                     Post(dialog, IDCANCEL)});
  EXPECT_EQ(result, 0);
  // Cancel keeps even the speeds that no position stands for, such as 12 and 200.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(app.view.GetSpeeds()[i], stored[i]) << i;
  // OK: untouched trackbars round to their table speed; the moved one takes its own.
  result = Menu(IDM_INPUT_SETTINGS, {WaitDialog("Mouse/Keyboard Settings", dialog), Do([&] {
                                       // This showing reads the stored speeds again; the position
                                       // 3 set before Cancel has left no trace.
                                       EXPECT_EQ(TrackbarPos(dialog, IDC_CONTROL_MOUSE_ZOOM),
                                                 1);                                   // entry 2
                                       MoveTrackbar(dialog, IDC_CONTROL_KEY_ZOOM, 7);  // entry 6
                                     }),
                                     Post(dialog, IDOK)});
  EXPECT_EQ(result, 1);
  // OK writes the eight speeds from the trackbars, so untouched ones change too when they were off
  // the table: 12 becomes 10, 0 becomes 1 and 200 becomes 100. The moved bar went from 99 to
  // position 7, which gives 25.
  const uint8_t expected[8] = {10, 1, 1, 100, 10, 65, 25, 100};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(app.view.GetSpeeds()[i], expected[i]) << i;
}

// ---------------------------------------------------------------------------------------------
// MQO part

TEST_F(DialogFixture, DialogMqoPartRowsAndRefusedEmptySlot) {
  const uint8_t material[44] = {};
  // The dialog accepts a slot as loaded once it has a mesh with a part in it. Slots 0 and 2 are
  // filled and the others stay empty.
  auto load = [&](int slot) {
    app.characterModel.slots[slot].meshes.emplace_back();
    app.characterModel.slots[slot].meshes.back().parts.emplace_back(0, material);
  };
  load(0);
  load(2);  // Head
  CDLG_MQO& parts = app.mqoPartDialog;
  // A marker that matches neither loaded slot, so that a refused OK can be told from one that
  // stored something.
  parts.slot = 7;
  auto show = [&] { return parts.ShowDialog(&app, parent, DLG_MQO); };
  // LB_SETCURSEL sends no selection notice to the dialog, so OK has to ask the list for its
  // current row.
  auto select = [&](int row) { SendDlgItemMessageA(dialog, IDC_MQO_LIST, LB_SETCURSEL, row, 0); };

  std::vector<Step> steps = {WaitDialog("Convert DAT to MQO", dialog), Do([&] {
                               HWND list = GetDlgItem(dialog, IDC_MQO_LIST);
                               // A wrong row count ends this step before the loop reads rows that
                               // may not exist.
                               ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 9);
                               // LB_ERR means that no row is selected when the dialog opens.
                               EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
                               for (int r = 0; r < 9; ++r) {
                                 char row[32] = {};
                                 SendMessageA(list, LB_GETTEXT, r, reinterpret_cast<LPARAM>(row));
                                 EXPECT_STREQ(row, MQO_PART_NAMES[r]);
                               }
                               select(2);  // Body, not loaded
                             }),
                             Post(dialog, IDOK)};
  AddErrorBoxSteps(steps, "That model is not loaded.", dialog, box);
  steps.push_back(Do([&] {
    EXPECT_EQ(parts.slot, 7);
    select(1);  // Head
  }));
  steps.push_back(Post(dialog, IDOK));
  EXPECT_EQ(RunScripted(show, steps), 1);
  // The row number is not the slot number: row 1, Head, stores slot 2, while row 2, Body, was
  // refused above because its slot is empty.
  EXPECT_EQ(parts.slot, 2);

  // No row: slot 0, the race model, when it is loaded; refused when it is not.
  EXPECT_EQ(RunScripted(show, {WaitDialog("Convert DAT to MQO", dialog), Post(dialog, IDOK)}), 1);
  // The 2 from the previous showing is not reused when no row is picked.
  EXPECT_EQ(parts.slot, 0);
  // Emptying the mesh list is enough to make the slot count as not loaded.
  app.characterModel.slots[0].meshes.clear();
  parts.slot = 5;
  steps = {WaitDialog("Convert DAT to MQO", dialog), Post(dialog, IDOK)};
  AddErrorBoxSteps(steps, "That model is not loaded.", dialog, box);
  // The refusal leaves the dialog open, so the script has to cancel it or the modal call would
  // never return.
  steps.push_back(Post(dialog, IDCANCEL));
  EXPECT_EQ(RunScripted(show, steps), 0);
  EXPECT_EQ(parts.slot, 5);
}

// ---------------------------------------------------------------------------------------------
// Light colours

void SetComponents(D3DLIGHT8& light, const float (&values)[12]) {
  // The twelve values run diffuse, ambient, specular, with r, g, b, a inside each colour, so
  // values[7] is the ambient alpha (1 * 4 + 3). The expected tables and the control id table
  // follow the same order.
  D3DCOLORVALUE* colors[3] = {&light.Diffuse, &light.Ambient, &light.Specular};
  for (int c = 0; c < 3; ++c) {
    colors[c]->r = values[c * 4 + 0];
    colors[c]->g = values[c * 4 + 1];
    colors[c]->b = values[c * 4 + 2];
    colors[c]->a = values[c * 4 + 3];
  }
}
// Reads the colours back in the order SetComponents writes them, as a vector so that a test can
// compare the twelve floats in one exact comparison.
std::vector<float> Components(const D3DLIGHT8& light) {
  const D3DCOLORVALUE* colors[3] = {&light.Diffuse, &light.Ambient, &light.Specular};
  std::vector<float> out;
  for (const D3DCOLORVALUE* c : colors) out.insert(out.end(), {c->r, c->g, c->b, c->a});
  return out;
}

class LightDialogFixture : public DialogFixture {
 protected:
  void SetUp() override {
    // The base has to run first: it creates the parent window and points the app at it.
    DialogFixture::SetUp();
    D3DLIGHT8 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    // Non-zero values that a float holds exactly. A dialog that built a new light instead of
    // changing the colours would lose them, and ExpectDirectionKept would notice.
    light.Direction.x = 0.25f;
    light.Direction.z = 1.0f;
    app.view.light = light;
  }
  // Runs the given checks once while the dialog is open and then posts the closing command, IDOK
  // or IDCANCEL, whose result it returns.
  int Light(std::function<void()> inside, int end) {
    return Menu(IDM_LIGHT_SETTINGS,
                {WaitDialog("Light Settings", dialog), Do(inside), Post(dialog, end)});
  }
  void ExpectDirectionKept() {
    EXPECT_EQ(app.view.light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(app.view.light.Direction.x, 0.25f);
    EXPECT_EQ(app.view.light.Direction.z, 1.0f);
  }
};

TEST_F(LightDialogFixture, DialogLightOpensAtComponentsAndOkApplies) {
  // A position is ten times the component, capped at 20. The 3.0 at index 9 therefore opens at
  // position 20 although its label still says 3.0.
  const float stored[12] = {0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 0.7f, 3.0f, 0.0f, 2.0f};
  const LRESULT positions[12] = {8, 8, 8, 8, 5, 5, 5, 5, 7, 20, 0, 20};
  const char* labels[12] = {"R   0.8", "G   0.8", "B   0.8", "A   0.8", "R   0.5", "G   0.5",
                            "B   0.5", "A   0.5", "R   0.7", "G   3.0", "B   0.0", "A   2.0"};
  SetComponents(app.view.light, stored);
  const int result = Light(
      [&] {
        for (size_t i = 0; i < 12; ++i) {
          EXPECT_EQ(TrackbarPos(dialog, LIGHT_CONTROL_IDS[i].trackbar), positions[i]) << i;
          EXPECT_EQ(ItemText(dialog, LIGHT_CONTROL_IDS[i].label), labels[i]) << i;
        }
        // Moving changes the label only; the alpha takes part like the others.
        MoveTrackbar(dialog, IDC_LIGHT_AMBIENT_A, 13);
        EXPECT_EQ(ItemText(dialog, IDC_LIGHT_AMBIENT_A_LABEL), "A   1.3");
        EXPECT_EQ(app.view.light.Ambient.a, 0.5f);
      },
      IDOK);
  EXPECT_EQ(result, 1);
  // OK takes the components from the trackbars: the untouched 3.0 comes back as 2.0, and index 7,
  // the ambient alpha, takes the 1.3 of position 13.
  const std::vector<float> expected = {0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f,
                                       0.5f, 1.3f, 0.7f, 2.0f, 0.0f, 2.0f};
  EXPECT_EQ(Components(app.view.light), expected);
  ExpectDirectionKept();
}

TEST_F(LightDialogFixture, DialogLightEveryPositionKeepsItsValue) {
  // Two showings give each of the 21 positions to at least one component.
  for (int showing = 0; showing < 2; ++showing) {
    float values[12];
    int positions[12];
    for (int i = 0; i < 12; ++i) {
      // The first showing covers positions 0 to 11, the second 12 to 20 and then 0, 1 and 2 again,
      // because of the remainder by 21.
      positions[i] = (i + 12 * showing) % 21;
      values[i] = LightPositionToValue(positions[i]);
    }
    SetComponents(app.view.light, values);
    Light(
        [&] {
          for (int i = 0; i < 12; ++i) {
            const int p = positions[i];
            EXPECT_EQ(TrackbarPos(dialog, LIGHT_CONTROL_IDS[i].trackbar), p);
            // The first four characters are the component letter and three blanks, so "R   1.3"
            // leaves "1.3", which position 13 yields as 13 / 10 and 13 % 10.
            EXPECT_EQ(ItemText(dialog, LIGHT_CONTROL_IDS[i].label).substr(4),
                      std::to_string(p / 10) + "." + std::to_string(p % 10));
          }
        },
        IDOK);
    // The comparison is exact, so turning a value into a position and back must return the very
    // same float, with no rounding drift after repeated OKs.
    EXPECT_EQ(Components(app.view.light), std::vector<float>(values, values + 12)) << showing;
  }
}

TEST_F(LightDialogFixture, DialogLightDefaultAndCancel) {
  const float stored[12] = {0.1f, 0.2f, 0.3f, 0.4f, 1.0f, 1.1f, 1.2f, 1.3f, 0.0f, 0.0f, 0.0f, 0.0f};
  SetComponents(app.view.light, stored);
  const std::vector<float> before = Components(app.view.light);
  // Moves, then Cancel.
  EXPECT_EQ(Light([&] { MoveTrackbar(dialog, IDC_LIGHT_DIFFUSE_R, 20); }, IDCANCEL), 0);
  EXPECT_EQ(Components(app.view.light), before);
  // Default shows the defaults but leaves the view alone; Cancel drops them.
  auto pressDefault = [&] {
    // Sent, not posted, so the trackbars and labels are already updated when the next lines read
    // them.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LIGHT_DEFAULT, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(dialog));
    // One default per colour, picked by i / 4: 0 to 3 are diffuse, 4 to 7 ambient and 8 to 11
    // specular.
    const LRESULT defaults[3] = {8, 5, 20};
    const char* labels[3] = {"0.8", "0.5", "2.0"};
    for (size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(TrackbarPos(dialog, LIGHT_CONTROL_IDS[i].trackbar), defaults[i / 4]) << i;
      EXPECT_EQ(ItemText(dialog, LIGHT_CONTROL_IDS[i].label).substr(4), labels[i / 4]) << i;
    }
    EXPECT_EQ(Components(app.view.light), before);
  };
  // The Cancel showing has to come before the OK one: the lambda expects the light to equal the
  // values saved at the start, and OK replaces them.
  EXPECT_EQ(Light(pressDefault, IDCANCEL), 0);
  EXPECT_EQ(Components(app.view.light), before);
  // Default, then OK.
  EXPECT_EQ(Light(pressDefault, IDOK), 1);
  const std::vector<float> defaults(LIGHT_DEFAULT_COMPONENTS, LIGHT_DEFAULT_COMPONENTS + 12);
  EXPECT_EQ(Components(app.view.light), defaults);
  ExpectDirectionKept();
}

}  // namespace
