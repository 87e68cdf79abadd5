#include "mqo/mqo_export_win.h"

#include <commdlg.h>

#include <cstdio>
#include <vector>

#include "app/app_object.h"
#include "d3dx/d3dx8_texture.h"
#include "mqo/mqo_export.h"
#include "mqo/texture_brighten.h"

namespace {

const int FACE_LIST_ID = 3700;
const DWORD OPENFILENAME_76_BYTES = 76;  // the structure without its Windows 2000 fields

class CWIN_EXPORT_SINK : public CMQO_EXPORT_SINK {
 public:
  explicit CWIN_EXPORT_SINK(HWND mainWindow) : main_(mainWindow) {}

  void SaveTexture(IDirect3DTexture8* texture, const std::string& path, bool dds) override {
    if (texture == nullptr) return;
    D3DXSaveTextureToFileA(path.c_str(), dds ? D3DXIFF_DDS : D3DXIFF_BMP, texture, nullptr);
  }
  void BrightenBitmap(const std::string& path) override {
    BrightenTextureBitmap(main_, path.c_str());
  }
  bool WriteTextFile(const std::string& path, const std::string& text) override {
    FILE* file = std::fopen(path.c_str(), "w");  // text mode: every line ends in CR LF
    if (file == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return true;
  }
  void ShowSuccess(const std::string& text) override {
    MessageBoxA(main_, text.c_str(), "Success", MB_OK | MB_ICONINFORMATION);
  }

 private:
  HWND main_;
};

}  // namespace

bool ChooseMqoSavePath(CAPP_OBJECT& app, std::string& basePath, std::string& baseTitle) {
  const std::string folder = app.programFolder + "Model\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  std::vector<char> file(32768, '\0');
  std::vector<char> title(256, '\0');
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = OPENFILENAME_76_BYTES;
  ofn.hwndOwner = app.GetMainWindowHandle();
  ofn.lpstrFilter = "MQO File (*.mqo)\0*.mqo\0All Files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrFileTitle = title.data();
  ofn.nMaxFileTitle = static_cast<DWORD>(title.size());
  ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ofn.lpstrDefExt = "mqo";
  if (GetSaveFileNameA(&ofn) == 0) return false;
  file.back() = '\0';
  title.back() = '\0';
  basePath = CutBeforeMqoExtension(file.data());
  baseTitle = CutBeforeMqoExtension(title.data());
  return true;
}

bool ExportMqoToPath(CAPP_OBJECT& app, uint8_t slot, const std::string& basePath,
                     const std::string& baseTitle) {
  const bool faceListEnabled = app.SendControlMessage(FACE_LIST_ID, WM_ENABLE, 0, 1) != 0;
  CWIN_EXPORT_SINK sink(app.GetMainWindowHandle());
  return RunMqoExport(app.characterModel, slot, basePath, baseTitle, faceListEnabled, sink);
}

bool ExportMqo(CAPP_OBJECT& app, uint8_t slot) {
  if (slot > MQO_EXPORT_WHOLE_MODEL) return true;
  std::string basePath, baseTitle;
  if (!ChooseMqoSavePath(app, basePath, baseTitle)) return true;
  return ExportMqoToPath(app, slot, basePath, baseTitle);
}

void BrightenTextureBitmap(HWND mainWindow, const char* path) {
  const HINSTANCE instance =
      reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(GetWindowLongA(mainWindow, GWL_HINSTANCE)));
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageA(instance, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (bitmap == nullptr) return;
  HDC windowDc = GetDC(mainWindow);
  BITMAP info = {};
  HDC memoryDc = nullptr;
  if (windowDc != nullptr && GetObjectA(bitmap, sizeof(info), &info) != 0)
    memoryDc = CreateCompatibleDC(windowDc);
  uint8_t header[54];
  uint32_t imageSize = 0;
  if (memoryDc != nullptr && BuildBitmap24Header(info.bmWidth, info.bmHeight, header, imageSize)) {
    const HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    for (int32_t y = 0; y < info.bmHeight; ++y)
      for (int32_t x = 0; x < info.bmWidth; ++x) {
        const COLORREF color = GetPixel(memoryDc, x, y);
        if (color != CLR_INVALID) SetPixelV(memoryDc, x, y, BrightenColorRef(color));
      }
    // GetDIBits wants the bitmap out of every device context.
    SelectObject(memoryDc, previous);
    BITMAPINFO bits = {};
    bits.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bits.bmiHeader.biWidth = info.bmWidth;
    bits.bmiHeader.biHeight = info.bmHeight;
    bits.bmiHeader.biPlanes = 1;
    bits.bmiHeader.biBitCount = 24;
    bits.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> pixels(imageSize, 0);
    const int lines = GetDIBits(memoryDc, bitmap, 0, static_cast<UINT>(info.bmHeight),
                                pixels.data(), &bits, DIB_RGB_COLORS);
    if (lines == info.bmHeight) {
      FILE* file = std::fopen(path, "wb");
      if (file != nullptr) {
        std::fwrite(header, 1, 14, file);
        std::fwrite(header + 14, 1, 40, file);
        std::fwrite(pixels.data(), 1, pixels.size(), file);
        std::fclose(file);
      }
    }
  }
  if (memoryDc != nullptr) DeleteDC(memoryDc);
  if (windowDc != nullptr) ReleaseDC(mainWindow, windowDc);
  DeleteObject(bitmap);
}
