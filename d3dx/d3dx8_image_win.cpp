// D3DXSaveSurfaceToFileA: surfaces to uncompressed BMP files.
#include "d3dx/d3dx8_image_win.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "fileio/whole_file_win.h"
#include "image/bmp.h"
#include "image/byte_order.h"
#include "image/dxt.h"

namespace {

// Widens 0..31 to 0..255 by repeating the top bits at the bottom, so both ends are exact: 31 gives
// 248 | 7 = 255, and 16 gives 128 | 4 = 132. The caller must mask the value to five bits.
uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

// Bytes per pixel of the formats we can write; 0 for any other.
uint32_t BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return 2;
    // The 0 makes the save refuse the format. A format added here also needs its case in ToBgr,
    // whose default treats the pixel as 5-5-5.
    default:
      return 0;
  }
}

// One source pixel to blue, green, red.
void ToBgr(D3DFORMAT format, const uint8_t* p, uint8_t* bgr) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R8G8B8:
      // These formats are little-endian, so blue comes first in memory; the fourth byte of the
      // 32-bit ones is dropped.
      bgr[0] = p[0];
      bgr[1] = p[1];
      bgr[2] = p[2];
      break;
    case D3DFMT_R5G6B5:
      Color565ToBgr(ReadU16LE(p), bgr);
      break;
    default: {  // X1R5G5B5, A1R5G5B5
      // The top bit, alpha or unused, is ignored: 0x7C00 gives red 255 with green and blue 0.
      const uint32_t v = ReadU16LE(p);
      bgr[0] = Expand5(v & 31);
      bgr[1] = Expand5((v >> 5) & 31);
      bgr[2] = Expand5((v >> 10) & 31);
      break;
    }
  }
}

// A locked view of a surface: the surface itself when it can be locked, otherwise a lockable
// copy made on its device (a back buffer without a lockable flag).
class CREADABLE_SURFACE {
 public:
  // Unlocks before releasing, because locked_ may be the copy itself. The source is only borrowed
  // and is not released.
  ~CREADABLE_SURFACE() {
    if (locked_ != nullptr) locked_->UnlockRect();
    if (copy_ != nullptr) copy_->Release();
  }
  // Call this once per object, as a second call would overwrite the pointers that the destructor
  // cleans up.
  HRESULT Lock(IDirect3DSurface8* source, const D3DSURFACE_DESC& desc, const RECT& rect) {
    // Locking with the rectangle makes pBits point at its top-left pixel, so the caller counts
    // rows and columns from 0.
    HRESULT hr = source->LockRect(&bits_, &rect, D3DLOCK_READONLY);
    if (SUCCEEDED(hr)) {
      locked_ = source;
      return hr;
    }
    IDirect3DDevice8* device = nullptr;
    hr = source->GetDevice(&device);
    if (FAILED(hr) || device == nullptr) return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    hr = device->CreateImageSurface(desc.Width, desc.Height, desc.Format, &copy_);
    // No rectangle list means the whole surface is copied, so rect keeps its coordinates in the
    // copy.
    if (SUCCEEDED(hr) && copy_ != nullptr)
      hr = device->CopyRects(source, nullptr, 0, copy_, nullptr);
    // GetDevice added a reference, which is given back before the results are checked so that no
    // path leaks it.
    device->Release();
    if (FAILED(hr) || copy_ == nullptr) return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    hr = copy_->LockRect(&bits_, &rect, D3DLOCK_READONLY);
    // Set only after a successful lock, so the destructor never unlocks a surface that is not
    // locked.
    if (SUCCEEDED(hr)) locked_ = copy_;
    return hr;
  }
  const D3DLOCKED_RECT& Bits() const { return bits_; }

 private:
  IDirect3DSurface8* copy_ = nullptr;
  IDirect3DSurface8* locked_ = nullptr;
  D3DLOCKED_RECT bits_ = {};
};

}  // namespace

HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface8* pSrcSurface, const PALETTEENTRY*,
                                      const RECT* pSrcRect) {
  if (pDestFile == nullptr || pSrcSurface == nullptr) return D3DERR_INVALIDCALL;
  if (DestFormat != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc = {};
  HRESULT hr = pSrcSurface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  const uint32_t bytesPerPixel = BytesPerPixel(desc.Format);
  if (bytesPerPixel == 0) return D3DERR_INVALIDCALL;

  RECT rect = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
  if (pSrcRect != nullptr) {
    rect = *pSrcRect;
    if (rect.left < 0 || rect.top < 0 || rect.right > static_cast<LONG>(desc.Width) ||
        rect.bottom > static_cast<LONG>(desc.Height))
      return D3DERR_INVALIDCALL;
  }
  // Refuses empty and inverted rectangles, which the bounds test lets through, before the
  // differences become unsigned.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return D3DERR_INVALIDCALL;
  const uint32_t width = static_cast<uint32_t>(rect.right - rect.left);
  const uint32_t height = static_cast<uint32_t>(rect.bottom - rect.top);
  BMP_HEADER_FIELDS fields;
  fields.imageSize = true;
  fields.pixelsPerMetre = 2835;  // 72 dpi
  uint8_t header[BMP_HEADER_SIZE];
  uint32_t imageBytes = 0;
  if (!BuildBmpHeader(static_cast<int32_t>(width), static_cast<int32_t>(height), 24, fields, header,
                      imageBytes))
    return D3DERR_INVALIDCALL;
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
  const uint32_t rowBytes = BmpRowBytes(static_cast<int32_t>(width), 24);

  CREADABLE_SURFACE readable;
  hr = readable.Lock(pSrcSurface, desc, rect);
  if (FAILED(hr)) return hr;
  const D3DLOCKED_RECT& locked = readable.Bits();
  // The signed comparison also refuses a negative pitch, which the row arithmetic below could not
  // handle.
  if (locked.pBits == nullptr || locked.Pitch < static_cast<INT>(width * bytesPerPixel))
    return D3DERR_INVALIDCALL;

  // The zero fill supplies the row padding, which the pixel loop does not write.
  std::vector<uint8_t> file(BMP_HEADER_SIZE + static_cast<size_t>(imageBytes), 0);
  std::memcpy(file.data(), header, BMP_HEADER_SIZE);

  const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = bits + static_cast<size_t>(locked.Pitch) * y;
    // Bottom-up order: with a height of 3, source row 0 goes to file row 2 and source row 2 to
    // file row 0.
    uint8_t* dst = &file[BMP_HEADER_SIZE] + static_cast<size_t>(rowBytes) * (height - 1 - y);
    for (uint32_t x = 0; x < width; ++x) ToBgr(desc.Format, src + bytesPerPixel * x, dst + 3 * x);
  }
  return WriteImageFile(pDestFile, file);
}

namespace {

// Codes FACILITY_ITF + WRITE_FILE_CODE + result carry the writer's result.
const WORD WRITE_FILE_CODE = 0x0E00;

// A result with the value 3 becomes 0x80040E03. FileWriteResultOf undoes this, so the two must
// change together.
HRESULT FileWriteFailure(fileio::WRITE_RESULT result) {
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, WRITE_FILE_CODE + static_cast<WORD>(result));
}

}  // namespace

// Accepts only codes above WRITE_FILE_CODE up to CANNOT_REPLACE, so a writer result numbered after
// that one would need a new upper bound here. On false, result is left as it was.
bool FileWriteResultOf(HRESULT hr, fileio::WRITE_RESULT& result) {
  const WORD code = HRESULT_CODE(hr);
  if (!FAILED(hr) || HRESULT_FACILITY(hr) != FACILITY_ITF || code <= WRITE_FILE_CODE ||
      code > WRITE_FILE_CODE + static_cast<WORD>(fileio::WRITE_RESULT::CANNOT_REPLACE))
    return false;
  result = static_cast<fileio::WRITE_RESULT>(code - WRITE_FILE_CODE);
  return true;
}

HRESULT WriteImageFile(const char* path, const std::vector<uint8_t>& bytes) {
  const fileio::WRITE_RESULT result = fileio::WriteWholeFile(path, bytes);
  return result == fileio::WRITE_RESULT::WRITTEN ? D3D_OK : FileWriteFailure(result);
}
