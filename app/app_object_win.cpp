/*
 * Carries the application from its start to its exit: it builds the main window, view and panel,
 * runs the message and frame loop, and saves the user's choices. Settings travel through a
 * CSETTINGS_STATE in both directions: Initialize reads it from the ini file in stages and spreads
 * it over members, menu and controls, and SaveSettings collects it from there again. Much of the
 * state between those two calls lives only in menu check marks, list rows and the slider. The
 * startupFinished flag joins the two halves, since the exit save runs only after a complete
 * startup.
 */
#include "app/app_object_win.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>

#include <vector>

#include "base/common.h"
#include "app/settings.h"
#include "app/settings_store_win.h"
#include "app/main_window_rect.h"
#include "mqo/convert_win.h"
#include "panel/panel_layout.h"
#include "res/resource_ids.h"

// The program folder is the current directory at construction time, stored with a trailing
// backslash because SettingsPath appends the file name without a separator.
CAPP_OBJECT::CAPP_OBJECT() {
  startupFinished = false;
  std::vector<char> buffer(32768);
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  // Zero means the call failed; a value as large as the buffer or larger is the size it would have
  // needed. Neither leaves a usable path, so a relative one takes over.
  if (length == 0 || length >= buffer.size())
    programFolder = ".\\";
  else
    programFolder = std::string(buffer.data(), length) + "\\";
}

int CAPP_OBJECT::Run(HINSTANCE instance, int showCommand) {
  if (!Initialize(instance, showCommand)) {
    // Initialize can fail before or after the window exists. In both cases startupFinished is
    // still false, so SaveSettingsOnExit writes nothing.
    if (mainWindow.window) SendMessageA(mainWindow.window, WM_CLOSE, 0, 0);
    return 0;
  }
  pacer = CFRAME_PACER();
  MSG msg;
  for (;;) {
    // Waiting messages go first: a frame is considered only when the queue is empty. The peek
    // leaves the message in place so that GetMessageA fetches it and reports WM_QUIT as 0.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) return static_cast<int>(msg.wParam);
      if (got == -1) return 0;  // a broken queue ends the run instead of dispatching garbage
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    // One-millisecond timer resolution keeps timeGetTime and Sleep(1) fine enough for pacing. Each
    // timeBeginPeriod needs a timeEndPeriod with the same value, so nothing may leave the loop
    // between them.
    timeBeginPeriod(1);
    if (pacer.Step(timeGetTime(), framePeriod))
      view.RenderFrame();
    else
      Sleep(1);
    timeEndPeriod(1);
  }
}

// The order of the steps matters: each stage reads just the settings it needs, and later stages
// use the window, menu, view and panel made earlier. Any false return leaves startupFinished
// unset.
bool CAPP_OBJECT::Initialize(HINSTANCE instance, int showCommand) {
  CPROFILE_STORE store(SettingsPath());
  CSETTINGS_STATE settings;

  ReadWindowSettings(store, settings);
  windowWidth = settings.windowWidth;
  windowHeight = settings.windowHeight;
  CWINDOW_RECT rect = {settings.windowX, settings.windowY, windowWidth, windowHeight};
  if (!mainWindow.Create(this, instance, showCommand, rect)) return false;
  mainMenu = GetMenu(mainWindow.window);
  if (!mainMenu) return false;
  RECT client;
  GetClientRect(mainWindow.window, &client);
  const int32_t clientWidth = client.right;
  const int32_t clientHeight = client.bottom;

  characterModel.Initialize(&modelHost);

  // Game folder: the setting, else the registry; then the folder of user-made DAT files.
  ReadFolderSettings(store, settings, [this]() {
    // FindGameFolder may show a message box owned by the main window, so this stage comes after
    // the window's creation.
    FindGameFolder();
    return gameFolder;
  });
  gameFolder = settings.gameFolder;
  originalDatFolder = settings.originalDatFolder;

  const uint8_t f = ChoosePanelFontHeight(windowWidth, windowHeight);
  // The panel is 20 font heights wide and the view gets the rest: a height of 12 in a client area
  // 1000 wide gives 240 for the panel and 760 for the view.
  const int32_t panelWidth = 20 * f;

  ReadInputModeSetting(store, settings);
  const bool noDirectInput = settings.menuChecked[MENU_FLAG_NOT_USE_DIRECTINPUT];
  if (noDirectInput) CheckMenuItem(mainMenu, IDM_NO_DIRECTINPUT, MF_BYCOMMAND | MF_CHECKED);
  if (!view.Create(this, instance, mainWindow.window, 0, 0, clientWidth - panelWidth, clientHeight,
                   !noDirectInput))
    return false;

  // The panel reads ListWidth in the middle of its layout and checks its menu item.
  if (!CreatePanel(*this, instance, clientWidth, clientHeight, [&]() {
        ReadListWidthSetting(store, settings);
        return settings.menuChecked[MENU_FLAG_LIST_WIDTH];
      }))
    return false;
  UpdateWindow(mainWindow.window);

  // Needs gameFolder, and comes after the panel because ShowInfo drops its text while no
  // Information box is registered. The result is not tested here, so startup goes on without a
  // table.
  LoadFileTable();

  ReadRemainingSettings(store, settings);
  SetFrameRate(settings.frameRate);
  view.backgroundColor = settings.screenColor;
  for (int i = 0; i < 16; ++i) customColors[i] = settings.customColors[i];
  auto check = [this](UINT id) { CheckMenuItem(mainMenu, id, MF_BYCOMMAND | MF_CHECKED); };
  if (settings.menuChecked[MENU_FLAG_LIGHT]) {
    check(IDM_LIGHTING);
    view.SetLighting(true);
  }
  if (settings.menuChecked[MENU_FLAG_WIREFRAME]) {
    check(IDM_WIREFRAME);
    // Wireframe greys the lighting command but leaves its check mark, so the lighting choice is
    // still saved.
    EnableMenuItem(mainMenu, IDM_LIGHTING, MF_BYCOMMAND | MF_GRAYED);
    view.SetWireframe(true);
  }
  if (settings.menuChecked[MENU_FLAG_AXIS]) check(IDM_AXIS);
  if (settings.menuChecked[MENU_FLAG_TEX_BRIGHT]) {
    check(IDM_DIM_TEXTURES);
    view.SetDimTextures(true);
  }
  if (settings.menuChecked[MENU_FLAG_SHOW_FILE_NAME]) check(IDM_SHOW_DAT_NUMBER);
  if (settings.menuChecked[MENU_FLAG_MOTION_FILE_NAME]) check(IDM_MOTION_DAT_NUMBERS);
  for (int i = 0; i < 3; ++i) {
    if (settings.screenshotChecked[i])
      CheckMenuRadioItem(mainMenu, IDM_SHOT_CLIPBOARD, IDM_SHOT_JPG,
                         static_cast<UINT>(SCREENSHOT_RADIO_COMMANDS[i]), MF_BYCOMMAND);
    if (settings.mqoSizeChecked[i])
      CheckMenuRadioItem(mainMenu, IDM_MQO_LARGE, IDM_MQO_SMALL,
                         static_cast<UINT>(MQO_SIZE_RADIO_COMMANDS[i]), MF_BYCOMMAND);
  }
  jpegQuality = settings.jpegQuality;

  // The race list keeps one row for NPC mode (0) and one for PC mode (1). All rows are set before
  // the click below, which notifies the parent window as a user's click would.
  raceList.SetCurrentIndex(settings.npcRow, 0);
  raceList.SetCurrentIndex(settings.pcRow, 1);
  for (size_t i = 0; i < PART_ROW_COUNT; ++i) partLists[i].SetCurrentIndex(settings.partRows[i], 0);
  SendMessageA(settings.npcMode ? npcRadio.window : pcRadio.window, BM_CLICK, 0, 0);

  SendMessageA(speedSlider.window, TBM_SETPOS, TRUE, settings.motionSpeed);
  // Reads the slider position just set and passes it on to the speed label and the view.
  UpdateMotionSpeed();
  characterModel.paused = 0;
  view.SetSpeeds(settings.speeds);
  // Starts from a copy of the current light, so the fields other than the three colours keep their
  // values. The settings hold four floats per colour: ambient, i = 1, takes entries 4 to 7.
  D3DLIGHT8 colors = *view.GetLight();
  D3DCOLORVALUE* parts[3] = {&colors.Diffuse, &colors.Ambient, &colors.Specular};
  for (int i = 0; i < 3; ++i) {
    parts[i]->r = settings.lightColors[i * 4 + 0];
    parts[i]->g = settings.lightColors[i * 4 + 1];
    parts[i]->b = settings.lightColors[i * 4 + 2];
    parts[i]->a = settings.lightColors[i * 4 + 3];
  }
  view.SetLightColors(&colors);

  // Set last, because from here on SaveSettingsOnExit may overwrite the ini file.
  startupFinished = true;
  SetFocus(view.window);
  return true;
}

void CAPP_OBJECT::SetFrameRate(uint8_t rate) {
  const CFRAME_RATE r = ComputeFrameRate(rate);
  // Keeps the rate that ComputeFrameRate returns, not the argument; this is also the value
  // SaveSettings stores.
  frameRate = r.rate;
  view.msPerFrame = r.msPerFrame;
  framePeriod = r.period;
  view.secondsPerFrame = r.secondsPerFrame;
  if (r.radioCommand)
    CheckMenuRadioItem(mainMenu, IDM_FPS30, IDM_FPS60, static_cast<UINT>(r.radioCommand),
                       MF_BYCOMMAND);
}

void CAPP_OBJECT::SaveSettingsOnExit() {
  // After an incomplete startup the controls do not yet hold the user's settings, and saving them
  // would replace the stored ones.
  if (startupFinished) SaveSettings();
}

void CAPP_OBJECT::SaveSettings() {
  CSETTINGS_STATE settings;
  // The restored position, also while the window is minimised.
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (GetWindowPlacement(mainWindow.window, &placement)) {
    CWINDOW_CORNER corner = {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    // In workspace coordinates (except for tool windows): the next start places the window in
    // screen coordinates.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    // Workspace coordinates count from the corner of the work area: with a 40-pixel taskbar along
    // the top, a stored top of 100 is 140 on the screen.
    if (!(GetWindowLongA(mainWindow.window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
        GetMonitorInfoA(MonitorFromWindow(mainWindow.window, MONITOR_DEFAULTTONEAREST), &monitor))
      corner = WorkspaceToScreen(corner, {monitor.rcMonitor.left, monitor.rcMonitor.top},
                                 {monitor.rcWork.left, monitor.rcWork.top});
    settings.windowX = corner.x;
    settings.windowY = corner.y;
  } else {
    RECT r = {};
    GetWindowRect(mainWindow.window, &r);
    settings.windowX = r.left;
    settings.windowY = r.top;
  }
  settings.windowWidth = windowWidth;
  settings.windowHeight = windowHeight;
  settings.frameRate = frameRate;
  settings.screenColor = view.backgroundColor;
  for (int i = 0; i < 16; ++i) settings.customColors[i] = customColors[i];
  // The index into SETTINGS_MENU_FLAGS is the same MENU_FLAG_ index that Initialize uses on
  // menuChecked.
  for (int i = 0; i < MENU_FLAG_COUNT; ++i)
    settings.menuChecked[i] = IsMenuChecked(static_cast<UINT>(SETTINGS_MENU_FLAGS[i].commandId));
  for (int i = 0; i < 3; ++i) {
    settings.screenshotChecked[i] = IsMenuChecked(static_cast<UINT>(SCREENSHOT_RADIO_COMMANDS[i]));
    settings.mqoSizeChecked[i] = IsMenuChecked(static_cast<UINT>(MQO_SIZE_RADIO_COMMANDS[i]));
  }
  settings.jpegQuality = jpegQuality;
  settings.npcMode = SendMessageA(npcRadio.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // Both rows are saved whatever the current mode.
  settings.npcRow = raceList.GetCurrentIndex(0);
  settings.pcRow = raceList.GetCurrentIndex(1);
  for (size_t i = 0; i < PART_ROW_COUNT; ++i)
    settings.partRows[i] = partLists[i].GetCurrentIndex(0);
  settings.motionSpeed = static_cast<int32_t>(SendMessageA(speedSlider.window, TBM_GETPOS, 0, 0));
  const uint8_t* speeds = view.GetSpeeds();
  for (size_t i = 0; i < SPEED_COUNT; ++i) settings.speeds[i] = speeds[i];
  const D3DLIGHT8* light = view.GetLight();
  const D3DCOLORVALUE* parts[3] = {&light->Diffuse, &light->Ambient, &light->Specular};
  for (int i = 0; i < 3; ++i) {
    settings.lightColors[i * 4 + 0] = parts[i]->r;
    settings.lightColors[i * 4 + 1] = parts[i]->g;
    settings.lightColors[i * 4 + 2] = parts[i]->b;
    settings.lightColors[i * 4 + 3] = parts[i]->a;
  }
  CPROFILE_UPDATE store(SettingsPath());
  WriteSettingsOnExit(store, settings);
  // Commit returns the failure text, which is empty on success and then shows no box.
  ReportSettingsFailure(store.Commit());
}

void CAPP_OBJECT::ReportSettingsFailure(const std::string& text) {
  if (!text.empty()) MessageBoxA(mainWindow.window, text.c_str(), "Error", MB_ICONWARNING);
}

bool CAPP_OBJECT::IsMenuChecked(UINT commandId) const {
  const UINT state = GetMenuState(mainMenu, commandId, MF_BYCOMMAND);
  // Without this test a missing item would count as checked, since -1 has every bit set,
  // MF_CHECKED included.
  if (state == static_cast<UINT>(-1)) return false;  // no such item
  return (state & MF_CHECKED) != 0;
}

int CAPP_OBJECT::RunMenuDialog(UINT commandId) {
  HWND parent = mainWindow.window;
  switch (commandId) {
    case IDM_GAME_FOLDER:
      return gameFolderDialog.ShowDialog(this, parent, DLG_FFXIPATH);
    case IDM_WINDOW_SIZE:
      return windowSizeDialog.ShowDialog(this, parent, DLG_WNDSIZE);
    case IDM_SHOT_JPG:
      return jpegQualityDialog.ShowDialog(this, parent, DLG_JPGQUALITY);
    case IDM_INPUT_SETTINGS:
      return inputSpeedDialog.ShowDialog(this, parent, DLG_CONTROL);
    case IDM_ORIGINAL_DAT_FOLDER:
      return originalDatFolderDialog.ShowDialog(this, parent, DLG_ORIGINALDATPATH);
    case IDM_LIGHT_SETTINGS:
      return lightDialog.ShowDialog(this, parent, DLG_LIGHT);
    case IDM_RESTORE_BACKUP:
      return backupDialog.ShowDialog(this, parent, DLG_BACKUP);
    default:
      return 0;
  }
}

bool CAPP_OBJECT::ConvertMqoToDat() {
  CWIN_CONVERT_PLATFORM platform(mainWindow.window, programFolder, &view);
  // The leading :: selects the free function; the plain name would find this member instead.
  return ::ConvertMqoToDat(characterModel, platform);
}

void CAPP_OBJECT::ChooseBackgroundColor() {
  const uint32_t c = view.backgroundColor;
  // The view keeps red in the high colour byte and COLORREF keeps it in the lowest: 0xFF204060
  // becomes 0x00604020.
  const COLORREF initial = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof(CHOOSECOLORA);
  cc.hwndOwner = mainWindow.window;
  cc.rgbResult = initial;
  // The dialog edits these 16 entries in place, and SaveSettings stores them.
  cc.lpCustColors = customColors;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorA(&cc)) return;
  // Swaps the bytes back and sets alpha to 0xFF, whatever it was before.
  view.backgroundColor = 0xFF000000u | (static_cast<uint32_t>(GetRValue(cc.rgbResult)) << 16) |
                         (static_cast<uint32_t>(GetGValue(cc.rgbResult)) << 8) |
                         GetBValue(cc.rgbResult);
}
