#include "view/view_window.h"

LRESULT CVIEW_WINDOW::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CVIEW_WINDOW::RenderFrame() {}

void CVIEW_WINDOW::SetLighting(bool) {}
void CVIEW_WINDOW::SetWireframe(bool) {}
void CVIEW_WINDOW::SetDimTextures(bool) {}
