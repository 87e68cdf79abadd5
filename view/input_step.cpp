/*
 * Turns the keyboard and mouse state of one frame into changes of the camera, the model's matrix
 * and the light direction. Two samplers, one for DirectInput buffers and one for a key query with
 * mouse deltas, fill the same CINPUT_SAMPLE, so the step does not depend on the source.
 * StepViewInput then applies the sample in a fixed order: drags and keys, fixed views, reset,
 * screenshot request, distance clamp. Later stages override earlier ones, and the view state
 * carries over from one call to the next.
 */
#include "view/input_step.h"

namespace {

// pi and pi/2 as single-precision values.
const float PI_F = 3.14159274f;
const float HALF_PI_F = 1.57079637f;

// Multiplies the rotation on the right, which with Direct3D's row vectors applies it after the
// turns already in the matrix. The model therefore turns about the fixed axes, not about its own
// turned ones.
void Turn(D3DXMATRIX& world, D3DXMATRIX* (*rotation)(D3DXMATRIX*, float), double angle) {
  D3DXMATRIX r;
  rotation(&r, static_cast<float>(angle));
  D3DXMatrixMultiply(&world, &world, &r);
}

// The matrix is a pure rotation, so the vector changes direction but keeps its length, apart from
// rounding.
void TurnVector(D3DXVECTOR3& v, D3DXMATRIX* (*rotation)(D3DXMATRIX*, float), double angle) {
  D3DXMATRIX r;
  rotation(&r, static_cast<float>(angle));
  D3DXVec3TransformCoord(&v, &v, &r);
}

// A translation by zero writes the identity, so the earlier orientation is dropped and a later
// call replaces an earlier one.
void FixedView(D3DXMATRIX& world, D3DXMATRIX* (*rotation)(D3DXMATRIX*, float), float angle) {
  D3DXMatrixTranslation(&world, 0.0f, 0.0f, 0.0f);
  D3DXMATRIX r;
  rotation(&r, angle);
  D3DXMatrixMultiply(&world, &world, &r);
}

// Only the high bit counts: 0x80 is down, 0x01 is not.
bool Down(uint8_t b) { return (b & 0x80) != 0; }

}  // namespace

// Indexed by the INPUT_KEY_ constants and parallel to INPUT_KEY_DIK: entry 0 is Up in both, 0x26
// here and 0xC8 there. A key added or moved in one table must be added or moved in the other.
const uint8_t INPUT_KEY_VK[INPUT_KEY_COUNT] = {
    0x26, 0x28, 0x27, 0x25,              // Up, Down, Right, Left
    0x21, 0x22,                          // Page Up, Page Down
    0x68, 0x62, 0x66, 0x64,              // keypad 8, 2, 6, 4
    0x70, 0x71, 0x72, 0x73, 0x7A,        // F1, F2, F3, F4, F11
    0x20,                                // Space
    0x44, 0x41, 0x57, 0x5A, 0x53, 0x58,  // D, A, W, Z, S, X
};

// DirectInput codes, used as indexes into the 256-byte keyboard state. Arrows and keypad keys
// differ by the high bit: Up is 0xC8, keypad 8 is 0x48.
const uint8_t INPUT_KEY_DIK[INPUT_KEY_COUNT] = {
    0xC8, 0xD0, 0xCD, 0xCB, 0xC9, 0xD1, 0x48, 0x50, 0x4D, 0x4B, 0x3B,
    0x3C, 0x3D, 0x3E, 0x57, 0x39, 0x20, 0x1E, 0x11, 0x2C, 0x1F, 0x2D,
};

// Mouse movement is taken over with its sign unchanged, and either Ctrl or Shift key of the pair
// is enough.
CINPUT_SAMPLE SampleDirectInput(const uint8_t keyboard[256], int32_t mouseX, int32_t mouseY,
                                const uint8_t mouseButtons[4]) {
  CINPUT_SAMPLE s;
  s.dx = mouseX;
  s.dy = mouseY;
  s.left = Down(mouseButtons[0]);
  s.right = Down(mouseButtons[1]);
  s.ctrl = Down(keyboard[INPUT_DIK_LCONTROL]) || Down(keyboard[INPUT_DIK_RCONTROL]);
  s.shift = Down(keyboard[INPUT_DIK_LSHIFT]) || Down(keyboard[INPUT_DIK_RSHIFT]);
  for (int k = 0; k < INPUT_KEY_COUNT; ++k) s.keys[k] = Down(keyboard[INPUT_KEY_DIK[k]]);
  return s;
}

// The deltas count the opposite way from those of SampleDirectInput: 5 here becomes a dx of -5.
CINPUT_SAMPLE SampleMessageInput(const std::function<bool(uint8_t)>& keyDown, int32_t mouseDeltaX,
                                 int32_t mouseDeltaY, bool leftButtonSeen, bool rightButtonSeen) {
  CINPUT_SAMPLE s;
  // Negated without overflow.
  s.dx = static_cast<int32_t>(0u - static_cast<uint32_t>(mouseDeltaX));
  // Unsigned subtraction wraps, so -2147483648 comes back as itself, where a plain signed negation
  // would be undefined.
  s.dy = static_cast<int32_t>(0u - static_cast<uint32_t>(mouseDeltaY));
  s.left = leftButtonSeen;
  s.right = rightButtonSeen;
  s.ctrl = keyDown(INPUT_VK_CONTROL);
  s.shift = keyDown(INPUT_VK_SHIFT);
  for (int k = 0; k < INPUT_KEY_COUNT; ++k) s.keys[k] = keyDown(INPUT_KEY_VK[k]);
  return s;
}

// The start view uses the same camera, light and identity matrix as the reset in StepViewInput, so
// change both together. The frame time starts at 1/30 second.
CVIEW_INPUT_STATE::CVIEW_INPUT_STATE()
    : camera(0.0f, 0.0f, VIEW_HOME_DISTANCE),
      lightDirection(-1.0f, 0.5f, -1.0f),
      speeds{10, 10, 10, 10, 10, 10, 10, 10},
      secondsPerFrame((1000.0f / 30.0f) / 1000.0f),
      nearPlane(0.1f),
      farPlane(5000.0f),
      screenshotRequested(false),
      f11Down(false) {
  D3DXMatrixTranslation(&world, 0.0f, 0.0f, 0.0f);
}

// Every amount is a product evaluated left to right in double precision, as written, and stored
// as a float: an angle before it goes to the rotation, a camera component after the addition.
bool StepViewInput(CVIEW_INPUT_STATE& view, const CINPUT_SAMPLE& in) {
  const double t = view.secondsPerFrame;
  // Speeds are read as unsigned, so no factor is negative; a speed of 0 stops its movement.
  const auto speed = [&view](CVIEW_SPEED slot) {
    return static_cast<double>(static_cast<unsigned>(view.speeds[slot]));
  };
  const double mouseRotation = speed(VIEW_SPEED_MOUSE_ROTATION);
  const double mouseMovement = speed(VIEW_SPEED_MOUSE_MOVEMENT);
  const double mouseZoom = speed(VIEW_SPEED_MOUSE_ZOOM);
  const double mouseLight = speed(VIEW_SPEED_MOUSE_LIGHT);
  const double keyRotation = speed(VIEW_SPEED_KEY_ROTATION);
  const double keyMovement = speed(VIEW_SPEED_KEY_MOVEMENT);
  const double keyZoom = speed(VIEW_SPEED_KEY_ZOOM);
  const double keyLight = speed(VIEW_SPEED_KEY_LIGHT);
  // The single-precision pi widened to double, not the nearest double, so the products keep the
  // float's value.
  const double pi = PI_F;
  const double dx = in.dx, dy = in.dy;
  const bool* key = in.keys;
  D3DXVECTOR3& cam = view.camera;
  D3DXMATRIX& world = view.world;
  D3DXVECTOR3& dir = view.lightDirection;

  // Pan by left drag: the model follows the mouse.
  if (in.left && !in.right) {
    // With the starting values, dx = 30 gives 30 * 1/30 * 0.02 * 10 = 0.2 units.
    cam.x = static_cast<float>(cam.x - dx * t * 0.02 * mouseMovement);
    cam.y = static_cast<float>(cam.y - dy * t * 0.02 * mouseMovement);
  }
  // Turn the model by right drag.
  if (in.right && !in.left && !in.ctrl) {
    // Y before X: rotations do not commute, so swapping the two lines would change the result of a
    // diagonal drag.
    Turn(world, D3DXMatrixRotationY, dx * pi * t * 0.02 * mouseRotation);
    Turn(world, D3DXMatrixRotationX, dy * pi * t * (-0.02) * mouseRotation);
  }
  // With the starting values, each step moves the camera by 1/30 unit or, with Ctrl, turns the
  // model by pi/30, which is 6 degrees.
  if (key[INPUT_KEY_UP]) {
    if (in.ctrl)
      Turn(world, D3DXMatrixRotationX, pi * t * 0.1 * keyRotation);
    else
      cam.y = static_cast<float>(cam.y + t * 0.1 * keyMovement);
  }
  if (key[INPUT_KEY_DOWN]) {
    if (in.ctrl)
      Turn(world, D3DXMatrixRotationX, pi * t * (-0.1) * keyRotation);
    else
      cam.y = static_cast<float>(cam.y - t * 0.1 * keyMovement);
  }
  // Ctrl is tested first, so Ctrl and Shift together turn about Y, not Z.
  if (key[INPUT_KEY_RIGHT]) {
    if (in.ctrl)
      Turn(world, D3DXMatrixRotationY, pi * t * 0.1 * keyRotation);
    else if (in.shift)
      Turn(world, D3DXMatrixRotationZ, pi * t * 0.1 * keyRotation);
    else
      cam.x = static_cast<float>(cam.x - t * 0.1 * keyMovement);
  }
  if (key[INPUT_KEY_LEFT]) {
    if (in.ctrl)
      Turn(world, D3DXMatrixRotationY, pi * t * (-0.1) * keyRotation);
    else if (in.shift)
      Turn(world, D3DXMatrixRotationZ, pi * t * (-0.1) * keyRotation);
    else
      cam.x = static_cast<float>(cam.x + t * 0.1 * keyMovement);
  }
  // Zoom by left-and-right drag: dragging down moves the camera away.
  if (in.left && in.right) cam.z = static_cast<float>(cam.z + dy * cam.z * t * 0.02 * mouseZoom);
  // The step is proportional to the distance: with the starting values, 300 becomes 290. Page Down
  // then gives about 299.67, so the two keys do not undo each other exactly.
  if (key[INPUT_KEY_PRIOR]) cam.z = static_cast<float>(cam.z - cam.z * t * 0.1 * keyZoom);
  if (key[INPUT_KEY_NEXT]) cam.z = static_cast<float>(cam.z + cam.z * t * 0.1 * keyZoom);
  // Turn the light by Ctrl + right drag.
  if (in.right && !in.left && in.ctrl) {
    // The Ctrl test is the opposite of the one for the model, so one right drag turns either the
    // light or the model.
    TurnVector(dir, D3DXMatrixRotationY, dx * pi * t * 0.02 * mouseLight);
    TurnVector(dir, D3DXMatrixRotationX, dy * pi * t * (-0.02) * mouseLight);
  }
  // Keypad light keys; these angles have no factor pi.
  if (key[INPUT_KEY_NUMPAD8]) TurnVector(dir, D3DXMatrixRotationX, t * 0.3 * keyLight);
  if (key[INPUT_KEY_NUMPAD2]) TurnVector(dir, D3DXMatrixRotationX, t * (-0.3) * keyLight);
  if (key[INPUT_KEY_NUMPAD6]) TurnVector(dir, D3DXMatrixRotationY, t * 0.3 * keyLight);
  if (key[INPUT_KEY_NUMPAD4]) TurnVector(dir, D3DXMatrixRotationY, t * (-0.3) * keyLight);

  // Fixed views, tested in order; the last one that holds stands.
  const bool f1 = key[INPUT_KEY_F1], f2 = key[INPUT_KEY_F2], f3 = key[INPUT_KEY_F3];
  // Shift+F1 passes this test and the next: the first sets -pi/2, the second replaces it with
  // +pi/2. The other pairs work alike, so the order must stay. Turns made earlier in this step are
  // lost as well.
  if (f1 || key[INPUT_KEY_D]) FixedView(world, D3DXMatrixRotationY, -HALF_PI_F);  // right
  if ((f1 && in.shift) || key[INPUT_KEY_A])
    FixedView(world, D3DXMatrixRotationY, HALF_PI_F);                             // left
  if (f2 || key[INPUT_KEY_W]) FixedView(world, D3DXMatrixRotationX, -HALF_PI_F);  // top
  if ((f2 && in.shift) || key[INPUT_KEY_Z])
    FixedView(world, D3DXMatrixRotationX, HALF_PI_F);                                     // bottom
  if (f3 || key[INPUT_KEY_S]) FixedView(world, D3DXMatrixRotationY, 0.0f);                // front
  if ((f3 && in.shift) || key[INPUT_KEY_X]) FixedView(world, D3DXMatrixRotationY, PI_F);  // back

  // Reset; light colours and speeds stay.
  if (key[INPUT_KEY_SPACE] || key[INPUT_KEY_F4]) {
    // Comes after the movements and fixed views, so a held reset key wins over them.
    cam = D3DXVECTOR3(0.0f, 0.0f, VIEW_HOME_DISTANCE);
    dir = D3DXVECTOR3(-1.0f, 0.5f, -1.0f);
    D3DXMatrixTranslation(&world, 0.0f, 0.0f, 0.0f);
  }

  // Screenshot on the frame in which F11 goes down.
  if (key[INPUT_KEY_F11]) {
    // The old f11Down must be read before it is set. While the key is held, the first step gives
    // true and the following ones false, until a step without F11 re-arms it.
    view.screenshotRequested = !view.f11Down;
    view.f11Down = true;
  } else {
    view.screenshotRequested = false;
    view.f11Down = false;
  }

  // Distance clamp.
  if (2.0f * view.nearPlane > cam.z) cam.z = 2.0f * view.nearPlane;
  // Tested last, so the far plane wins if the limits cross. The starting planes, 0.1 and 5000,
  // allow distances from 0.2 to 5000; a distance of 0 would also stop the proportional zoom for
  // good.
  if (cam.z > view.farPlane) cam.z = view.farPlane;
  return view.screenshotRequested;
}
