// The MQO export under Wine: a small DAT with DXT1, DXT3 and paletted textures loaded on a
// real device, exported to a temporary folder without the save dialog; the files are read back
// with the conversion's readers and the image readers.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_object.h"
#include "d3dx/d3dx8_texture.h"
#include "imgctl/bmp_reader.h"
#include "mqo/mqo_export.h"
#include "mqo/mqo_export_win.h"
#include "mqo/texture_files.h"
#include "tests/unit/model_fixtures.h"

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Message boxes of this thread are answered at once; their captions and texts are kept.
std::vector<std::string> g_boxes;
HHOOK g_hook = nullptr;
WPARAM g_answer = IDOK;  // the button every dialog of this thread gets

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char cls[32] = {};
    GetClassNameA(box, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0) {
      char caption[64] = {}, text[512] = {};
      GetWindowTextA(box, caption, sizeof caption);
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      g_boxes.push_back(std::string(caption) + "|" + text);
      PostMessageA(box, WM_COMMAND, g_answer, 0);
    }
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ViewHost : public modeltest::FakeHost {
 public:
  CTEXTURE_FACTORY* GetTextureFactory() override { return view; }
  CVIEW_WINDOW* view = nullptr;
};

// One bone and a quad over four single-bone vertices; textures: solid blue DXT1 16x16, solid
// red DXT3 16x16 with alpha 8 of 15, paletted 16x32 (A8R8G8B8 on the device).
modeltest::Bytes QuadDat() {
  using namespace modeltest;
  MeshSpec mesh;
  const uint16_t bone0 = BoneWord(0, 0, 0);
  mesh.singles = {SingleSpec{{-0.5f, -0.5f, 0}, {0, 0, -1}, bone0},
                  SingleSpec{{0.5f, -0.5f, 0}, {0, 0, -1}, bone0},
                  SingleSpec{{-0.5f, 0.5f, 0}, {0, 0, -1}, bone0},
                  SingleSpec{{0.5f, 0.5f, 0}, {0, 0, -1}, bone0}};
  mesh.commands.Texture("blue")
      .List({{{0, 1, 2}, {0, 0, 1, 0, 0, 1}}, {{1, 3, 2}, {1, 0, 1, 1, 0, 1}}})
      .End();
  Bytes dxt1, dxt3;
  for (int b = 0; b < 16; ++b) {
    const uint8_t block1[8] = {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    dxt1.insert(dxt1.end(), block1, block1 + 8);
    uint8_t block3[16] = {};
    std::memset(block3, 0x88, 8);
    block3[8] = 0x00;
    block3[9] = 0xF8;  // 565 red
    block3[10] = 0x00;
    block3[11] = 0xF8;
    dxt3.insert(dxt3.end(), block3, block3 + 16);
  }
  return Join({TextureChunk("blue", 16, 16, DXT1_WORD, dxt1),
               TextureChunk("red", 16, 16, DXT3_WORD, dxt3),
               TextureChunk("pal", 16, 32, 0, PaletteImage(16, 32)),
               SkeletonChunk({BoneSpec{0, {0, 0, 0, 1}, {0, 0.5f, 0}}}), MeshChunk(mesh)});
}

class MqoExportWin : public ::testing::Test {
 public:
  void SetUp() override {
    g_boxes.clear();
    g_answer = IDOK;
    g_hook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    app.mainMenu = LoadMenuA(GetModuleHandleA(nullptr), "MENU");
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder = std::string(temp) + "kmqo" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    app.programFolder = folder;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KestruneMqoTestParent";
    RegisterClassExA(&wc);
    parent = CreateWindowExA(0, "KestruneMqoTestParent", "mqo test", WS_OVERLAPPEDWINDOW, 0, 0,
                             400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(app.view.Create(&app, GetModuleHandleA(nullptr), parent, 0, 0, 200, 150, false));
    host.view = &app.view;
    app.characterModel.Initialize(&host);
    host.AddDat("1", "27", QuadDat());
    CDAT_ITEM item = modeltest::Item("1", "27");
    ASSERT_TRUE(app.characterModel.slots[0].LoadDat(item, 1));
    ASSERT_EQ(app.characterModel.slots[0].textureCount, 3);
    for (int t = 0; t < 3; ++t) ASSERT_NE(app.characterModel.slots[0].textureCache[t].texture, nullptr);
  }
  void TearDown() override {
    app.characterModel.ResetModel(1);
    app.characterModel.Initialize(nullptr);
    if (parent) DestroyWindow(parent);
    if (app.mainMenu) DestroyMenu(app.mainMenu);
    if (g_hook) UnhookWindowsHookEx(g_hook);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileA((folder + found.cFileName).c_str());
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    RemoveDirectoryA((folder + "Model\\").c_str());
    RemoveDirectoryA(folder.c_str());
  }

  RgbImage Bmp(const std::string& path, int* bits = nullptr) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    RgbImage image;
    EXPECT_TRUE(ReadBmpFromMemory(bytes.data(), bytes.size(), &image)) << path;
    if (bits != nullptr) *bits = bytes.size() > 29 ? bytes[28] | bytes[29] << 8 : 0;
    return image;
  }

  CAPP_OBJECT app;
  ViewHost host;
  HWND parent = nullptr;
  std::string folder;
};

TEST_F(MqoExportWin, SinglePartWritesDocumentConversionDataBitmapsAndDds) {
  host.checked.insert(MENU_ID_MQO_LARGE);
  const std::string base = folder + "robe";
  ASSERT_TRUE(ExportMqoToPath(app, 0, base, "robe"));

  // Text files: CR LF line ends, "EOF" without one, "[END]" with one.
  const std::vector<uint8_t> mqo = ReadBytes(base + ".mqo");
  const std::vector<uint8_t> mcd = ReadBytes(base + ".mcd");
  ASSERT_GT(mqo.size(), 40u);
  ASSERT_GT(mcd.size(), 20u);
  EXPECT_EQ(std::string(mqo.begin(), mqo.begin() + 22), "Metasequoia Document\r\n");
  EXPECT_EQ(std::string(mqo.end() - 6, mqo.end()), "}\r\nEOF");
  EXPECT_EQ(std::string(mcd.end() - 7, mcd.end()), "[END]\r\n");

  CMCD_HEADER header;
  std::vector<CMCD_VERTEX> records;
  MQO_READ_RESULT r =
      ReadMcdFile(reinterpret_cast<const char*>(mcd.data()), mcd.size(), header, records);
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_EQ(header.magnification, 1000);
  EXPECT_EQ(header.translation, 500);  // bone 0 chained to itself: origin y 1
  EXPECT_EQ(header.folder, "1");
  EXPECT_EQ(header.file, "27");
  ASSERT_EQ(records.size(), 4u);
  std::vector<CMQO_FACE_UV> faces;
  uint32_t vertexLines = 0;
  r = ReadMqoFile(reinterpret_cast<const char*>(mqo.data()), mqo.size(), header.translation,
                  records, faces, vertexLines);
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_EQ(vertexLines, 4u);
  EXPECT_EQ(faces.size(), 2u);
  // Turned back, every record is N times its vertex's bind-pose position.
  EXPECT_FLOAT_EQ(records[0].mqoPosition.x, -500.0f);
  EXPECT_FLOAT_EQ(records[0].mqoPosition.y, 500.0f);  // (-0.5 + 1) x 1000
  EXPECT_EQ(records[0].datVertices, std::set<int32_t>{0});

  // Textures: bitmaps as saved (never brightened here) and DDS files in their own format.
  const struct {
    const char* name;
    uint32_t width, height;
    D3DFORMAT format;
    int r, g, b;
  } textures[] = {{"robe0", 16, 16, D3DFMT_DXT1, 0, 0, 255},
                  {"robe1", 16, 16, D3DFMT_DXT3, 255, 0, 0},
                  {"robe2", 16, 32, D3DFMT_A8R8G8B8, -1, -1, -1}};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(textures[t].name);
    const RgbImage bmp = Bmp(folder + textures[t].name + ".bmp");
    EXPECT_EQ(bmp.width, int(textures[t].width));
    EXPECT_EQ(bmp.height, int(textures[t].height));
    if (textures[t].r >= 0 && !bmp.pixels.empty()) {
      EXPECT_EQ(bmp.pixels[0], textures[t].r);
      EXPECT_EQ(bmp.pixels[1], textures[t].g);
      EXPECT_EQ(bmp.pixels[2], textures[t].b);
    }
    const std::string dds = folder + textures[t].name + ".dds";
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(D3DXGetImageInfoFromFileA(dds.c_str(), &info), D3D_OK);
    EXPECT_EQ(info.Width, textures[t].width);
    EXPECT_EQ(info.Height, textures[t].height);
    EXPECT_EQ(info.Format, textures[t].format);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    // Loaded back, level 0 holds the slot texture's bytes.
    IDirect3DTexture8* loaded = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(app.view.device, dds.c_str(), &loaded), D3D_OK);
    IDirect3DTexture8* original = app.characterModel.slots[0].textureCache[t].texture;
    D3DLOCKED_RECT a = {}, b = {};
    ASSERT_EQ(loaded->LockRect(0, &a, nullptr, D3DLOCK_READONLY), D3D_OK);
    ASSERT_EQ(original->LockRect(0, &b, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t rowBytes = textures[t].format == D3DFMT_DXT1 ? 32 : 64;
    const uint32_t rows = textures[t].format == D3DFMT_A8R8G8B8 ? 32 : 4;
    for (uint32_t row = 0; row < rows; ++row)
      EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(a.pBits) + row * a.Pitch,
                            static_cast<uint8_t*>(b.pBits) + row * b.Pitch, rowBytes),
                0)
          << row;
    loaded->UnlockRect(0);
    original->UnlockRect(0);
    loaded->Release();
  }
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Success|The current model selected\n" + base + ".mqo is DAT & MQO compliant.");
}

TEST_F(MqoExportWin, WholeModelBrightensBitmapsUnlessTexturesAreDimmed) {
  const std::string base = folder + "all";
  ASSERT_TRUE(ExportMqoToPath(app, MQO_EXPORT_WHOLE_MODEL, base, "all"));
  EXPECT_EQ(GetFileAttributesA((base + ".mcd").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA((base + "0.dds").c_str()), INVALID_FILE_ATTRIBUTES);
  int bits = 0;
  RgbImage blue = Bmp(base + "0.bmp", &bits);
  EXPECT_EQ(bits, 24);
  ASSERT_EQ(blue.width, 16);
  EXPECT_EQ(blue.pixels[2], 254);  // 255 through the curve
  RgbImage red = Bmp(base + "1.bmp", &bits);
  EXPECT_EQ(bits, 24);
  ASSERT_EQ(red.height, 16);
  EXPECT_EQ(red.pixels[0], 254);
  EXPECT_EQ(red.pixels[1], 0);
  const std::vector<uint8_t> doc = ReadBytes(base + ".mqo");
  EXPECT_NE(std::string(doc.begin(), doc.end()).find("Object \"bone:Bone\" {"), std::string::npos);

  host.checked.insert(MENU_ID_DIM_TEXTURES);
  ASSERT_TRUE(ExportMqoToPath(app, MQO_EXPORT_WHOLE_MODEL, base, "all"));
  blue = Bmp(base + "0.bmp", &bits);
  EXPECT_EQ(bits, 32);  // as saved
  ASSERT_EQ(blue.width, 16);
  EXPECT_EQ(blue.pixels[2], 255);
  EXPECT_EQ(g_boxes.size(), 2u);
}

// A 3 x 2 bitmap of 32 bits: white, grey 128, black and a colour; written back with 24 bits in
// rows of 12 bytes.
TEST_F(MqoExportWin, BrighteningRewritesA24BitBitmap) {
  const uint32_t pixels[6] = {0xFFFFFFFFu, 0xFF808080u, 0xFF000000u,
                              0xFF102040u, 0xFF102040u, 0xFF102040u};  // BGRA in memory order
  std::vector<uint8_t> file = BuildBitmap32File(reinterpret_cast<const uint8_t*>(pixels), 3, 2);
  const std::string path = folder + "three.bmp";
  WriteBytes(path, file);
  BrightenTextureBitmap(parent, path.c_str());
  const std::vector<uint8_t> out = ReadBytes(path);
  ASSERT_EQ(out.size(), 54u + 12u * 2u);
  EXPECT_EQ(out[28], 24);
  EXPECT_EQ(out[2], 78);  // file size
  // Bottom row first: the colour row, blue 0x40 -> 97, green 0x20 -> 49, red 0x10 -> 25.
  const uint8_t expected[24] = {97, 49, 25, 97, 49, 25, 97, 49, 25, 0, 0, 0,
                                254, 254, 254, 180, 180, 180, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(out[54 + i], expected[i]) << i;
}

TEST_F(MqoExportWin, UnwritableDocumentFailsAndBrighteningLeavesNonBitmapsAlone) {
  const std::string base = folder + "missing\\robe";
  EXPECT_FALSE(ExportMqoToPath(app, 0, base, "robe"));
  EXPECT_TRUE(g_boxes.empty());

  const std::string text = folder + "not_a_bitmap.bmp";
  const std::vector<uint8_t> bytes = {'h', 'e', 'l', 'l', 'o'};
  WriteBytes(text, bytes);
  BrightenTextureBitmap(parent, text.c_str());
  EXPECT_EQ(ReadBytes(text), bytes);
  BrightenTextureBitmap(parent, (folder + "absent.bmp").c_str());
  EXPECT_EQ(GetFileAttributesA((folder + "absent.bmp").c_str()), INVALID_FILE_ATTRIBUTES);

  D3DXIMAGE_INFO info;
  EXPECT_EQ(D3DXGetImageInfoFromFileA(text.c_str(), &info), D3DXERR_INVALIDDATA);
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileA(app.view.device, text.c_str(), &texture), D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
}

// The save dialog, cancelled: true, nothing written, the motion state untouched; the export
// folder exists afterwards.
TEST_F(MqoExportWin, CancelledSaveDialogExportsNothing) {
  g_answer = IDCANCEL;
  app.characterModel.frameCount = 40;
  app.characterModel.tracksPerFrame = 2;
  EXPECT_TRUE(ExportMqo(app, 0));
  ASSERT_EQ(g_boxes.size(), 1u);  // the dialog itself
  EXPECT_EQ(app.characterModel.frameCount, 40);
  EXPECT_EQ(app.characterModel.tracksPerFrame, 2);
  EXPECT_NE(GetFileAttributesA((folder + "Model").c_str()), INVALID_FILE_ATTRIBUTES);
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "Model\\*.*").c_str(), &found);
  int files = 0;
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  EXPECT_EQ(files, 0);
}

}  // namespace
