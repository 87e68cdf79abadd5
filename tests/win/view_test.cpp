// The 3-D view under Wine: device and input set-up, render state, modes, device reset, texture
// creation, frames read back through the view's own BMP screenshots, both input paths and the
// three screenshot formats. Each test runs in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "d3dx/d3dx8_image_win.h"
#include "image/bmp.h"
#include "res/resource_ids.h"
#include "tests/unit/model_fixtures.h"
#include "tests/win/win_test_support.h"
#include "view/view_math.h"
#include "view/view_window_win.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const int VIEW_W = 320;
const int VIEW_H = 240;

struct Rgb {
  int r, g, b;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

RgbImage ReadBmp(const std::string& path) {
  RgbImage image;
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  EXPECT_TRUE(ReadBmpFromMemory(bytes.data(), bytes.size(), &image)) << path;
  return image;
}

Rgb PixelAt(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 3;
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

const Rgb BACKGROUND = {0xC0, 0xC0, 0x80};
const Rgb BLACK = {0, 0, 0};

bool IsRed(Rgb c) { return c.r > 0xC0 && c.g < 0x40 && c.b < 0x40; }
bool IsGreen(Rgb c) { return c.g > 0xC0 && c.r < 0x40 && c.b < 0x40; }
bool IsBlue(Rgb c) { return c.b > 0xC0 && c.r < 0x40 && c.g < 0x40; }
bool IsGrey(Rgb c) {
  return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.r > 0x30 && c.r < 0xF0;
}

// Some pixel of a small square around (x, y) passes the test (lines fall on either side of a
// pixel boundary).
template <class F>
bool AnyAround(const RgbImage& image, int x, int y, F test) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width && py < image.height &&
          test(PixelAt(image, px, py)))
        return true;
    }
  return false;
}

// One application object with the menu resource, a top-level parent window of its own and the
// view inside it; the program folder is a fresh folder of this process.
class ViewTest : public ::testing::Test {
 public:
  void SetUp() override {
    app.mainMenu = LoadMenuA(GetModuleHandleA(nullptr), "MENU");
    ASSERT_NE(app.mainMenu, nullptr);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder = std::string(temp) + "kview" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    app.programFolder = folder;
    parent = wintest::CreateParentWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400);
    ASSERT_NE(parent, nullptr);
  }

  void TearDown() override {
    ClearKeys();
    if (parent) DestroyWindow(parent);
    DestroyMenu(app.mainMenu);
    const std::string shots = folder + "ScreenShot\\";
    for (const std::string& name : ListShots()) DeleteFileA((shots + name).c_str());
    RemoveDirectoryA(shots.c_str());
    DeleteFileA((folder + "probe.bmp").c_str());
    RemoveDirectoryA(folder.c_str());
  }

  // A view of VIEW_W x VIEW_H client pixels (the dialog frame lies outside the client area).
  void CreateView(bool useDirectInput) {
    RECT r = {0, 0, VIEW_W, VIEW_H};
    AdjustWindowRectEx(&r, WS_CHILD | WS_DLGFRAME, FALSE, 0);
    ASSERT_TRUE(app.view.Create(&app, GetModuleHandleA(nullptr), parent, 0, 0, r.right - r.left,
                                r.bottom - r.top, useDirectInput));
    RECT client;
    GetClientRect(app.view.window, &client);
    ASSERT_EQ(client.right, VIEW_W);
    ASSERT_EQ(client.bottom, VIEW_H);
  }

  void Check(UINT id, bool on) {
    CheckMenuItem(app.mainMenu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  }
  void Format(UINT id) {
    CheckMenuRadioItem(app.mainMenu, IDM_SHOT_CLIPBOARD, IDM_SHOT_JPG, id, MF_BYCOMMAND);
  }

  // The thread's key state, which GetKeyState reads in message input.
  void Keys(std::initializer_list<int> down) {
    BYTE state[256] = {};
    for (int vk : down) state[vk] = 0x80;
    SetKeyboardState(state);
  }
  void ClearKeys() { Keys({}); }

  void Focus() { SendMessageA(app.view.window, WM_SETFOCUS, 0, 0); }

  std::vector<std::string> ListShots() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "ScreenShot\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }

  // One frame with F11 going down, in BMP mode: the frame's picture as the view saved it.
  RgbImage ShotFrame(std::initializer_list<int> alsoDown = {}) {
    Format(IDM_SHOT_BMP);
    Focus();
    for (const std::string& name : ListShots())
      DeleteFileA((folder + "ScreenShot\\" + name).c_str());
    ClearKeys();
    app.view.RenderFrame();  // F11 up
    std::vector<int> keys(alsoDown);
    keys.push_back(VK_F11);
    BYTE state[256] = {};
    for (int vk : keys) state[vk] = 0x80;
    SetKeyboardState(state);
    app.view.RenderFrame();
    ClearKeys();
    const std::vector<std::string> names = ListShots();
    EXPECT_EQ(names.size(), 1u);
    if (names.size() != 1) return RgbImage();
    return ReadBmp(folder + "ScreenShot\\" + names[0]);
  }

  // Where a model-space point lands on the screen with the view's current matrices.
  POINT Project(float x, float y, float z) {
    D3DXMATRIX view, projection, all;
    const D3DXVECTOR3 at(app.view.camera.x, app.view.camera.y, 0.0f), up(0.0f, -1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &app.view.camera, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, float(VIEW_W) / VIEW_H, 0.1f, 5000.0f);
    D3DXMatrixMultiply(&all, &app.view.world, &view);
    D3DXMatrixMultiply(&all, &all, &projection);
    D3DXVECTOR3 p(x, y, z), s;
    D3DXVec3TransformCoord(&s, &p, &all);
    return POINT{LONG((s.x + 1.0f) * 0.5f * VIEW_W), LONG((1.0f - s.y) * 0.5f * VIEW_H)};
  }

  DWORD State(D3DRENDERSTATETYPE s) {
    DWORD v = 0xDEADBEEF;
    app.view.device->GetRenderState(s, &v);
    return v;
  }
  DWORD Stage(D3DTEXTURESTAGESTATETYPE s) {
    DWORD v = 0xDEADBEEF;
    app.view.device->GetTextureStageState(0, s, &v);
    return v;
  }

  CAPP_OBJECT app;
  HWND parent = nullptr;
  std::string folder;
};

// ---- set-up, render state, release ----

void ExpectDeviceState(ViewTest& t, CVIEW_WINDOW& v) {
  IDirect3DDevice8* d = v.device;
  ASSERT_NE(d, nullptr);
  DWORD shader = 0;
  d->GetVertexShader(&shader);
  EXPECT_EQ(shader, 0x152u);
  EXPECT_EQ(t.State(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
  EXPECT_EQ(t.State(D3DRS_ALPHATESTENABLE), DWORD(TRUE));
  EXPECT_EQ(t.State(D3DRS_ALPHAREF), 1u);
  EXPECT_EQ(t.State(D3DRS_ALPHAFUNC), DWORD(D3DCMP_GREATER));
  EXPECT_EQ(t.State(D3DRS_ZENABLE), DWORD(D3DZB_TRUE));  // the automatic depth buffer
  EXPECT_EQ(t.State(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
  EXPECT_EQ(t.Stage(D3DTSS_MAGFILTER), DWORD(D3DTEXF_LINEAR));
  EXPECT_EQ(t.Stage(D3DTSS_MINFILTER), DWORD(D3DTEXF_LINEAR));
  IDirect3DBaseTexture8* texture = reinterpret_cast<IDirect3DBaseTexture8*>(1);
  d->GetTexture(0, &texture);
  EXPECT_EQ(texture, nullptr);
  D3DMATERIAL8 m = {};
  d->GetMaterial(&m);
  EXPECT_EQ(m.Diffuse.r, 1.0f);
  EXPECT_EQ(m.Ambient.g, 1.0f);
  EXPECT_EQ(m.Specular.a, 1.0f);
  EXPECT_EQ(m.Emissive.r, 0.0f);
  EXPECT_EQ(m.Power, 100.0f);
  BOOL enabled = FALSE;
  d->GetLightEnable(0, &enabled);
  EXPECT_TRUE(enabled);
  // Field of view pi/4 over the client area's aspect: _22 = 1 / tan(pi/8), _11 = _22 / aspect.
  D3DMATRIX p = {};
  d->GetTransform(D3DTS_PROJECTION, &p);
  EXPECT_NEAR(p._22, 2.4142136f, 1e-4f);
  EXPECT_NEAR(p._11, 2.4142136f * VIEW_H / VIEW_W, 1e-4f);
  EXPECT_NEAR(p._34, 1.0f, 1e-6f);
  EXPECT_NEAR(p._33, 5000.0f / (5000.0f - 0.1f), 1e-5f);
}

TEST_F(ViewTest, DirectInputSetUpGivesDeviceInputAndRenderState) {
  CreateView(true);
  CVIEW_WINDOW& v = app.view;
  EXPECT_NE(v.direct3d, nullptr);
  EXPECT_NE(v.directInput, nullptr);
  EXPECT_NE(v.keyboard, nullptr);
  EXPECT_NE(v.mouse, nullptr);
  EXPECT_FALSE(v.messageInput);
  char name[32];
  GetClassNameA(v.window, name, sizeof name);
  EXPECT_STREQ(name, "ViewWindow");
  EXPECT_EQ(GetDlgCtrlID(v.window), 1000);
  EXPECT_EQ(GetWindowLongA(v.window, GWL_STYLE) & (WS_CHILD | WS_DLGFRAME),
            LONG(WS_CHILD | WS_DLGFRAME));
  EXPECT_EQ(GetParent(v.window), parent);

  ExpectDeviceState(*this, v);
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(FALSE));
  EXPECT_EQ(State(D3DRS_FILLMODE), DWORD(D3DFILL_SOLID));
  EXPECT_EQ(Stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE2X));
  D3DLIGHT8 l = {};
  v.device->GetLight(0, &l);
  EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(l.Direction.x, -1.0f);
  EXPECT_EQ(l.Direction.y, 0.5f);
  EXPECT_EQ(l.Direction.z, -1.0f);
  EXPECT_EQ(l.Diffuse.r, 0.0f);
  EXPECT_EQ(l.Range, 0.0f);

  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  EXPECT_TRUE(v.world == identity);
  EXPECT_TRUE(v.camera == D3DXVECTOR3(0.0f, 0.0f, 4.0f));
  EXPECT_EQ(v.backgroundColor, 0xFFC0C080u);
  EXPECT_EQ(v.nearPlane, 0.1f);
  EXPECT_EQ(v.farPlane, 5000.0f);

  // The back buffer has the client area's size.
  IDirect3DSurface8* back = nullptr;
  ASSERT_EQ(v.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  back->Release();
  EXPECT_EQ(desc.Width, UINT(VIEW_W));
  EXPECT_EQ(desc.Height, UINT(VIEW_H));

  DestroyWindow(parent);
  parent = nullptr;
  EXPECT_EQ(v.direct3d, nullptr);
  EXPECT_EQ(v.device, nullptr);
  EXPECT_EQ(v.directInput, nullptr);
  EXPECT_EQ(v.keyboard, nullptr);
  EXPECT_EQ(v.mouse, nullptr);
}

TEST_F(ViewTest, MessageInputCreatesNoDirectInputAndFocusOnlySwitchesTheFlag) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  EXPECT_TRUE(v.messageInput);
  EXPECT_NE(v.device, nullptr);
  EXPECT_EQ(v.directInput, nullptr);
  EXPECT_EQ(v.keyboard, nullptr);
  EXPECT_EQ(v.mouse, nullptr);
  EXPECT_FALSE(v.hasFocus);
  SendMessageA(v.window, WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(v.hasFocus);
  SendMessageA(v.window, WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(v.hasFocus);
  DestroyWindow(parent);
  parent = nullptr;
  EXPECT_EQ(v.device, nullptr);
  EXPECT_EQ(v.direct3d, nullptr);
}

TEST_F(ViewTest, ReleaseOfAHalfMadeSetUpReleasesWhatExists) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  v.ReleaseDirectX();
  EXPECT_EQ(v.device, nullptr);
  EXPECT_EQ(v.direct3d, nullptr);
  v.ReleaseDirectX();  // nothing left: no call on a null pointer
  DestroyWindow(parent);
  parent = nullptr;
}

TEST_F(ViewTest, RenderModesAndWireframeLightingRule) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  v.SetLighting(true);
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(TRUE));
  v.SetLighting(false);
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(FALSE));

  struct Case {
    bool lightingChecked;
    DWORD lightingAfterOff;
  };
  for (const Case c : {Case{false, FALSE}, Case{true, TRUE}}) {
    Check(IDM_LIGHTING, c.lightingChecked);
    v.SetLighting(true);
    v.SetWireframe(true);
    EXPECT_EQ(State(D3DRS_FILLMODE), DWORD(D3DFILL_WIREFRAME));
    EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(FALSE));
    v.SetWireframe(false);
    EXPECT_EQ(State(D3DRS_FILLMODE), DWORD(D3DFILL_SOLID));
    EXPECT_EQ(State(D3DRS_LIGHTING), c.lightingAfterOff) << c.lightingChecked;
  }
  v.SetDimTextures(true);
  EXPECT_EQ(Stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
  v.SetDimTextures(false);
  EXPECT_EQ(Stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE2X));
}

TEST_F(ViewTest, DeviceResetRestoresRenderStateLightMaterialAndModes) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  EXPECT_TRUE(v.EnsureDevice());
  D3DLIGHT8 colors = {};
  colors.Diffuse = {0.8f, 0.7f, 0.6f, 0.5f};
  v.SetLightColors(&colors);
  v.light.Direction = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
  v.device->SetLight(0, &v.light);
  v.SetWireframe(true);
  v.SetDimTextures(true);

  ASSERT_TRUE(v.ResetDevice());
  ExpectDeviceState(*this, v);
  EXPECT_EQ(State(D3DRS_FILLMODE), DWORD(D3DFILL_WIREFRAME));
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(FALSE));
  EXPECT_EQ(Stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
  D3DLIGHT8 l = {};
  v.device->GetLight(0, &l);
  EXPECT_EQ(l.Diffuse.g, 0.7f);
  EXPECT_EQ(l.Direction.z, 1.0f);  // the turned light stays turned

  v.SetWireframe(false);
  Check(IDM_LIGHTING, true);
  v.SetLighting(true);
  v.SetDimTextures(false);
  ASSERT_TRUE(v.ResetDevice());
  EXPECT_EQ(State(D3DRS_FILLMODE), DWORD(D3DFILL_SOLID));
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(TRUE));
  EXPECT_EQ(Stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE2X));
  // The frame after a reset draws as before.
  const RgbImage image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(Near(PixelAt(image, 5, 5), BACKGROUND));
}

TEST_F(ViewTest, SpeedsAndLightColoursRoundTrip) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  const uint8_t speeds[8] = {0, 1, 2, 50, 100, 200, 254, 255};
  v.SetSpeeds(speeds);
  EXPECT_EQ(std::memcmp(v.GetSpeeds(), speeds, 8), 0);

  v.light.Direction = D3DXVECTOR3(0.25f, -2.0f, 3.0f);
  D3DLIGHT8 colors;
  std::memset(&colors, 0x7F, sizeof colors);  // every other member is garbage
  colors.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  colors.Ambient = {0.5f, 0.5f, 0.5f, 0.5f};
  colors.Specular = {2.0f, 2.0f, 2.0f, 2.0f};
  v.SetLightColors(&colors);
  const D3DLIGHT8* l = v.GetLight();
  EXPECT_EQ(l, &v.light);
  EXPECT_EQ(l->Diffuse.b, 0.3f);
  EXPECT_EQ(l->Ambient.a, 0.5f);
  EXPECT_EQ(l->Specular.r, 2.0f);
  EXPECT_EQ(l->Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(l->Direction.x, 0.25f);
  EXPECT_EQ(l->Direction.y, -2.0f);
  EXPECT_EQ(l->Range, 0.0f);
}

// ---- textures ----

struct TextureCase {
  uint32_t format;
  int32_t pitch16;  // level-0 pitch of a 16-wide texture (a row of 4x4 blocks for DXT)
  const char* name;
};

TEST_F(ViewTest, TexturesOfTheDatFormatsAreManagedFullChainsThatDrawTheirColour) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  CTEXTURE_FACTORY& factory = v;
  const TextureCase cases[] = {
      {TEXTURE_FORMAT_DXT1, 32, "DXT1"},
      {TEXTURE_FORMAT_DXT3, 64, "DXT3"},
      {TEXTURE_FORMAT_A8R8G8B8, 64, "A8R8G8B8"},
  };
  for (const TextureCase& c : cases) {
    SCOPED_TRACE(c.name);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_GE(factory.CreateTexture(16, 16, c.format, &texture), 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetLevelCount(), 5u);  // 16, 8, 4, 2, 1
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(uint32_t(desc.Format), c.format);
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(factory.LockLevel0(texture, &bits, &pitch));
    EXPECT_GE(pitch, c.pitch16);
    if (c.format != TEXTURE_FORMAT_A8R8G8B8) {
      EXPECT_EQ(pitch, c.pitch16);
    }
    // Solid blue: 565 colours 0x001F in every block, indices 0; DXT3 alpha all 0xF.
    const int rows = c.format == TEXTURE_FORMAT_A8R8G8B8 ? 16 : 4;
    for (int r = 0; r < rows; ++r) {
      uint8_t* row = bits + pitch * r;
      if (c.format == TEXTURE_FORMAT_A8R8G8B8) {
        for (int x = 0; x < 16; ++x) {
          const uint32_t argb = 0xFF0000FFu;
          std::memcpy(row + 4 * x, &argb, 4);
        }
      } else {
        const int block = c.format == TEXTURE_FORMAT_DXT1 ? 8 : 16;
        for (int b = 0; b < 4; ++b) {
          uint8_t* p = row + block * b;
          if (block == 16) {
            std::memset(p, 0xFF, 8);
            p += 8;
          }
          const uint8_t colors[8] = {0x1F, 0x00, 0x00, 0x00, 0, 0, 0, 0};
          std::memcpy(p, colors, 8);
        }
      }
    }
    factory.UnlockLevel0(texture);

    // A screen-filling quad with the texture, diffuse grey: MODULATE2X gives the texture back.
    struct Vertex {
      float x, y, z, rhw;
      DWORD color;
      float u, v;
    };
    const Vertex quad[4] = {{0, 0, 0.5f, 1, 0xFF808080u, 0, 0},
                            {float(VIEW_W), 0, 0.5f, 1, 0xFF808080u, 1, 0},
                            {0, float(VIEW_H), 0.5f, 1, 0xFF808080u, 0, 1},
                            {float(VIEW_W), float(VIEW_H), 0.5f, 1, 0xFF808080u, 1, 1}};
    IDirect3DDevice8* d = v.device;
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    d->BeginScene();
    d->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    d->SetTexture(0, texture);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    d->SetTexture(0, nullptr);
    d->EndScene();
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(d->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    const std::string probe = folder + "probe.bmp";
    ASSERT_EQ(D3DXSaveSurfaceToFileA(probe.c_str(), D3DXIFF_BMP, back, nullptr, nullptr), D3D_OK);
    back->Release();
    const RgbImage image = ReadBmp(probe);
    ASSERT_EQ(image.width, VIEW_W);
    ASSERT_EQ(image.height, VIEW_H);
    for (POINT p : {POINT{VIEW_W / 2, VIEW_H / 2}, POINT{3, 3}, POINT{VIEW_W - 3, VIEW_H - 3}})
      EXPECT_TRUE(IsBlue(PixelAt(image, p.x, p.y))) << p.x << "," << p.y;
    factory.ReleaseTexture(texture);
  }
}

// ---- our BMP writer ----

TEST_F(ViewTest, SaveSurfaceWritesEveryFormatAndRectangleAndRefusesBadCalls) {
  CreateView(false);
  IDirect3DDevice8* d = app.view.device;
  struct Case {
    D3DFORMAT format;
    uint32_t bytes;
    uint32_t red, green;  // pixel values of pure red and pure green
  };
  const Case cases[] = {
      {D3DFMT_X8R8G8B8, 4, 0x00FF0000u, 0x0000FF00u},
      {D3DFMT_A8R8G8B8, 4, 0xFFFF0000u, 0xFF00FF00u},
      {D3DFMT_R5G6B5, 2, 0xF800u, 0x07E0u},
      {D3DFMT_X1R5G5B5, 2, 0x7C00u, 0x03E0u},
  };
  const std::string path = folder + "probe.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.format));
    IDirect3DSurface8* s = nullptr;
    if (FAILED(d->CreateImageSurface(7, 5, c.format, &s))) continue;  // not offered by the device
    D3DLOCKED_RECT lr;
    ASSERT_EQ(s->LockRect(&lr, nullptr, 0), D3D_OK);
    // Left three columns red, the rest green; row 0 (top) blue-free as well.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const uint32_t value = x < 3 ? c.red : c.green;
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + lr.Pitch * y + c.bytes * x, &value, c.bytes);
      }
    s->UnlockRect();
    ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, nullptr), D3D_OK);
    // 24 bits bottom-up, rows of 21 bytes padded to 24: image size 120 and 72 dpi recorded.
    const uint8_t header[54] = {'B', 'M', 174, 0, 0, 0, 0,    0,    0, 0, 54,   0,    0,  0, 40, 0,
                                0,   0,   7,   0, 0, 0, 5,    0,    0, 0, 1,    0,    24, 0, 0,  0,
                                0,   0,   120, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0,  0};
    const std::vector<uint8_t> file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 174u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 54),
              std::vector<uint8_t>(header, header + 54));
    RgbImage whole = ReadBmp(path);
    ASSERT_EQ(whole.width, 7);
    ASSERT_EQ(whole.height, 5);
    EXPECT_TRUE(Near(PixelAt(whole, 0, 0), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(PixelAt(whole, 2, 4), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(PixelAt(whole, 3, 0), {0, 255, 0}, 0));
    EXPECT_TRUE(Near(PixelAt(whole, 6, 4), {0, 255, 0}, 0));
    const RECT part = {2, 1, 5, 4};
    ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, &part), D3D_OK);
    RgbImage cut = ReadBmp(path);
    ASSERT_EQ(cut.width, 3);
    ASSERT_EQ(cut.height, 3);
    EXPECT_TRUE(Near(PixelAt(cut, 0, 0), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(PixelAt(cut, 1, 2), {0, 255, 0}, 0));

    DeleteFileA(path.c_str());
    const RECT outside = {0, 0, 8, 5};
    const RECT empty = {3, 3, 3, 4};
    EXPECT_LT(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, &outside), 0);
    EXPECT_LT(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, &empty), 0);
    EXPECT_LT(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_JPG, s, nullptr, nullptr), 0);
    EXPECT_LT(D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_BMP, s, nullptr, nullptr), 0);
    EXPECT_FALSE(FileExists(path));
    const std::string noFolder = folder + "missing\\probe.bmp";
    EXPECT_LT(D3DXSaveSurfaceToFileA(noFolder.c_str(), D3DXIFF_BMP, s, nullptr, nullptr), 0);
    s->Release();
  }
  EXPECT_LT(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, nullptr, nullptr, nullptr), 0);
}

// ---- frames ----

TEST_F(ViewTest, FrameClearsToTheBackgroundAndWireframeToBlack) {
  CreateView(false);
  RgbImage image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  ASSERT_EQ(image.height, VIEW_H);
  for (POINT p : {POINT{0, 0}, POINT{VIEW_W - 1, 0}, POINT{0, VIEW_H - 1},
                  POINT{VIEW_W - 1, VIEW_H - 1}, POINT{VIEW_W / 2, VIEW_H / 2}})
    EXPECT_TRUE(Near(PixelAt(image, p.x, p.y), BACKGROUND)) << p.x << "," << p.y;

  app.view.backgroundColor = 0xFF204060u;
  image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(Near(PixelAt(image, 10, 10), {0x20, 0x40, 0x60}));

  Check(IDM_WIREFRAME, true);
  app.view.SetWireframe(true);
  image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(Near(PixelAt(image, 0, 0), BLACK, 0));
  EXPECT_TRUE(Near(PixelAt(image, VIEW_W - 1, VIEW_H - 1), BLACK, 0));
}

TEST_F(ViewTest, AxisLinesShowWhereTheirAxesPoint) {
  CreateView(false);
  Check(IDM_AXIS, true);
  // Front view: y points up the screen, nothing below the centre.
  RgbImage image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  POINT up = Project(0.0f, -1.0f, 0.0f);
  EXPECT_EQ(up.x, VIEW_W / 2);
  EXPECT_LT(up.y, VIEW_H / 2 - 40);
  EXPECT_TRUE(AnyAround(image, up.x, up.y, IsGreen));
  EXPECT_TRUE(Near(PixelAt(image, VIEW_W / 2, VIEW_H / 2 + 40), BACKGROUND));
  EXPECT_TRUE(Near(PixelAt(image, VIEW_W / 2 - 1, VIEW_H / 2 + 40), BACKGROUND));

  // Top view (W): the grid faces the camera; x to the right, z down the screen, the grey halves
  // of the centre lines to the left and up.
  image = ShotFrame({'W'});
  ASSERT_EQ(image.width, VIEW_W);
  const POINT right = Project(0.5f, 0.0f, 0.0f), down = Project(0.0f, 0.0f, 0.5f);
  const POINT left = Project(-0.5f, 0.0f, 0.0f), back = Project(0.0f, 0.0f, -0.5f);
  EXPECT_GT(right.x, VIEW_W / 2 + 20);
  EXPECT_GT(down.y, VIEW_H / 2 + 20);
  EXPECT_TRUE(AnyAround(image, right.x, right.y, IsRed));
  EXPECT_TRUE(AnyAround(image, down.x, down.y, IsBlue));
  EXPECT_TRUE(AnyAround(image, left.x, left.y, IsGrey));
  EXPECT_TRUE(AnyAround(image, back.x, back.y, IsGrey));
  EXPECT_FALSE(AnyAround(image, left.x, left.y, IsRed));
  // Between two grid lines the background shows through.
  const POINT cell = Project(0.55f, 0.0f, 0.55f);
  EXPECT_TRUE(Near(PixelAt(image, cell.x, cell.y), BACKGROUND));

  // Lighting on: the lines still draw in their own colours and lighting stays on.
  Check(IDM_LIGHTING, true);
  app.view.SetLighting(true);
  image = ShotFrame({'W'});
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(AnyAround(image, right.x, right.y, IsRed));
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(TRUE));
}

// A lost device that cannot be used until it is reset: the next frame resets it with the
// creation parameters, sets the whole device state again and draws.
TEST_F(ViewTest, FrameResetsADeviceThatNeedsAReset) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  Check(IDM_LIGHTING, true);
  v.SetLighting(true);
  v.SetDimTextures(true);
  // A reset fails while a default-pool resource lives; the device then waits for a reset.
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(v.device->CreateVertexBuffer(1024, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer),
            D3D_OK);
  D3DPRESENT_PARAMETERS same = v.presentParameters;
  ASSERT_LT(v.device->Reset(&same), 0);
  const HRESULT state = v.device->TestCooperativeLevel();
  if (state != D3DERR_DEVICENOTRESET) GTEST_SKIP() << "this device does not report a lost state";
  // While the reset cannot succeed, frames draw nothing and take no screenshot.
  Format(IDM_SHOT_BMP);
  Focus();
  Keys({VK_F11});
  v.RenderFrame();
  ClearKeys();
  v.RenderFrame();
  EXPECT_TRUE(ListShots().empty());
  EXPECT_EQ(v.device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  buffer->Release();
  const RgbImage image = ShotFrame();
  EXPECT_EQ(v.device->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(image.width, VIEW_W);
  ASSERT_EQ(image.height, VIEW_H);
  EXPECT_TRUE(Near(PixelAt(image, 0, 0), BACKGROUND));
  ExpectDeviceState(*this, v);
  EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(TRUE));
  EXPECT_EQ(Stage(D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
}

// ---- the character model in the frame ----

// One bone and a textured quad from -0.5 to 0.5 in x and y on z = 0, solid blue.
modeltest::Bytes QuadDat() {
  using namespace modeltest;
  Bytes blocks;
  for (int b = 0; b < 16; ++b) {
    const uint8_t block[8] = {0x1F, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    blocks.insert(blocks.end(), block, block + 8);
  }
  return Join({TextureChunk("blue", 16, 16, DXT1_WORD, blocks),
               SkeletonChunk({BoneDesc{0, {0, 0, 0, 1}, {0, 0, 0}}}), MeshChunk(QuadMesh("blue"))});
}

TEST_F(ViewTest, ModelCoversTheCentreOverTheBackgroundAndDrawsGreenInWireframe) {
  CreateView(false);
  modeltest::FakeHost host;  // textures on the view's device
  host.device = &app.view;
  CCHARACTER_MODEL& model = app.characterModel;
  model.Initialize(&host);
  host.AddDat("1", "1", QuadDat());
  CDAT_ITEM item = modeltest::Item("1", "1");
  ASSERT_TRUE(model.slots[0].LoadDat(item, 1));
  ASSERT_EQ(model.slots[0].TextureCount(), 1);
  ASSERT_NE(model.slots[0].textures[0].texture, nullptr);

  RgbImage image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(IsBlue(PixelAt(image, VIEW_W / 2, VIEW_H / 2)));
  for (POINT p :
       {POINT{0, 0}, POINT{VIEW_W - 1, 0}, POINT{0, VIEW_H - 1}, POINT{VIEW_W - 1, VIEW_H - 1}})
    EXPECT_TRUE(Near(PixelAt(image, p.x, p.y), BACKGROUND)) << p.x << "," << p.y;

  // Wireframe: black clear, untextured green edges, the inside of the quad left black.
  Check(IDM_WIREFRAME, true);
  host.checked.insert(IDM_WIREFRAME);
  app.view.SetWireframe(true);
  image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(Near(PixelAt(image, 0, 0), BLACK, 0));
  EXPECT_FALSE(IsBlue(PixelAt(image, VIEW_W / 2 + 7, VIEW_H / 2 + 3)));
  int green = 0;
  for (int x = 0; x < VIEW_W; ++x)
    if (IsGreen(PixelAt(image, x, VIEW_H / 2))) ++green;
  EXPECT_GE(green, 2);  // the left and right edges cross the centre row
  // The textures go back while the host lives; the model outlives this test's host.
  model.ResetModel(1);
  model.Initialize(nullptr);
}

// As the program ends: the view goes while the application's model still shows a textured
// model. The textures must go back first, so that the device is destroyed with the window
// and not left alive (with its rendering threads) to the end of the process.
TEST_F(ViewTest, DestroyingTheViewReleasesTheModelsTexturesAndTheDevice) {
  CreateView(false);
  CCHARACTER_MODEL& model = app.characterModel;
  model.Initialize(&app.modelHost);  // textures on the view's device, as in the program
  const modeltest::Bytes dat = QuadDat();
  model.slots[0].LoadDatBytes(dat.data(), static_cast<uint32_t>(dat.size()), 1);
  ASSERT_EQ(model.slots[0].TextureCount(), 1);
  ASSERT_NE(model.slots[0].textures[0].texture, nullptr);
  IDirect3DDevice8* device = app.view.device;
  IDirect3D8* direct3d = app.view.direct3d;
  device->AddRef();
  direct3d->AddRef();

  DestroyWindow(parent);
  parent = nullptr;
  EXPECT_EQ(app.view.device, nullptr);
  EXPECT_EQ(model.slots[0].TextureCount(), 0);
  // Only the test's own references are left.
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(direct3d->Release(), 0u);
  model.Initialize(nullptr);
}

// ---- input, message path ----

TEST_F(ViewTest, MessageInputDragUsesTheLastMoveAndClearsTheRecords) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  // A click on the unfocused view starts the drag from the click.
  SendMessageA(v.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  EXPECT_EQ(v.prevMouseX, 100);
  EXPECT_EQ(v.prevMouseY, 100);
  Focus();
  ASSERT_TRUE(v.hasFocus);
  SendMessageA(v.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(110, 100));
  SendMessageA(v.window, WM_MOUSEMOVE, 0, MAKELPARAM(130, 95));
  EXPECT_EQ(v.mouseDeltaX, -20);
  EXPECT_EQ(v.mouseDeltaY, 5);
  EXPECT_TRUE(v.leftButtonSeen);
  EXPECT_FALSE(v.rightButtonSeen);
  v.secondsPerFrame = 0.05f;
  v.RenderFrame();
  // Pan by left drag: cx - dx * t * 0.02 * s1, with dx = 20, dy = -5.
  EXPECT_NEAR(v.camera.x, -20 * 0.05 * 0.02 * 10, 1e-6);
  EXPECT_NEAR(v.camera.y, 5 * 0.05 * 0.02 * 10, 1e-6);
  EXPECT_FALSE(v.leftButtonSeen);
  EXPECT_EQ(v.mouseDeltaX, 0);
  EXPECT_EQ(v.mouseDeltaY, 0);
  const D3DXVECTOR3 after = v.camera;
  v.RenderFrame();  // no new move: nothing changes
  EXPECT_TRUE(v.camera == after);

  // Without the focus no pass runs, whatever the keys.
  SendMessageA(v.window, WM_KILLFOCUS, 0, 0);
  Keys({VK_NEXT});
  v.RenderFrame();
  EXPECT_TRUE(v.camera == after);
}

TEST_F(ViewTest, HeldArrowMovesTheModelRightInTheNextShotAndSpaceBringsItBack) {
  CreateView(false);
  CVIEW_WINDOW& v = app.view;
  Check(IDM_AXIS, true);
  Focus();
  Keys({VK_RIGHT});
  for (int i = 0; i < 6; ++i) v.RenderFrame();
  EXPECT_NEAR(v.camera.x, -6 * (1.0 / 30.0) * 0.1 * 10, 1e-5);
  RgbImage image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  // The y axis (the vertical green line through the origin) now stands right of the centre.
  const POINT up = Project(0.0f, -1.0f, 0.0f);
  EXPECT_GT(up.x, VIEW_W / 2 + 5);
  EXPECT_TRUE(AnyAround(image, up.x, up.y, IsGreen));
  EXPECT_FALSE(AnyAround(image, VIEW_W / 2, up.y, IsGreen));

  Keys({VK_SPACE});
  v.RenderFrame();
  EXPECT_TRUE(v.camera == D3DXVECTOR3(0.0f, 0.0f, 4.0f));
  image = ShotFrame();
  ASSERT_EQ(image.width, VIEW_W);
  EXPECT_TRUE(AnyAround(image, VIEW_W / 2, up.y, IsGreen));
}

TEST_F(ViewTest, F11HeldOverSeveralFramesTakesOneShot) {
  CreateView(false);
  Format(IDM_SHOT_BMP);
  Focus();
  Keys({VK_F11});
  for (int i = 0; i < 5; ++i) app.view.RenderFrame();
  EXPECT_EQ(ListShots().size(), 1u);
  EXPECT_TRUE(app.view.f11Down);
  EXPECT_FALSE(app.view.screenshotRequested);
  ClearKeys();
  app.view.RenderFrame();
  EXPECT_FALSE(app.view.f11Down);
}

// ---- input, DirectInput path ----

TEST_F(ViewTest, DirectInputWithoutAcquiredDevicesReadsAnEmptyState) {
  CreateView(true);
  CVIEW_WINDOW& v = app.view;
  v.keyboard->Unacquire();
  v.mouse->Unacquire();
  Keys({VK_RIGHT, VK_NEXT, VK_F11});  // message-side key state means nothing here
  for (int i = 0; i < 3; ++i) v.RenderFrame();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  EXPECT_TRUE(v.world == identity);
  EXPECT_TRUE(v.camera == D3DXVECTOR3(0.0f, 0.0f, 4.0f));
  EXPECT_FALSE(v.screenshotRequested);
  // Focus changes acquire and unacquire without trouble.
  SendMessageA(v.window, WM_SETFOCUS, 0, 0);
  SendMessageA(v.window, WM_KILLFOCUS, 0, 0);
  v.RenderFrame();
  EXPECT_TRUE(v.camera == D3DXVECTOR3(0.0f, 0.0f, 4.0f));
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void SendKey(WORD vk, bool down) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (vk == VK_RIGHT ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &in, sizeof in);
}

// Real input through the acquired devices: a held Right arrow pans, a mouse drag with the right
// button turns the model.
TEST_F(ViewTest, DirectInputDevicesFeedTheSameStep) {
  CreateView(true);
  CVIEW_WINDOW& v = app.view;
  SetForegroundWindow(parent);
  SetFocus(v.window);
  Pump();
  if (FAILED(v.keyboard->Acquire())) GTEST_SKIP() << "the keyboard cannot be acquired here";
  v.mouse->Acquire();
  SendKey(VK_RIGHT, true);
  float x = v.camera.x;
  for (int i = 0; i < 20 && x == 0.0f; ++i) {
    Sleep(20);
    Pump();
    v.RenderFrame();
    x = v.camera.x;
  }
  SendKey(VK_RIGHT, false);
  Sleep(50);
  Pump();
  EXPECT_LT(x, 0.0f);
  v.RenderFrame();
  v.RenderFrame();
  const float stopped = v.camera.x;
  v.RenderFrame();
  EXPECT_EQ(v.camera.x, stopped);  // released: no further pan

  // Right button held and the mouse moved right: the model turns about y (relative motion).
  POINT centre = {VIEW_W / 2, VIEW_H / 2};
  ClientToScreen(v.window, &centre);
  SetCursorPos(centre.x, centre.y);
  Sleep(20);
  Pump();
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  SendInput(1, &in, sizeof in);
  Sleep(20);
  Pump();
  v.RenderFrame();  // the press alone does not turn anything
  in.mi.dwFlags = MOUSEEVENTF_MOVE;
  in.mi.dx = 15;
  in.mi.dy = 0;
  SendInput(1, &in, sizeof in);
  Sleep(20);
  Pump();
  v.RenderFrame();
  in.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  in.mi.dx = 0;
  SendInput(1, &in, sizeof in);
  Sleep(20);
  Pump();
  // RotY of a positive angle: _13 = -sin, a turn of dx * pi * t * 0.02 * 10.
  EXPECT_LT(v.world._13, 0.0f);
  EXPECT_NEAR(v.world._22, 1.0f, 1e-6f);
  EXPECT_EQ(v.camera.y, 0.0f);
  SetFocus(nullptr);
  Pump();
}

// ---- screenshots ----

bool IsShotName(const std::string& name, const char* ext) {
  if (name.size() != 19) return false;
  for (int i = 0; i < 15; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return name.substr(15) == std::string(".") + ext;
}

std::string NowName() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  const CSCREENSHOT_TIME s = {t.wYear,   t.wMonth,  t.wDay,         t.wHour,
                              t.wMinute, t.wSecond, t.wMilliseconds};
  return ScreenshotFileName(s, "x").substr(0, 15);
}

TEST_F(ViewTest, BmpShotIsNamedByTheTimeAndHoldsTheFrame) {
  CreateView(false);
  Format(IDM_SHOT_BMP);
  app.view.RenderFrame();
  const std::string before = NowName();
  const std::string text = app.view.WriteScreenshot();
  const std::string after = NowName();
  const std::vector<std::string> names = ListShots();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(IsShotName(names[0], "bmp")) << names[0];
  EXPECT_LE(before, names[0].substr(0, 15));
  EXPECT_GE(after, names[0].substr(0, 15));
  const std::string path = folder + "ScreenShot\\" + names[0];
  EXPECT_EQ(text, "The screen shot was saved.\r\n" + path);
  const RgbImage image = ReadBmp(path);
  EXPECT_EQ(image.width, VIEW_W);
  EXPECT_EQ(image.height, VIEW_H);
}

TEST_F(ViewTest, JpgShotLeavesNoTemporaryFileAndQualityTakesEffect) {
  CreateView(false);
  Check(IDM_AXIS, true);
  Format(IDM_SHOT_JPG);
  const std::string shots = folder + "ScreenShot\\";
  struct Case {
    uint8_t quality;
    size_t size;
  };
  Case cases[] = {{0, 0}, {10, 0}, {95, 0}, {255, 0}};
  for (Case& c : cases) {
    SCOPED_TRACE(int(c.quality));
    for (const std::string& name : ListShots()) DeleteFileA((shots + name).c_str());
    app.jpegQuality = c.quality;
    app.view.RenderFrame();
    const std::string text = app.view.WriteScreenshot();
    const std::vector<std::string> names = ListShots();
    ASSERT_EQ(names.size(), 1u);  // no temp.bmp beside it
    EXPECT_TRUE(IsShotName(names[0], "jpg")) << names[0];
    EXPECT_EQ(text, "The screen shot was saved.\r\n" + shots + names[0]);
    const std::vector<uint8_t> bytes = ReadFileBytes(shots + names[0]);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
    c.size = bytes.size();
  }
  EXPECT_LT(cases[1].size, cases[2].size);
  EXPECT_LE(cases[0].size, cases[1].size);  // 0 is taken as the lowest quality
  EXPECT_GE(cases[3].size, cases[2].size);  // 255 as the highest
}

TEST_F(ViewTest, FailedFileShotsSayTheyFailedAndLeaveNothing) {
  CreateView(false);
  app.programFolder = folder + "no\\such\\folder\\";  // "ScreenShot\" cannot be created there
  const std::string shots = app.programFolder + "ScreenShot\\";
  const std::string noFolder =
      " could not be written: its folder does not exist. The file on disk "
      "was not changed.";
  // The BMP file's name is the time: the line, then the reason for a ".bmp" file there.
  Format(IDM_SHOT_BMP);
  const std::string bmp = app.view.WriteScreenshot();
  const std::string lead = "The screen shot failed to save.\r\nThe file " + shots;
  EXPECT_EQ(bmp.substr(0, lead.size()), lead);
  EXPECT_TRUE(EndsWith(bmp, ".bmp" + noFolder)) << bmp;
  Format(IDM_SHOT_JPG);
  EXPECT_EQ(app.view.WriteScreenshot(),
            "The screen shot failed to save.\r\nThe file " + shots + "temp.bmp" + noFolder);
  // Without a device there is no back buffer to take.
  app.programFolder = folder;
  IDirect3DDevice8* device = app.view.device;
  app.view.device = nullptr;
  for (UINT format : {IDM_SHOT_BMP, IDM_SHOT_JPG}) {
    Format(format);
    EXPECT_EQ(app.view.WriteScreenshot(), "The screen shot failed to save.");
  }
  app.view.device = device;
  EXPECT_TRUE(ListShots().empty());
}

// The JPEG step itself failing (every name of the next seconds is taken by a folder): the failure
// text, and the temporary bitmap is gone.
TEST_F(ViewTest, FailedJpegStepSaysSoAndRemovesTheTemporaryBitmap) {
  CreateView(false);
  Format(IDM_SHOT_JPG);
  const std::string shots = folder + "ScreenShot\\";
  CreateDirectoryA(shots.c_str(), nullptr);
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME start;
  SystemTimeToFileTime(&now, &start);
  std::vector<std::string> blockers;
  for (int k = -2; k < 100; ++k) {
    ULARGE_INTEGER t;
    t.LowPart = start.dwLowDateTime;
    t.HighPart = start.dwHighDateTime;
    t.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(k) * 1000000);  // k tenths
    FILETIME f = {t.LowPart, t.HighPart};
    SYSTEMTIME when;
    FileTimeToSystemTime(&f, &when);
    const CSCREENSHOT_TIME st = {when.wYear,   when.wMonth,  when.wDay,         when.wHour,
                                 when.wMinute, when.wSecond, when.wMilliseconds};
    blockers.push_back(shots + ScreenshotFileName(st, "jpg"));
    CreateDirectoryA(blockers.back().c_str(), nullptr);
  }
  app.view.RenderFrame();
  // The failure line, then the JPG file's own reason.
  const std::string text = app.view.WriteScreenshot();
  const std::string inTheWay =
      ".jpg could not be written: a folder of that name is in the way. The file on disk was not "
      "changed.";
  const std::string lead = "The screen shot failed to save.\r\nThe file " + shots;
  EXPECT_EQ(text.substr(0, lead.size()), lead);
  EXPECT_TRUE(EndsWith(text, inTheWay)) << text;
  EXPECT_FALSE(FileExists(shots + "temp.bmp"));
  for (const std::string& b : blockers) RemoveDirectoryA(b.c_str());
}

TEST_F(ViewTest, NoFormatCheckedTakesNothing) {
  CreateView(false);
  for (UINT id : {IDM_SHOT_CLIPBOARD, IDM_SHOT_BMP, IDM_SHOT_JPG}) Check(id, false);
  EXPECT_EQ(app.view.WriteScreenshot(), "");
  EXPECT_FALSE(FileExists(folder + "ScreenShot"));
}

TEST_F(ViewTest, ClipboardShotHandsOverABitmapOfTheClientSize) {
  CreateView(false);
  Format(IDM_SHOT_CLIPBOARD);
  app.view.RenderFrame();
  EXPECT_EQ(app.view.WriteScreenshot(), "Image copied to the clipboard.");
  ASSERT_TRUE(OpenClipboard(parent));
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info = {};
  ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, VIEW_W);
  EXPECT_EQ(info.bmHeight, VIEW_H);
  CloseClipboard();

  // Held open by another window: the busy text.
  HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(OpenClipboard(other));
  EXPECT_EQ(app.view.WriteScreenshot(),
            "The clipboard cannot be opened.\r\nIt is in use by another application.");
  CloseClipboard();
  DestroyWindow(other);
}

}  // namespace
