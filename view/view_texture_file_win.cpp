#include "view/view_window.h"
#if __has_include("d3dx/d3dx8_texture.h")
#include "d3dx/d3dx8_texture.h"
#define KESTRUNE_HAVE_D3DX_TEXTURE 1
#endif

HRESULT CVIEW_WINDOW::CreateTextureFromFile(const char* path, IDirect3DTexture8** texture) {
  if (texture != nullptr) *texture = nullptr;
  if (device == nullptr || path == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
#ifdef KESTRUNE_HAVE_D3DX_TEXTURE
  return D3DXCreateTextureFromFileA(device, path, texture);
#else
  return E_NOTIMPL;
#endif
}
