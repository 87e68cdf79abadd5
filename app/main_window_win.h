// The main window: its class, its menu commands and the end of the run.
#pragma once

#include <windows.h>

#include "base/window_rect.h"
#include "base/wnd_object_win.h"

class CMAIN_WINDOW : public CWND_OBJECT {
 public:
  bool Create(CAPP_OBJECT* app, HINSTANCE instance, int showCommand, CWINDOW_RECT& rect);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  HMENU menu = nullptr;

 private:
  bool ToggleCheck(UINT id);
  void OnCommand(UINT id);
};
