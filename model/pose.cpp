// Frame advance, whole-frame steps and the pose of every bone from the key table.
#include <cmath>

#include "base/common.h"
#include "model/character_model.h"

namespace {

// The frame truncated toward zero; 0 for a value that is not a finite 32-bit number.
int32_t TruncateFrame(float frame) {
  if (!(frame > -2147483520.0f && frame < 2147483520.0f)) return 0;
  return static_cast<int32_t>(frame);
}

// frame brought into [0, period) for a period of at least 1.
float WrapFrame(float frame, float period) {
  if (!std::isfinite(frame)) return 0.0f;
  if (frame >= period) frame = std::fmod(frame, period);
  if (frame < 0.0f) {
    frame = std::fmod(frame, period) + period;
    if (!(frame < period)) frame = 0.0f;  // a tiny negative value rounds up to the period
  }
  return frame;
}

}  // namespace

void CCHARACTER_MODEL::AdvanceFrame() {
  if (frameCount < 3) {
    currentFrame = 0.0f;
  } else if (paused == 0) {
    const float msPerFrame = owner != nullptr ? owner->GetMsPerFrame() : 0.0f;
    const float factor = owner != nullptr ? owner->GetMotionSpeedFactor() : 0.0f;
    const float advanced = static_cast<float>(static_cast<double>(motionSpeed) * factor *
                                                  (static_cast<double>(msPerFrame) / 40.0) +
                                              currentFrame);
    // A speed from a damaged file (infinite, not a number, huge or negative) still leaves a
    // frame inside the motion; fmod gives what the repeated subtraction would.
    currentFrame = WrapFrame(advanced, static_cast<float>(frameCount - 1));
  }
  if (owner != nullptr) owner->SetControlText(PANEL_ID_FRAME_DISPLAY, GetFrameDisplayText());
  ComputePose();
}

std::string CCHARACTER_MODEL::GetFrameDisplayText() const {
  const int32_t last = frameCount > 0 ? frameCount - 1 : frameCount;
  return IntToString(TruncateFrame(currentFrame), INT_TEXT_SIGNED) + ":" +
         IntToString(last, INT_TEXT_SIGNED);
}

void CCHARACTER_MODEL::StepFrame(int32_t n) {
  if (frameCount < 2) return;
  int64_t step = n;
  if ((step < 0 ? -step : step) >= frameCount) step %= frameCount;  // keeps the sign of n
  const int64_t period = frameCount - 1;
  int64_t frame = static_cast<int64_t>(TruncateFrame(currentFrame)) + step;
  if (frame > frameCount - 2)
    frame -= period;
  else if (frame < 0)
    frame += period;
  // A frame left beyond a shorter motion while paused takes more than one correction.
  if (frame < 0 || frame > frameCount - 2) frame = ((frame % period) + period) % period;
  currentFrame = static_cast<float>(frame);
}

void CCHARACTER_MODEL::ComputePose() {
  CBONE* const bone = bones.data();
  const int32_t count = BoneCount();
  for (int32_t j = 0; j < count; ++j) bone[j].worldMatrix = bone[j].localMatrix;

  // Keys are read only when the table holds every key of the frames it claims.
  const bool playable =
      tracksPerFrame > 0 && frameCount > 0 && !keys.empty() &&
      static_cast<uint64_t>(tracksPerFrame) * static_cast<uint64_t>(frameCount) <= keys.size();
  if (playable && count > 0) {
    int32_t i = TruncateFrame(currentFrame);
    float t = currentFrame - static_cast<float>(i);
    if (i < 0 || !(t >= 0.0f && t < 1.0f)) {
      i = 0;
      t = 0.0f;
    }
    if (i >= frameCount) i %= frameCount;  // a frame left beyond a shorter motion while paused
    const int64_t tracks = tracksPerFrame;
    const CMOTION_KEY* const key = keys.data();
    const float s = 1.0f - t;
    for (int64_t k = 0; k < tracks; ++k) {
      const int64_t a = tracks * i + k;
      const int64_t b = (i == frameCount - 1) ? k : a + tracks;
      const CMOTION_KEY& ka = key[a];
      const CMOTION_KEY& kb = key[b];
      if (ka.bone >= count) continue;  // names no bone of this skeleton
      D3DXMATRIX& world = bone[ka.bone].worldMatrix;

      D3DXQUATERNION q;
      D3DXQuaternionSlerp(&q, &ka.rotation, &kb.rotation, t);
      const D3DXVECTOR3 translation(ka.translation.x * s + kb.translation.x * t,
                                    ka.translation.y * s + kb.translation.y * t,
                                    ka.translation.z * s + kb.translation.z * t);
      const D3DXVECTOR3 scaling(ka.scale.x * s + kb.scale.x * t, ka.scale.y * s + kb.scale.y * t,
                                ka.scale.z * s + kb.scale.z * t);
      const D3DXVECTOR3 zero(0.0f, 0.0f, 0.0f);
      D3DXVECTOR3 centre;
      D3DXVec3TransformCoord(&centre, &zero, &world);
      D3DXMATRIX m;
      D3DXMatrixTransformation(&m, &centre, &q, &scaling, &centre, &q, &translation);
      D3DXMatrixMultiply(&world, &world, &m);
    }
  }

  // Chain every bone to its parent, bone 0 included (its parent index is 0: itself). A parent
  // outside the skeleton leaves the bone unchained.
  for (int32_t j = 0; j < count; ++j) {
    const uint16_t parent = bone[j].parent;
    if (parent < count)
      D3DXMatrixMultiply(&bone[j].worldMatrix, &bone[j].worldMatrix, &bone[parent].worldMatrix);
  }
}
