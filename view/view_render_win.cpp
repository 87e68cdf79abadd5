// One frame of the 3-D view.
#include <cstring>

#include "app/app_object_win.h"
#include "res/resource_ids.h"
#include "view/view_math.h"
#include "view/view_window_win.h"

void CVIEW_WINDOW::RenderFrame() {
  // A lost device draws nothing until it can be reset; the frame is tried again next time.
  if (!EnsureDevice()) return;

  // Input runs before the transforms are set, so this frame already shows the move. The
  // DirectInput branch needs no focus test, since its devices are released on focus loss and then
  // read as zeros.
  if (messageInput) {
    if (hasFocus) UpdateCameraFromMessages();
  } else {
    UpdateCameraFromDirectInput();
  }

  device->SetTransform(D3DTS_WORLD, &world);
  const D3DXVECTOR3 at(camera.x, camera.y, 0.0f);
  const D3DXVECTOR3 up(0.0f, -1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &camera, &at, &up);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetLight(0, &light);

  const bool wireframe = owner != nullptr && owner->IsMenuChecked(IDM_WIREFRAME);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER,
                wireframe ? 0xFF000000u : backgroundColor, 1.0f, 0);
  device->BeginScene();

  if (owner != nullptr && owner->IsMenuChecked(IDM_AXIS)) {
    // The lines show their own vertex colours only without lighting; the model gets it back if it
    // was on.
    DWORD lighting = FALSE;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    if (lighting) device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // A texture left bound by an earlier draw would otherwise colour the lines.
    device->SetTexture(0, nullptr);
    CRENDER_VERTEX lines[AXIS_VERTEX_COUNT];
    FillAxisLines(lines);
    device->DrawPrimitiveUP(D3DPT_LINELIST, AXIS_LINE_COUNT, lines, sizeof(CRENDER_VERTEX));
    if (lighting) device->SetRenderState(D3DRS_LIGHTING, TRUE);
  }

  if (CCHARACTER_MODEL* model = Model()) model->Draw(device);

  device->EndScene();
  // Must come before Present: with D3DSWAPEFFECT_DISCARD the back buffer's contents are undefined
  // afterwards.
  if (screenshotRequested) TakeScreenshot();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}
