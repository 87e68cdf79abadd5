/*
 * Runs the panel's drop-down lists by turning window messages into calls on list logic kept
 * elsewhere. For a CCOMBO_OBJECT, WM_APP refills the list, a selection change picks a row and
 * WM_ENABLE with 0 clears it; each goes to a Combo* function with the list's state and a
 * short-lived host object that reaches the window and the application. CMOTION_COMBO answers the
 * same messages from its own motion state and plays the chosen row on the owner's character model.
 * Without an owner, both lists pass messages straight to the base window.
 */
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "fileio/whole_file_win.h"
#include "panel/list_files.h"
#include "panel/number_display.h"
#include "panel/panel_layout.h"
#include "panel/panel_window_win.h"
#include "res/resource_ids.h"

namespace {

// The lambda captures nothing, so the reader can be copied and kept freely. LIST_FILE_MAX_SIZE is
// handed to the reader as its size limit.
LIST_FILE_READER PanelFileReader() {
  return [](const std::string& path, std::string& bytes) {
    return fileio::ReadWholeFile(path, bytes, LIST_FILE_MAX_SIZE);
  };
}

// Captures the bare pointer, so the application must outlive every copy of the sink.
LIST_INFO_SINK InfoSink(CAPP_OBJECT* app) {
  return [app](const std::string& text) { app->ShowInfo(text.c_str()); };
}

// The list control's window and the application's services, as the list logic needs them.
class CCOMBO_WINDOW_HOST : public CCOMBO_HOST {
 public:
  // Holds two references and nothing else. SelectItem and WindowProc build one on the stack per
  // call, so list state must live in the combo, not here.
  CCOMBO_WINDOW_HOST(CCOMBO_OBJECT& combo, CAPP_OBJECT& app) : combo(combo), app(app) {}

  // There is no separate mode flag: an enabled face list is what counts as PC mode.
  bool IsPcMode() override { return IsControlEnabled(PANEL_ID_FACE_LIST); }
  // CONTROL_ENABLE_QUERY in lParam marks this WM_ENABLE as a question; a nonzero answer means
  // enabled.
  bool IsControlEnabled(uint16_t id) override {
    return app.SendControlMessage(id, WM_ENABLE, 0, CONTROL_ENABLE_QUERY) != 0;
  }
  void EmptyWindowList() override { combo.EmptyWindowList(); }
  void FillWindowList(const std::vector<std::string>& texts) override {
    combo.FillWindowList(texts);
  }
  // CB_SETCURSEL sends no selection-change notification, so setting a row here does not come back
  // as a pick. Row -1 clears the selection.
  void SetWindowSelection(int32_t row) override {
    SendMessageA(combo.window, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  }
  // The race value, file table and program folder are read at each call, so a refill follows the
  // current race.
  std::vector<CDAT_ITEM> LoadRows(uint16_t id, uintptr_t wParam) override {
    return LoadRefillRows(id, wParam, app.GetControlValue(PANEL_ID_RACE_LIST), app.fileTableResult,
                          app.programFolder, PanelFileReader(), InfoSink(&app));
  }
  bool ShowDatNumbers() override { return app.IsMenuChecked(IDM_SHOW_DAT_NUMBER); }
  bool LoadSlot(uint8_t slot, const CDAT_ITEM& item) override {
    return app.characterModel.LoadSlot(slot, item, 1);
  }
  void BuildMotionList(const CDAT_ITEM& item, bool byRace) override {
    app.characterModel.BuildMotionList(item, byRace ? 1 : 0);
  }
  CDAT_ITEM GetRaceItem() override { return app.GetRaceItem(); }
  // WM_APP is the message that CCOMBO_OBJECT::WindowProc takes as a refill request, with wParam
  // passed through to ComboRefill.
  void Refill(uint16_t id, uintptr_t wParam) override {
    app.SendControlMessage(id, WM_APP, static_cast<WPARAM>(wParam), 0);
  }

 private:
  CCOMBO_OBJECT& combo;
  CAPP_OBJECT& app;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// List control

bool CCOMBO_OBJECT::Create(CAPP_OBJECT* newOwner, DWORD style, const CWINDOW_RECT& rect,
                           HWND parent, uint16_t id, HINSTANCE instance, uint8_t fontHeight,
                           int32_t droppedWidth) {
  // The members are set before the window exists, so messages sent during its creation find them
  // in place.
  owner = newOwner;
  controlId = id;
  state.Reset();
  dropList = nullptr;
  dropShift = 0;
  if (!CWND_OBJECT::Create("COMBOBOX", "",
                           style | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect.x,
                           rect.y, rect.width, rect.height, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, true))
    return false;
  SetPanelFont(window, fontHeight);
  // Only a list wider than its control needs a shift: a width of 100 and a droppedWidth of 160
  // give dropShift 60. Otherwise it stays 0 and the list is never moved.
  if (droppedWidth > rect.width) {
    SendMessageA(window, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(droppedWidth), 0);
    dropShift = droppedWidth - rect.width;
  }
  return true;
}

// The leading :: selects the free function; without it the member's own name would hide it.
uint8_t CCOMBO_OBJECT::PartSlotOfControl() const { return ::PartSlotOfControl(controlId); }

// A list with no row selected gives CB_ERR from the window itself.
int CCOMBO_OBJECT::GetCurSel() {
  if (window == nullptr) return K_CB_ERR;
  return static_cast<int32_t>(SendMessageA(window, CB_GETCURSEL, 0, 0));
}

void CCOMBO_OBJECT::SelectItem(int32_t row, uint8_t rebuild) {
  if (owner == nullptr) return;
  CCOMBO_WINDOW_HOST host(*this, *owner);
  ComboSelectItem(state, controlId, row, rebuild, host);
}

// The list messages go past WindowProc, which handles none of them (see SendPastWindowProc).
void CCOMBO_OBJECT::EmptyWindowList() {
  // One message instead of one deletion per row, each moving every row after it.
  SendPastWindowProc(CB_RESETCONTENT, 0, 0);
  // After the reset the count is normally 0 already. The callbacks report the rows left and delete
  // row 0.
  EmptyListWindow(
      [this] { return static_cast<int32_t>(SendPastWindowProc(CB_GETCOUNT, 0, 0)); },
      [this] { return static_cast<int32_t>(SendPastWindowProc(CB_DELETESTRING, 0, 0)); });
}

// Appends to what the window holds, so the list must be emptied first.
void CCOMBO_OBJECT::FillWindowList(const std::vector<std::string>& texts) {
  size_t bytes = 0;
  // One extra byte per text for its terminating zero: "ab" and "cde" need 3 + 4 = 7.
  for (const std::string& t : texts) bytes += t.size() + 1;
  SendPastWindowProc(CB_INITSTORAGE, static_cast<WPARAM>(texts.size()), static_cast<LPARAM>(bytes));
  // Without this the list redraws its scroll range on every row: seconds for a long list.
  SendPastWindowProc(WM_SETREDRAW, FALSE, 0);
  for (const std::string& t : texts)
    SendPastWindowProc(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  SendPastWindowProc(WM_SETREDRAW, TRUE, 0);
  // Rows added while redrawing was off were not painted, so the whole control is invalidated.
  InvalidateRect(window, nullptr, TRUE);
}

// Consumes nothing: WindowProc still passes the message to the base window afterwards.
void CCOMBO_OBJECT::HandleDropMessages(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_TAB) {
        MoveFocusOnTab();
      } else if (wParam == VK_SPACE && SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) == 0) {
        // Forgetting the old handle lets the next WM_CTLCOLORLISTBOX place the list again.
        dropList = nullptr;
        SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
      }
      break;
    case WM_CTLCOLORLISTBOX:
      // Open the wider drop-down flush with the control's right edge, once per drop.
      if (dropShift > 0 && dropList == nullptr && lParam != 0) {
        dropList = reinterpret_cast<HWND>(lParam);
        RECT r;
        // Windows lines up the left edges, so a list at 300 with dropShift 60 moves to 240.
        if (GetWindowRect(dropList, &r))
          SetWindowPos(dropList, nullptr, r.left - dropShift, r.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
      }
      break;
    case WM_LBUTTONDOWN:
      dropList = nullptr;
      break;
    default:
      break;
  }
}

LRESULT CCOMBO_OBJECT::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (owner != nullptr) {
    CCOMBO_WINDOW_HOST host(*this, *owner);
    switch (message) {
      case WM_APP:
        ComboRefill(state, controlId, static_cast<uintptr_t>(wParam), host);
        return 0;
      case WM_COMMAND:
        // LBN_SELCHANGE and CBN_SELCHANGE are both 1, so the test fits either notification.
        if (HIWORD(wParam) == LBN_SELCHANGE) ComboPick(state, controlId, GetCurSel(), host);
        break;
      case WM_ENABLE:
        if (wParam == 0) ComboDisabled(state, host);
        break;
      default:
        HandleDropMessages(message, wParam, lParam);
        break;
    }
  }
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Motion list

void CMOTION_COMBO::SelectMotion(int32_t row) {
  // The row is clamped first, so the window and the playback use the same valid row.
  if (owner == nullptr) return;
  row = motion.ClampRow(row);
  SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  const uint8_t type = static_cast<uint8_t>(owner->GetControlValue(PANEL_ID_MOTION_TYPE_LIST));
  motion.PlayRow(owner->characterModel, type, row);
}

// Passes messages on to CWND_OBJECT directly, so they do not reach the ComboRefill and ComboPick
// calls of CCOMBO_OBJECT.
LRESULT CMOTION_COMBO::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (owner != nullptr) {
    switch (message) {
      case WM_APP: {
        EmptyWindowList();
        const uint8_t type =
            static_cast<uint8_t>(owner->GetControlValue(PANEL_ID_MOTION_TYPE_LIST));
        std::vector<std::string> texts;
        if (type != MOTION_TYPE_WS) {
          // When this returns false, the list stays empty and nothing is played.
          if (!motion.RefillGroups(owner->characterModel, type, texts)) return 0;
        } else {
          motion.RefillWeaponSkills(owner->GetControlValue(PANEL_ID_RACE_LIST),
                                    owner->fileTableResult, owner->programFolder, PanelFileReader(),
                                    InfoSink(owner), owner->IsMenuChecked(IDM_SHOW_DAT_NUMBER),
                                    texts);
        }
        FillWindowList(texts);
        // Goes back to the remembered row, clamped to the new list, and plays it.
        SelectMotion(motion.currentRow);
        return 0;
      }
      case WM_COMMAND:
        if (HIWORD(wParam) == LBN_SELCHANGE) {
          const int32_t picked = GetCurSel();
          // Picking the row that is already current does not start its motion again.
          if (picked != motion.currentRow) SelectMotion(picked);
        }
        break;
      case WM_ENABLE:
        if (wParam == 0) {
          EmptyWindowList();
          motion.Disable();
        }
        break;
      case WM_KEYDOWN:
        if (wParam == VK_TAB) {
          MoveFocusOnTab();
        } else if (wParam == VK_SPACE && SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) == 0) {
          SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
        }
        break;
      default:
        break;
    }
  }
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}
