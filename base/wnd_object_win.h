// Window-object base: every window whose messages we handle is bound to an object.
#pragma once

#include <windows.h>

class CAPP_OBJECT;

LRESULT CALLBACK CommonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CWND_OBJECT {
 public:
  CWND_OBJECT() = default;
  virtual ~CWND_OBJECT() = default;
  CWND_OBJECT(const CWND_OBJECT&) = delete;
  CWND_OBJECT& operator=(const CWND_OBJECT&) = delete;

  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual bool SetOwner(CAPP_OBJECT* newOwner);

  bool Create(const char* className, const char* title, DWORD style, int x, int y, int width,
              int height, HWND parent, HMENU menuOrId, HINSTANCE instance, bool bind);

  HWND GetHandle() const { return window; }

  // The message straight to the window's own procedure, past WindowProc: only for messages
  // that WindowProc passes on unchanged. It saves CommonWindowProc's property lookup, a
  // wineserver round trip under Wine (about 80 microseconds), on bulk work such as filling a
  // long list.
  LRESULT SendPastWindowProc(UINT message, WPARAM wParam, LPARAM lParam) const;

  WNDPROC previousProc = nullptr;
  CAPP_OBJECT* owner = nullptr;
  HWND window = nullptr;
};
