/*
 * Loads a BMP file into a heap-allocated image, encodes that image into a JPEG file and frees it,
 * turning failures, including std::bad_alloc, into null or 0. Loading, saving and freeing share
 * one failure flag that each of them overwrites, so a caller has to ask for the outcome before the
 * next such call. The two query functions leave that state unchanged.
 */
#include "imgctl/imgctl_win.h"

#include <new>
#include <vector>

#include "fileio/whole_file_win.h"
#include "image/bmp.h"
#include "image/jpeg_encoder.h"

struct ImgImage {
  RgbImage image;
};

namespace {

bool g_lastCallFailed = false;
fileio::WRITE_RESULT g_lastWriteResult = fileio::WRITE_RESULT::WRITTEN;

// The largest BMP file worth reading: the largest picture at 4 bytes per pixel
// plus row padding and headers.
const size_t kMaxBmpFileSize = static_cast<size_t>(kMaxImagePixels) * 4 + (1u << 20);

}  // namespace

ImgHandle ImgLoadBmpFile(const char* path) {
  // Assume failure first, so that every early return and the bad_alloc path report it without
  // setting the flag themselves.
  g_lastCallFailed = true;
  if (!path) return nullptr;
  try {
    std::vector<uint8_t> data;
    if (fileio::ReadWholeFile(path, data, kMaxBmpFileSize) != fileio::READ_RESULT::READ)
      return nullptr;
    ImgImage* img = new ImgImage;
    if (!ReadBmpFromMemory(data.data(), data.size(), &img->image)) {
      delete img;
      return nullptr;
    }
    g_lastCallFailed = false;
    return img;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int ImgSaveJpegFile(const char* path, ImgHandle image, uint32_t quality, uint32_t /*reserved*/) {
  g_lastCallFailed = true;
  // Drops the result of an earlier save, which would otherwise still be reported when this call
  // stops before the write.
  g_lastWriteResult = fileio::WRITE_RESULT::WRITTEN;
  if (!path || !image) return 0;
  try {
    std::vector<uint8_t> jpeg;
    if (!EncodeJpeg(image->image, quality, &jpeg)) return 0;
    g_lastWriteResult = fileio::WriteWholeFile(path, jpeg);
    if (g_lastWriteResult != fileio::WRITE_RESULT::WRITTEN) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  g_lastCallFailed = false;
  return 1;
}

int ImgLastCallFailed() { return g_lastCallFailed ? 1 : 0; }

fileio::WRITE_RESULT ImgLastWriteResult() { return g_lastWriteResult; }

void ImgFree(ImgHandle image) {
  delete image;
  g_lastCallFailed = false;
}
