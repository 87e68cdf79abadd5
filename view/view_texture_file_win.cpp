/*
 * Loads an image file as a texture on the view's device, clearing the caller's pointer before any
 * check can fail.
 */
#include "view/view_window_win.h"
#include "d3dx/d3dx8_texture_win.h"

HRESULT CVIEW_WINDOW::CreateTextureFromFile(const char* path, IDirect3DTexture8** texture) {
  if (texture != nullptr) *texture = nullptr;
  if (device == nullptr || path == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
  return D3DXCreateTextureFromFileA(device, path, texture);
}
