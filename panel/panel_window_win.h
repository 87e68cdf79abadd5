// The selection panel's window objects: the panel itself and every control class on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "base/window_rect.h"
#include "base/wnd_object_win.h"
#include "model/dat_item.h"
#include "panel/list_rows.h"
#include "panel/motion_rows.h"
#include "panel/saved_sets.h"

class CAPP_OBJECT;

// "ＭＳ ゴシック" in Shift-JIS.
static const char* const PANEL_FONT_FACE = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

// Gives the window its own panel font of that height (kept until the program ends); a height of
// 0 leaves the system font.
void SetPanelFont(HWND window, uint8_t height);

// The right-hand panel (id 2000), a subclassed "STATIC" that receives every control's
// notifications.
class CPANEL_WINDOW : public CWND_OBJECT {
 public:
  bool Create(CAPP_OBJECT* newOwner, HINSTANCE instance, HWND parent, const CWINDOW_RECT& rect);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A control with an id: plain buttons and the Information box, and the base of the radios,
// number displays and lists.
class CCONTROL_OBJECT : public CWND_OBJECT {
 public:
  bool Create(CAPP_OBJECT* newOwner, const char* className, const char* text, DWORD style,
              const CWINDOW_RECT& rect, HWND parent, uint16_t id, HINSTANCE instance, bool subclass,
              uint8_t fontHeight);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // The window of the next or previous control of the Tab ring.
  HWND NextFocusControl();
  HWND PrevFocusControl();
  // Tab moves the focus along the ring (Shift+Tab backwards).
  void MoveFocusOnTab();

  uint16_t controlId = 0;
};

// The "NPC" and "PC" radio buttons: becoming checked switches the panel's mode.
class CRADIO_OBJECT : public CCONTROL_OBJECT, public CCHECK_CONTROL {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsChecked() override;
};

// The frame display (4800) and the model file-id display (3300), stepped by keypad + and -.
class CNUMBER_EDIT : public CCONTROL_OBJECT {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void StepFileId(uint32_t key);
};

// The drop-down list of model-file entries: race or NPC list, part lists, motion-type list.
class CCOMBO_OBJECT : public CCONTROL_OBJECT, public CITEM_LIST_CONTROL {
 public:
  bool Create(CAPP_OBJECT* newOwner, DWORD style, const CWINDOW_RECT& rect, HWND parent,
              uint16_t id, HINSTANCE instance, uint8_t fontHeight, int32_t droppedWidth);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void SelectItem(int32_t row, uint8_t rebuild);
  uint8_t PartSlotOfControl() const;
  int32_t GetCurrentIndex(uint8_t pcFlag) const { return state.GetCurrentIndex(pcFlag != 0); }
  void SetCurrentIndex(int32_t row, uint8_t pcFlag) { state.SetCurrentIndex(row, pcFlag != 0); }
  CDAT_ITEM GetSelectedItem() override {
    return state.GetSelectedItem(controlId == PANEL_ID_RACE_LIST);
  }
  void SetPendingItem(const CDAT_ITEM& item) override { state.SetPendingItem(item); }
  int GetCurSel() override;

  // Row state: remembered rows, pending item and entries (one per window row).
  CCOMBO_ROWS state;
  HWND dropList = nullptr;  // drop-down already moved during the current drop
  int32_t dropShift = 0;    // how much further left the drop-down opens

  // Deletes every string of the window list (CB_RESETCONTENT; one by one, stopping on an
  // error answer, should that leave any).
  void EmptyWindowList();
  // Appends the strings in order, with room reserved for them and without redrawing until
  // the last one is in.
  void FillWindowList(const std::vector<std::string>& texts);

 protected:
  // The drop-down keys and mouse handling shared by every list.
  void HandleDropMessages(UINT message, WPARAM wParam, LPARAM lParam);
};

// The saved-set list (3600): reads the saved-set file when enabled, empties itself when
// disabled; a pick applies the set.
class CSET_COMBO : public CCOMBO_OBJECT, public CSET_LIST_CONTROL {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SelectSet(int32_t row);
  // False when the set could not be written to the saved-set file (it is then not added, and
  // the Information box says why).
  bool AddSet(const CEQUIP_SET& set);
  void DeleteSelectedSet() override;

  CSAVED_SET_LIST sets;
};

// The motion list (4700): motion groups of the chosen category, or weapon-skill DATs for "WS".
class CMOTION_COMBO : public CCOMBO_OBJECT {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SelectMotion(int32_t row);

  CMOTION_ROWS motion;
};

// Labels: a "STATIC" window, id 3000, not bound.
class CSTATIC_OBJECT : public CWND_OBJECT {
 public:
  bool Create(HINSTANCE instance, HWND parent, const char* text, DWORD style,
              const CWINDOW_RECT& rect, uint8_t fontHeight);
};

class CUPDOWN_OBJECT : public CWND_OBJECT {
 public:
  bool Create(DWORD style, const CWINDOW_RECT& rect, HWND parent, HINSTANCE instance, uint16_t id,
              int upper, int lower, int position);
};

class CTRACKBAR_OBJECT : public CWND_OBJECT, public CPOSITION_CONTROL {
 public:
  bool Create(DWORD style, const CWINDOW_RECT& rect, HWND parent, HINSTANCE instance, uint16_t id,
              int minimum, int maximum, int position);
  int GetPos() override;
};

// Creates the panel as a child of the main window at (clientWidth - 20f, 0, 20f, clientHeight)
// and then every control of its layout in creation order; f and the compact layout come from
// the settings' window size held by the application. readListWidth is called once, at the
// point of the layout where MENU ListWidth is read, and answers whether it is on (the menu
// item "Show ROM Path" is then checked and the part lists open wider). Every control object
// is registered with the application's control services. False at the first window that is
// not created.
bool CreatePanel(CAPP_OBJECT& app, HINSTANCE instance, int32_t clientWidth, int32_t clientHeight,
                 const std::function<bool()>& readListWidth);
