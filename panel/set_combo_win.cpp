/*
 * Connects the saved-set logic in sets to the combo box's window, the application and the file
 * system. Each entry point builds a host for one call from the combo and its owner and hands it to
 * sets, which can call back through it. The window procedure feeds in enable changes and list
 * picks the same way, but sends Insert and Delete to the owner. Without an owner the set methods
 * do nothing, and messages go straight to the base class.
 */
#include <string>

#include "app/app_object_win.h"
#include "base/common.h"
#include "fileio/whole_file_win.h"
#include "panel/panel_window_win.h"

namespace {

// The saved-set list's window and the application, as the set logic needs them.
class CSET_WINDOW_HOST : public CSAVED_SET_HOST {
 public:
  CSET_WINDOW_HOST(CSET_COMBO& combo, CAPP_OBJECT& app) : combo(combo), app(app) {}

  std::string FilePath() override { return app.programFolder + SAVE_FILE_NAME; }
  void EmptyWindowList() override { combo.EmptyWindowList(); }
  void AddWindowString(const std::string& text) override {
    SendMessageA(combo.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void DeleteWindowString(int32_t row) override {
    // Later rows move up: after deleting row 2, the old row 3 is row 2.
    SendMessageA(combo.window, CB_DELETESTRING, static_cast<WPARAM>(row), 0);
  }
  void SetWindowSelection(int32_t row) override {
    SendMessageA(combo.window, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  }
  int32_t GetWindowSelection() override { return combo.GetCurSel(); }
  void ApplySet(const CEQUIP_SET& set) override { app.ApplyEquipmentSet(set); }
  void FocusList() override { SetFocus(combo.window); }
  void ShowInfo(const std::string& text) override { app.ShowInfo(text.c_str()); }
  fileio::READ_RESULT ReadFile(const std::string& path, std::string& bytes,
                               uint64_t maxSize) override {
    return fileio::ReadWholeFile(path, bytes, maxSize);
  }
  fileio::WRITE_RESULT WriteFile(const std::string& path, const std::string& bytes) override {
    return fileio::WriteWholeFile(path, bytes);
  }

 private:
  // Borrowed, so a host must not outlive the combo or the application.
  CSET_COMBO& combo;
  CAPP_OBJECT& app;
};

}  // namespace

void CSET_COMBO::SelectSet(int32_t row) {
  if (owner == nullptr) return;
  CSET_WINDOW_HOST host(*this, *owner);
  sets.SelectSet(row, host);
}

bool CSET_COMBO::AddSet(const CEQUIP_SET& set) {
  if (owner == nullptr) return false;
  CSET_WINDOW_HOST host(*this, *owner);
  return sets.AddSet(set, host);
}

void CSET_COMBO::DeleteSelectedSet() {
  if (owner == nullptr) return;
  CSET_WINDOW_HOST host(*this, *owner);
  sets.DeleteSelectedSet(host);  // a deletion that could not be written is reported there
}

LRESULT CSET_COMBO::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (owner != nullptr) {
    CSET_WINDOW_HOST host(*this, *owner);
    switch (message) {
      case WM_ENABLE:
        if (wParam != 0)
          sets.Enable(host);
        else
          sets.Disable(host);
        break;
      case WM_KEYDOWN:
        if (wParam == VK_TAB) MoveFocusOnTab();
        if (wParam == VK_SPACE && SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) == 0)
          SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
        if (wParam == VK_INSERT) owner->SaveEquipmentSet();
        if (wParam == VK_DELETE) owner->DeleteEquipmentSet();
        break;
      case WM_COMMAND:
        // The combo's own drop-down list sends its notification here, with the code in the high
        // word of wParam; the row is read back from the window.
        if (HIWORD(wParam) == LBN_SELCHANGE) sets.Pick(GetCurSel(), host);
        break;
      default:
        break;
    }
  }
  // Handled messages also get here, after the work above, because every case breaks instead of
  // returning.
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}
