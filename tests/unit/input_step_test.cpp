/*
 * Drives the viewer's input rules without a window or devices. A compact description of keys,
 * buttons and mouse motion becomes a CINPUT_SAMPLE, StepViewInput applies it to a
 * CVIEW_INPUT_STATE for one frame, and the tests look at what changed in the model matrix, the
 * camera and the light direction. Since the state carries over from frame to frame, repeated steps
 * show rates, limits and the F11 edge. The last tests cover the stage before that, where
 * DirectInput buffers or window messages are turned into the same kind of sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "view/input_step.h"

namespace {

// One frame of input, short enough for the tables. Rows are filled by position, so
// {{INPUT_KEY_UP}, true} is Ctrl with the up arrow, and a change in the member order would
// silently alter the rows. keys merely refers to its braced list, so an In must not be kept longer
// than the table or call it is written in.
struct In {
  std::initializer_list<CINPUT_KEY> keys;
  bool ctrl = false, shift = false, left = false, right = false;
  int32_t dx = 0, dy = 0;
};

CINPUT_SAMPLE Sample(const In& in) {
  CINPUT_SAMPLE s;
  // Sets just the listed keys; the others stay as a new CINPUT_SAMPLE has them.
  for (CINPUT_KEY k : in.keys) s.keys[k] = true;
  s.ctrl = in.ctrl;
  s.shift = in.shift;
  s.left = in.left;
  s.right = in.right;
  s.dx = in.dx;
  s.dy = in.dy;
  return s;
}

// A state with nothing at its home value, so that every change shows.
CVIEW_INPUT_STATE Turned() {
  CVIEW_INPUT_STATE v;
  D3DXMATRIX r;
  D3DXMatrixRotationX(&v.world, 0.3f);
  D3DXMatrixRotationZ(&r, 0.2f);
  // Turns about x first and then about z, so the result isn't a plain rotation about one axis that
  // a fixed view could equal.
  D3DXMatrixMultiply(&v.world, &v.world, &r);
  // Neither the camera nor the light has a component equal to its reset value, (0, 0, 4) and (-1,
  // 0.5, -1), so a reset shows in each of them.
  v.camera = D3DXVECTOR3(0.5f, -0.25f, 10.0f);
  v.lightDirection = D3DXVECTOR3(0.3f, 0.6f, -1.2f);
  return v;
}

// Wraps the D3DX functions that write through a pointer, so that an expected matrix fits into a
// table row.
D3DXMATRIX Rot(D3DXMATRIX* (*f)(D3DXMATRIX*, float), float a) {
  D3DXMATRIX m;
  f(&m, a);
  return m;
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Compares element by element with a tolerance, for results built up over many frames, where each
// multiplication adds a rounding error.
bool Near(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a.m[r][c] - b.m[r][c]) > eps) return false;
  return true;
}

// Holds the same input for a number of frames. The state is changed in place, so a second call
// goes on where the first stopped.
void RunFrames(CVIEW_INPUT_STATE& v, const In& in, int frames) {
  for (int i = 0; i < frames; ++i) StepViewInput(v, Sample(in));
}

TEST(InputStep, WhichFieldsEachControlChanges) {
  struct Case {
    const char* name;
    In in;
    // The flags name the fields that must change; a false one demands that the field stays exactly
    // as it was. The drags move by 7 and 9, so neither axis is idle and an effect on the wrong
    // field can't go unnoticed.
    bool world, cx, cy, cz, dir;
  } cases[] = {
      {"both buttons zoom only",
       {{}, false, false, true, true, 7, 9},
       false,
       false,
       false,
       true,
       false},
      {"both buttons with Ctrl zoom only",
       {{}, true, false, true, true, -7, 9},
       false,
       false,
       false,
       true,
       false},
      {"left drag pans", {{}, false, false, true, false, 7, 9}, false, true, true, false, false},
      {"right drag turns the model",
       {{}, false, false, false, true, 7, 9},
       true,
       false,
       false,
       false,
       false},
      {"Ctrl right drag turns the light",
       {{}, true, false, false, true, 7, 9},
       false,
       false,
       false,
       false,
       true},
      {"up arrow pans", {{INPUT_KEY_UP}}, false, false, true, false, false},
      {"Shift up arrow is a plain pan",
       {{INPUT_KEY_UP}, false, true},
       false,
       false,
       true,
       false,
       false},
      {"Shift down arrow is a plain pan",
       {{INPUT_KEY_DOWN}, false, true},
       false,
       false,
       true,
       false,
       false},
      {"Ctrl up arrow turns", {{INPUT_KEY_UP}, true}, true, false, false, false, false},
      {"Shift right arrow rolls",
       {{INPUT_KEY_RIGHT}, false, true},
       true,
       false,
       false,
       false,
       false},
      {"left arrow pans", {{INPUT_KEY_LEFT}}, false, true, false, false, false},
      {"Page Up", {{INPUT_KEY_PRIOR}}, false, false, false, true, false},
      {"Page Down", {{INPUT_KEY_NEXT}}, false, false, false, true, false},
      {"keypad 8", {{INPUT_KEY_NUMPAD8}}, false, false, false, false, true},
      {"keypad 4", {{INPUT_KEY_NUMPAD4}}, false, false, false, false, true},
      {"buttons without motion",
       {{}, false, false, true, false, 0, 0},
       false,
       false,
       false,
       false,
       false},
      {"Ctrl and Shift alone", {{}, true, true}, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    CVIEW_INPUT_STATE v = Turned();
    // The whole state is copied first, because the step overwrites it.
    const CVIEW_INPUT_STATE before = v;
    StepViewInput(v, Sample(c.in));
    EXPECT_EQ(v.world != before.world, c.world) << c.name;
    EXPECT_EQ(v.camera.x != before.camera.x, c.cx) << c.name;
    EXPECT_EQ(v.camera.y != before.camera.y, c.cy) << c.name;
    EXPECT_EQ(v.camera.z != before.camera.z, c.cz) << c.name;
    EXPECT_EQ(v.lightDirection != before.lightDirection, c.dir) << c.name;
    EXPECT_FALSE(v.screenshotRequested) << c.name;

    // A speed of 0 makes every one of these controls inert.
    CVIEW_INPUT_STATE still = Turned();
    // The speeds multiply the amounts, so with all of them at 0 even held keys and drags must
    // leave the three fields bit for bit the same.
    std::memset(still.speeds, 0, sizeof still.speeds);
    const CVIEW_INPUT_STATE stillBefore = still;
    StepViewInput(still, Sample(c.in));
    EXPECT_TRUE(still.world == stillBefore.world && still.camera == stillBefore.camera &&
                still.lightDirection == stillBefore.lightDirection)
        << c.name;
  }
}

// Each speed slot scales exactly its own controls: with only that slot non-zero the control
// acts, with any other slot alone it is inert.
TEST(InputStep, EachSpeedSlotScalesItsOwnControls) {
  const struct {
    const char* name;
    In in;
    CVIEW_SPEED slot;
  } cases[] = {
      {"right drag turns the model",
       {{}, false, false, false, true, 7, 9},
       VIEW_SPEED_MOUSE_ROTATION},
      {"left drag moves", {{}, false, false, true, false, 7, 9}, VIEW_SPEED_MOUSE_MOVEMENT},
      {"both buttons zoom", {{}, false, false, true, true, 7, 9}, VIEW_SPEED_MOUSE_ZOOM},
      {"Ctrl right drag turns the light",
       {{}, true, false, false, true, 7, 9},
       VIEW_SPEED_MOUSE_LIGHT},
      {"Ctrl up arrow turns", {{INPUT_KEY_UP}, true}, VIEW_SPEED_KEY_ROTATION},
      {"Ctrl left arrow turns", {{INPUT_KEY_LEFT}, true}, VIEW_SPEED_KEY_ROTATION},
      {"Shift right arrow rolls", {{INPUT_KEY_RIGHT}, false, true}, VIEW_SPEED_KEY_ROTATION},
      {"up arrow moves", {{INPUT_KEY_UP}}, VIEW_SPEED_KEY_MOVEMENT},
      {"down arrow moves", {{INPUT_KEY_DOWN}}, VIEW_SPEED_KEY_MOVEMENT},
      {"right arrow moves", {{INPUT_KEY_RIGHT}}, VIEW_SPEED_KEY_MOVEMENT},
      {"left arrow moves", {{INPUT_KEY_LEFT}}, VIEW_SPEED_KEY_MOVEMENT},
      {"Page Up zooms", {{INPUT_KEY_PRIOR}}, VIEW_SPEED_KEY_ZOOM},
      {"Page Down zooms", {{INPUT_KEY_NEXT}}, VIEW_SPEED_KEY_ZOOM},
      {"keypad 8 turns the light", {{INPUT_KEY_NUMPAD8}}, VIEW_SPEED_KEY_LIGHT},
      {"keypad 2 turns the light", {{INPUT_KEY_NUMPAD2}}, VIEW_SPEED_KEY_LIGHT},
      {"keypad 6 turns the light", {{INPUT_KEY_NUMPAD6}}, VIEW_SPEED_KEY_LIGHT},
      {"keypad 4 turns the light", {{INPUT_KEY_NUMPAD4}}, VIEW_SPEED_KEY_LIGHT},
  };
  for (const auto& c : cases) {
    // Tries each slot alone, so a control that reads a neighbouring slot fails twice: once where
    // it should act and once where it should not.
    for (int slot = 0; slot < VIEW_SPEED_COUNT; ++slot) {
      CVIEW_INPUT_STATE v = Turned();
      std::memset(v.speeds, 0, sizeof v.speeds);
      v.speeds[slot] = 10;
      const CVIEW_INPUT_STATE before = v;
      StepViewInput(v, Sample(c.in));
      // Any change in the three fields counts; which of them moves is settled by the test before.
      const bool acted = v.world != before.world || v.camera != before.camera ||
                         v.lightDirection != before.lightDirection;
      EXPECT_EQ(acted, slot == c.slot) << c.name << ", only slot " << slot << " set";
    }
  }
}

TEST(InputStep, RatesPerSecondAtDefaultSpeeds) {
  // 30 frames of 1/30 s each: one second.
  CVIEW_INPUT_STATE v;
  // At the default speed of 10 a frame moves t * 0.1 * 10 = 1/30 of a unit, so 30 frames make 1.
  RunFrames(v, {{INPUT_KEY_LEFT}}, 30);
  EXPECT_NEAR(v.camera.x, 1.0f, 1e-5f);  // one unit per second
  // Twice as many frames, from +1 through 0 to -1: the left arrow raises camera.x and the right
  // arrow lowers it.
  RunFrames(v, {{INPUT_KEY_RIGHT}}, 60);
  EXPECT_NEAR(v.camera.x, -1.0f, 1e-5f);
  RunFrames(v, {{INPUT_KEY_UP}}, 30);
  EXPECT_NEAR(v.camera.y, 1.0f, 1e-5f);  // up the screen is +cy

  // Arrow rotation: half a turn per second; Ctrl wins over Shift.
  const struct {
    const char* name;
    In in;
    D3DXMATRIX expected;
  } turns[] = {
      {"Ctrl right", {{INPUT_KEY_RIGHT}, true}, Rot(D3DXMatrixRotationY, 3.14159274f)},
      {"Ctrl and Shift right",
       {{INPUT_KEY_RIGHT}, true, true},
       Rot(D3DXMatrixRotationY, 3.14159274f)},
      {"Shift right rolls",
       {{INPUT_KEY_RIGHT}, false, true},
       Rot(D3DXMatrixRotationZ, 3.14159274f)},
      {"Ctrl and Shift left",
       {{INPUT_KEY_LEFT}, true, true},
       Rot(D3DXMatrixRotationY, -3.14159274f)},
      {"Ctrl up", {{INPUT_KEY_UP}, true}, Rot(D3DXMatrixRotationX, 3.14159274f)},
  };
  for (const auto& c : turns) {
    // A fresh state starts from the identity matrix, so the result is the turn alone.
    CVIEW_INPUT_STATE w;
    RunFrames(w, c.in, 30);
    // Thirty turns of pi / 30 each have been multiplied together, so an exact comparison would
    // fail on rounding.
    EXPECT_TRUE(Near(w.world, c.expected)) << c.name;
    // Turning with the arrows must not pan as well, so the camera stays at its starting place.
    EXPECT_EQ(w.camera, D3DXVECTOR3(0.0f, 0.0f, 4.0f)) << c.name;
  }
  // Half a second of Ctrl + Right is a quarter turn about y.
  CVIEW_INPUT_STATE q;
  // A half turn ends in the same place in either direction; a quarter turn does not, so this also
  // fixes the sign.
  RunFrames(q, {{INPUT_KEY_RIGHT}, true}, 15);
  EXPECT_TRUE(Near(q.world, Rot(D3DXMatrixRotationY, 1.57079637f)));

  // Keypad light: 3 radians per second, no factor pi.
  CVIEW_INPUT_STATE l;
  RunFrames(l, {{INPUT_KEY_NUMPAD6}}, 30);
  // The starting direction of the light, turned once by 3 radians to compare with 30 steps of 0.1.
  // A rotation leaves w at 1, so the division inside D3DXVec3TransformCoord changes nothing.
  D3DXVECTOR3 expected(-1.0f, 0.5f, -1.0f);
  D3DXMATRIX r = Rot(D3DXMatrixRotationY, 3.0f);
  D3DXVec3TransformCoord(&expected, &expected, &r);
  EXPECT_NEAR(l.lightDirection.x, expected.x, 1e-4f);
  EXPECT_NEAR(l.lightDirection.y, expected.y, 1e-4f);
  EXPECT_NEAR(l.lightDirection.z, expected.z, 1e-4f);

  // Page Down: the distance grows by the factor (1 + 0.1 * 10 * t) per frame.
  CVIEW_INPUT_STATE z;
  RunFrames(z, {{INPUT_KEY_NEXT}}, 3);
  // The growth compounds: 4 * (31/30)^3 is about 4.4135, while adding the same amount three times
  // would give 4.4. The tolerance of 0.0001 tells them apart.
  EXPECT_NEAR(z.camera.z, 4.0 * std::pow(1.0 + 1.0 / 30.0, 3), 1e-4);
}

TEST(InputStep, MouseDirections) {
  CVIEW_INPUT_STATE v;
  // Screen y grows downwards, so -30 is a movement up.
  StepViewInput(v, Sample({{}, false, false, true, false, 30, -30}));  // left drag right and up
  EXPECT_LT(v.camera.x, 0.0f);  // the model follows the mouse: the camera goes the other way
  EXPECT_GT(v.camera.y, 0.0f);
  const float cz = v.camera.z;
  StepViewInput(v, Sample({{}, false, false, true, true, 0, 10}));  // both buttons, drag down
  EXPECT_GT(v.camera.z, cz);                                        // farther
  // Two drags up against one down, so that the distance ends below where it began and not merely
  // near it.
  StepViewInput(v, Sample({{}, false, false, true, true, 0, -10}));
  StepViewInput(v, Sample({{}, false, false, true, true, 0, -10}));
  EXPECT_LT(v.camera.z, cz);
}

TEST(InputStep, AmountsAreDoubleProductsStoredAsFloats) {
  CVIEW_INPUT_STATE v;
  // About 1/60 s, worked out in float; the sum is not exact, so precision lost on the way would
  // show in the comparisons below.
  v.secondsPerFrame = (1000.0f / 60.0f) / 1000.0f;
  v.speeds[VIEW_SPEED_MOUSE_MOVEMENT] = 7;
  v.speeds[VIEW_SPEED_KEY_MOVEMENT] = 13;
  v.speeds[VIEW_SPEED_KEY_ZOOM] = 3;
  // Widened from the stored float, so the expected values start from the same rounded number as
  // the step does.
  const double t = v.secondsPerFrame;
  StepViewInput(v, Sample({{INPUT_KEY_LEFT, INPUT_KEY_PRIOR}, false, false, true, false, 3, -11}));
  // The mouse pan is stored as a float before the arrow key is applied. Rounding once at the end
  // could differ in the last bit, so the expected value is built in the same two stages: about
  // -0.007 from the drag, then +0.0217 from the key.
  const float cx1 = static_cast<float>(0.0 - 3.0 * t * 0.02 * 7.0);
  EXPECT_EQ(v.camera.x, static_cast<float>(static_cast<double>(cx1) + t * 0.1 * 13.0));
  // No vertical key is held, so this is the drag alone: 11 * t * 0.14, about 0.0257.
  EXPECT_EQ(v.camera.y, static_cast<float>(0.0 - (-11.0) * t * 0.02 * 7.0));
  // The amount is a share of the current distance: 4 * t * 0.3 is 0.02, which leaves about 3.98.
  EXPECT_EQ(v.camera.z, static_cast<float>(4.0 - 4.0 * t * 0.1 * 3.0));
}

TEST(InputStep, FixedViewPrecedence) {
  const float h = 1.57079637f, pi = 3.14159274f;
  // Where several view keys are held, the rule tested last wins, because each one replaces the
  // matrix. The combined rows fix that order: top, left and back after right, front after top,
  // bottom after left. Shift swaps F1 to F3 to the opposite side, while the letter keys have one
  // view each. The last two rows show that a held view key also beats turns made in the same
  // frame.
  const struct {
    const char* name;
    In in;
    D3DXMATRIX expected;
  } cases[] = {
      {"F1 right", {{INPUT_KEY_F1}}, Rot(D3DXMatrixRotationY, -h)},
      {"D right", {{INPUT_KEY_D}}, Rot(D3DXMatrixRotationY, -h)},
      {"Shift F1 left", {{INPUT_KEY_F1}, false, true}, Rot(D3DXMatrixRotationY, h)},
      {"A left", {{INPUT_KEY_A}}, Rot(D3DXMatrixRotationY, h)},
      {"F2 top", {{INPUT_KEY_F2}}, Rot(D3DXMatrixRotationX, -h)},
      {"Shift F2 bottom", {{INPUT_KEY_F2}, false, true}, Rot(D3DXMatrixRotationX, h)},
      {"Z bottom", {{INPUT_KEY_Z}}, Rot(D3DXMatrixRotationX, h)},
      {"F3 front", {{INPUT_KEY_F3}}, Identity()},
      {"S front", {{INPUT_KEY_S}}, Identity()},
      {"Shift F3 back", {{INPUT_KEY_F3}, false, true}, Rot(D3DXMatrixRotationY, pi)},
      {"X back", {{INPUT_KEY_X}}, Rot(D3DXMatrixRotationY, pi)},
      {"D and W: top is tested later", {{INPUT_KEY_D, INPUT_KEY_W}}, Rot(D3DXMatrixRotationX, -h)},
      {"W and S: front is tested later", {{INPUT_KEY_W, INPUT_KEY_S}}, Identity()},
      {"A and D: left is tested later", {{INPUT_KEY_A, INPUT_KEY_D}}, Rot(D3DXMatrixRotationY, h)},
      {"F1 and X: back", {{INPUT_KEY_F1, INPUT_KEY_X}}, Rot(D3DXMatrixRotationY, pi)},
      {"Shift F1 with Z: bottom",
       {{INPUT_KEY_F1, INPUT_KEY_Z}, false, true},
       Rot(D3DXMatrixRotationX, h)},
      {"Ctrl F1 is still right", {{INPUT_KEY_F1}, true}, Rot(D3DXMatrixRotationY, -h)},
      {"right drag while F3 is held",
       {{INPUT_KEY_F3}, false, false, false, true, 40, 25},
       Identity()},
      {"Ctrl arrows while D is held",
       {{INPUT_KEY_D, INPUT_KEY_UP, INPUT_KEY_RIGHT}, true},
       Rot(D3DXMatrixRotationY, -h)},
  };
  for (const auto& c : cases) {
    CVIEW_INPUT_STATE v = Turned();
    const D3DXVECTOR3 camera = v.camera;
    StepViewInput(v, Sample(c.in));
    // Compared exactly: a fixed view replaces the matrix outright, so nothing of the turned start
    // or its rounding may remain.
    EXPECT_TRUE(v.world == c.expected) << c.name;
    EXPECT_EQ(v.camera, camera) << c.name;  // a fixed view leaves the camera alone
  }
}

TEST(InputStep, ResetKeepsSpeedsAndTiming) {
  for (CINPUT_KEY key : {INPUT_KEY_SPACE, INPUT_KEY_F4}) {
    CVIEW_INPUT_STATE v = Turned();
    // Eight different values, so a slot that was reset or exchanged with another can't pass.
    const uint8_t speeds[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(v.speeds, speeds, sizeof speeds);
    // Not the default, so a reset that also restored the timing would be noticed.
    v.secondsPerFrame = 0.5f;
    v.f11Down = true;
    // The reset comes after the pan, zoom, light and fixed-view rules of the same pass.
    // clang-format off
    StepViewInput(v, Sample({{key, INPUT_KEY_PRIOR, INPUT_KEY_UP, INPUT_KEY_NUMPAD8, INPUT_KEY_X},
                             false, false, true, false, 5, 5}));
    // clang-format on
    EXPECT_EQ(v.camera, D3DXVECTOR3(0.0f, 0.0f, 4.0f));
    // The same starting direction that the keypad light test uses.
    EXPECT_EQ(v.lightDirection, D3DXVECTOR3(-1.0f, 0.5f, -1.0f));
    EXPECT_TRUE(v.world == Identity());
    EXPECT_EQ(std::memcmp(v.speeds, speeds, sizeof speeds), 0);
    EXPECT_EQ(v.secondsPerFrame, 0.5f);
    EXPECT_EQ(v.nearPlane, 0.1f);
    EXPECT_EQ(v.farPlane, 5000.0f);
    EXPECT_FALSE(v.f11Down);  // F11 is up in this pass
  }
  // Reset and F11 in one pass: the screenshot is still requested.
  CVIEW_INPUT_STATE v = Turned();
  // The return value tells the caller to take the screenshot, so it has to survive the reset.
  EXPECT_TRUE(StepViewInput(v, Sample({{INPUT_KEY_SPACE, INPUT_KEY_F11}})));
}

TEST(InputStep, DistanceClamp) {
  const struct {
    const char* name;
    float startZ;
    In in;
    int frames;
    float z;
  } cases[] = {
      {"Page Up at the near limit", 0.2f, {{INPUT_KEY_PRIOR}}, 5, 0.2f},
      {"Page Up runs into the near limit", 0.3f, {{INPUT_KEY_PRIOR}}, 200, 0.2f},
      {"Page Down at the far limit", 5000.0f, {{INPUT_KEY_NEXT}}, 5, 5000.0f},
      {"Page Down runs into the far limit", 4000.0f, {{INPUT_KEY_NEXT}}, 200, 5000.0f},
      {"drag up past the near limit", 4.0f, {{}, false, false, true, true, 0, -100000}, 1, 0.2f},
      {"drag down past the far limit",
       4.0f,
       {{}, false, false, true, true, 0, 1000000},
       1,
       5000.0f},
      {"a distance below the limit is raised", 0.05f, {{}}, 1, 0.2f},
      {"a distance beyond the limit is lowered", 9000.0f, {{}}, 1, 5000.0f},
  };
  for (const auto& c : cases) {
    CVIEW_INPUT_STATE v;
    v.camera.z = c.startZ;
    RunFrames(v, c.in, c.frames);
    // Exact, since a clamped distance is the limit itself and not a rounded product.
    EXPECT_EQ(v.camera.z, c.z) << c.name;
  }
  // Only the distance is clamped.
  CVIEW_INPUT_STATE v;
  // x and y are far outside the range allowed for the distance. Floats near 90000 are about 0.008
  // apart, so a step of 1/30 is still visible, and two of them stay well within 1.
  v.camera = D3DXVECTOR3(-90000.0f, 90000.0f, 1.0f);
  RunFrames(v, {{INPUT_KEY_RIGHT, INPUT_KEY_DOWN}}, 2);
  EXPECT_LT(v.camera.x, -90000.0f);
  EXPECT_LT(v.camera.y, 90000.0f);
  EXPECT_GT(v.camera.y, 89999.0f);
}

TEST(InputStep, F11EdgeRequestsOneScreenshot) {
  const bool held[] = {true, true, true, true, false, true, false, false, true};
  // True just where F11 goes from up to down, at frames 0, 5 and 8. Holding it asks for nothing
  // more, and it has to be released before it counts again.
  const bool wanted[] = {true, false, false, false, false, true, false, false, true};
  CVIEW_INPUT_STATE v;
  // sizeof gives the number of elements here because a bool takes one byte.
  for (size_t i = 0; i < sizeof held; ++i) {
    const bool shot =
        held[i] ? StepViewInput(v, Sample({{INPUT_KEY_F11}})) : StepViewInput(v, Sample({{}}));
    EXPECT_EQ(shot, wanted[i]) << "frame " << i;
    // The flag falls back to false in the next frame by itself; the test never clears it.
    EXPECT_EQ(v.screenshotRequested, wanted[i]) << "frame " << i;
    EXPECT_EQ(v.f11Down, held[i]) << "frame " << i;
  }
}

TEST(InputSampling, DirectInputBuffers) {
  // Indexed by DirectInput scan code. Bit 7 alone means that the key is down, so 0x81 and 0xFF
  // count and 0x7F does not.
  uint8_t keyboard[256] = {};
  keyboard[0x9D] = 0x80;  // right Ctrl
  keyboard[0x2A] = 0x81;  // left Shift
  keyboard[0x48] = 0x80;  // keypad 8
  keyboard[0x57] = 0x80;  // F11
  keyboard[0xC8] = 0x7F;  // Up arrow, bit 7 clear: up
  keyboard[0x20] = 0xFF;  // D
  // Left is pressed and right is not. The two further buttons are down as well and must not be
  // taken for the right one.
  const uint8_t buttons[4] = {0x80, 0x00, 0x80, 0x80};
  CINPUT_SAMPLE s = SampleDirectInput(keyboard, -12, 34, buttons);
  EXPECT_EQ(s.dx, -12);
  EXPECT_EQ(s.dy, 34);
  EXPECT_TRUE(s.left);
  EXPECT_FALSE(s.right);
  EXPECT_TRUE(s.ctrl);
  EXPECT_TRUE(s.shift);
  std::vector<int> down;
  for (int k = 0; k < INPUT_KEY_COUNT; ++k)
    if (s.keys[k]) down.push_back(k);
  // Collected in the order of CINPUT_KEY, not of the scan codes. Ctrl and Shift are reported in
  // their own members and don't appear here.
  EXPECT_EQ(down, (std::vector<int>{INPUT_KEY_NUMPAD8, INPUT_KEY_F11, INPUT_KEY_D}));

  // A failed read is all zeros: nothing at all.
  const uint8_t zeroKeys[256] = {}, zeroButtons[4] = {};
  CINPUT_SAMPLE none = SampleDirectInput(zeroKeys, 0, 0, zeroButtons);
  CVIEW_INPUT_STATE v = Turned();
  const CVIEW_INPUT_STATE before = v;
  // The camera starts at distance 10, inside the limits, so the clamp doesn't move it either.
  StepViewInput(v, none);
  EXPECT_TRUE(v.world == before.world && v.camera == before.camera &&
              v.lightDirection == before.lightDirection);
}

TEST(InputSampling, WindowMessages) {
  std::vector<uint8_t> asked;
  // Stands in for the keyboard state and answers for virtual key codes, which differ from the scan
  // codes above.
  auto keyDown = [&](uint8_t vk) {
    asked.push_back(vk);
    return vk == 0x11 || vk == 0x7A || vk == 0x58 || vk == 0x22;  // Ctrl, F11, X, Page Down
  };
  CINPUT_SAMPLE s = SampleMessageInput(keyDown, 5, -7, false, true);
  EXPECT_EQ(s.dx, -5);  // the recorded delta is previous minus current
  EXPECT_EQ(s.dy, 7);
  EXPECT_FALSE(s.left);
  EXPECT_TRUE(s.right);
  EXPECT_TRUE(s.ctrl);
  EXPECT_FALSE(s.shift);
  std::vector<int> down;
  for (int k = 0; k < INPUT_KEY_COUNT; ++k)
    if (s.keys[k]) down.push_back(k);
  EXPECT_EQ(down, (std::vector<int>{INPUT_KEY_NEXT, INPUT_KEY_F11, INPUT_KEY_X}));
  // Negating INT32_MIN has no result in int32_t. The expected value is the wrapped one, which is
  // INT32_MIN again.
  EXPECT_EQ(SampleMessageInput(keyDown, INT32_MIN, 0, false, false).dx, INT32_MIN);
}

}  // namespace
