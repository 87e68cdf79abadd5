// The one application object: owns every long-lived object of the run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/app_services.h"  // Services
#include "app/info_text.h"
#include "app/pacing.h"
#include "app/main_window_win.h"
#include "panel/panel_window_win.h"  // Panel
#include "panel/dialogs_win.h"       // Dialogs
#include "model/character_model.h"
#include "model/file_table.h"
#include "mqo/backup_win.h"  // Dialogs: restore from backup
#include "view/view_window_win.h"

// lParam of WM_ENABLE through CAPP_OBJECT::SendControlMessage.
static const LPARAM CONTROL_ENABLE_SET = 0;
static const LPARAM CONTROL_ENABLE_QUERY = 1;

class CAPP_OBJECT;

// While it lives, the Information box shows the first line it is given and counts the others;
// at its end one line reports how many were held back (a search through many unreadable files).
class CINFO_LIMIT_SCOPE {
 public:
  explicit CINFO_LIMIT_SCOPE(CAPP_OBJECT& app);
  ~CINFO_LIMIT_SCOPE();
  CINFO_LIMIT_SCOPE(const CINFO_LIMIT_SCOPE&) = delete;
  CINFO_LIMIT_SCOPE& operator=(const CINFO_LIMIT_SCOPE&) = delete;

 private:
  CAPP_OBJECT& app_;
  CINFO_LINE_LIMIT limit_;
  CINFO_LINE_LIMIT* previous_;
};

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
  // Writes the settings at shutdown; a failure is shown in an "Error" box.
  void SaveSettings();
  // An "Error" box with the text when it is not empty (the settings file was not changed).
  void ReportSettingsFailure(const std::string& text);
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
  // Panel: the panel window and every control object on it, in panel order.
  CPANEL_WINDOW panel;
  CSTATIC_OBJECT datNameLabel;  // window id 3000, addressed as 5200
  CRADIO_OBJECT npcRadio;
  CRADIO_OBJECT pcRadio;
  CNUMBER_EDIT fileIdDisplay;
  CUPDOWN_OBJECT fileIdUpDown;
  CCOMBO_OBJECT raceList;
  CSET_COMBO setList;
  CCONTROL_OBJECT saveButton;
  CCONTROL_OBJECT delButton;
  CCONTROL_OBJECT editButton;
  CCOMBO_OBJECT partLists[9];  // Face, Head, Body, Hands, Legs, Feet, Main, Sub, Ranged
  CCOMBO_OBJECT motionTypeList;
  CMOTION_COMBO motionList;
  CNUMBER_EDIT frameDisplay;
  CUPDOWN_OBJECT frameUpDown;
  CCONTROL_OBJECT stopButton;
  CSTATIC_OBJECT motionSpeedLabel;
  CTRACKBAR_OBJECT speedSlider;
  CCONTROL_OBJECT setToMqoButton;
  CCONTROL_OBJECT datToMqoButton;
  CCONTROL_OBJECT infoBox;
  CCONTROL_OBJECT clearButton;
  // End of Panel
  uint16_t framePeriod = 100;
  uint8_t frameRate = 30;
  COLORREF customColors[16] = {};
  HMENU mainMenu = nullptr;
  bool startupFinished = false;
  CVIEW_WINDOW view;
  // Dialogs: one object per dialog template, in this order.
  CDLG_WNDSIZE windowSizeDialog;
  CDLG_SETITEMNAME setNameDialog;
  CDLG_FFXIPATH gameFolderDialog;
  CDLG_ORIGINALDATPATH originalDatFolderDialog;
  CDLG_JPGQUALITY jpegQualityDialog;
  CDLG_CONTROL inputSpeedDialog;
  CDLG_MQO mqoPartDialog;
  CDLG_BACKUP backupDialog;
  CDLG_LIGHT lightDialog;
  // End of Dialogs
  int32_t windowWidth = 1024;
  int32_t windowHeight = 768;
  std::string programFolder;
  std::string gameFolder;
  std::string originalDatFolder;
  uint8_t fileTableResult = CFILE_TABLE::LOAD_FAILED;
  uint8_t jpegQuality = 85;
  CFILE_TABLE fileTable;
  // Before the model, which calls it up to the end of its own destruction.
  CAPP_MODEL_HOST modelHost{this};
  CCHARACTER_MODEL characterModel;

  CFRAME_PACER pacer;

  // Services
  // Control access by control id. The panel registers each control object under its id (the
  // Information box under 5500); ids from 3100 to 5900 in steps of 100 can be registered.
  void RegisterControl(int controlId, CWND_OBJECT* control);
  void RegisterSpeedLabel(CWND_OBJECT* label) { registeredSpeedLabel = label; }
  // The object registered under the id, null for none.
  CWND_OBJECT* RegisteredControl(int controlId) const;
  int GetControlValue(int controlId);
  HWND GetControlHandle(int controlId) const;
  // Sends the message to the control of that id (0 for an id without one). WM_ENABLE is carried
  // out instead, so that every control reached by id is enabled, disabled and asked the same
  // way: lParam CONTROL_ENABLE_SET enables (wParam TRUE) or disables it and gives EnableWindow's
  // result, lParam CONTROL_ENABLE_QUERY gives IsWindowEnabled.
  LRESULT SendControlMessage(int controlId, UINT message, WPARAM wParam, LPARAM lParam);
  void SetControlText(int controlId, const std::string& text);
  CDAT_ITEM GetRaceItem();
  void UpdateMotionSpeed();
  // Equipment sets: the race or NPC model and the nine parts, in slot order.
  void ApplyEquipmentItems(const CDAT_ITEM (&items)[EQUIPMENT_ENTRY_COUNT]);
  void CollectEquipmentItems(CDAT_ITEM (&items)[EQUIPMENT_ENTRY_COUNT]);
  void ApplyEquipmentSet(const CEQUIP_SET& set);
  // Asks for a name and adds the current selection to the saved-set list; false when the
  // dialog was not confirmed or the set was not added.
  bool SaveEquipmentSet();
  bool DeleteEquipmentSet();
  // Files, folders and DAT paths.
  // The whole file through the one reader; a failure is reported in the Information box.
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint32_t& size);
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint32_t& size,
                     uint64_t maxSize);
  std::string MakeDatPath(const CDAT_ITEM& item) const;
  bool ResolveItemFile(CDAT_ITEM& item) const;
  void ResolveItemFileId(CDAT_ITEM& item) const;
  void SetGamePath(const std::string& text);
  void SetOriginalDatPath(const std::string& text);
  void FindGameFolder();
  // Loads the file-id table from the game folder through ReadWholeFile; keeps and returns the
  // result in fileTableResult.
  uint8_t LoadFileTable();

  static const int CONTROL_SLOT_COUNT = 29;  // ids 3100 .. 5900
  CWND_OBJECT* controls[CONTROL_SLOT_COUNT] = {};
  CWND_OBJECT* registeredSpeedLabel = nullptr;
  // While set (CINFO_LIMIT_SCOPE), ShowInfo shows only the first of the lines it is given.
  CINFO_LINE_LIMIT* infoLineLimit = nullptr;
  // End of Services
};
