// The 3-D view: a child window with the Direct3D 8 device and the DirectInput 8 devices.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/wnd_object.h"

class CVIEW_WINDOW : public CWND_OBJECT {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void RenderFrame();
  void SetLighting(bool on);
  void SetWireframe(bool on);
  void SetDimTextures(bool on);

  // Written by the application (frame rate and motion speed), read by the frame advance.
  float secondsPerFrame = 1.0f / 30.0f;
  float msPerFrame = 1000.0f / 30.0f;
  float motionSpeedFactor = 0.0f;
  uint32_t backgroundColor = 0xFF000000u;  // 0xAARRGGBB
};
