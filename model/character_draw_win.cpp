// The character's drawing with the view's Direct3D 8 device.
#include <windows.h>
#include <d3d8.h>

#include "model/character_model.h"

namespace {

class CDEVICE_DRAW_TARGET : public CMODEL_DRAW_TARGET {
 public:
  explicit CDEVICE_DRAW_TARGET(IDirect3DDevice8* device) : device_(device) {}
  void SetSpecular(bool enable) override {
    device_->SetRenderState(D3DRS_SPECULARENABLE, enable ? TRUE : FALSE);
  }
  void SetTexture(IDirect3DTexture8* texture) override { device_->SetTexture(0, texture); }
  void DrawTriangleList(const CRENDER_VERTEX* vertices, uint32_t triangleCount) override {
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangleCount, vertices, sizeof(CRENDER_VERTEX));
  }

 private:
  IDirect3DDevice8* device_;
};

}  // namespace

// Called between BeginScene and EndScene; device results are not examined.
void CCHARACTER_MODEL::Draw(IDirect3DDevice8* device) {
  if (device == nullptr) {
    AdvanceFrame();
    return;
  }
  CDEVICE_DRAW_TARGET target(device);
  DrawParts(target);
}
