// D3DXSaveTextureToFileA, D3DXGetImageInfoFromFileA, D3DXCreateTextureFromFileA.
#include "d3dx/d3dx8_texture_win.h"
#include "d3dx/d3dx8_image_win.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "fileio/whole_file_win.h"
#include "image/bmp.h"
#include "image/dds.h"
#include "image/dxt.h"

namespace {

// Files read here are refused above this size.
const uint64_t MAX_IMAGE_FILE = 256u * 1024u * 1024u;

// Folds every read failure into false, so callers report a missing file and an oversized one
// alike.
bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes) {
  return fileio::ReadWholeFile(path, bytes, MAX_IMAGE_FILE) == fileio::READ_RESULT::READ;
}

bool IsOurFormat(D3DFORMAT f) {
  return f == D3DFMT_DXT1 || f == D3DFMT_DXT3 || f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8;
}

}  // namespace

HRESULT WINAPI D3DXSaveTextureToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DBaseTexture8* pSrcTexture, const PALETTEENTRY*) {
  if (pDestFile == nullptr || pSrcTexture == nullptr) return D3DERR_INVALIDCALL;
  if (DestFormat != D3DXIFF_BMP && DestFormat != D3DXIFF_DDS) return D3DERR_INVALIDCALL;
  // Cube and volume textures share the base interface, so the type must be known before the cast
  // below.
  if (pSrcTexture->GetType() != D3DRTYPE_TEXTURE) return D3DERR_INVALIDCALL;
  IDirect3DTexture8* texture = static_cast<IDirect3DTexture8*>(pSrcTexture);
  D3DSURFACE_DESC desc = {};
  HRESULT hr = texture->GetLevelDesc(0, &desc);
  if (FAILED(hr)) return hr;
  if (!IsOurFormat(desc.Format)) return D3DERR_INVALIDCALL;
  const uint32_t format = static_cast<uint32_t>(desc.Format);
  const uint32_t levelSize = TextureLevelSize(format, desc.Width, desc.Height);
  const uint32_t pitch = TextureLevelPitch(format, desc.Width);
  // Also keeps an empty level away from the row division further down.
  if (levelSize == 0) return D3DERR_INVALIDCALL;

  D3DLOCKED_RECT locked = {};
  hr = texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  std::vector<uint8_t> file;
  // The level is locked from here on, so failures are kept in ok instead of returning, and the
  // single UnlockRect below serves every path.
  bool ok = locked.pBits != nullptr && locked.Pitch >= static_cast<INT>(pitch);
  if (ok) {
    const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
    // For the DXT formats a row is a line of 4x4 blocks: a 64x64 DXT1 level has 2048 bytes at 128
    // per line, hence 16 rows. For the 32-bit formats it is a line of pixels.
    const uint32_t rows = levelSize / pitch;
    if (DestFormat == D3DXIFF_DDS) {
      file = BuildDdsHeader(desc.Width, desc.Height, format, 1);
      file.reserve(file.size() + levelSize);
      // Copied row by row because the locked pitch may be larger than the packed pitch of the
      // file.
      for (uint32_t r = 0; r < rows; ++r)
        file.insert(file.end(), bits + static_cast<size_t>(r) * locked.Pitch,
                    bits + static_cast<size_t>(r) * locked.Pitch + pitch);
    } else {
      std::vector<uint8_t> bgra;
      ok = DecodeTextureToBgra(format, bits, static_cast<uint32_t>(locked.Pitch), desc.Width,
                               desc.Height, bgra);
      if (ok) file = BuildBmp32File(bgra.data(), desc.Width, desc.Height);
    }
  }
  // Unlocks before the file is written, since file already holds its own copy of the pixels.
  texture->UnlockRect(0);
  if (!ok) return D3DERR_INVALIDCALL;
  return WriteImageFile(pDestFile, file);
}

HRESULT WINAPI D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo) {
  if (pSrcFile == nullptr || pSrcInfo == nullptr) return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(pSrcFile, bytes)) return D3DXERR_INVALIDDATA;
  // Filled locally and copied out at the end, so a failure leaves the caller's structure
  // untouched.
  D3DXIMAGE_INFO info = {};
  info.Depth = 1;
  info.ResourceType = D3DRTYPE_TEXTURE;
  DDS_INFO dds;
  BMP_HEADER bmp;
  if (ParseDdsHeader(bytes.data(), bytes.size(), dds)) {
    info.Width = dds.width;
    info.Height = dds.height;
    info.MipLevels = dds.mipLevels;
    info.Format = static_cast<D3DFORMAT>(dds.format);
    info.ImageFileFormat = D3DXIFF_DDS;
  } else if (ReadBmpHeader(bytes.data(), bytes.size(), &bmp)) {
    const int32_t width = bmp.width;
    const int32_t height = bmp.height;
    const uint32_t bits = bmp.bitCount;
    // A negative height marks a top-down bitmap and is reported as positive: -480 gives 480.
    // INT32_MIN is refused because its negation does not fit in 32 bits.
    if (width <= 0 || height == 0 || height == INT32_MIN || (bits != 24 && bits != 32))
      return D3DXERR_INVALIDDATA;
    info.Width = static_cast<UINT>(width);
    info.Height = static_cast<UINT>(height < 0 ? -height : height);
    info.MipLevels = 1;
    info.Format = bits == 32 ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
    info.ImageFileFormat = D3DXIFF_BMP;
  } else {
    return D3DXERR_INVALIDDATA;
  }
  *pSrcInfo = info;
  return D3D_OK;
}

HRESULT WINAPI D3DXCreateTextureFromFileA(IDirect3DDevice8* pDevice, LPCSTR pSrcFile,
                                          IDirect3DTexture8** ppTexture) {
  // Cleared before any check, so every later failure leaves the caller with null and not a stale
  // pointer.
  if (ppTexture != nullptr) *ppTexture = nullptr;
  if (pDevice == nullptr || pSrcFile == nullptr || ppTexture == nullptr) return D3DERR_INVALIDCALL;
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(pSrcFile, bytes)) return D3DXERR_INVALIDDATA;
  DDS_INFO dds;
  // Only DDS files are accepted here, although D3DXGetImageInfoFromFileA also describes BMP files.
  if (!ParseDdsHeader(bytes.data(), bytes.size(), dds)) return D3DXERR_INVALIDDATA;
  IDirect3DTexture8* texture = nullptr;
  HRESULT hr =
      pDevice->CreateTexture(dds.width, dds.height, dds.mipLevels, 0,
                             static_cast<D3DFORMAT>(dds.format), D3DPOOL_MANAGED, &texture);
  if (FAILED(hr)) return hr;
  if (texture == nullptr) return E_FAIL;
  // The levels lie back to back in the file, largest first; offset, w and h move on together, one
  // level per pass.
  size_t offset = dds.dataOffset;
  uint32_t w = dds.width, h = dds.height;
  for (uint32_t level = 0; level < dds.mipLevels; ++level) {
    const uint32_t size = TextureLevelSize(dds.format, w, h);
    const uint32_t pitch = TextureLevelPitch(dds.format, w);
    D3DLOCKED_RECT locked = {};
    hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr) || locked.pBits == nullptr || locked.Pitch < static_cast<INT>(pitch)) {
      // A lock can succeed and still be unusable, with null bits or a short pitch; it must then be
      // undone before the texture is released.
      if (SUCCEEDED(hr)) texture->UnlockRect(level);
      texture->Release();
      return FAILED(hr) ? hr : E_FAIL;
    }
    uint8_t* dst = static_cast<uint8_t*>(locked.pBits);
    // The file rows are packed while the texture's rows are locked.Pitch apart, so one copy of the
    // whole level would misplace them.
    for (uint32_t r = 0; r < size / pitch; ++r)
      std::memcpy(dst + static_cast<size_t>(r) * locked.Pitch,
                  bytes.data() + offset + static_cast<size_t>(r) * pitch, pitch);
    texture->UnlockRect(level);
    offset += size;
    // Each side halves, rounding down, and stops at 1: 16x4 goes to 8x2, 4x1, 2x1 and 1x1.
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  *ppTexture = texture;
  return D3D_OK;
}
