// The application's services: control access by control id, the Information box, the
// motion-speed label, the equipment-set actions, whole-file reading, DAT paths and folders.
#include "app/app_services.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "app/app_object_win.h"
#include "base/common.h"
#include "model/dat_path.h"
#include "app/info_text.h"
#include "app/settings.h"
#include "app/settings_store_win.h"
#include "fileio/whole_file_win.h"
#include "res/resource_ids.h"

namespace {

// Slot of a control id in the table, -1 for an id that cannot be registered.
int ControlSlot(int controlId) {
  if (controlId < PANEL_ID_RADIO_NPC || controlId > PANEL_ID_CLEAR_BUTTON || controlId % 100 != 0)
    return -1;
  return (controlId - PANEL_ID_RADIO_NPC) / 100;
}

// Ids whose window the services hand out: 3100 to 5100, the DAT-name label 5200, and the
// "Save", "Del" and "Edit" buttons. "Set to MQO", "DAT to MQO", the Information box and
// "clear" are not addressable.
bool IsAddressable(int controlId) {
  if (ControlSlot(controlId) < 0) return false;
  return controlId <= PANEL_ID_DAT_NAME_LABEL ||
         (controlId >= PANEL_ID_SAVE_BUTTON && controlId <= PANEL_ID_EDIT_BUTTON);
}

// The list of equipment entry k: the race list, then Face .. Ranged.
int EquipmentListId(int k) {
  return k == 0 ? PANEL_ID_RACE_LIST : PANEL_ID_FACE_LIST + 100 * (k - 1);
}

bool IsRowList(int controlId) {
  return controlId == PANEL_ID_RACE_LIST ||
         (controlId >= PANEL_ID_FACE_LIST && controlId <= PANEL_ID_MOTION_TYPE_LIST);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control access

void CAPP_OBJECT::RegisterControl(int controlId, CWND_OBJECT* control) {
  const int slot = ControlSlot(controlId);
  if (slot >= 0) controls[slot] = control;
}

CWND_OBJECT* CAPP_OBJECT::RegisteredControl(int controlId) const {
  const int slot = ControlSlot(controlId);
  return slot >= 0 ? controls[slot] : nullptr;
}

HWND CAPP_OBJECT::GetControlHandle(int controlId) const {
  if (!IsAddressable(controlId)) return nullptr;
  const CWND_OBJECT* control = RegisteredControl(controlId);
  return control ? control->window : nullptr;
}

int CAPP_OBJECT::GetControlValue(int controlId) {
  const HWND window = GetControlHandle(controlId);
  if (!window) return 0;
  CWND_OBJECT* control = RegisteredControl(controlId);
  if (controlId == PANEL_ID_RADIO_NPC || controlId == PANEL_ID_RADIO_PC) {
    if (auto* radio = dynamic_cast<CCHECK_CONTROL*>(control)) return radio->IsChecked() ? 1 : 0;
    return SendMessageA(window, BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
  }
  if (IsRowList(controlId)) {
    if (auto* list = dynamic_cast<CITEM_LIST_CONTROL*>(control)) return list->GetCurSel();
    return static_cast<int>(SendMessageA(window, CB_GETCURSEL, 0, 0));
  }
  if (controlId == PANEL_ID_SPEED_SLIDER) {
    if (auto* slider = dynamic_cast<CPOSITION_CONTROL*>(control)) return slider->GetPos();
    return static_cast<int>(SendMessageA(window, TBM_GETPOS, 0, 0));
  }
  return 0;
}

LRESULT CAPP_OBJECT::SendControlMessage(int controlId, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = GetControlHandle(controlId);
  if (!window) return 0;
  if (message != WM_ENABLE) return SendMessageA(window, message, wParam, lParam);
  // WM_ENABLE is carried out, not sent: the system then sends the control its own WM_ENABLE.
  if (lParam != CONTROL_ENABLE_SET) return IsWindowEnabled(window);
  return EnableWindow(window, static_cast<BOOL>(wParam));
}

void CAPP_OBJECT::SetControlText(int controlId, const std::string& text) {
  const HWND window = GetControlHandle(controlId);
  if (window) SetWindowTextA(window, text.c_str());
}

CDAT_ITEM CAPP_OBJECT::GetRaceItem() {
  auto* list = dynamic_cast<CITEM_LIST_CONTROL*>(RegisteredControl(PANEL_ID_RACE_LIST));
  return list ? list->GetSelectedItem() : CDAT_ITEM();
}

// ---------------------------------------------------------------------------------------------
// Information box and motion speed

namespace {

// The box's messages go past its object's WindowProc, which handles none of them (see
// CWND_OBJECT::SendPastWindowProc): a dozen per message would cost a millisecond under Wine.
std::string BoxText(const CWND_OBJECT& box) {
  const LRESULT length = box.SendPastWindowProc(WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  const LRESULT got = box.SendPastWindowProc(WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                             reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

// While it lives the box is not drawn: an edit control redraws its scroll bar at once on every
// change of its text, which under Wine costs about 10 ms each time. The default WM_SETREDRAW
// clears and sets WS_VISIBLE without hiding and without the style-change messages (the edit
// control's own WM_SETREDRAW does not stop that redraw under Wine); afterwards the whole box is
// invalidated and shows its new text and scroll bar at its next paint.
class CQUIET_UPDATE {
 public:
  explicit CQUIET_UPDATE(HWND window)
      : window_(window), quieted_((GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0) {
    if (quieted_) DefWindowProcA(window_, WM_SETREDRAW, FALSE, 0);
  }
  ~CQUIET_UPDATE() {
    if (!quieted_) return;
    DefWindowProcA(window_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
  CQUIET_UPDATE(const CQUIET_UPDATE&) = delete;
  CQUIET_UPDATE& operator=(const CQUIET_UPDATE&) = delete;

 private:
  HWND window_;
  bool quieted_;
};

// The edit control's position of a byte offset of its text: the offset itself when the
// control counts bytes, else the UTF-16 units before it (Wine counts those for an ANSI window
// too).
size_t ControlPosition(const std::string& text, size_t offset, bool wideUnits) {
  if (!wideUnits || offset == 0) return offset;
  return static_cast<size_t>(
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(offset), nullptr, 0));
}

// Carries out the plan's edits with EM_SETSEL and EM_REPLACESEL; false when the control's
// positions cannot be told or its text limit is too small, so the caller sets the text whole.
bool ReplaceInPlace(const CWND_OBJECT& box, std::string text, const INFO_EDIT_PLAN& plan) {
  const size_t bytes = text.size();
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(bytes), nullptr, 0);
  bool wideUnits = false;
  if (static_cast<size_t>(wide) != bytes) {
    DWORD end = 0;
    box.SendPastWindowProc(EM_SETSEL, 0, -1);
    box.SendPastWindowProc(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    if (end == static_cast<DWORD>(wide)) {
      wideUnits = true;
    } else if (end != bytes) {
      return false;
    }
  }
  const size_t needed = ControlPosition(plan.content, plan.content.size(), wideUnits);
  if (needed > static_cast<size_t>(box.SendPastWindowProc(EM_GETLIMITTEXT, 0, 0))) return false;
  for (size_t i = 0; i < plan.count; ++i) {
    const INFO_TEXT_EDIT& e = plan.edits[i];
    box.SendPastWindowProc(EM_SETSEL, ControlPosition(text, e.from, wideUnits),
                           static_cast<LPARAM>(ControlPosition(text, e.to, wideUnits)));
    box.SendPastWindowProc(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(e.text.c_str()));
    text.replace(e.from, e.to - e.from, e.text);
  }
  return true;
}

}  // namespace

void CAPP_OBJECT::ShowInfo(const char* text) {
  const CWND_OBJECT* box = RegisteredControl(PANEL_ID_INFO_BOX);
  if (!box || !box->window) return;
  if (text != nullptr && infoLineLimit != nullptr && !infoLineLimit->Admit()) return;
  // The whole content: a bounded read would cut off the newest paragraphs.
  const std::string current = BoxText(*box);
  const INFO_EDIT_PLAN plan = PlanInfoEdits(current, text);
  CQUIET_UPDATE quiet(box->window);
  // Only what changes is replaced; the text is read back, and set whole should it differ.
  if (!ReplaceInPlace(*box, current, plan) || BoxText(*box) != plan.content)
    box->SendPastWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(plan.content.c_str()));
  if (!plan.scroll) {
    box->SendPastWindowProc(EM_SETSEL, 0, 0);
    box->SendPastWindowProc(EM_SCROLLCARET, 0, 0);
    return;
  }
  // Down by the whole line count in one step: the same end position as one line-down per
  // line, without a repaint per line.
  const LRESULT lines = box->SendPastWindowProc(EM_GETLINECOUNT, 0, 0);
  if (lines > 0) box->SendPastWindowProc(EM_LINESCROLL, 0, lines);
}

CINFO_LIMIT_SCOPE::CINFO_LIMIT_SCOPE(CAPP_OBJECT& app) : app_(app), previous_(app.infoLineLimit) {
  app_.infoLineLimit = &limit_;
}

CINFO_LIMIT_SCOPE::~CINFO_LIMIT_SCOPE() {
  app_.infoLineLimit = previous_;
  const std::string held = limit_.HeldBackText();
  if (!held.empty()) app_.ShowInfo(held.c_str());
}

void CAPP_OBJECT::UpdateMotionSpeed() {
  // Without a slider the speed stays normal.
  int position = -1;
  if (GetControlHandle(PANEL_ID_SPEED_SLIDER)) position = GetControlValue(PANEL_ID_SPEED_SLIDER);
  if (registeredSpeedLabel && registeredSpeedLabel->window)
    SetWindowTextA(registeredSpeedLabel->window, MotionSpeedLabel(position).c_str());
  view.motionSpeedFactor = MotionSpeedFactor(position);
}

// ---------------------------------------------------------------------------------------------
// Equipment sets

void CAPP_OBJECT::ApplyEquipmentItems(const CDAT_ITEM (&items)[EQUIPMENT_ENTRY_COUNT]) {
  for (int k = 0; k < EQUIPMENT_ENTRY_COUNT; ++k) {
    if (auto* list = dynamic_cast<CITEM_LIST_CONTROL*>(RegisteredControl(EquipmentListId(k))))
      list->SetPendingItem(items[k]);
  }
  // The race list refills with its PC-mode rows and the cascade reloads every part list.
  SendControlMessage(PANEL_ID_RACE_LIST, WM_APP, 0, 0);
}

void CAPP_OBJECT::CollectEquipmentItems(CDAT_ITEM (&items)[EQUIPMENT_ENTRY_COUNT]) {
  for (int k = 0; k < EQUIPMENT_ENTRY_COUNT; ++k) {
    auto* list = dynamic_cast<CITEM_LIST_CONTROL*>(RegisteredControl(EquipmentListId(k)));
    items[k] = list ? list->GetSelectedItem() : CDAT_ITEM();
  }
}

static_assert(EQUIP_SET_ITEM_COUNT == EQUIPMENT_ENTRY_COUNT, "a set holds every entry");

void CAPP_OBJECT::ApplyEquipmentSet(const CEQUIP_SET& set) { ApplyEquipmentItems(set.items); }

bool CAPP_OBJECT::SaveEquipmentSet() {
  auto* sets = dynamic_cast<CSET_COMBO*>(RegisteredControl(PANEL_ID_SET_LIST));
  // A disabled list holds no rows to add to (NPC mode).
  if (!sets || !sets->window || !IsWindowEnabled(sets->window)) return false;
  // Only OK saves: a dialog that could not be created (-1) confirmed nothing.
  if (setNameDialog.ShowDialog(this, mainWindow.window, DLG_SETITEMNAME) != 1) return false;
  CEQUIP_SET set;
  // Up to the first zero within the buffer.
  set.name = std::string(setNameDialog.nameBuffer, sizeof setNameDialog.nameBuffer).c_str();
  if (set.name.empty()) set.name = UNNAMED_SET_NAME;
  CollectEquipmentItems(set.items);
  return sets->AddSet(set);
}

bool CAPP_OBJECT::DeleteEquipmentSet() {
  auto* sets = dynamic_cast<CSET_LIST_CONTROL*>(RegisteredControl(PANEL_ID_SET_LIST));
  if (!sets) return false;  // no saved-set list to delete from
  if (MessageBoxA(mainWindow.window, DELETE_SET_QUESTION, DELETE_SET_CAPTION,
                  MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return false;
  sets->DeleteSelectedSet();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Files, folders and DAT paths

bool CAPP_OBJECT::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                                uint32_t& size) {
  return ReadWholeFile(path, bytes, size, fileio::MAX_WHOLE_FILE_SIZE);
}

bool CAPP_OBJECT::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                                uint32_t& size, uint64_t maxSize) {
  const fileio::READ_RESULT result = fileio::ReadWholeFile(path, bytes, maxSize);
  size = static_cast<uint32_t>(bytes.size());
  if (result == fileio::READ_RESULT::READ) return true;
  ShowInfo(fileio::ReadFailureText(path, result).c_str());
  return false;
}

std::string CAPP_OBJECT::MakeDatPath(const CDAT_ITEM& item) const {
  return datpath::MakeDatPath(item, gameFolder, originalDatFolder);
}

bool CAPP_OBJECT::ResolveItemFile(CDAT_ITEM& item) const {
  return datpath::ResolveItemFile(fileTable, item);
}

void CAPP_OBJECT::ResolveItemFileId(CDAT_ITEM& item) const {
  datpath::ResolveItemFileId(fileTable, item);
}

uint8_t CAPP_OBJECT::LoadFileTable() {
  fileTable.SetOwner(this).SetReader(
      [this](const std::string& path, std::vector<uint8_t>& bytes, uint32_t& size) {
        return ReadWholeFile(path, bytes, size, CFILE_TABLE::MAX_FILE_SIZE);
      });
  fileTableResult = fileTable.Load(gameFolder);
  return fileTableResult;
}

void CAPP_OBJECT::SetGamePath(const std::string& text) {
  // The key keeps the text as given (without control characters): an empty one makes the next
  // start search the registry again.
  CPROFILE_UPDATE store(SettingsPath());
  gameFolder = SetGameFolderSetting(store, text, [this] {
    FindGameFolder();
    return gameFolder;
  });
  ReportSettingsFailure(store.Commit());
  LoadFileTable();
}

void CAPP_OBJECT::SetOriginalDatPath(const std::string& text) {
  CPROFILE_UPDATE store(SettingsPath());
  originalDatFolder = SetOriginalDatFolderSetting(store, text);
  ReportSettingsFailure(store.Commit());
}

void CAPP_OBJECT::FindGameFolder() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, datpath::GAME_REGISTRY_KEY, 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    gameFolder.clear();
    return;
  }
  std::vector<char> buffer(32768);
  DWORD type = 0;
  DWORD length = static_cast<DWORD>(buffer.size());
  std::string folder;
  const LONG result = RegQueryValueExA(key, datpath::GAME_REGISTRY_VALUE, nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer.data()), &length);
  if (length > buffer.size()) length = static_cast<DWORD>(buffer.size());
  if (result == ERROR_SUCCESS &&
      datpath::RegistryValueToFolder(type, buffer.data(), length, folder)) {
    gameFolder = folder;
  } else {
    MessageBoxA(mainWindow.window, datpath::GAME_NOT_FOUND_TEXT, datpath::GAME_NOT_FOUND_CAPTION,
                MB_OK | MB_ICONWARNING);
    gameFolder = programFolder;
  }
  RegCloseKey(key);
}

// ---------------------------------------------------------------------------------------------
// The character model's host

bool CAPP_MODEL_HOST::ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                                    uint32_t& size) {
  return app->ReadWholeFile(path, bytes, size);
}

std::string CAPP_MODEL_HOST::MakeDatPath(const CDAT_ITEM& item) { return app->MakeDatPath(item); }

bool CAPP_MODEL_HOST::ResolveItemFile(CDAT_ITEM& item) { return app->ResolveItemFile(item); }

void CAPP_MODEL_HOST::ResolveItemFileId(CDAT_ITEM& item) { app->ResolveItemFileId(item); }

void CAPP_MODEL_HOST::ShowInfo(const char* text) { app->ShowInfo(text); }

void CAPP_MODEL_HOST::SetControlText(int controlId, const std::string& text) {
  app->SetControlText(controlId, text);
}

bool CAPP_MODEL_HOST::IsMenuChecked(unsigned commandId) { return app->IsMenuChecked(commandId); }

int CAPP_MODEL_HOST::GetControlValue(int controlId) { return app->GetControlValue(controlId); }

float CAPP_MODEL_HOST::GetMsPerFrame() { return app->view.msPerFrame; }

float CAPP_MODEL_HOST::GetMotionSpeedFactor() { return app->view.motionSpeedFactor; }

CTEXTURE_FACTORY* CAPP_MODEL_HOST::GetTextureFactory() {
  return app->view.device ? &app->view : nullptr;
}
