#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "model/character_model.h"
#include "model_fixtures.h"

namespace {

using modeltest::FakeHost;

const float kHalf = std::sqrt(0.5f);  // cos and sin of 45 degrees

CBONE Bone(uint16_t parent, float x, float y, float z) {
  CBONE b;
  b.parent = parent;
  D3DXMatrixTranslation(&b.localMatrix, x, y, z);
  b.worldMatrix = b.localMatrix;
  return b;
}

CMOTION_KEY Key(uint16_t bone, D3DXQUATERNION q = {0, 0, 0, 1}, D3DXVECTOR3 t = {0, 0, 0},
                D3DXVECTOR3 s = {1, 1, 1}) {
  CMOTION_KEY k;
  k.bone = bone;
  k.rotation = q;
  k.translation = t;
  k.scale = s;
  return k;
}

const D3DXQUATERNION kQuarterZ(0, 0, kHalf, kHalf);  // 90 degrees about z

class Pose : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Initialize(&host);
    model.AddBone(Bone(0, 0, 0, 0));
    model.AddBone(Bone(0, 1, 2, 3));
    model.FinishSkeleton();
  }
  void SetKeys(int32_t tracks, int32_t frames, const std::vector<CMOTION_KEY>& k,
               float speed = 1.0f) {
    model.keys = k;
    model.tracksPerFrame = tracks;
    model.frameCount = frames;
    model.motionSpeed = speed;
  }
  // Rows of a matrix as expected, within 1e-5.
  void ExpectRows(const D3DXMATRIX& m, const std::vector<std::vector<float>>& rows) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], rows[r][c], 1e-5) << r << "," << c;
    EXPECT_NEAR(m._44, 1.0f, 1e-5);
  }
  FakeHost host;
  CCHARACTER_MODEL model;
};

TEST_F(Pose, AdvanceByFrameCount) {
  struct Case {
    int32_t frames;
    std::vector<std::string> shown;  // display after each advance from frame 0
  };
  const Case cases[] = {
      {0, {"0:0", "0:0"}},
      {1, {"0:0", "0:0"}},
      {2, {"0:1", "0:1"}},
      {3, {"1:2", "0:2", "1:2", "0:2"}},  // 2 wraps to 0
  };
  for (const Case& c : cases) {
    SetKeys(1, c.frames, std::vector<CMOTION_KEY>(size_t(c.frames), Key(1)));
    model.currentFrame = 0;
    for (const std::string& text : c.shown) {
      model.AdvanceFrame();
      EXPECT_EQ(host.texts[4800], text) << c.frames;
    }
  }
  // 30 frames per second at speed 1: 0.8333 per display frame.
  SetKeys(1, 10, std::vector<CMOTION_KEY>(10, Key(1)));
  host.msPerFrame = 1000.0f / 30.0f;
  model.currentFrame = 0;
  model.AdvanceFrame();
  EXPECT_NEAR(model.currentFrame, 0.833333f, 1e-5);
  // Paused: the frame stays, the display still refreshes.
  model.paused = 1;
  host.texts.clear();
  model.AdvanceFrame();
  EXPECT_NEAR(model.currentFrame, 0.833333f, 1e-5);
  EXPECT_EQ(host.texts[4800], "0:9");
}

TEST_F(Pose, DamagedSpeedKeepsTheFrameInsideTheMotion) {
  const float inf = std::numeric_limits<float>::infinity();
  const float speeds[] = {inf, -inf, std::nanf(""), 1e30f, -1e30f, 3e9f, -0.3f, -25.0f};
  for (float speed : speeds) {
    SetKeys(1, 10, std::vector<CMOTION_KEY>(10, Key(1)), speed);
    model.currentFrame = 4.5f;
    for (int i = 0; i < 3; ++i) {
      model.AdvanceFrame();
      EXPECT_TRUE(std::isfinite(model.currentFrame)) << speed;
      EXPECT_GE(model.currentFrame, 0.0f) << speed;
      EXPECT_LT(model.currentFrame, 9.0f) << speed;
    }
  }
  // A negative speed runs backwards through the start.
  SetKeys(1, 10, std::vector<CMOTION_KEY>(10, Key(1)), -1.0f);
  model.currentFrame = 0.5f;
  model.AdvanceFrame();
  EXPECT_FLOAT_EQ(model.currentFrame, 8.5f);
}

TEST_F(Pose, StepFrame) {
  struct Case {
    int32_t frames;
    float from;
    int32_t n;
    float to;
  };
  const Case cases[] = {
      {10, 8, 1, 0},  // frame 9 is never shown
      {10, 0, -1, 8},
      {10, 5, -23, 2},    // -23 steps by -3
      {10, 3.7f, 1, 4},   // the fraction is dropped
      {10, 3.7f, 10, 3},  // a whole table length
      {10, 7, 10, 7},
      {10, 2, INT_MIN, 3},  // remainder -8: 2 - 8 = -6, then + 9
      {10, 2, INT_MAX, 0},  // remainder 7: 9 is beyond 8, then - 9
      {1, 0.5f, 1, 0.5f},   // fewer than two frames: nothing
      {2, 0, 1, 0},
      {10, 50, 1, 6},  // left beyond a shorter motion while paused: 51 wraps by 9s
  };
  for (const Case& c : cases) {
    model.frameCount = c.frames;
    model.currentFrame = c.from;
    model.StepFrame(c.n);
    EXPECT_FLOAT_EQ(model.currentFrame, c.to) << c.frames << " " << c.from << " " << c.n;
  }
}

TEST_F(Pose, RotationWithNonUniformScaleAndTranslation) {
  // One frame: the key applies at both ends. About the bone origin c = (1, 2, 3):
  // p -> (p - c) R^-1 S R R + c + T with R 90 degrees about z, S (2, 3, 1), T (10, 0, 0).
  SetKeys(1, 1, {Key(1, kQuarterZ, {10, 0, 0}, {2, 3, 1})});
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix, {{0, 3, 0}, {-2, 0, 0}, {0, 0, 1}, {11, 2, 3}});
  ExpectRows(model.bones[0].worldMatrix, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
}

TEST_F(Pose, InterpolatesAtAFractionalFrame) {
  // Frames 1 and 2 at t = 0.5: R 45 degrees, T (2, 0, 0), S (2, 1, 1); rows are the axes
  // through (p - c) R^-1 S R R: x -> (sqrt .5, 2 sqrt .5), y -> (-sqrt .5, 2 sqrt .5).
  SetKeys(1, 3, {Key(1), Key(1), Key(1, kQuarterZ, {4, 0, 0}, {3, 1, 1})});
  model.currentFrame = 1.5f;
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix,
             {{kHalf, 2 * kHalf, 0}, {-kHalf, 2 * kHalf, 0}, {0, 0, 1}, {3, 2, 3}});
  // The last key frame blends towards frame 0.
  model.currentFrame = 2.5f;
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix,
             {{kHalf, 2 * kHalf, 0}, {-kHalf, 2 * kHalf, 0}, {0, 0, 1}, {3, 2, 3}});
  model.currentFrame = 2.0f;
  model.ComputePose();
  // At a whole frame the key of frame 2 alone: x -> (0, 1), y -> (-3, 0).
  ExpectRows(model.bones[1].worldMatrix, {{0, 1, 0}, {-3, 0, 0}, {0, 0, 1}, {5, 2, 3}});
}

TEST_F(Pose, TwoTracksOnOneBoneTurnAboutTheMovedOrigin) {
  SetKeys(2, 1, {Key(1, {0, 0, 0, 1}, {0, 5, 0}), Key(1, kQuarterZ)});
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 7, 3}});
}

TEST_F(Pose, NoMotionChainsRestTransformsBoneZeroTwice) {
  model.ResetModel(1);
  model.AddBone(Bone(0, 0, 1, 0));
  model.AddBone(Bone(0, 0, 0, 2));
  model.FinishSkeleton();
  EXPECT_FLOAT_EQ(model.bones[1].worldMatrix._42, 0.0f);  // bind pose chains neither
  model.AdvanceFrame();
  ExpectRows(model.bones[0].worldMatrix, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 2, 0}});
  ExpectRows(model.bones[1].worldMatrix, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 2, 2}});
}

// Keys are exactly sized, so any read outside them trips the address sanitizer.
TEST_F(Pose, KeysAndFramesOutsideTheTableAreNeverRead) {
  // A key naming a bone the skeleton lacks is skipped.
  SetKeys(2, 1, {Key(400, kQuarterZ, {9, 9, 9}), Key(1, {0, 0, 0, 1}, {0, 1, 0})});
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 3, 3}});
  // A frame left beyond a shorter table (paused).
  SetKeys(1, 3, {Key(1), Key(1), Key(1)});
  model.paused = 1;
  for (float frame : {50.5f, 3.0f, -4.25f, std::nanf(""), 1e20f}) {
    model.currentFrame = frame;
    model.AdvanceFrame();
  }
  // Tracks with no frame, or a table shorter than it claims: rest pose.
  SetKeys(3, 0, {});
  model.currentFrame = 0;
  model.ComputePose();
  SetKeys(2, 3, {Key(1, {0, 0, 0, 1}, {0, 1, 0}), Key(1)});
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}});
  // A parent outside the skeleton leaves the bone unchained.
  model.bones[1].parent = 999;
  SetKeys(0, 0, {});
  model.ComputePose();
  ExpectRows(model.bones[1].worldMatrix, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}});
}

}  // namespace
