// The control panel in a main-window-like parent, for the Win32 tests of the panel and of what
// runs through it: an application object with the menu resource and a fresh program folder of
// its own (with an empty List folder); Build creates the parent at a settings window size and
// the panel with all its controls in it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "panel/panel_window_win.h"
#include "tests/win/win_test_support.h"

namespace wintest {

// The rows of a combo box's list.
inline std::vector<std::string> ComboRows(HWND combo) {
  std::vector<std::string> rows;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[512] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}

// A pick in a list's drop-down: the selection changes and its list tells the combo box.
inline void Pick(HWND combo, int row) {
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  SendMessageA(combo, WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(info.hwndList));
}

class PanelInParent : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder("panel");
    CreateDirectoryA((folder + "List").c_str(), nullptr);
    app.reset(new CAPP_OBJECT());
    app->programFolder = folder;
    app->mainMenu = LoadMenuA(GetModuleHandleA(nullptr), "MENU");
    ASSERT_NE(app->mainMenu, nullptr);
    app->characterModel.Initialize(&app->modelHost);
  }

  void TearDown() override {
    if (app->mainWindow.window) DestroyWindow(app->mainWindow.window);
    if (app->mainMenu) DestroyMenu(app->mainMenu);
    app.reset();
    DeleteTree(folder);
  }

  // Creates the parent at the settings size and the panel with all its controls; the panel
  // asks `listWidth` for the list-width setting (counted in listWidthReads).
  bool Build(int32_t settingsWidth, int32_t settingsHeight, bool listWidth = false) {
    app->windowWidth = settingsWidth;
    app->windowHeight = settingsHeight;
    HWND main =
        CreateParentWindow(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, settingsWidth, settingsHeight);
    if (!main) return false;
    app->mainWindow.window = main;
    RECT client;
    GetClientRect(main, &client);
    clientWidth = client.right;
    clientHeight = client.bottom;
    return CreatePanel(*app, GetModuleHandleA(nullptr), clientWidth, clientHeight, [&] {
      ++listWidthReads;
      return listWidth;
    });
  }

  HWND Handle(int id) { return app->GetControlHandle(id); }

  std::unique_ptr<CAPP_OBJECT> app;
  std::string folder;
  int32_t clientWidth = 0, clientHeight = 0;
  int listWidthReads = 0;
};

}  // namespace wintest
