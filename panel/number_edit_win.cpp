#include <optional>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "panel/number_display.h"
#include "panel/panel_layout.h"
#include "panel/panel_window_win.h"

namespace {

// What a step of the model file-id display needs, from the application and the model.
class CFILE_ID_WINDOW_HOST : public CFILE_ID_STEP_HOST {
 public:
  explicit CFILE_ID_WINDOW_HOST(CAPP_OBJECT& app) : app(app) {}

  bool ResolveItemFile(CDAT_ITEM& entry) override { return app.ResolveItemFile(entry); }

  // Parses the DAT into a slot of its own, outside the model, so nothing shown changes. A file
  // that cannot be read is reported by the reader and skipped, so the search can step past it.
  bool DatHasModel(const CDAT_ITEM& entry) override {
    std::vector<uint8_t> bytes;
    uint32_t size = 0;
    if (!app.ReadWholeFile(app.MakeDatPath(entry), bytes, size)) return false;
    CMODEL_SLOT probe;
    probe.Attach(nullptr, SLOT_MODEL, nullptr);
    probe.LoadDatBytes(size ? bytes.data() : nullptr, size, 0);
    return !probe.IsEmpty();
  }

  void LoadSlot(uint8_t slot, const CDAT_ITEM& entry) override {
    app.characterModel.LoadSlot(slot, entry, 1);
  }
  void BuildMotionList(const CDAT_ITEM& entry, bool byRace) override {
    app.characterModel.BuildMotionList(entry, byRace ? 1 : 0);
  }
  void Refill(uint16_t controlId, uintptr_t wParam) override {
    app.SendControlMessage(controlId, WM_APP, static_cast<WPARAM>(wParam), 0);
  }
  // A table whose ids name unreadable DATs would otherwise log one line per id tried.
  void SearchStarts() override { limit.emplace(app); }
  void SearchEnded() override { limit.reset(); }

 private:
  CAPP_OBJECT& app;
  std::optional<CINFO_LIMIT_SCOPE> limit;
};

bool CtrlHeld() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number displays

void CNUMBER_EDIT::StepFileId(uint32_t key) {
  char text[NUMBER_DISPLAY_TEXT_MAX + 1] = {};
  GetWindowTextA(window, text, sizeof text);
  CFILE_ID_WINDOW_HOST host(*owner);
  StepFileIdDisplay(text, key, CtrlHeld(), host);
}

LRESULT CNUMBER_EDIT::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && owner != nullptr) {
    const uint32_t key = static_cast<uint32_t>(wParam);
    if (controlId == PANEL_ID_FRAME_DISPLAY) {
      const int32_t step = FrameStepAmount(key, CtrlHeld());
      if (step != 0) owner->characterModel.StepFrame(step);
    } else if (controlId == PANEL_ID_FILE_ID_DISPLAY) {
      if (KeyDirection(key) != 0) StepFileId(key);
    }
  }
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Mode radios

bool CRADIO_OBJECT::IsChecked() {
  return window != nullptr && SendMessageA(window, BM_GETCHECK, 0, 0) != 0;
}

LRESULT CRADIO_OBJECT::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (owner != nullptr) {
    if (message == BM_SETCHECK && ModeSwitchRuns(static_cast<uintptr_t>(wParam), IsChecked())) {
      // The whole refill cascade runs before the check mark is set.
      const CMODE_SWITCH plan = ModeSwitchPlan(controlId);
      for (size_t i = 0; i < plan.count; ++i)
        owner->SendControlMessage(plan.steps[i].controlId, WM_ENABLE,
                                  plan.steps[i].enable ? TRUE : FALSE, CONTROL_ENABLE_SET);
      if (plan.count != 0)
        owner->SendControlMessage(PANEL_ID_RACE_LIST, WM_APP,
                                  static_cast<WPARAM>(plan.refillWParam), 0);
    } else if (message == WM_KEYDOWN) {
      if (wParam == VK_TAB) {
        MoveFocusOnTab();
      } else if (wParam == VK_RETURN) {
        SendMessageA(hwnd, BM_CLICK, 0, 0);
        return 0;
      }
    }
  }
  return CWND_OBJECT::WindowProc(hwnd, message, wParam, lParam);
}
