#include "app/app_object.h"

#include <commdlg.h>
#include <mmsystem.h>

#include <vector>

#include "app/common.h"
#include "app/menu_ids.h"

CAPP_OBJECT::CAPP_OBJECT() {
  startupFinished = false;
  std::vector<char> buffer(32768);
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (length == 0 || length >= buffer.size())
    programFolder = ".\\";
  else
    programFolder = std::string(buffer.data(), length) + "\\";
}

int CAPP_OBJECT::Run(HINSTANCE instance, int showCommand) {
  if (!Initialize(instance, showCommand)) {
    if (mainWindow.window) SendMessageA(mainWindow.window, WM_CLOSE, 0, 0);
    return 0;
  }
  pacer = CFRAME_PACER();
  MSG msg;
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) return static_cast<int>(msg.wParam);
      if (got == -1) return 0;  // a broken queue ends the run instead of dispatching garbage
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    timeBeginPeriod(1);
    if (pacer.Step(timeGetTime(), framePeriod))
      view.RenderFrame();
    else
      Sleep(1);
    timeEndPeriod(1);
  }
}

bool CAPP_OBJECT::Initialize(HINSTANCE instance, int showCommand) {
  const std::string ini = SettingsPath();
  GetPrivateProfileIntA("GENERAL", "Version", 0, ini.c_str());
  CWINDOW_RECT rect;
  rect.x = static_cast<int32_t>(GetPrivateProfileIntA("GENERAL", "MainWindow_X", -10000, ini.c_str()));
  rect.y = static_cast<int32_t>(GetPrivateProfileIntA("GENERAL", "MainWindow_Y", -10000, ini.c_str()));
  windowWidth = static_cast<int32_t>(GetPrivateProfileIntA("GENERAL", "MainWindow_Width", 1024, ini.c_str()));
  windowHeight = static_cast<int32_t>(GetPrivateProfileIntA("GENERAL", "MainWindow_Height", 768, ini.c_str()));
  rect.width = windowWidth;
  rect.height = windowHeight;
  if (!mainWindow.Create(this, instance, showCommand, rect)) return false;
  mainMenu = GetMenu(mainWindow.window);
  if (!mainMenu) return false;

  SetFrameRate(static_cast<uint8_t>(GetPrivateProfileIntA("GENERAL", "fps", 30, ini.c_str())));
  startupFinished = true;
  return true;
}

void CAPP_OBJECT::SetFrameRate(uint8_t rate) {
  const CFRAME_RATE r = ComputeFrameRate(rate);
  frameRate = r.rate;
  view.msPerFrame = r.msPerFrame;
  framePeriod = r.period;
  view.secondsPerFrame = r.secondsPerFrame;
  if (r.radioCommand)
    CheckMenuRadioItem(mainMenu, IDM_FPS30, IDM_FPS60, static_cast<UINT>(r.radioCommand),
                       MF_BYCOMMAND);
}

void CAPP_OBJECT::SaveSettingsOnExit() {
  if (startupFinished) SaveSettings();
}

void CAPP_OBJECT::SaveSettings() {}

bool CAPP_OBJECT::IsMenuChecked(UINT commandId) const {
  const UINT state = GetMenuState(mainMenu, commandId, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return false;  // no such item
  return (state & MF_CHECKED) != 0;
}

int CAPP_OBJECT::RunMenuDialog(UINT) { return 0; }

bool CAPP_OBJECT::ConvertMqoToDat() { return true; }

void CAPP_OBJECT::ChooseBackgroundColor() {
  const uint32_t c = view.backgroundColor;
  const COLORREF initial = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof(CHOOSECOLORA);
  cc.hwndOwner = mainWindow.window;
  cc.rgbResult = initial;
  cc.lpCustColors = customColors;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorA(&cc)) return;
  view.backgroundColor = 0xFF000000u | (static_cast<uint32_t>(GetRValue(cc.rgbResult)) << 16) |
                         (static_cast<uint32_t>(GetGValue(cc.rgbResult)) << 8) |
                         GetBValue(cc.rgbResult);
}
