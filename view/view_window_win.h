// The 3-D view: the child window "ViewWindow" with the Direct3D 8 device and, unless message
// input is chosen, the DirectInput 8 keyboard and mouse.
#pragma once

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <windows.h>
#include <d3d8.h>
#include <dinput.h>

#include <cstdint>
#include <string>

#include "base/wnd_object_win.h"
#include "d3dx/d3dx8.h"
#include "model/model_host.h"

class CCHARACTER_MODEL;

static const uint32_t VIEW_DEFAULT_BACKGROUND = 0xFFC0C080u;
static const uint32_t VIEW_VERTEX_FORMAT =
    D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class CVIEW_WINDOW : public CWND_OBJECT, public CTEXTURE_FACTORY {
 public:
  CVIEW_WINDOW() = default;
  ~CVIEW_WINDOW() override = default;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  bool Create(CAPP_OBJECT* app, HINSTANCE instance, HWND parent, int x, int y, int width,
              int height, bool useDirectInput);
  bool InitDirectX(HINSTANCE instance, HWND cooperativeWindow);
  void SetupRenderState();
  void ReleaseDirectX();

  void RenderFrame();
  void UpdateCameraFromMessages();
  void UpdateCameraFromDirectInput();
  void TakeScreenshot();
  // The screenshot itself: captures in the checked format and returns the Information-box text.
  std::string WriteScreenshot();

  uint8_t* GetSpeeds() { return speeds; }
  void SetSpeeds(const uint8_t* newSpeeds);
  D3DLIGHT8* GetLight() { return &light; }
  void SetLightColors(const D3DLIGHT8* colors);
  void SetLighting(bool on);
  void SetWireframe(bool on);
  void SetDimTextures(bool dim);

  HRESULT CreateTexture(unsigned width, unsigned height, D3DFORMAT format,
                        IDirect3DTexture8** texture);
  // A texture from an image file (DDS) through D3DXCreateTextureFromFileA; fails without a
  // device.
  HRESULT CreateTextureFromFile(const char* path, IDirect3DTexture8** texture);

  // Texture creation for the DAT loader.
  int32_t CreateTexture(uint32_t width, uint32_t height, uint32_t format,
                        IDirect3DTexture8** texture) override;
  bool LockLevel0(IDirect3DTexture8* texture, uint8_t** bits, int32_t* pitch) override;
  void UnlockLevel0(IDirect3DTexture8* texture) override;
  void ReleaseTexture(IDirect3DTexture8* texture) override;

  // Tests the device once per frame and resets a lost device once it can be reset; true when
  // the frame can be drawn.
  bool EnsureDevice();
  // Resets the device with the creation parameters and sets every device state again.
  bool ResetDevice();

  CCHARACTER_MODEL* Model();

  IDirect3D8* direct3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  IDirectInput8A* directInput = nullptr;
  IDirectInputDevice8A* keyboard = nullptr;
  IDirectInputDevice8A* mouse = nullptr;
  D3DXMATRIX world;
  D3DXVECTOR3 camera;
  D3DLIGHT8 light = {};
  uint8_t speeds[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  float nearPlane = 0.1f;
  float farPlane = 5000.0f;
  bool screenshotRequested = false;
  bool f11Down = false;
  bool messageInput = false;
  bool hasFocus = false;
  int32_t mouseX = 0, mouseY = 0;
  int32_t prevMouseX = 0, prevMouseY = 0;
  int32_t mouseDeltaX = 0, mouseDeltaY = 0;
  bool rightButtonSeen = false, leftButtonSeen = false;

  // Written by the application (frame rate and motion speed), read by the frame advance.
  float secondsPerFrame = 1.0f / 30.0f;
  uint32_t backgroundColor = VIEW_DEFAULT_BACKGROUND;  // 0xAARRGGBB
  float msPerFrame = 1000.0f / 30.0f;
  float motionSpeedFactor = 0.0f;

  // What a device reset has to restore: the creation parameters and the render modes.
  D3DPRESENT_PARAMETERS presentParameters = {};
  bool lightingOn = false;
  bool wireframeOn = false;
  bool dimTextures = false;

 private:
  void ApplyDeviceState();
  void SetProjection();
};
