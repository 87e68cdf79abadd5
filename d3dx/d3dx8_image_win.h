// Image-file operations of our D3DX 8 layer (Win32 only).
#ifndef KESTRUNE_D3DX_D3DX8_IMAGE_H
#define KESTRUNE_D3DX_D3DX8_IMAGE_H

#include <windows.h>
#include <d3d8.h>

#include <cstdint>
#include <vector>

#include "fileio/whole_file.h"

#ifndef D3DXIMAGE_FILEFORMAT_DEFINED
#define D3DXIMAGE_FILEFORMAT_DEFINED
enum D3DXIMAGE_FILEFORMAT {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_FORCE_DWORD = 0x7fffffff
};
#endif

// Writes the surface (or the rectangle of it) to a file; only D3DXIFF_BMP is written, as an
// uncompressed 24-bit bottom-up bitmap. Surfaces that cannot be locked (a back buffer) are copied
// into an image surface of their device first. pSrcPalette is not used. A failed write leaves no
// file behind.
HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DSurface8* pSrcSurface,
                                      const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect);

// Writes an image file through the checked writer: D3D_OK, or a failure whose code carries the
// writer's own result, so that the caller can say why (FileWriteResultOf).
HRESULT WriteImageFile(const char* path, const std::vector<uint8_t>& bytes);
// The writer's result of a failed save of this layer; false for a failure of any other kind.
bool FileWriteResultOf(HRESULT hr, fileio::WRITE_RESULT& result);

#endif
