/*
 * Registers the window class, creates the main window and answers its messages. Menu choices
 * arrive as WM_COMMAND and go through OnCommand to the application object or its view, with
 * ToggleCheck or a radio group updating the marks on the menu. Closing the window leads to
 * WM_DESTROY, where the settings are saved before the message loop is told to end.
 */
#include <string>

#include "app/app_object_win.h"
#include "base/common.h"
#include "app/main_window_rect.h"
#include "app/main_window_win.h"
#include "res/resource_ids.h"

namespace {
const char* const MAIN_CLASS_NAME = "Kestrune";
}

bool CMAIN_WINDOW::Create(CAPP_OBJECT* app, HINSTANCE instance, int showCommand,
                          CWINDOW_RECT& rect) {
  // Set before the window exists, because the message handlers use owner without testing it.
  owner = app;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof(WNDCLASSEXA);
  wc.style = 0;
  wc.lpfnWndProc = CommonWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hIconSm = LoadIconA(nullptr, IDI_WINLOGO);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = "MENU";
  wc.lpszClassName = MAIN_CLASS_NAME;
  if (!RegisterClassExA(&wc)) return false;

  const std::string title =
      std::string(BUILD_TAG) + " version " + FloatToString(PROGRAM_VERSION, 2);

  HWND desktop = GetDesktopWindow();
  if (!desktop) return false;
  RECT desk;
  GetWindowRect(desktop, &desk);
  // Changes the caller's rectangle, so the caller sees the size and position actually used. The
  // desktop window starts at 0,0, which makes its right and bottom its width and height.
  ClampMainWindowRect(rect, desk.right, desk.bottom);

  if (!CWND_OBJECT::Create(MAIN_CLASS_NAME, title.c_str(), WS_SYSMENU | WS_MINIMIZEBOX, rect.x,
                           rect.y, rect.width, rect.height, nullptr, nullptr, instance, true))
    return false;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return true;
}

// Flips the mark and returns the new state, which callers pass straight on to the view.
bool CMAIN_WINDOW::ToggleCheck(UINT id) {
  if (owner->IsMenuChecked(id)) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    return false;
  }
  CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
  return true;
}

LRESULT CMAIN_WINDOW::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // Fetched during creation, so the handle is ready before the first command changes a mark.
      menu = GetMenu(hwnd);
      break;
    case WM_DESTROY:
      // On WM_DESTROY the child windows still exist, so their state can still be read at this
      // point.
      owner->SaveSettingsOnExit();
      PostQuitMessage(0);
      return 0;
    case WM_INITMENU:
      SetFocus(hwnd);
      break;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CMAIN_WINDOW::OnCommand(UINT id) {
  CAPP_OBJECT& app = *owner;
  switch (id) {
    case IDM_EXIT:
      // Takes the same way out as the close button: DefWindowProcA answers WM_CLOSE by destroying
      // the window, and WM_DESTROY then saves the settings.
      SendMessageA(window, WM_CLOSE, 0, 0);
      break;
    case IDM_VERSION: {
      const std::string text = std::string("Kestrune\n") + BUILD_TAG +
                               "\nVersion : " + FloatToString(PROGRAM_VERSION, 2);
      MessageBoxA(window, text.c_str(), "Version Info", MB_ICONINFORMATION);
      break;
    }
    case IDM_MQO_LARGE:
    case IDM_MQO_MEDIUM:
    case IDM_MQO_SMALL:
      // Clears the marks in the whole id range and sets one, so the ids of a group must lie
      // between its first and last.
      CheckMenuRadioItem(menu, IDM_MQO_LARGE, IDM_MQO_SMALL, id, MF_BYCOMMAND);
      break;
    case IDM_FPS30:
      app.SetFrameRate(30);
      break;
    case IDM_FPS60:
      app.SetFrameRate(60);
      break;
    case IDM_MQO_TO_DAT:
      if (!app.ConvertMqoToDat()) app.ShowInfo("The MQO file failed to open.");
      break;
    case IDM_SHOW_DAT_NUMBER:
    case IDM_MOTION_DAT_NUMBERS:
    case IDM_AXIS:
      ToggleCheck(id);
      break;
    case IDM_GAME_FOLDER:
      app.RunMenuDialog(id);
      break;
    case IDM_LIGHTING:
      app.view.SetLighting(ToggleCheck(id));
      break;
    case IDM_WIREFRAME: {
      const bool on = ToggleCheck(id);
      // Lighting cannot be chosen while wireframe is on. Its check mark is left alone, so the
      // choice is still there when the item is enabled again.
      EnableMenuItem(menu, IDM_LIGHTING, MF_BYCOMMAND | (on ? MF_GRAYED : MF_ENABLED));
      app.view.SetWireframe(on);
      break;
    }
    case IDM_WINDOW_SIZE:
    case IDM_RESTORE_BACKUP:
    case IDM_INPUT_SETTINGS:
    case IDM_ORIGINAL_DAT_FOLDER:
    case IDM_LIGHT_SETTINGS:
      app.RunMenuDialog(id);
      break;
    case IDM_BACKGROUND_COLOR:
      app.ChooseBackgroundColor();
      break;
    case IDM_SHOT_CLIPBOARD:
    case IDM_SHOT_BMP:
      CheckMenuRadioItem(menu, IDM_SHOT_CLIPBOARD, IDM_SHOT_JPG, id, MF_BYCOMMAND);
      break;
    case IDM_SHOT_JPG:
      app.RunMenuDialog(id);
      // The mark moves only after the dialog has returned, and whatever its outcome.
      CheckMenuRadioItem(menu, IDM_SHOT_CLIPBOARD, IDM_SHOT_JPG, IDM_SHOT_JPG, MF_BYCOMMAND);
      break;
    case IDM_DIM_TEXTURES:
      app.view.SetDimTextures(ToggleCheck(id));
      break;
    case IDM_NO_DIRECTINPUT:
    case IDM_LIST_WIDTH:
      // Only the mark changes now, hence the note about restarting.
      ToggleCheck(id);
      MessageBoxA(window, "For the setting to take effect, restart the viewer.", "Note",
                  MB_ICONINFORMATION);
      break;
    default:
      break;
  }
}
