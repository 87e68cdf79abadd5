/*
 * Ties a modal dialog window to the object that runs it. ShowDialog passes the object as the
 * creation parameter, and CommonDialogProc keeps it as a window property and forwards messages to
 * its virtual DlgProc.
 */
#include "panel/dialog_object_win.h"

namespace {
const char* const PROPERTY_NAME = "CDLG_OBJECT";
}

INT_PTR CDLG_OBJECT::DlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

int32_t CDLG_OBJECT::ShowDialog(CAPP_OBJECT* newOwner, HWND parent, const char* resourceName) {
  // Stored first, because WM_INITDIALOG arrives inside the DialogBoxParamA call and the derived
  // procedures read owner there.
  owner = newOwner;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  return static_cast<int32_t>(DialogBoxParamA(instance, resourceName, parent, &CommonDialogProc,
                                              reinterpret_cast<LPARAM>(this)));
}

INT_PTR CALLBACK CommonDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CDLG_OBJECT* object = static_cast<CDLG_OBJECT*>(GetPropA(dialog, PROPERTY_NAME));
  // Messages that come before WM_INITDIALOG find no property and get FALSE.
  if (!object && message == WM_INITDIALOG && lParam) {
    object = reinterpret_cast<CDLG_OBJECT*>(lParam);
    SetPropA(dialog, PROPERTY_NAME, object);
  }
  if (!object) return FALSE;
  if (message == WM_DESTROY) RemovePropA(dialog, PROPERTY_NAME);
  return object->DlgProc(dialog, message, wParam, lParam);
}
