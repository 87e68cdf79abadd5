/*
 * Routes each message of a bound window to the virtual WindowProc of its object. Create stores the
 * object as a window property and subclasses a window whose class has another procedure;
 * WindowProc passes messages on to that saved procedure, or to DefWindowProcA if there is none.
 * The property is a plain pointer, so the object must outlive its window's WM_DESTROY.
 */
#include "base/wnd_object_win.h"

namespace {
const char* const PROPERTY_NAME = "CWND_OBJECT";
}

LRESULT CWND_OBJECT::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (previousProc) return CallWindowProcA(previousProc, hwnd, message, wParam, lParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CWND_OBJECT::SendPastWindowProc(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (previousProc) return CallWindowProcA(previousProc, window, message, wParam, lParam);
  return SendMessageA(window, message, wParam, lParam);
}

bool CWND_OBJECT::SetOwner(CAPP_OBJECT* newOwner) {
  owner = newOwner;
  return true;
}

bool CWND_OBJECT::Create(const char* className, const char* title, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                         bool bind) {
  window = nullptr;
  previousProc = nullptr;
  // CommonWindowProc receives this as lpCreateParams. Messages sent during the call arrive while
  // the window member is still null, so handlers must use their hwnd argument.
  window = CreateWindowExA(0, className, title, style, x, y, width, height, parent, menuOrId,
                           instance, this);
  if (!window) return false;
  if (bind) {
    SetPropA(window, PROPERTY_NAME, this);
    LONG_PTR current = GetWindowLongPtrA(window, GWLP_WNDPROC);
    if (current != reinterpret_cast<LONG_PTR>(&CommonWindowProc)) {
      LONG_PTR old =
          SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CommonWindowProc));
      // Never keep the common procedure as the previous one: CallWindowProcA would recurse.
      if (old != reinterpret_cast<LONG_PTR>(&CommonWindowProc))
        previousProc = reinterpret_cast<WNDPROC>(old);
    }
  }
  return true;
}

LRESULT CALLBACK CommonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWND_OBJECT* object = static_cast<CWND_OBJECT*>(GetPropA(hwnd, PROPERTY_NAME));
  // The property is set only once creation is over, so these two messages take the object from the
  // creation data.
  if (!object && (message == WM_NCCREATE || message == WM_CREATE) && lParam)
    object = static_cast<CWND_OBJECT*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
  if (!object) return DefWindowProcA(hwnd, message, wParam, lParam);
  // The binding ends here, but the object still handles this last message below.
  if (message == WM_DESTROY) {
    RemovePropA(hwnd, PROPERTY_NAME);
    if (object->previousProc)
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->previousProc));
  }
  return object->WindowProc(hwnd, message, wParam, lParam);
}
