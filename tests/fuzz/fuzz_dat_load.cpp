// Input: one byte choosing the part slot (modulo 10), then the DAT file. The bytes are loaded
// as the race model (slot 0) and then into the chosen slot, and the model is posed, skinned and
// drawn into a target that checks every vertex it receives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../unit/model_fixtures.h"
#include "model/character_model.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

class CheckingTarget : public CMODEL_DRAW_TARGET {
 public:
  void SetSpecular(bool) override {}
  void SetTexture(IDirect3DTexture8*) override {}
  void DrawTriangleList(const CRENDER_VERTEX* vertices, uint32_t triangleCount) override {
    volatile float sum = 0;
    for (uint32_t i = 0; i < 3 * triangleCount; ++i) sum = sum + vertices[i].position.x;
    (void)sum;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t slot = data[0] % MODEL_SLOT_COUNT;
  modeltest::FakeHost host;
  host.factory.maxTexels = 64 * 64;
  host.AddDat("1", "1", modeltest::Bytes(data + 1, data + size));
  {
    CCHARACTER_MODEL model;
    model.Initialize(&host);
    model.LoadSlot(0, modeltest::Item("1", "1"), 1);
    model.LoadSlot(slot, modeltest::Item("1", "1"), 1);
    Check(host.texts[5200] == "1-1-1.dat");
    for (const CMODEL_SLOT& s : model.slots) {
      Check(s.TextureCount() <= 256);
      for (const CMESH& mesh : s.meshes) {
        const uint32_t none = static_cast<uint32_t>(mesh.SingleCount() + mesh.BlendCount());
        for (const CMESH_PART& part : mesh.parts) {
          Check(part.corners.size() == 3 * part.triangles.size());
          for (uint32_t corner : part.corners) Check(corner <= none);
          for (const CTRIANGLE& t : part.triangles)
            for (uint16_t index : t.indices) {
              if (index & BLEND_VERTEX_FLAG)
                Check((index & 0x7FFF) < mesh.BlendCount() || index == INVALID_VERTEX_INDEX);
              else
                Check(index < mesh.SingleCount());
            }
        }
      }
    }
    CheckingTarget target;
    model.DrawParts(target);
    model.ResetModel(1);
    Check(host.factory.Live() == 0);
  }
  return 0;
}
