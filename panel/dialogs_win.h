// The settings dialogs, one object of each held by the application for the whole run.
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <cstdint>

#include "panel/dialog_logic.h"
#include "panel/dialog_object_win.h"

// Window size for the next start: the application's window width and height.
class CDLG_WNDSIZE : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Name of a new saved set; nameBuffer keeps the last confirmed name.
class CDLG_SETITEMNAME : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  char nameBuffer[SET_NAME_BUFFER_SIZE] = {};
};

// Game folder, handed to CAPP_OBJECT::SetGamePath.
class CDLG_FFXIPATH : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Folder of user-made DAT files, handed to CAPP_OBJECT::SetOriginalDatPath.
class CDLG_ORIGINALDATPATH : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// JPEG quality of JPG screenshots; the trackbar shows 100 minus the quality byte.
class CDLG_JPGQUALITY : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND trackbar = nullptr;
};

// The view's eight mouse and keyboard speeds.
class CDLG_CONTROL : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  static int32_t SliderToSpeed(uint32_t position) { return ::SliderToSpeed(position); }
  static uint32_t SpeedToSlider(int32_t speed) { return ::SpeedToSlider(speed); }

  HWND trackbars[SPEED_TRACKBAR_COUNT] = {};
  uint8_t speeds[SPEED_TRACKBAR_COUNT] = {};
};

// The part of a PC-mode model for the single-part export; slot is valid after an OK.
class CDLG_MQO : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  uint8_t slot = 0;
};

// Diffuse, ambient and specular colours of the view's light 0.
class CDLG_LIGHT : public CDLG_OBJECT {
 public:
  INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND trackbars[LIGHT_TRACKBAR_COUNT] = {};
  D3DLIGHT8 light = {};

 private:
  float& Component(size_t index);
  void ShowComponents(HWND dialog);
};
