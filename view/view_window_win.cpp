// The view window, its DirectX set-up, the one-time render state and the small operations that
// the rest of the program calls.
#include "view/view_window_win.h"

#include <cstring>

#include "app/app_object_win.h"
#include "res/resource_ids.h"
#include "view/input_step.h"
#include "view/view_math.h"

namespace {

const char* const VIEW_CLASS_NAME = "ViewWindow";

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
template <class T>
void ReleaseInterface(T*& p) {
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}

}  // namespace

// Runs in a fixed order: input state, window class, window, DirectX, render state. If DirectX
// fails, the window and the interfaces made so far remain, and WM_DESTROY releases them.
bool CVIEW_WINDOW::Create(CAPP_OBJECT* app, HINSTANCE instance, HWND parent, int x, int y,
                          int width, int height, bool useDirectInput) {
  owner = app;
  // Set before the window exists, because WindowProc reads these fields and focus messages can
  // arrive as soon as the window is shown.
  messageInput = !useDirectInput;
  hasFocus = false;
  mouseDeltaX = mouseDeltaY = 0;
  prevMouseX = prevMouseY = 0;
  mouseX = mouseY = 0;
  leftButtonSeen = rightButtonSeen = false;

  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = 0;
  wc.lpfnWndProc = CommonWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = VIEW_CLASS_NAME;
  wc.hIconSm = LoadIconA(nullptr, IDI_WINLOGO);
  // Fails if the class is already registered, so a second Create in the same process returns false
  // here.
  if (RegisterClassExA(&wc) == 0) return false;

  // For a child window the menu argument carries the child's identifier, hence the cast of
  // PANEL_ID_VIEW.
  if (!CWND_OBJECT::Create(VIEW_CLASS_NAME, nullptr, WS_CHILD | WS_DLGFRAME, x, y, width, height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(PANEL_ID_VIEW)),
                           instance, true))
    return false;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  if (!InitDirectX(instance, parent)) {
    MessageBoxA(window, "DirectX 8 failed to initialize.", "Error", MB_OK | MB_ICONWARNING);
    return false;
  }
  SetupRenderState();
  return true;
}

bool CVIEW_WINDOW::InitDirectX(HINSTANCE instance, HWND cooperativeWindow) {
  // All pointers are cleared first, so that after an early return ReleaseDirectX finds either null
  // or a live interface. Interfaces from an earlier call would be lost, not released.
  direct3d = nullptr;
  device = nullptr;
  directInput = nullptr;
  keyboard = nullptr;
  mouse = nullptr;

  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (direct3d == nullptr) return false;
  D3DDISPLAYMODE mode = {};
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return false;

  std::memset(&presentParameters, 0, sizeof presentParameters);
  // A windowed back buffer takes the desktop's format. Its width and height stay 0, which makes
  // Direct3D use the client size of the window.
  presentParameters.BackBufferFormat = mode.Format;
  presentParameters.BackBufferCount = 1;
  presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParameters.Windowed = TRUE;
  // RenderFrame clears the depth buffer each frame, which needs this surface to exist.
  presentParameters.EnableAutoDepthStencil = TRUE;
  presentParameters.AutoDepthStencilFormat = D3DFMT_D16;

  struct Try {
    D3DDEVTYPE type;
    DWORD flags;
  };
  // Tried from fastest to slowest: hardware vertex processing, software vertex processing, then
  // the reference rasterizer. The first device that can be created ends the loop.
  const Try tries[] = {
      {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
      {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
  };
  for (const Try& t : tries) {
    // CreateDevice may write into the parameters; every try starts from the same ones.
    D3DPRESENT_PARAMETERS parameters = presentParameters;
    if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, t.type, window, t.flags, &parameters,
                                         &device)) &&
        device != nullptr)
      break;
    device = nullptr;
  }
  if (device == nullptr) return false;

  // With message input the keyboard and mouse pointers stay null, and RenderFrame never takes the
  // DirectInput path.
  if (messageInput) return true;

  if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                reinterpret_cast<void**>(&directInput), nullptr)) ||
      directInput == nullptr) {
    directInput = nullptr;
    return false;
  }
  if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)) ||
      keyboard == nullptr) {
    keyboard = nullptr;
    return false;
  }
  // The format must be set before the device can be acquired. This one delivers the 256 bytes that
  // UpdateCameraFromDirectInput reads.
  if (FAILED(keyboard->SetDataFormat(&c_dfDIKeyboard))) return false;
  // DirectInput expects a top-level window here, so the view's own child window would not do.
  // Foreground access is lost when another program comes to the front.
  if (FAILED(
          keyboard->SetCooperativeLevel(cooperativeWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
    return false;
  if (FAILED(directInput->CreateDevice(GUID_SysMouse, &mouse, nullptr)) || mouse == nullptr) {
    mouse = nullptr;
    return false;
  }
  // Matches the DIMOUSESTATE structure that the input pass reads.
  if (FAILED(mouse->SetDataFormat(&c_dfDIMouse))) return false;
  if (FAILED(mouse->SetCooperativeLevel(cooperativeWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
    return false;
  // Neither device is acquired yet; WM_SETFOCUS does that.
  return true;
}

void CVIEW_WINDOW::SetupRenderState() {
  // A translation by zero is the identity matrix, so the model starts unturned.
  D3DXMatrixTranslation(&world, 0.0f, 0.0f, 0.0f);
  camera = D3DXVECTOR3(0.0f, 0.0f, VIEW_HOME_DISTANCE);
  backgroundColor = VIEW_DEFAULT_BACKGROUND;
  nearPlane = 0.1f;
  farPlane = 5000.0f;

  // Leaves the light's colours black until SetLightColors fills them, so colours set before this
  // call are lost.
  std::memset(&light, 0, sizeof light);
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Direction.x = -1.0f;
  light.Direction.y = 0.5f;
  light.Direction.z = -1.0f;

  // The modes are set before ApplyDeviceState, which reads them.
  lightingOn = false;
  wireframeOn = false;
  dimTextures = false;
  ApplyDeviceState();
}

// The device part of the set-up; run once after creation and again after every reset, with the
// render modes as they stand.
void CVIEW_WINDOW::ApplyDeviceState() {
  if (device == nullptr) return;
  // In Direct3D 8 a vertex format code passed here selects the fixed-function pipeline.
  device->SetVertexShader(VIEW_VERTEX_FORMAT);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // With a reference of 1 and "greater", pixels with alpha 0 or 1 are dropped and those from 2 up
  // are drawn, so clear texture parts do not write depth either.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHAREF, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  device->SetRenderState(D3DRS_LIGHTING, lightingOn ? TRUE : FALSE);
  device->SetTexture(0, nullptr);
  // MODULATE2X doubles texture times vertex colour: a white texel with a colour of 0.5 gives 1.0,
  // but 0.5 when dimmed.
  device->SetTextureStageState(0, D3DTSS_COLOROP,
                               dimTextures ? D3DTOP_MODULATE : D3DTOP_MODULATE2X);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_FILLMODE, wireframeOn ? D3DFILL_WIREFRAME : D3DFILL_SOLID);

  SetProjection();

  // The light is enabled even while lighting is off; D3DRS_LIGHTING alone decides whether it has
  // an effect.
  device->SetLight(0, &light);
  device->LightEnable(0, TRUE);

  D3DMATERIAL8 material = {};
  material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = material.Diffuse.a = 1.0f;
  material.Ambient = material.Diffuse;
  material.Specular = material.Diffuse;
  material.Power = 100.0f;
  device->SetMaterial(&material);
}

void CVIEW_WINDOW::SetProjection() {
  RECT client = {};
  GetClientRect(window, &client);
  // A client area of 800 by 600 gives about 1.33. The angle of pi / 4 is a vertical field of view
  // of 45 degrees.
  const float aspect = ViewAspect(client.right - client.left, client.bottom - client.top);
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, static_cast<float>(D3DX_PI / 4.0), aspect, nearPlane,
                             farPlane);
  device->SetTransform(D3DTS_PROJECTION, &projection);
}

void CVIEW_WINDOW::ReleaseDirectX() {
  // The device goes before the Direct3D object that made it, and the input devices are unacquired
  // and released before DirectInput.
  ReleaseInterface(device);
  ReleaseInterface(direct3d);
  if (keyboard != nullptr) {
    keyboard->Unacquire();
    ReleaseInterface(keyboard);
  }
  if (mouse != nullptr) {
    mouse->Unacquire();
    ReleaseInterface(mouse);
  }
  ReleaseInterface(directInput);
}

bool CVIEW_WINDOW::EnsureDevice() {
  if (device == nullptr) return false;
  // Three outcomes: usable, lost but ready for Reset, or still lost. Only the second one triggers
  // work.
  const HRESULT state = device->TestCooperativeLevel();
  if (SUCCEEDED(state)) return true;
  if (state == D3DERR_DEVICENOTRESET) return ResetDevice();
  return false;  // lost and not yet resettable: skip the frame and test again next time
}

bool CVIEW_WINDOW::ResetDevice() {
  if (device == nullptr) return false;
  // A copy, because Reset may fill in the size. Written into presentParameters, it would replace
  // the zeros and fix the size for later resets.
  D3DPRESENT_PARAMETERS parameters = presentParameters;
  if (FAILED(device->Reset(&parameters))) return false;
  // Reset puts all device states back to their defaults. The world and view transforms are not set
  // here because RenderFrame sets them every frame.
  ApplyDeviceState();
  return true;
}

// Every case ends in a break, so DefWindowProcA also sees each message handled here.
LRESULT CVIEW_WINDOW::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The model's textures hold references to the device: they go back first, so that the
      // device is destroyed here, while its window still exists, and not left alive to the end
      // of the process.
      if (CCHARACTER_MODEL* model = Model()) model->ResetModel(1);
      ReleaseDirectX();
      break;
    case WM_SETFOCUS:
      if (messageInput) {
        hasFocus = true;
      } else {
        // Foreground devices have to be acquired again each time the view regains the focus.
        if (keyboard != nullptr) keyboard->Acquire();
        if (mouse != nullptr) mouse->Acquire();
      }
      break;
    case WM_KILLFOCUS:
      if (messageInput) {
        hasFocus = false;
      } else {
        if (keyboard != nullptr) keyboard->Unacquire();
        if (mouse != nullptr) mouse->Unacquire();
      }
      break;
    case WM_MOUSEMOVE:
      if (messageInput && hasFocus) {
        // The flags stay set until the next input pass clears them, so a button released before
        // the frame is drawn still counts.
        if (wParam & MK_LBUTTON) leftButtonSeen = true;
        if (wParam & MK_RBUTTON) rightButtonSeen = true;
        mouseX = static_cast<int32_t>(LOWORD(lParam));
        mouseY = static_cast<int32_t>(HIWORD(lParam));
        // Previous minus current: from 100 to 103 gives -3, which SampleMessageInput negates to a
        // move of 3.
        mouseDeltaX = prevMouseX - mouseX;
        mouseDeltaY = prevMouseY - mouseY;
        prevMouseX = mouseX;
        prevMouseY = mouseY;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The click that gives focus becomes the starting point. With an old position of 10 and a
      // click at 300, a move to 302 gives -2 instead of -292. It has to precede SetFocus, which
      // sets hasFocus through WM_SETFOCUS.
      if (messageInput && !hasFocus) {
        prevMouseX = static_cast<int32_t>(LOWORD(lParam));
        prevMouseY = static_cast<int32_t>(HIWORD(lParam));
      }
      // A click does not by itself give a child window the keyboard focus.
      SetFocus(hwnd);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CVIEW_WINDOW::SetSpeeds(const uint8_t* newSpeeds) {
  // Copies eight bytes in CVIEW_SPEED order, so the caller's array must hold that many.
  if (newSpeeds != nullptr) std::memcpy(speeds, newSpeeds, sizeof speeds);
}

void CVIEW_WINDOW::SetLightColors(const D3DLIGHT8* colors) {
  if (colors == nullptr) return;
  // Only the colours are taken: the direction belongs to the input pass. RenderFrame hands the
  // light to the device, so the change shows in the next frame.
  light.Diffuse = colors->Diffuse;
  light.Ambient = colors->Ambient;
  light.Specular = colors->Specular;
}

void CVIEW_WINDOW::SetLighting(bool on) {
  // Recorded even without a device, so that ApplyDeviceState can restore it after a reset.
  lightingOn = on;
  if (device != nullptr) device->SetRenderState(D3DRS_LIGHTING, on ? TRUE : FALSE);
}

void CVIEW_WINDOW::SetWireframe(bool on) {
  wireframeOn = on;
  if (on) {
    if (device != nullptr) {
      device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
      device->SetTexture(0, nullptr);
    }
    // This also clears lightingOn, so switching wireframe off has to ask the menu whether lighting
    // should return.
    SetLighting(false);
  } else {
    if (device != nullptr) device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    if (owner != nullptr && owner->IsMenuChecked(IDM_LIGHTING)) SetLighting(true);
  }
}

void CVIEW_WINDOW::SetDimTextures(bool dim) {
  dimTextures = dim;
  if (device != nullptr)
    device->SetTextureStageState(0, D3DTSS_COLOROP, dim ? D3DTOP_MODULATE : D3DTOP_MODULATE2X);
}

HRESULT CVIEW_WINDOW::CreateTexture(unsigned width, unsigned height, D3DFORMAT format,
                                    IDirect3DTexture8** texture) {
  if (texture != nullptr) *texture = nullptr;
  if (device == nullptr) return D3DERR_INVALIDCALL;
  // A level count of 0 asks for the full mipmap chain, e.g. 9 levels for 256 by 256. Managed
  // textures survive a device reset, so ResetDevice need not reload them.
  return device->CreateTexture(width, height, 0, 0, format, D3DPOOL_MANAGED, texture);
}

// The CTEXTURE_FACTORY form with plain integer types. The HRESULT keeps its sign, so a negative
// result means failure.
int32_t CVIEW_WINDOW::CreateTexture(uint32_t width, uint32_t height, uint32_t format,
                                    IDirect3DTexture8** texture) {
  const HRESULT hr = CreateTexture(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   static_cast<D3DFORMAT>(format), texture);
  if (FAILED(hr) && texture != nullptr) *texture = nullptr;
  return static_cast<int32_t>(hr);
}

bool CVIEW_WINDOW::LockLevel0(IDirect3DTexture8* texture, uint8_t** bits, int32_t* pitch) {
  if (texture == nullptr) return false;
  D3DLOCKED_RECT locked = {};
  // The outputs are written only on success, and each successful lock needs an UnlockLevel0. Rows
  // lie pitch bytes apart, which can be more than the width needs.
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return false;
  *bits = static_cast<uint8_t*>(locked.pBits);
  *pitch = static_cast<int32_t>(locked.Pitch);
  return true;
}

void CVIEW_WINDOW::UnlockLevel0(IDirect3DTexture8* texture) {
  if (texture != nullptr) texture->UnlockRect(0);
}

void CVIEW_WINDOW::ReleaseTexture(IDirect3DTexture8* texture) {
  // Drops one reference; the caller's pointer is not cleared and should not be used again.
  if (texture != nullptr) texture->Release();
}

CCHARACTER_MODEL* CVIEW_WINDOW::Model() {
  // Points into the application object, so the caller must not delete it. Null until Create has
  // set the owner.
  return owner != nullptr ? &owner->characterModel : nullptr;
}
