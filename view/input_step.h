// One input pass of the 3-D view: the sampled keyboard and mouse turn, move and zoom the model,
// turn the light, select the fixed views, reset the view and request screenshots. Both input
// paths (DirectInput and window messages) sample into CINPUT_SAMPLE and share StepViewInput.
#pragma once

#include <cstdint>
#include <functional>

#include "d3dx/d3dx8.h"

// The keys the pass looks at.
enum CINPUT_KEY : uint8_t {
  INPUT_KEY_UP,
  INPUT_KEY_DOWN,
  INPUT_KEY_RIGHT,
  INPUT_KEY_LEFT,
  INPUT_KEY_PRIOR,  // Page Up
  INPUT_KEY_NEXT,   // Page Down
  INPUT_KEY_NUMPAD8,
  INPUT_KEY_NUMPAD2,
  INPUT_KEY_NUMPAD6,
  INPUT_KEY_NUMPAD4,
  INPUT_KEY_F1,
  INPUT_KEY_F2,
  INPUT_KEY_F3,
  INPUT_KEY_F4,
  INPUT_KEY_F11,
  INPUT_KEY_SPACE,
  INPUT_KEY_D,
  INPUT_KEY_A,
  INPUT_KEY_W,
  INPUT_KEY_Z,
  INPUT_KEY_S,
  INPUT_KEY_X,
  INPUT_KEY_COUNT
};

// Virtual-key codes (message input) and DirectInput key codes of each key, by CINPUT_KEY.
extern const uint8_t INPUT_KEY_VK[INPUT_KEY_COUNT];
extern const uint8_t INPUT_KEY_DIK[INPUT_KEY_COUNT];
static const uint8_t INPUT_VK_SHIFT = 0x10, INPUT_VK_CONTROL = 0x11;
static const uint8_t INPUT_DIK_LCONTROL = 0x1D, INPUT_DIK_RCONTROL = 0x9D;
static const uint8_t INPUT_DIK_LSHIFT = 0x2A, INPUT_DIK_RSHIFT = 0x36;

// What one pass samples.
struct CINPUT_SAMPLE {
  int32_t dx = 0, dy = 0;  // mouse move in pixels, right and down positive
  bool left = false;       // left button
  bool right = false;      // right button
  bool ctrl = false;
  bool shift = false;
  bool keys[INPUT_KEY_COUNT] = {};
};

// DirectInput: the 256-byte keyboard state and the mouse's relative axes and first buttons
// (bit 7 set = down). A failed read is passed as all zeros.
CINPUT_SAMPLE SampleDirectInput(const uint8_t keyboard[256], int32_t mouseX, int32_t mouseY,
                                const uint8_t mouseButtons[4]);
// Window messages: keyDown answers for a virtual key (GetKeyState negative); the recorded
// mouse delta is previous minus current position, so the move is its negation.
CINPUT_SAMPLE SampleMessageInput(const std::function<bool(uint8_t)>& keyDown, int32_t mouseDeltaX,
                                 int32_t mouseDeltaY, bool leftButtonSeen, bool rightButtonSeen);

// The slots of CVIEW_INPUT_STATE::speeds: which control each speed scales. A speed of 0 makes
// its control inert.
enum CVIEW_SPEED : uint8_t {
  VIEW_SPEED_MOUSE_ROTATION,  // right drag turns the model
  VIEW_SPEED_MOUSE_MOVEMENT,  // left drag moves the camera
  VIEW_SPEED_MOUSE_ZOOM,      // left-and-right drag zooms
  VIEW_SPEED_MOUSE_LIGHT,     // Ctrl + right drag turns the light
  VIEW_SPEED_KEY_ROTATION,    // Ctrl + arrows turn the model, Shift + Left / Right rolls it
  VIEW_SPEED_KEY_MOVEMENT,    // arrows move the camera
  VIEW_SPEED_KEY_ZOOM,        // Page Up / Page Down zoom
  VIEW_SPEED_KEY_LIGHT,       // keypad 8, 2, 6 and 4 turn the light
  VIEW_SPEED_COUNT
};

// The view fields a pass reads and changes.
struct CVIEW_INPUT_STATE {
  D3DXMATRIX world;                  // model orientation
  D3DXVECTOR3 camera;                // eye (cx, cy, cz), looking at (cx, cy, 0)
  D3DXVECTOR3 lightDirection;        // light 0's direction; its colours are not part of the pass
  uint8_t speeds[VIEW_SPEED_COUNT];  // by CVIEW_SPEED
  float secondsPerFrame;
  float nearPlane;
  float farPlane;
  bool screenshotRequested;
  bool f11Down;

  // As the view's set-up leaves it: identity, (0, 0, 4), (-1, 0.5, -1), speeds 10, 30 fps.
  CVIEW_INPUT_STATE();
};

static const float VIEW_HOME_DISTANCE = 4.0f;

// One pass with every rule in order. Returns screenshotRequested: true only in the pass in
// which F11 went down. The message-input pass clears its recorded mouse move and button flags
// after the step.
bool StepViewInput(CVIEW_INPUT_STATE& view, const CINPUT_SAMPLE& input);
