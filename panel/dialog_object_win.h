// Dialog base: every dialog runs modally from its template and hands its messages to an object.
#pragma once

#include <windows.h>

#include <cstdint>

class CAPP_OBJECT;

INT_PTR CALLBACK CommonDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

class CDLG_OBJECT {
 public:
  CDLG_OBJECT() = default;
  CDLG_OBJECT(const CDLG_OBJECT&) = delete;
  CDLG_OBJECT& operator=(const CDLG_OBJECT&) = delete;

  // TRUE when the message was handled; the base handles nothing.
  virtual INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // Runs the template modally: 1 for OK, 0 for Cancel (close box and Escape included), -1 when
  // the dialog cannot be created.
  int32_t ShowDialog(CAPP_OBJECT* newOwner, HWND parent, const char* resourceName);

  CAPP_OBJECT* owner = nullptr;

 protected:
  ~CDLG_OBJECT() = default;
};
