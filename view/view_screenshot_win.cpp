// F11 screenshots: the clipboard, a BMP file or a JPG file under "ScreenShot\".
#include <string>

#include "app/app_object_win.h"
#include "d3dx/d3dx8_image_win.h"
#include "fileio/whole_file_win.h"
#include "imgctl/imgctl_win.h"
#include "res/resource_ids.h"
#include "view/view_math.h"
#include "view/view_window_win.h"

namespace {

const char* const SHOT_COPIED = "Image copied to the clipboard.";
const char* const SHOT_CLIPBOARD_BUSY =
    "The clipboard cannot be opened.\r\nIt is in use by another application.";
const char* const SHOT_SAVED = "The screen shot was saved.\r\n";
const char* const SHOT_FAILED = "The screen shot failed to save.";

std::string LocalTimeName(const char* extension) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  const CSCREENSHOT_TIME t = {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                              now.wMinute, now.wSecond, now.wMilliseconds};
  return ScreenshotFileName(t, extension);
}

// The view's client area as the screen shows it, handed to the clipboard as a bitmap.
std::string CopyToClipboard(HWND view) {
  // Each path below sets the text to report, and all of them meet at the clean-up at the end.
  RECT client = {};
  GetClientRect(view, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  HDC windowDc = GetDC(view);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  // Made from the window's context, because a new memory context holds a monochrome bitmap and
  // would give a black-and-white copy.
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
  std::string text;
  if (memoryDc == nullptr || bitmap == nullptr) {
    text = SHOT_FAILED;
  } else {
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    // A bitmap still selected into a context cannot be used by the clipboard's reader.
    SelectObject(memoryDc, previous);
    if (OpenClipboard(view)) {
      // Frees the old contents and makes the view the clipboard's owner, which has to happen
      // before new data is set.
      EmptyClipboard();
      if (SetClipboardData(CF_BITMAP, bitmap) != nullptr) {
        bitmap = nullptr;  // the clipboard owns it now
        text = SHOT_COPIED;
      } else {
        text = SHOT_FAILED;
      }
      CloseClipboard();
    } else {
      text = SHOT_CLIPBOARD_BUSY;
    }
  }
  if (memoryDc != nullptr) DeleteDC(memoryDc);
  // Still set when the clipboard was busy or refused the bitmap; then it is ours to delete.
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (windowDc != nullptr) ReleaseDC(view, windowDc);
  return text;
}

// The failure line, followed by the writer's reason when the file itself was not written.
std::string ShotFailedText(const std::string& path, fileio::WRITE_RESULT result) {
  if (result == fileio::WRITE_RESULT::WRITTEN) return SHOT_FAILED;
  return std::string(SHOT_FAILED) + "\r\n" + fileio::WriteFailureText(path, result);
}

// The back buffer as a bitmap file; empty on success, else the failure text.
std::string SaveBackBuffer(IDirect3DDevice8* device, const std::string& path) {
  if (device == nullptr) return SHOT_FAILED;
  IDirect3DSurface8* surface = nullptr;
  if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)) || surface == nullptr)
    return SHOT_FAILED;
  const HRESULT hr = D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, surface, nullptr, nullptr);
  surface->Release();
  if (SUCCEEDED(hr)) return std::string();
  fileio::WRITE_RESULT written = fileio::WRITE_RESULT::WRITTEN;
  FileWriteResultOf(hr, written);
  return ShotFailedText(path, written);
}

}  // namespace

std::string CVIEW_WINDOW::WriteScreenshot() {
  if (owner == nullptr) return "";
  if (owner->IsMenuChecked(IDM_SHOT_CLIPBOARD)) return CopyToClipboard(window);

  const bool bmp = owner->IsMenuChecked(IDM_SHOT_BMP);
  if (!bmp && !owner->IsMenuChecked(IDM_SHOT_JPG)) return "";
  const std::string folder = owner->programFolder + "ScreenShot\\";
  fileio::CreateFolder(folder);

  if (bmp) {
    const std::string path = folder + LocalTimeName("bmp");
    const std::string failed = SaveBackBuffer(device, path);
    return failed.empty() ? SHOT_SAVED + path : failed;
  }

  const std::string temporary = folder + "temp.bmp";
  std::string text = SaveBackBuffer(device, temporary);
  if (text.empty()) {
    text = SHOT_FAILED;
    const std::string path = folder + LocalTimeName("jpg");
    ImgHandle image = ImgLoadBmpFile(temporary.c_str());
    if (!ImgLastCallFailed() && image != nullptr) {
      ImgSaveJpegFile(path.c_str(), image, owner->jpegQuality, 0);
      text = ImgLastCallFailed() ? ShotFailedText(path, ImgLastWriteResult()) : SHOT_SAVED + path;
      ImgFree(image);
    }
  }
  // Also after a failed temporary write, so that no part of it is left behind.
  DeleteFileA(temporary.c_str());
  return text;
}

void CVIEW_WINDOW::TakeScreenshot() {
  // An empty text is still passed to ShowInfo; without an owner there is nowhere to show it.
  const std::string text = WriteScreenshot();
  if (owner != nullptr) owner->ShowInfo(text.c_str());
}
