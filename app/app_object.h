// The one application object: owns every long-lived object of the run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/pacing.h"
#include "app/wnd_object.h"
#include "model/character_model.h"
#include "model/file_table.h"
#include "view/view_window.h"

class CAPP_OBJECT {
 public:
  CAPP_OBJECT();
  ~CAPP_OBJECT() = default;
  CAPP_OBJECT(const CAPP_OBJECT&) = delete;
  CAPP_OBJECT& operator=(const CAPP_OBJECT&) = delete;

  int Run(HINSTANCE instance, int showCommand);
  bool Initialize(HINSTANCE instance, int showCommand);
  void SetFrameRate(uint8_t rate);
  void SaveSettingsOnExit();
  void SaveSettings();
  void ChooseBackgroundColor();
  HWND GetMainWindowHandle() const { return mainWindow.window; }
  bool IsMenuChecked(UINT commandId) const;
  // Runs the dialog that a menu command opens (folders, window size, quality, input, light,
  // backup); returns what the dialog returned.
  int RunMenuDialog(UINT commandId);
  bool ConvertMqoToDat();
  void ShowInfo(const char* text);
  std::string SettingsPath() const { return programFolder + "Kestrune.ini"; }

  // Members in their construction order.
  CMAIN_WINDOW mainWindow;
  uint16_t framePeriod = 100;
  uint8_t frameRate = 30;
  COLORREF customColors[16] = {};
  HMENU mainMenu = nullptr;
  bool startupFinished = false;
  CVIEW_WINDOW view;
  int32_t windowWidth = 1024;
  int32_t windowHeight = 768;
  std::string programFolder;
  std::string gameFolder;
  std::string originalDatFolder;
  uint8_t fileTableResult = 0;
  uint8_t jpegQuality = 85;
  CFILE_TABLE fileTable;
  CCHARACTER_MODEL characterModel;

  CFRAME_PACER pacer;
};
