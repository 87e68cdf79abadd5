// The control panel in a main-window-like parent, for the Win32 tests of the panel and of what
// runs through it: an application object with the menu resource and a fresh program folder of
// its own (with an empty List folder); Build creates the parent at a settings window size and
// the panel with all its controls in it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "app/app_object.h"
#include "panel/panel_window.h"
#include "tests/win/win_test_support.h"

namespace wintest {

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
    HWND main = CreateParentWindow(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, settingsWidth,
                                   settingsHeight);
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
