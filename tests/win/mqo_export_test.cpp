// The MQO export under Wine: a small DAT with DXT1, DXT3 and paletted textures (and the demo
// race DAT) loaded on a real device, exported to a temporary folder; the files are read back with
// the conversion's readers and the image readers. Full disks, folders in the way and read-only
// files make the writes fail for real; the save dialog is driven as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_object_win.h"
#include "d3dx/d3dx8_texture_win.h"
#include "fileio/whole_file_win.h"
#include "image/bmp.h"
#include "image/byte_order.h"
#include "mqo/mqo_export.h"
#include "mqo/mqo_export_win.h"
#include "mqo/texture_brighten.h"
#include "tests/unit/model_fixtures.h"
#include "tests/win/win_test_support.h"

namespace {

using namespace wintest;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  fileio::ReadWholeFile(path, bytes);
  return bytes;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(WriteFileBytes(path, std::string(bytes.begin(), bytes.end()))) << path;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Message boxes (and, for the cancel test, the save dialog) of this thread are answered at once;
// their captions and texts are kept.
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

// One bone and a quad over four single-bone vertices; textures: solid blue DXT1 16x16, solid
// red DXT3 16x16 with alpha 8 of 15, paletted 16x32 (A8R8G8B8 on the device).
modeltest::Bytes QuadDat() {
  using namespace modeltest;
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
  return Join(
      {TextureChunk("blue", 16, 16, DXT1_WORD, dxt1), TextureChunk("red", 16, 16, DXT3_WORD, dxt3),
       TextureChunk("pal", 16, 32, 0, PaletteImage(16, 32)),
       SkeletonChunk({BoneDesc{0, {0, 0, 0, 1}, {0, 0.5f, 0}}}), MeshChunk(QuadMesh("blue"))});
}

class MqoExportWin : public ::testing::Test {
 public:
  void SetUp() override {
    g_boxes.clear();
    g_answer = IDOK;
    g_hook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    app.mainMenu = LoadMenuA(GetModuleHandleA(nullptr), "MENU");
    folder = FreshFolder("mqo");
    app.programFolder = folder;
    parent = CreateParentWindow(WS_OVERLAPPEDWINDOW, 400, 300);
    ASSERT_NE(parent, nullptr);
    ASSERT_TRUE(app.view.Create(&app, GetModuleHandleA(nullptr), parent, 0, 0, 200, 150, false));
    host.device = &app.view;
    app.characterModel.Initialize(&host);
    host.AddDat("1", "27", QuadDat());
    Load("1", "27", 3);
  }
  void TearDown() override {
    app.characterModel.ResetModel(1);
    app.characterModel.Initialize(nullptr);
    if (parent) DestroyWindow(parent);
    if (app.mainMenu) DestroyMenu(app.mainMenu);
    if (g_hook) UnhookWindowsHookEx(g_hook);
    DeleteTree(folder);
  }

  // Slot 0 from a DAT of the host, with every texture on the device.
  void Load(const char* datFolder, const char* datFile, int textures) {
    CDAT_ITEM item = modeltest::Item(datFolder, datFile);
    ASSERT_TRUE(app.characterModel.slots[0].LoadDat(item, 1));
    ASSERT_EQ(app.characterModel.slots[0].TextureCount(), textures);
    for (int t = 0; t < textures; ++t)
      ASSERT_NE(app.characterModel.slots[0].textures[t].texture, nullptr);
  }
  // The demo race DAT in slot 0; false when the demo folder is not there.
  bool LoadDemoRace() {
    const std::string demo = DemoFolder("game\\ROM\\27\\82.dat");
    if (demo.empty()) return false;
    host.AddDat("27", "82", ReadBytes(demo + "game\\ROM\\27\\82.dat"));
    app.characterModel.ResetModel(1);
    CDAT_ITEM item = modeltest::Item("27", "82");
    EXPECT_TRUE(app.characterModel.slots[0].LoadDat(item, 1));
    for (int t = 0; t < app.characterModel.slots[0].TextureCount(); ++t)
      EXPECT_NE(app.characterModel.slots[0].textures[t].texture, nullptr);
    return true;
  }

  RgbImage Bmp(const std::string& path, int* bits = nullptr) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    RgbImage image;
    EXPECT_TRUE(ReadBmpFromMemory(bytes.data(), bytes.size(), &image)) << path;
    if (bits != nullptr) *bits = bytes.size() > 29 ? ReadU16LE(&bytes[28]) : 0;
    return image;
  }
  // Every file of a folder (the filler of a full disk left out) with its bytes.
  std::map<std::string, std::vector<uint8_t>> Files(const std::string& in) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : FolderNames(in))
      if (name != "filler") files[name] = ReadBytes(in + name);
    return files;
  }
  bool Succeeded() const {
    for (const std::string& b : g_boxes)
      if (b.rfind("Success|", 0) == 0) return true;
    for (const std::string& line : host.info)
      if (line.find("compliant") != std::string::npos) return true;
    return false;
  }

  CAPP_OBJECT app;
  modeltest::FakeHost host;
  HWND parent = nullptr;
  std::string folder;
};

TEST_F(MqoExportWin, SinglePartWritesDocumentConversionDataBitmapsAndDds) {
  host.checked.insert(IDM_MQO_LARGE);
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

  CMCD_FILE read;
  MQO_READ_RESULT r = ReadMcdFile(reinterpret_cast<const char*>(mcd.data()), mcd.size(), read);
  ASSERT_TRUE(r.ok()) << r.detail;
  const CMCD_HEADER& header = read.header;
  std::vector<CMCD_VERTEX>& records = read.records;
  EXPECT_EQ(header.magnification, 1000);
  EXPECT_EQ(header.translation, 500);  // bone 0 chained to itself: origin y 1
  EXPECT_EQ(header.folder, "1");
  EXPECT_EQ(header.file, "27");
  ASSERT_EQ(records.size(), 4u);
  CMQO_DOCUMENT document;
  r = ReadMqoFile(reinterpret_cast<const char*>(mqo.data()), mqo.size(), header.translation,
                  records, document);
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_EQ(document.vertexLines, 4u);
  EXPECT_EQ(document.faces.size(), 2u);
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
    IDirect3DTexture8* original = app.characterModel.slots[0].textures[t].texture;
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
  EXPECT_EQ(g_boxes[0],
            "Success|The current model selected\n" + base + ".mqo is DAT & MQO compliant.");
}

TEST_F(MqoExportWin, WholeModelBrightensBitmapsUnlessTexturesAreDimmed) {
  const std::string base = folder + "all";
  ASSERT_TRUE(ExportMqoToPath(app, MQO_EXPORT_WHOLE_MODEL, base, "all"));
  EXPECT_FALSE(Exists(base + ".mcd"));
  EXPECT_FALSE(Exists(base + "0.dds"));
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

  host.checked.insert(IDM_DIM_TEXTURES);
  ASSERT_TRUE(ExportMqoToPath(app, MQO_EXPORT_WHOLE_MODEL, base, "all"));
  blue = Bmp(base + "0.bmp", &bits);
  EXPECT_EQ(bits, 32);  // as saved
  ASSERT_EQ(blue.width, 16);
  EXPECT_EQ(blue.pixels[2], 255);
  EXPECT_EQ(g_boxes.size(), 2u);
}

// How exported bitmaps were brightened before: loaded as a device bitmap, every pixel read and
// written through a memory device context, the result read back as 24 bits. The bytes such a
// file held.
std::vector<uint8_t> DeviceBitmapBrightening(HWND window, const std::string& path) {
  std::vector<uint8_t> file;
  HBITMAP bitmap =
      static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (bitmap == nullptr) return file;
  HDC windowDc = GetDC(window);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  uint8_t header[54];
  uint32_t imageSize = 0;
  if (BuildBmpHeader(info.bmWidth, info.bmHeight, 24, BRIGHTENED_BMP_FIELDS, header, imageSize)) {
    const HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    for (int32_t y = 0; y < info.bmHeight; ++y)
      for (int32_t x = 0; x < info.bmWidth; ++x) {
        const COLORREF c = GetPixel(memoryDc, x, y);
        SetPixelV(memoryDc, x, y,
                  RGB(BrightenChannel(GetRValue(c)), BrightenChannel(GetGValue(c)),
                      BrightenChannel(GetBValue(c))));
      }
    SelectObject(memoryDc, previous);
    BITMAPINFO bits = {};
    bits.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bits.bmiHeader.biWidth = info.bmWidth;
    bits.bmiHeader.biHeight = info.bmHeight;
    bits.bmiHeader.biPlanes = 1;
    bits.bmiHeader.biBitCount = 24;
    bits.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> pixels(imageSize, 0);
    if (GetDIBits(memoryDc, bitmap, 0, info.bmHeight, pixels.data(), &bits, DIB_RGB_COLORS) ==
        info.bmHeight) {
      file.assign(header, header + 54);
      file.insert(file.end(), pixels.begin(), pixels.end());
    }
  }
  DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  DeleteObject(bitmap);
  return file;
}

// A 24-bit bitmap file of top-down BGR pixels, rows stored bottom-up.
std::vector<uint8_t> Bitmap24File(const std::vector<uint8_t>& bgr, int32_t width, int32_t height) {
  uint8_t header[54];
  uint32_t imageSize = 0;
  EXPECT_TRUE(BuildBmpHeader(width, height, 24, BRIGHTENED_BMP_FIELDS, header, imageSize));
  std::vector<uint8_t> file(header, header + 54);
  const uint32_t row = BmpRowBytes(width, 24);
  file.resize(54 + imageSize, 0);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(&file[54 + row * (height - 1 - y)], &bgr[3u * width * y], 3u * width);
  return file;
}

// Brightening gives, byte for byte, the files the device-bitmap way wrote, for bitmaps of 24 and
// 32 bits, odd widths, one pixel, every channel value; white, grey 128 and black become 254, 180
// and 0. (Top-down bitmaps, which the export never writes, came out black that way here.)
TEST_F(MqoExportWin, BrighteningWritesWhatTheDeviceBitmapWayWrote) {
  const struct {
    int32_t width, height, bits;
  } cases[] = {{1, 1, 24}, {1, 1, 32}, {3, 2, 24}, {3, 2, 32},   {2, 3, 24},  {5, 7, 24},
               {5, 7, 32}, {7, 1, 24}, {1, 9, 32}, {16, 16, 32}, {33, 5, 24}, {64, 40, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                 std::to_string(c.bits));
    const size_t n = size_t(c.width) * c.height;
    std::vector<uint8_t> pixels(n * 4);  // B, G, R, A: every value, white, grey and black first
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 53 + i / 7);
    const uint8_t samples[3] = {255, 128, 0};
    for (size_t p = 0; p < 3 && p < n; ++p) std::memset(&pixels[4 * p], samples[p], 3);
    std::vector<uint8_t> file;
    if (c.bits == 32) {
      file = BuildBmp32File(pixels.data(), c.width, c.height);
    } else {
      std::vector<uint8_t> bgr(n * 3);
      for (size_t p = 0; p < n; ++p) std::memcpy(&bgr[3 * p], &pixels[4 * p], 3);
      file = Bitmap24File(bgr, c.width, c.height);
    }
    const std::string before = folder + "before.bmp", path = folder + "texture.bmp";
    WriteBytes(before, file);
    WriteBytes(path, file);
    const std::vector<uint8_t> expected = DeviceBitmapBrightening(parent, before);
    ASSERT_EQ(expected.size(), 54u + BmpRowBytes(c.width, 24) * c.height);
    EXPECT_EQ(BrightenTextureBitmap(path), "");
    const std::vector<uint8_t> out = ReadBytes(path);
    EXPECT_EQ(out, expected);
    // The top-left pixel is the white sample: bottom-up, its row is the last one.
    const size_t topLeft = 54 + BmpRowBytes(c.width, 24) * (c.height - 1);
    ASSERT_GT(out.size(), topLeft + 2);
    EXPECT_EQ(out[topLeft], 254);
    if (c.width >= 3) {
      EXPECT_EQ(out[topLeft + 3], 180);
      EXPECT_EQ(out[topLeft + 6], 0);
    }
  }
  EXPECT_EQ(FolderNames(folder).size(), 2u);  // no temporary file left
}

TEST_F(MqoExportWin, BrighteningRefusesWhatItCannotReadAndLeavesIt) {
  const std::string text = folder + "not_a_bitmap.bmp";
  const std::vector<uint8_t> bytes = {'h', 'e', 'l', 'l', 'o'};
  WriteBytes(text, bytes);
  EXPECT_NE(BrightenTextureBitmap(text).find(text), std::string::npos);
  EXPECT_EQ(ReadBytes(text), bytes);
  const std::string absent = folder + "absent.bmp";
  EXPECT_EQ(BrightenTextureBitmap(absent), "The file " + absent + " could not be found.");
  EXPECT_FALSE(Exists(absent));
  // A read-only bitmap is not replaced.
  const uint32_t white = 0xFFFFFFFFu;
  const std::vector<uint8_t> bitmap =
      BuildBmp32File(reinterpret_cast<const uint8_t*>(&white), 1, 1);
  const std::string locked = folder + "locked.bmp";
  WriteBytes(locked, bitmap);
  ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(BrightenTextureBitmap(locked),
            "The file " + locked + " is read-only. The file on disk was not changed.");
  EXPECT_EQ(ReadBytes(locked), bitmap);

  D3DXIMAGE_INFO info;
  EXPECT_EQ(D3DXGetImageInfoFromFileA(text.c_str(), &info), D3DXERR_INVALIDDATA);
  IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileA(app.view.device, text.c_str(), &texture),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
}

// A folder where a file of the export should be, or a read-only file there: the export stops at
// that file with its line in the Information box and no success; the files before it are
// complete, none after it is written, and no temporary file is left.
TEST_F(MqoExportWin, AFileThatCannotBeWrittenEndsTheExportWithoutSuccess) {
  // A folder that does not exist.
  EXPECT_FALSE(ExportMqoToPath(app, 0, folder + "missing\\robe", "robe"));
  EXPECT_FALSE(Succeeded());
  EXPECT_EQ(host.info.back(), "The file " + folder +
                                  "missing\\robe0.bmp could not be written: its folder does not "
                                  "exist. The file on disk was not changed.");

  const std::string base = folder + "robe";
  ASSERT_TRUE(ExportMqoToPath(app, 0, base, "robe"));
  const std::map<std::string, std::vector<uint8_t>> complete = Files(folder);
  const std::vector<std::string> order = {"robe0.bmp", "robe0.dds", "robe1.bmp", "robe1.dds",
                                          "robe2.bmp", "robe2.dds", "robe.mqo",  "robe.mcd"};
  ASSERT_EQ(complete.size(), order.size());
  const std::string old = "old file";
  const struct {
    const char* name;
    bool folder;  // else a read-only file
    const char* why;
  } cases[] = {{"robe0.bmp", true, " could not be written: a folder of that name is in the way."},
               {"robe1.dds", false, " is read-only."},
               {"robe.mqo", true, " could not be written: a folder of that name is in the way."},
               {"robe.mqo", false, " is read-only."},
               {"robe.mcd", true, " could not be written: a folder of that name is in the way."},
               {"robe.mcd", false, " is read-only."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.folder ? " folder" : " read-only"));
    DeleteTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string blocked = folder + c.name;
    if (c.folder) {
      ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
    } else {
      ASSERT_TRUE(WriteFileBytes(blocked, old));
      ASSERT_TRUE(SetFileAttributesA(blocked.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    g_boxes.clear();
    host.info.clear();
    EXPECT_FALSE(ExportMqoToPath(app, 0, base, "robe"));
    EXPECT_FALSE(Succeeded());
    ASSERT_FALSE(host.info.empty());
    EXPECT_EQ(host.info.back(),
              "The file " + blocked + c.why + " The file on disk was not changed.");
    if (!c.folder) {
      EXPECT_EQ(FileBytes(blocked), old);
    }
    SetFileAttributesA(blocked.c_str(), FILE_ATTRIBUTE_NORMAL);
    const std::map<std::string, std::vector<uint8_t>> now = Files(folder);
    const size_t at = std::find(order.begin(), order.end(), c.name) - order.begin();
    for (size_t i = 0; i < order.size(); ++i) {
      if (i < at) {
        EXPECT_TRUE(now.count(order[i]) && now.at(order[i]) == complete.at(order[i])) << order[i];
      } else if (i > at) {
        EXPECT_EQ(now.count(order[i]), 0u) << order[i];
      }
    }
    EXPECT_EQ(now.size(), at + 1) << "a temporary file was left";
  }
}

// A full disk at every point of a single-part and a whole-model export of the demo race: each
// export either succeeds with every file complete, or stops at the file that did not fit with no
// success shown; every file on the disk is then complete (none cut short, no temporary file; a
// bitmap whose brightening failed is the complete bitmap as saved), and the failures fall on
// textures, brightening, the document and the conversion data alike.
TEST_F(MqoExportWin, FullDiskLeavesOnlyCompleteFilesAndNoSuccess) {
  if (!LoadDemoRace()) GTEST_SKIP() << "no demo game folder (tools/gamedata/make_gamedata.py)";
  const std::string disk = folder + "disk\\";
  // An export leaves the bones transformed for the file; a drawn frame poses them again.
  const auto exportTo = [&](uint8_t slot, const std::string& in) {
    app.characterModel.ComputePose();
    return ExportMqoToPath(app, slot, in + "robe", "robe");
  };
  const auto reference = [&](uint8_t slot) {
    const std::string in = folder + "reference\\";
    CreateDirectoryA(in.c_str(), nullptr);
    EXPECT_TRUE(exportTo(slot, in));
    const std::map<std::string, std::vector<uint8_t>> files = Files(in);
    DeleteTree(in);
    return files;
  };
  for (uint8_t slot : {uint8_t(0), MQO_EXPORT_WHOLE_MODEL}) {
    SCOPED_TRACE(slot == 0 ? "single part" : "whole model");
    const bool whole = slot == MQO_EXPORT_WHOLE_MODEL;
    host.checked.insert(IDM_DIM_TEXTURES);
    const std::map<std::string, std::vector<uint8_t>> saved = reference(slot);
    host.checked.clear();
    const std::map<std::string, std::vector<uint8_t>> complete = reference(slot);
    std::set<std::string> failedAt;
    bool succeeded = false;
    for (int leave = 0; !succeeded && leave <= 256; leave += 4) {
      SCOPED_TRACE("KiB left: " + std::to_string(leave));
      CreateDirectoryA(disk.c_str(), nullptr);
      {
        CFULL_DISK full(disk, 512);
        if (!full.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted (not root)";
        full.Fill(leave);
        g_boxes.clear();
        host.info.clear();
        succeeded = exportTo(slot, disk);
        EXPECT_EQ(Succeeded(), succeeded);
        std::string failed;  // the file named by the failure line
        if (!succeeded) {
          ASSERT_FALSE(host.info.empty());
          const std::string& line = host.info.back();
          for (const auto& f : complete)
            if (line.rfind("The file " + disk + f.first + " ", 0) == 0) failed = f.first;
          ASSERT_FALSE(failed.empty()) << line;
        }
        const std::map<std::string, std::vector<uint8_t>> now = Files(disk);
        for (const auto& f : now) {
          ASSERT_TRUE(complete.count(f.first)) << "left behind: " << f.first;
          const bool asSaved = f.first == failed && whole;
          EXPECT_TRUE(f.second == (asSaved ? saved : complete).at(f.first))
              << "cut short: " << f.first;
        }
        if (succeeded)
          EXPECT_EQ(now.size(), complete.size());
        else
          failedAt.insert(now.count(failed) ? "brighten" : failed.substr(failed.size() - 4));
      }
      DeleteTree(disk);
    }
    EXPECT_TRUE(succeeded) << "the export needs more room than the test gives it";
    const std::set<std::string> expected =
        whole ? std::set<std::string>{".bmp", "brighten", ".mqo"}
              : std::set<std::string>{".bmp", ".dds", ".mqo", ".mcd"};
    EXPECT_EQ(failedAt, expected);
  }
}

// The save dialog keeps the working directory and cuts only a trailing ".mqo" from the name it
// returns: a folder whose name holds ".mqo" keeps the files inside it.
TEST_F(MqoExportWin, SaveDialogKeepsTheWorkingDirectoryAndCutsOnlyATrailingMqo) {
  UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  const std::string model = folder + "Model\\";
  CreateDirectoryA(model.c_str(), nullptr);
  CreateDirectoryA((model + "x.mqo.d").c_str(), nullptr);
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, before);
  HWND dialog = nullptr;
  const auto find = [&] {
    dialog = FindThreadDialog(nullptr);
    return dialog != nullptr && IsWindowVisible(dialog);
  };
  const auto type = [&](const std::string& name) {
    return [&dialog, name] {
      // The file-name field: a combo box (1148) or an edit (1152).
      HWND field = GetDlgItem(dialog, 1148);
      if (field == nullptr) field = GetDlgItem(dialog, 1152);
      EXPECT_NE(field, nullptr);
      SetWindowTextA(field, name.c_str());
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return true;
    };
  };
  const struct {
    const char* typed;
    std::string path, title;
  } cases[] = {{"robe", model + "robe", "robe"},
               {"x.mqo.d\\robe", model + "x.mqo.d\\robe", "robe"},
               {"BODY.MQO", model + "BODY.MQO", "BODY.MQO"},
               {"a.txt", model + "a.txt", "a.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string path, title;
    bool chosen = false;
    RunScripted(
        [&] {
          chosen = ChooseMqoSavePath(app, path, title);
          return 0;
        },
        {find, type(c.typed)});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(title, c.title);
    char after[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, after);
    EXPECT_STREQ(after, before);
    SetCurrentDirectoryA(before);
  }

  // The whole export through the dialog: the files are in the folder, nothing beside it.
  HWND box = nullptr;
  bool exported = false;
  RunScripted(
      [&] {
        exported = ExportMqo(app, 0);
        return 0;
      },
      {find, type("x.mqo.d\\robe"), [&] { return (box = FindThreadDialog("Success")) != nullptr; },
       [&] {
         PostMessageA(box, WM_COMMAND, IDOK, 0);
         return true;
       }});
  EXPECT_TRUE(exported);
  std::vector<std::string> inside = FolderNames(model + "x.mqo.d\\");
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"robe.mcd", "robe.mqo", "robe0.bmp", "robe0.dds",
                                              "robe1.bmp", "robe1.dds", "robe2.bmp", "robe2.dds"}));
  EXPECT_EQ(FolderNames(model), std::vector<std::string>{"x.mqo.d"});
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
  EXPECT_TRUE(Exists(folder + "Model"));
  EXPECT_TRUE(FolderNames(folder + "Model\\").empty());
}

}  // namespace
