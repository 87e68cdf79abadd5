/*
 * Connects the settings dialogs to the application's stored values. On WM_INITDIALOG a dialog
 * loads its controls, usually from the owner; while open it changes only its controls and its own
 * members, and OK is what writes a result to the owner, the view or a member for the caller.
 * Dialogs end with 1 for OK and 0 for Cancel, and a refused entry shows a message and keeps the
 * dialog open. Parsing, limits and trackbar mappings come from the dialog logic functions, so
 * these procedures mainly move values between controls and storage.
 */
#include "panel/dialogs_win.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "base/common.h"
#include "res/resource_ids.h"

namespace {

// The whole text of a dialog control, or at most limit - 1 characters of it when limit is set.
std::string ItemText(HWND dialog, int id, size_t limit = 0) {
  // A missing control reads as empty text, the same as an empty one.
  HWND item = GetDlgItem(dialog, id);
  if (!item) return std::string();
  size_t size = static_cast<size_t>(GetWindowTextLengthA(item)) + 1;
  // The limit counts the terminating zero, so a limit of 1024 yields at most 1023 characters.
  if (limit && size > limit) size = limit;
  std::vector<char> buffer(size, '\0');
  const int got = GetWindowTextA(item, buffer.data(), static_cast<int>(size));
  // The string is built from the count actually copied, so unused zero bytes at the end of the
  // buffer do not become part of it.
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

// Blocks until the user closes the box, with the dialog as its parent.
void ShowError(HWND dialog, const char* text) {
  MessageBoxA(dialog, text, DLG_ERROR_CAPTION, MB_ICONWARNING);
}

// OK (1) and Cancel (2) end the dialog with 1 and 0; anything else is left to the caller.
bool IsEndCommand(UINT message, WPARAM wParam) {
  // Looks only at the control id in the low word and ignores the notification code.
  return message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Folders

INT_PTR CDLG_FFXIPATH::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // Without an owner there is nothing to read or store, so the message is left unhandled.
  if (!owner) return FALSE;
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, IDC_FFXIPATH_EDIT, owner->gameFolder.c_str());
    return FALSE;
  }
  if (!IsEndCommand(message, wParam)) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    // The text is read and stored while the dialog's controls still exist, before the dialog is
    // ended.
    owner->SetGamePath(ItemText(dialog, IDC_FFXIPATH_EDIT, FOLDER_TEXT_BUFFER));
    EndDialog(dialog, 1);
  } else {
    EndDialog(dialog, 0);
  }
  return TRUE;
}

// Works like the game folder dialog, but on the original DAT folder: Cancel leaves the owner's
// path as it was.
INT_PTR CDLG_ORIGINALDATPATH::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (!owner) return FALSE;
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, IDC_ORIGINALDATPATH_EDIT, owner->originalDatFolder.c_str());
    return FALSE;
  }
  if (!IsEndCommand(message, wParam)) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    owner->SetOriginalDatPath(ItemText(dialog, IDC_ORIGINALDATPATH_EDIT, FOLDER_TEXT_BUFFER));
    EndDialog(dialog, 1);
  } else {
    EndDialog(dialog, 0);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Window size

namespace {
// Disabling an edit keeps its text, so switching to a preset and back to custom loses nothing
// typed.
void EnableCustomEdits(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, IDC_WNDSIZE_WIDTH), enable);
  EnableWindow(GetDlgItem(dialog, IDC_WNDSIZE_HEIGHT), enable);
}
}  // namespace

INT_PTR CDLG_WNDSIZE::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (!owner) return FALSE;
  if (message == WM_INITDIALOG) {
    // 0 means the current size matches no preset, so the custom button is checked and the edits
    // receive the current numbers.
    const int preset = FindWindowSizePreset(owner->windowWidth, owner->windowHeight);
    if (preset) {
      CheckDlgButton(dialog, preset, BST_CHECKED);
    } else {
      CheckDlgButton(dialog, IDC_WNDSIZE_CUSTOM, BST_CHECKED);
      // CheckDlgButton sends no click notification, so the custom case below does not run and the
      // edits must be enabled here.
      EnableCustomEdits(dialog, true);
      SetDlgItemTextA(dialog, IDC_WNDSIZE_WIDTH,
                      IntToString(owner->windowWidth, INT_TEXT_SIGNED).c_str());
      SetDlgItemTextA(dialog, IDC_WNDSIZE_HEIGHT,
                      IntToString(owner->windowHeight, INT_TEXT_SIGNED).c_str());
    }
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: {
      // -1 stands for no choice: if no button is checked, the owner's size stays as it is and the
      // dialog still ends with 1.
      int32_t width = -1;
      int32_t height = -1;
      for (const CWINDOW_SIZE_PRESET& preset : WINDOW_SIZE_PRESETS) {
        if (IsDlgButtonChecked(dialog, preset.radioId) == BST_CHECKED) {
          width = preset.width;
          height = preset.height;
        }
      }
      // Runs after the preset loop, so the typed size wins when custom is checked.
      if (IsDlgButtonChecked(dialog, IDC_WNDSIZE_CUSTOM) == BST_CHECKED) {
        // Refused numbers may land in the local width and height, but the return below keeps them
        // from the owner.
        const CWINDOW_SIZE_CHECK check =
            CheckCustomWindowSize(ItemText(dialog, IDC_WNDSIZE_WIDTH),
                                  ItemText(dialog, IDC_WNDSIZE_HEIGHT), width, height);
        if (check != WINDOW_SIZE_ACCEPTED) {
          ShowError(dialog, WindowSizeRefusalText(check));
          return TRUE;  // the dialog stays open, nothing stored
        }
      }
      if (width > 0) {
        owner->windowWidth = width;
        owner->windowHeight = height;
      }
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case IDC_WNDSIZE_CUSTOM:
      EnableCustomEdits(dialog, true);
      return FALSE;
    // Edits send WM_COMMAND while the user types. Without these cases they would fall into the
    // default branch, which would disable the edits during typing.
    case IDC_WNDSIZE_WIDTH:
    case IDC_WNDSIZE_HEIGHT:
      return FALSE;
    default:  // one of the presets: the edits grey out and keep their text
      EnableCustomEdits(dialog, false);
      return FALSE;
  }
}

// ---------------------------------------------------------------------------------------------
// Set name

INT_PTR CDLG_SETITEMNAME::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // There is no owner check because this dialog uses only its own nameBuffer.
  if (message == WM_INITDIALOG) {
    // Returning FALSE afterwards tells the dialog manager to keep this focus instead of choosing
    // the first control itself.
    SetFocus(GetDlgItem(dialog, IDC_SETITEMNAME_EDIT));
    return FALSE;
  }
  if (!IsEndCommand(message, wParam)) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    const std::string typed = ItemText(dialog, IDC_SETITEMNAME_EDIT, SET_NAME_EDIT_BUFFER);
    // nameBuffer is written on OK alone, so after Cancel it still holds what it held before.
    CutSetName(typed.c_str(), nameBuffer);
    EndDialog(dialog, 1);
  } else {
    EndDialog(dialog, 0);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// JPEG quality

INT_PTR CDLG_JPGQUALITY::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!owner) return FALSE;
  switch (message) {
    case WM_INITDIALOG: {
      trackbar = GetDlgItem(dialog, IDC_JPGQUALITY_TRACKBAR);
      // The range goes first because a trackbar limits a new position to its current range.
      // MAKELPARAM packs both ends into 16 bits each.
      SendMessageA(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(JPEG_TRACKBAR_MIN, JPEG_TRACKBAR_MAX));
      const int32_t position = JpegQualityToPosition(owner->jpegQuality);
      SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
      SetDlgItemTextA(dialog, IDC_JPGQUALITY_LABEL, JpegQualityLabel(position).c_str());
      return FALSE;
    }
    case WM_HSCROLL:
      // lParam names the trackbar that moved. The null test matters because lParam is also null
      // for a window's own scroll bar, which would otherwise match a missing trackbar.
      if (trackbar && reinterpret_cast<HWND>(lParam) == trackbar) {
        // Asks the trackbar itself, since WM_HSCROLL carries a position only for some of its
        // scroll codes.
        const int32_t position = static_cast<int32_t>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
        SetDlgItemTextA(dialog, IDC_JPGQUALITY_LABEL, JpegQualityLabel(position).c_str());
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        const int32_t position = static_cast<int32_t>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
        // Stored only here; moving the trackbar changes just the label, so Cancel needs no undo.
        owner->jpegQuality = JpegPositionToQuality(position);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// ---------------------------------------------------------------------------------------------
// Input speeds

INT_PTR CDLG_CONTROL::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (!owner) return FALSE;
  if (message == WM_INITDIALOG) {
    const uint8_t* current = owner->view.GetSpeeds();
    // Works on a copy, so the view keeps its speeds until OK. GetSpeeds must point to at least
    // SPEED_TRACKBAR_COUNT bytes.
    for (size_t i = 0; i < SPEED_TRACKBAR_COUNT; ++i) speeds[i] = current[i];
    for (size_t i = 0; i < SPEED_TRACKBAR_COUNT; ++i) {
      trackbars[i] = GetDlgItem(dialog, SPEED_TRACKBAR_IDS[i]);
      SendMessageA(trackbars[i], TBM_SETRANGE, TRUE,
                   MAKELPARAM(SPEED_TRACKBAR_MIN, SPEED_TRACKBAR_MAX));
      // A speed between two table entries shows as the lower one: 12 appears at position 5.
      SendMessageA(trackbars[i], TBM_SETPOS, TRUE, static_cast<LPARAM>(SpeedToSlider(speeds[i])));
    }
    return FALSE;
  }
  if (!IsEndCommand(message, wParam)) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    for (size_t i = 0; i < SPEED_TRACKBAR_COUNT; ++i) {
      const LRESULT position = SendMessageA(trackbars[i], TBM_GETPOS, 0, 0);
      // The largest table speed is 100, so the cast to a byte loses nothing. OK rewrites all eight
      // speeds, so a stored 12 becomes 10 even if its trackbar was not moved.
      speeds[i] = static_cast<uint8_t>(SliderToSpeed(static_cast<uint32_t>(position)));
    }
    owner->view.SetSpeeds(speeds);
    EndDialog(dialog, 1);
  } else {
    EndDialog(dialog, 0);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// MQO part

INT_PTR CDLG_MQO::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (!owner) return FALSE;
  if (message == WM_INITDIALOG) {
    HWND list = GetDlgItem(dialog, IDC_MQO_LIST);
    // Inserted at their own index, so the rows keep slot order although the list sorts.
    for (size_t r = 0; r < MQO_PART_COUNT; ++r)
      SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(r),
                   reinterpret_cast<LPARAM>(MQO_PART_NAMES[r]));
    return FALSE;
  }
  if (!IsEndCommand(message, wParam)) return FALSE;
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  // With no row selected the list returns LB_ERR, which is -1 and maps to slot 0; the first row,
  // Face, maps to slot 1.
  const LRESULT row = SendDlgItemMessageA(dialog, IDC_MQO_LIST, LB_GETCURSEL, 0, 0);
  const uint8_t chosen = MqoSlotFromRow(static_cast<int32_t>(row));
  // Tested before slot is assigned, so a refused choice leaves the previous slot in place.
  if (owner->characterModel.IsSlotEmpty(chosen)) {
    ShowError(dialog, MQO_NOT_LOADED_TEXT);
    return TRUE;  // the dialog stays open, slot unchanged
  }
  // The result for the caller, meaningful when the dialog ends with 1.
  slot = chosen;
  EndDialog(dialog, 1);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Light colours

float& CDLG_LIGHT::Component(size_t index) {
  // Returns a reference into light, so the same call reads and assigns. Index 6 gives 6 / 4 = 1,
  // ambient, and 6 % 4 = 2, blue. The % 3 keeps the array index in bounds for indices past 11.
  D3DCOLORVALUE* colors[3] = {&light.Diffuse, &light.Ambient, &light.Specular};
  D3DCOLORVALUE& color = *colors[(index / 4) % 3];
  switch (index % 4) {
    case 0:
      return color.r;
    case 1:
      return color.g;
    case 2:
      return color.b;
    default:
      return color.a;
  }
}

// Brings trackbars and labels in line with light. The label shows the value itself with one
// decimal, while the trackbar is limited to 0 to 20 tenths. The trackbar handles must have been
// fetched first.
void CDLG_LIGHT::ShowComponents(HWND dialog) {
  for (size_t i = 0; i < LIGHT_TRACKBAR_COUNT; ++i) {
    const float value = Component(i);
    SendMessageA(trackbars[i], TBM_SETPOS, TRUE, LightComponentToPosition(value));
    SetDlgItemTextA(dialog, LIGHT_CONTROL_IDS[i].label, LightLabel(i, value).c_str());
  }
}

INT_PTR CDLG_LIGHT::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!owner) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      // Copies the whole light, so its fields other than the colours keep the view's values and
      // Cancel can simply drop the copy.
      light = *owner->view.GetLight();
      for (size_t i = 0; i < LIGHT_TRACKBAR_COUNT; ++i) {
        trackbars[i] = GetDlgItem(dialog, LIGHT_CONTROL_IDS[i].trackbar);
        SendMessageA(trackbars[i], TBM_SETRANGE, TRUE,
                     MAKELPARAM(LIGHT_TRACKBAR_MIN, LIGHT_TRACKBAR_MAX));
      }
      ShowComponents(dialog);
      return FALSE;
    case WM_HSCROLL:
      // Twelve trackbars share this message, so the sender is found by its handle. Only its label
      // changes; light is not updated until OK.
      for (size_t i = 0; i < LIGHT_TRACKBAR_COUNT; ++i) {
        if (trackbars[i] && reinterpret_cast<HWND>(lParam) == trackbars[i]) {
          const int32_t position =
              static_cast<int32_t>(SendMessageA(trackbars[i], TBM_GETPOS, 0, 0));
          SetDlgItemTextA(dialog, LIGHT_CONTROL_IDS[i].label,
                          LightLabel(i, LightPositionToValue(position)).c_str());
          break;
        }
      }
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // Every component is read back from its trackbar, so the result is in tenths from 0.0 to
          // 2.0, for example position 13 gives 1.3.
          for (size_t i = 0; i < LIGHT_TRACKBAR_COUNT; ++i)
            Component(i) = LightPositionToValue(
                static_cast<int32_t>(SendMessageA(trackbars[i], TBM_GETPOS, 0, 0)));
          owner->view.SetLightColors(&light);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        // Puts the defaults into the working copy and the controls only; the view sees them if the
        // user then presses OK, and Cancel still discards them.
        case IDC_LIGHT_DEFAULT:
          for (size_t i = 0; i < LIGHT_TRACKBAR_COUNT; ++i)
            Component(i) = LIGHT_DEFAULT_COMPONENTS[i];
          ShowComponents(dialog);
          return FALSE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
