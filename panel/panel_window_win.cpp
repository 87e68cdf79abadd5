/*
 * Builds the selection panel and routes its controls' notifications to the application object.
 * CreatePanel registers the control objects, creates the panel window, measures its client area
 * and walks the computed layout, handing entry after entry to CreateLayoutControl, which picks the
 * object for the id and creates its window. From then on the controls notify their parent, whose
 * WindowProc reads or changes other controls by id through SendControlMessage. The application
 * object is the shared state: it holds the control objects, and the panel and its id-bearing
 * controls reach it through owner.
 */
#include "panel/panel_window_win.h"

#include <commctrl.h>

#include "app/app_object_win.h"
#include "base/common.h"
#include "mqo/mqo_export.h"
#include "mqo/mqo_export_win.h"
#include "panel/dialog_logic.h"
#include "panel/number_display.h"
#include "panel/panel_layout.h"
#include "panel/tab_ring.h"
#include "res/resource_ids.h"

void SetPanelFont(HWND window, uint8_t height) {
  if (height == 0 || window == nullptr) return;
  // One font object per control, never deleted: the controls use them until the program ends.
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0,
                           PROOF_QUALITY, FIXED_PITCH | FF_MODERN, PANEL_FONT_FACE);
  // When no font could be created the control simply keeps the one it has. The final TRUE makes it
  // redraw at once.
  if (font != nullptr) SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// ---------------------------------------------------------------------------------------------
// The panel

bool CPANEL_WINDOW::Create(CAPP_OBJECT* newOwner, HINSTANCE instance, HWND parent,
                           const CWINDOW_RECT& rect) {
  // Set before the window exists, so that a message arriving during creation can find it. While
  // owner is null, WindowProc hands messages straight to the base class.
  owner = newOwner;
  return CWND_OBJECT::Create(
      "STATIC", "", WS_CHILD | WS_VISIBLE | WS_DLGFRAME, rect.x, rect.y, rect.width, rect.height,
      parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(PANEL_ID_PANEL)), instance, true);
}

// The cases end in break, not return, so a handled message still reaches the base class at the
// end, and that call supplies the result.
LRESULT CPANEL_WINDOW::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CAPP_OBJECT* app = owner;
  if (app != nullptr) {
    switch (message) {
      case WM_COMMAND: {
        const uint16_t id = LOWORD(wParam);
        const uint16_t code = HIWORD(wParam);
        if (id == PANEL_ID_STOP_BUTTON && code == BN_CLICKED) {
          // The push-like check button has toggled itself before it notifies.
          const HWND stop = reinterpret_cast<HWND>(lParam) != nullptr
                                ? reinterpret_cast<HWND>(lParam)
                                : app->stopButton.window;
          const bool checked = SendMessageA(stop, BM_GETCHECK, 0, 0) == BST_CHECKED;
          // Stop checked means paused, and only then are the frame display and its up-down usable:
          // checked enables both and sets paused to 1, unchecked disables both and sets it to 0.
          // The three must change together.
          app->SendControlMessage(PANEL_ID_FRAME_DISPLAY, WM_ENABLE, checked ? TRUE : FALSE,
                                  CONTROL_ENABLE_SET);
          app->SendControlMessage(PANEL_ID_FRAME_UPDOWN, WM_ENABLE, checked ? TRUE : FALSE,
                                  CONTROL_ENABLE_SET);
          app->characterModel.paused = checked ? 1 : 0;
        } else if (id == PANEL_ID_SAVE_BUTTON) {
          app->SaveEquipmentSet();
        } else if (id == PANEL_ID_DEL_BUTTON) {
          app->DeleteEquipmentSet();
        } else if (id == PANEL_ID_CLEAR_BUTTON) {
          app->ShowInfo(nullptr);
        } else if (id == PANEL_ID_SET_TO_MQO && code == BN_CLICKED) {
          if (!ExportMqo(*app, MQO_EXPORT_WHOLE_MODEL))
            app->ShowInfo("The MQO file failed to save.");
        } else if (id == PANEL_ID_DAT_TO_MQO && code == BN_CLICKED) {
          // PC mode asks for the part; NPC mode exports slot 0 at once.
          uint8_t slot = 0;
          // Starts true so that the branch without a dialog goes on to export slot 0.
          bool chosen = true;
          // The enabled state of the Face list tells the two modes apart. With
          // CONTROL_ENABLE_QUERY as last argument WM_ENABLE changes nothing and answers whether
          // the control is enabled; with CONTROL_ENABLE_SET it applies wParam.
          if (app->SendControlMessage(PANEL_ID_FACE_LIST, WM_ENABLE, 0, CONTROL_ENABLE_QUERY) !=
              0) {
            chosen = app->mqoPartDialog.ShowDialog(app, hwnd, DLG_MQO) > 0;
            slot = app->mqoPartDialog.slot;
          }
          // A dialog left without a choice stops here: ExportMqo is not called and no failure text
          // appears.
          if (chosen && !ExportMqo(*app, slot)) app->ShowInfo("The MQO file failed to save.");
        }
        break;
      }
      case WM_HSCROLL:
        // A window's own scroll bar sends lParam 0, while a trackbar sends its window handle.
        // Checking for 0 first keeps a missing slider handle from matching.
        if (lParam != 0 &&
            reinterpret_cast<HWND>(lParam) == app->GetControlHandle(PANEL_ID_SPEED_SLIDER))
          app->UpdateMotionSpeed();
        break;
      case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code has to be checked before the cast below, because lParam points to an NMUPDOWN
        // only for UDN_DELTAPOS; other notifications carry other structures.
        if (header != nullptr && header->code == static_cast<UINT>(UDN_DELTAPOS) &&
            (wParam == PANEL_ID_FILE_ID_UPDOWN || wParam == PANEL_ID_FRAME_UPDOWN)) {
          const NMUPDOWN* change = reinterpret_cast<const NMUPDOWN*>(lParam);
          // The step is replayed as a key press on the display that belongs to the up-down, so
          // arrow clicks and keyboard steps share the display's own handling. A key of 0 means
          // there is no step to send.
          const uint32_t key = UpDownKey(change->iDelta);
          if (key != 0)
            app->SendControlMessage(UpDownDisplayId(static_cast<uint16_t>(wParam)), WM_KEYDOWN, key,
                                    0);
        }
        break;
      }
      default:
        break;
    }
  }
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Plain controls

bool CCONTROL_OBJECT::Create(CAPP_OBJECT* newOwner, const char* className, const char* text,
                             DWORD style, const CWINDOW_RECT& rect, HWND parent, uint16_t id,
                             HINSTANCE instance, bool subclass, uint8_t fontHeight) {
  // Both fields are filled before the window is created, because WindowProc compares controlId and
  // uses owner as soon as messages arrive.
  owner = newOwner;
  controlId = id;
  if (!CWND_OBJECT::Create(className, text, style | WS_CHILD | WS_VISIBLE, rect.x, rect.y,
                           rect.width, rect.height, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, subclass))
    return false;
  // Needs the window, so it follows the successful creation. A fontHeight of 0 leaves the system
  // font.
  SetPanelFont(window, fontHeight);
  return true;
}

// Return in the Information box makes the same ShowInfo(nullptr) call as the Clear button. The key
// press is still passed on to the base class.
LRESULT CCONTROL_OBJECT::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN && controlId == PANEL_ID_INFO_BOX &&
      owner != nullptr)
    owner->ShowInfo(nullptr);
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}

namespace {

// Wraps the enabled query as a test that the Tab ring functions can call for an id. The state is
// asked at each call, not stored, so controls enabled or disabled since the last Tab are seen
// correctly. With a null app every control counts as disabled.
CONTROL_ENABLED_QUERY EnabledQuery(CAPP_OBJECT* app) {
  return [app](uint16_t id) {
    return app != nullptr && app->SendControlMessage(id, WM_ENABLE, 0, CONTROL_ENABLE_QUERY) != 0;
  };
}

}  // namespace

HWND CCONTROL_OBJECT::NextFocusControl() {
  if (owner == nullptr) return nullptr;
  return owner->GetControlHandle(NextFocusControlId(controlId, EnabledQuery(owner)));
}

HWND CCONTROL_OBJECT::PrevFocusControl() {
  if (owner == nullptr) return nullptr;
  return owner->GetControlHandle(PrevFocusControlId(controlId, EnabledQuery(owner)));
}

void CCONTROL_OBJECT::MoveFocusOnTab() {
  // A negative GetKeyState value means the high bit is set, that is, Shift is down.
  const HWND target = GetKeyState(VK_SHIFT) < 0 ? PrevFocusControl() : NextFocusControl();
  // SetFocus with null would take the keyboard focus away from every control, so without a target
  // the focus stays where it is.
  if (target != nullptr) SetFocus(target);
}

// ---------------------------------------------------------------------------------------------
// Labels, up-downs and the trackbar: unbound, their objects only keep the window.

bool CSTATIC_OBJECT::Create(HINSTANCE instance, HWND parent, const char* text, DWORD style,
                            const CWINDOW_RECT& rect, uint8_t fontHeight) {
  // Labels share the id PANEL_ID_STATIC, so they cannot be told apart by id. Code that changes a
  // label later has to go through its object.
  if (!CWND_OBJECT::Create(
          "STATIC", text, style | WS_CHILD | WS_VISIBLE, rect.x, rect.y, rect.width, rect.height,
          parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(PANEL_ID_STATIC)), instance, false))
    return false;
  SetPanelFont(window, fontHeight);
  return true;
}

namespace {

// CreateUpDownControl, imported from the common controls by its ordinal.
using CREATE_UPDOWN_PROC = HWND(WINAPI*)(DWORD, int, int, int, int, HWND, int, HINSTANCE, HWND, int,
                                         int, int);
CREATE_UPDOWN_PROC UpDownCreator() {
  HMODULE comctl = GetModuleHandleA("comctl32.dll");
  if (comctl == nullptr) comctl = LoadLibraryA("comctl32.dll");
  if (comctl == nullptr) return nullptr;
  // GetProcAddress takes a pointer value whose high part is zero as an ordinal instead of a name,
  // here ordinal 16.
  return reinterpret_cast<CREATE_UPDOWN_PROC>(
      GetProcAddress(comctl, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(16))));
}

}  // namespace

bool CUPDOWN_OBJECT::Create(DWORD style, const CWINDOW_RECT& rect, HWND parent, HINSTANCE instance,
                            uint16_t id, int upper, int lower, int position) {
  // Registers the up-down window class, which must happen before a window of that class can be
  // created.
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);
  // Cleared first, so that the early return below leaves no old handle behind.
  window = nullptr;
  const CREATE_UPDOWN_PROC create = UpDownCreator();
  if (create == nullptr) return false;
  // The null argument after instance is the buddy window: the control updates no text by itself,
  // and its steps reach the panel as UDN_DELTAPOS. The range is passed upper bound first, then
  // lower.
  window = create(style | WS_CHILD | WS_VISIBLE | WS_BORDER, rect.x, rect.y, rect.width,
                  rect.height, parent, id, instance, nullptr, upper, lower, position);
  return window != nullptr;
}

bool CTRACKBAR_OBJECT::Create(DWORD style, const CWINDOW_RECT& rect, HWND parent,
                              HINSTANCE instance, uint16_t id, int minimum, int maximum,
                              int position) {
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  window = CreateWindowExA(0, "msctls_trackbar32", nullptr,
                           style | WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, rect.x, rect.y,
                           rect.width, rect.height, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
  if (window == nullptr) return false;
  // The range comes before the position because the trackbar clamps a position to its current
  // range. MAKELONG packs both bounds into 16 bits each, minimum in the low word: 0 and 200 give
  // 0x00C80000. Larger bounds would be cut off.
  SendMessageA(window, TBM_SETRANGE, TRUE, MAKELONG(minimum, maximum));
  SendMessageA(window, TBM_SETPOS, TRUE, position);
  return true;
}

int CTRACKBAR_OBJECT::GetPos() {
  // Without a window the answer is 0, which a caller cannot tell from a slider standing at 0.
  if (window == nullptr) return 0;
  return static_cast<int>(SendMessageA(window, TBM_GETPOS, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Creation of the panel and its layout

namespace {

// Maps an id to the application's member object for it, or null. Up-downs, the trackbar and the
// labels are not CCONTROL_OBJECTs, so their ids have no case here, and CreateLayoutControl and
// RegisterPanelControls name those members directly.
CCONTROL_OBJECT* ControlObjectOf(CAPP_OBJECT& app, uint16_t id) {
  switch (id) {
    case PANEL_ID_RADIO_NPC:
      return &app.npcRadio;
    case PANEL_ID_RADIO_PC:
      return &app.pcRadio;
    case PANEL_ID_FILE_ID_DISPLAY:
      return &app.fileIdDisplay;
    case PANEL_ID_RACE_LIST:
      return &app.raceList;
    case PANEL_ID_SET_LIST:
      return &app.setList;
    case PANEL_ID_SAVE_BUTTON:
      return &app.saveButton;
    case PANEL_ID_DEL_BUTTON:
      return &app.delButton;
    case PANEL_ID_EDIT_BUTTON:
      return &app.editButton;
    case PANEL_ID_MOTION_TYPE_LIST:
      return &app.motionTypeList;
    case PANEL_ID_MOTION_LIST:
      return &app.motionList;
    case PANEL_ID_FRAME_DISPLAY:
      return &app.frameDisplay;
    case PANEL_ID_STOP_BUTTON:
      return &app.stopButton;
    case PANEL_ID_SET_TO_MQO:
      return &app.setToMqoButton;
    case PANEL_ID_DAT_TO_MQO:
      return &app.datToMqoButton;
    case PANEL_ID_INFO_BOX:
      return &app.infoBox;
    case PANEL_ID_CLEAR_BUTTON:
      return &app.clearButton;
    default:
      break;
  }
  // Part slots count from 1, with 0 meaning that the id is no part list, so slot 1 is partLists[0]
  // and slot 9 would be partLists[8].
  const uint8_t slot = PartSlotOfControl(id);
  if (slot != 0) return &app.partLists[slot - 1];
  return nullptr;
}

bool CreateLayoutControl(CAPP_OBJECT& app, HINSTANCE instance, const CCONTROL_PLACEMENT& s,
                         CSTATIC_OBJECT& temporaryLabel) {
  const HWND panel = app.panel.window;
  const CWINDOW_RECT rect = {s.x, s.y, s.width, s.height};
  switch (s.creator) {
    // CreatePanel makes the panel itself before the layout is walked, so an entry of this kind
    // counts as a failure and ends the creation.
    case PANEL_CREATOR::PANEL:
      return false;
    case PANEL_CREATOR::TEMP_STATIC:
      return temporaryLabel.Create(instance, panel, s.text.c_str(), s.style, rect, s.fontHeight);
    case PANEL_CREATOR::MEMBER_STATIC: {
      // Just two labels have an object of their own. An id other than the DAT name label's selects
      // the speed label, so a third member label needs its own test here.
      CSTATIC_OBJECT& label =
          s.controlId == PANEL_ID_DAT_NAME_LABEL ? app.datNameLabel : app.motionSpeedLabel;
      return label.Create(instance, panel, s.text.c_str(), s.style, rect, s.fontHeight);
    }
    case PANEL_CREATOR::UPDOWN: {
      CUPDOWN_OBJECT& upDown =
          s.controlId == PANEL_ID_FILE_ID_UPDOWN ? app.fileIdUpDown : app.frameUpDown;
      // rangeA and rangeB change meaning with the creator: upper then lower bound for an up-down,
      // minimum then maximum for the trackbar below.
      return upDown.Create(s.style, rect, panel, instance, s.controlId, s.rangeA, s.rangeB,
                           s.position);
    }
    case PANEL_CREATOR::TRACKBAR:
      return app.speedSlider.Create(s.style, rect, panel, instance, s.controlId, s.rangeA, s.rangeB,
                                    s.position);
    case PANEL_CREATOR::COMBO: {
      // The cast is unchecked, so a layout entry may use COMBO only for an id whose object really
      // is a CCOMBO_OBJECT. It is needed to reach the Create that takes droppedWidth.
      CCOMBO_OBJECT* combo = static_cast<CCOMBO_OBJECT*>(ControlObjectOf(app, s.controlId));
      return combo != nullptr && combo->Create(&app, s.style, rect, panel, s.controlId, instance,
                                               s.fontHeight, s.droppedWidth);
    }
    case PANEL_CREATOR::CONTROL: {
      CCONTROL_OBJECT* control = ControlObjectOf(app, s.controlId);
      return control != nullptr &&
             control->Create(&app, s.className, s.text.c_str(), s.style, rect, panel, s.controlId,
                             instance, s.subclassed, s.fontHeight);
    }
  }
  return false;
}

}  // namespace

// Every control object under its id; the speed label on its own.
static void RegisterPanelControls(CAPP_OBJECT& app) {
  // An id listed here needs a case in ControlObjectOf, otherwise a null object is registered under
  // it.
  static const uint16_t IDS[] = {
      PANEL_ID_RADIO_NPC,    PANEL_ID_RADIO_PC,      PANEL_ID_FILE_ID_DISPLAY,
      PANEL_ID_RACE_LIST,    PANEL_ID_SET_LIST,      PANEL_ID_SAVE_BUTTON,
      PANEL_ID_DEL_BUTTON,   PANEL_ID_EDIT_BUTTON,   PANEL_ID_MOTION_TYPE_LIST,
      PANEL_ID_MOTION_LIST,  PANEL_ID_FRAME_DISPLAY, PANEL_ID_STOP_BUTTON,
      PANEL_ID_SET_TO_MQO,   PANEL_ID_DAT_TO_MQO,    PANEL_ID_INFO_BOX,
      PANEL_ID_CLEAR_BUTTON,
  };
  for (uint16_t id : IDS) app.RegisterControl(id, ControlObjectOf(app, id));
  for (uint16_t id : PART_LIST_IDS) app.RegisterControl(id, ControlObjectOf(app, id));
  app.RegisterControl(PANEL_ID_FRAME_UPDOWN, &app.frameUpDown);
  app.RegisterControl(PANEL_ID_SPEED_SLIDER, &app.speedSlider);
  app.RegisterControl(PANEL_ID_DAT_NAME_LABEL, &app.datNameLabel);
  app.RegisterControl(PANEL_ID_FILE_ID_UPDOWN, &app.fileIdUpDown);
  app.RegisterSpeedLabel(&app.motionSpeedLabel);
}

bool CreatePanel(CAPP_OBJECT& app, HINSTANCE instance, int32_t clientWidth, int32_t clientHeight,
                 const std::function<bool()>& readListWidth) {
  // Needs only the addresses of the member objects, not their windows, so the ids are already
  // registered when the first creation messages arrive.
  RegisterPanelControls(app);
  const uint8_t f = ChoosePanelFontHeight(app.windowWidth, app.windowHeight);
  const CCONTROL_PLACEMENT p = PanelWindowPlacement(f, clientWidth, clientHeight);
  if (!app.panel.Create(&app, instance, app.mainWindow.window, {p.x, p.y, p.width, p.height}))
    return false;

  RECT client = {};
  // The panel's WS_DLGFRAME border takes part of the placement's size, so the layout works from
  // the measured client area. A client rectangle starts at 0,0, which makes right and bottom its
  // width and height.
  GetClientRect(app.panel.window, &client);
  CPANEL_LAYOUT_INPUT input = {app.windowWidth, app.windowHeight, client.right, client.bottom,
                               false};
  CPANEL_LAYOUT layout = ComputePanelLayout(input);

  // Frames and plain labels are made through one temporary object and keep none.
  CSTATIC_OBJECT temporaryLabel;
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    // If the answer is yes, the layout is computed again in mid-walk. With a read index of 5,
    // entries 0 to 4 already exist from the first layout, and 5 onwards come from the second. Both
    // layouts must therefore agree on the entries before the index, since those are not created
    // again. An empty readListWidth leaves the first layout in use.
    if (i == layout.listWidthReadIndex && readListWidth && readListWidth()) {
      CheckMenuItem(app.mainMenu, IDM_LIST_WIDTH, MF_BYCOMMAND | MF_CHECKED);
      input.listWidth = true;
      layout = ComputePanelLayout(input);
    }
    // Stops at the first failure; windows created up to then are not destroyed here.
    if (!CreateLayoutControl(app, instance, layout.controls[i], temporaryLabel)) return false;
  }
  return true;
}
