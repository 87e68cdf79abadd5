// Texture-file operations of our D3DX 8 layer (Win32 only): saving a texture's top level as a
// bitmap or a DDS file, reading the size and format of an image file, and creating a texture
// from a DDS file. Formats: DXT1, DXT3, A8R8G8B8 and X8R8G8B8.
#ifndef KESTRUNE_D3DX_D3DX8_TEXTURE_H
#define KESTRUNE_D3DX_D3DX8_TEXTURE_H

#include <windows.h>
#include <d3d8.h>

#include "d3dx/d3dx8_image_win.h"  // D3DXIMAGE_FILEFORMAT

#ifndef D3DXIMAGE_INFO_DEFINED
#define D3DXIMAGE_INFO_DEFINED
struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};
#endif

#ifndef D3DXERR_INVALIDDATA
#define D3DXERR_INVALIDDATA MAKE_HRESULT(1, 0x876, 2905)
#endif

// Level 0 of a texture: D3DXIFF_BMP as an uncompressed 32-bit bottom-up bitmap (block formats
// decoded), D3DXIFF_DDS in the texture's own format with that one level. A failed write leaves
// no file behind. pSrcPalette is not used.
HRESULT WINAPI D3DXSaveTextureToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      IDirect3DBaseTexture8* pSrcTexture,
                                      const PALETTEENTRY* pSrcPalette);

// Size, format and levels of a DDS file, or of a BMP file (format R8G8B8 or A8R8G8B8 by its
// bit depth). D3DXERR_INVALIDDATA for anything else or a damaged file.
HRESULT WINAPI D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo);

// A managed texture with the DDS file's format, size and levels, filled from the file.
HRESULT WINAPI D3DXCreateTextureFromFileA(IDirect3DDevice8* pDevice, LPCSTR pSrcFile,
                                          IDirect3DTexture8** ppTexture);

#endif
