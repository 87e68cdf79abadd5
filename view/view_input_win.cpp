// The two input passes: DirectInput devices or window messages, sampled into one input step.
#include <cstring>

#include "view/input_step.h"
#include "view/view_window_win.h"

namespace {

// Copies the view fields the step reads and changes, runs it and copies them back.
void Step(CVIEW_WINDOW& v, const CINPUT_SAMPLE& sample) {
  // Only what the step can change goes back into the view. Speeds, frame time and the two planes
  // are inputs, and the light's colours never leave v.
  CVIEW_INPUT_STATE state;
  state.world = v.world;
  state.camera = v.camera;
  state.lightDirection = v.light.Direction;
  std::memcpy(state.speeds, v.speeds, sizeof state.speeds);
  state.secondsPerFrame = v.secondsPerFrame;
  state.nearPlane = v.nearPlane;
  state.farPlane = v.farPlane;
  state.screenshotRequested = v.screenshotRequested;
  state.f11Down = v.f11Down;
  // The return value can be dropped because the same flag comes back in state.screenshotRequested,
  // which RenderFrame tests later in the frame.
  StepViewInput(state, sample);
  v.world = state.world;
  v.camera = state.camera;
  v.light.Direction = state.lightDirection;
  v.screenshotRequested = state.screenshotRequested;
  v.f11Down = state.f11Down;
}

}  // namespace

void CVIEW_WINDOW::UpdateCameraFromDirectInput() {
  uint8_t keys[256];
  DIMOUSESTATE mouseState;
  // A missing device or a failed read, as when the device is not acquired, must not leave the
  // buffer uninitialised; zeros mean no key down.
  if (keyboard == nullptr || FAILED(keyboard->GetDeviceState(sizeof keys, keys)))
    std::memset(keys, 0, sizeof keys);
  if (mouse == nullptr || FAILED(mouse->GetDeviceState(sizeof mouseState, &mouseState)))
    std::memset(&mouseState, 0, sizeof mouseState);
  Step(*this, SampleDirectInput(keys, mouseState.lX, mouseState.lY, mouseState.rgbButtons));
}

void CVIEW_WINDOW::UpdateCameraFromMessages() {
  const CINPUT_SAMPLE sample =
      SampleMessageInput([](uint8_t virtualKey) { return GetKeyState(virtualKey) < 0; },
                         mouseDeltaX, mouseDeltaY, leftButtonSeen, rightButtonSeen);
  Step(*this, sample);
  // Cleared only after the step has used them. WM_MOUSEMOVE arrives only when the mouse moves, so
  // a delta left here would repeat every frame.
  leftButtonSeen = false;
  rightButtonSeen = false;
  mouseDeltaX = 0;
  mouseDeltaY = 0;
}
