/*
 * Turns keypad plus and minus into steps of the frame display and the model file-id display, and
 * plans which controls a mode radio enables. A file-id step parses the shown text into a start id,
 * then walks the NPC range in the key's direction until the host both resolves an id and finds a
 * model in its DAT. Only then are slot 0 and the motion lists touched. The host does the file and
 * window work, so these functions hold no state between calls.
 */
#include "panel/number_display.h"

#include <cmath>

#include "base/common.h"
#include "panel/panel_layout.h"

int32_t KeyDirection(uint32_t key) {
  if (key == K_VK_ADD) return 1;
  if (key == K_VK_SUBTRACT) return -1;
  return 0;
}

int32_t FrameStepAmount(uint32_t key, bool ctrlHeld) {
  return KeyDirection(key) * (ctrlHeld ? 10 : 1);
}

std::string FrameDisplayText(float currentFrame, int32_t frameCount) {
  int32_t frame = 0;
  if (std::isfinite(currentFrame)) {
    // As a float this limit rounds to 2147483648, just past INT32_MAX, so >= must catch it:
    // casting it to int32_t would be undefined. NaN and infinities skip the block and show as 0.
    if (currentFrame >= 2147483647.0f) {
      frame = INT32_MAX;
    } else if (currentFrame <= -2147483648.0f) {
      frame = INT32_MIN;
    } else {
      frame = static_cast<int32_t>(currentFrame);
    }
  }
  const int32_t last = frameCount > 0 ? frameCount - 1 : frameCount;
  return IntToString(frame, INT_TEXT_SIGNED) + ":" + IntToString(last, INT_TEXT_SIGNED);
}

int32_t WrapNpcId(int64_t id) {
  // An overshoot is not carried over: 2850 becomes 1300, not 1350.
  if (id < NPC_ID_FIRST) id = NPC_ID_LAST;
  if (id > NPC_ID_LAST) id = NPC_ID_FIRST;
  return static_cast<int32_t>(id);
}

int32_t FileIdSearchStart(const std::string& displayText, int32_t d, bool ctrlHeld) {
  const std::string text = displayText.substr(0, NUMBER_DISPLAY_TEXT_MAX);
  int32_t value = 0;
  // A text with "." would read as float bits; the display only ever holds whole ids.
  if (text.find('.') != std::string::npos || !ParseNumberInt(text.c_str(), value)) value = 0;
  // Added in 64 bits so that a text near INT32_MAX cannot overflow. "2750" with + and Ctrl gives
  // 2850, hence 1300; a text read as 0 starts at 2799 for either key.
  const int64_t start =
      static_cast<int64_t>(value) + static_cast<int64_t>(d) * (ctrlHeld ? 100 : 1);
  return WrapNpcId(start);
}

bool FindExistingNpcId(CDAT_ITEM& entry, int32_t d, const NPC_ID_RESOLVER& resolve) {
  int32_t id = WrapNpcId(entry.fileId);
  for (int32_t tries = 0; tries < NPC_ID_COUNT; ++tries) {
    // Written before the resolver runs, so after a failed pass the entry holds the last id tried.
    entry.fileId = id;
    if (resolve && resolve(entry)) return true;
    id = WrapNpcId(static_cast<int64_t>(id) + d);
  }
  return false;
}

bool FindShownNpcId(int32_t startId, int32_t d, const NPC_ID_RESOLVER& resolve,
                    const NPC_MESH_QUERY& hasMesh, CDAT_ITEM& shown) {
  if (!resolve || !hasMesh) return false;
  int32_t id = WrapNpcId(startId);
  CDAT_ITEM entry;
  for (int32_t tries = 0; tries < NPC_ID_COUNT; ++tries) {
    entry.Reset();
    entry.fileId = id;
    // The order matters: the mesh query needs the folder and file that resolve fills in.
    if (resolve(entry) && hasMesh(entry)) {
      shown = entry;
      return true;
    }
    id = WrapNpcId(static_cast<int64_t>(id) + d);
  }
  return false;
}

uint32_t UpDownKey(int32_t delta) {
  if (delta > 0) return K_VK_SUBTRACT;
  if (delta < 0) return K_VK_ADD;
  return 0;
}

CMODE_SWITCH ModeSwitchPlan(uint16_t radioId) {
  // Zeroed, so an id that is no mode radio returns count 0 and the caller sends nothing.
  CMODE_SWITCH plan{};
  bool npc;
  if (radioId == PANEL_ID_RADIO_NPC) {
    npc = true;
  } else if (radioId == PANEL_ID_RADIO_PC) {
    npc = false;
  } else {
    return plan;
  }
  const uint16_t order[15] = {
      PANEL_ID_FILE_ID_DISPLAY, PANEL_ID_FILE_ID_UPDOWN, PANEL_ID_SET_LIST,   PANEL_ID_SAVE_BUTTON,
      PANEL_ID_DEL_BUTTON,      PANEL_ID_EDIT_BUTTON,    PANEL_ID_FACE_LIST,  PANEL_ID_HEAD_LIST,
      PANEL_ID_BODY_LIST,       PANEL_ID_HANDS_LIST,     PANEL_ID_LEGS_LIST,  PANEL_ID_FEET_LIST,
      PANEL_ID_MAIN_LIST,       PANEL_ID_SUB_LIST,       PANEL_ID_RANGED_LIST};
  // The test i < 2 relies on the file-id pair standing first in order.
  for (size_t i = 0; i < 15; ++i) {
    // The file-id display and its up-down belong to NPC mode, the rest to PC mode.
    plan.steps[i] = {order[i], i < 2 ? npc : !npc};
  }
  plan.count = 15;
  plan.refillWParam = npc ? 1 : 0;
  return plan;
}

bool StepFileIdDisplay(const std::string& displayText, uint32_t key, bool ctrlHeld,
                       CFILE_ID_STEP_HOST& host) {
  const int32_t d = KeyDirection(key);
  if (d == 0) return false;
  CDAT_ITEM entry;
  host.SearchStarts();
  const bool found = FindShownNpcId(
      FileIdSearchStart(displayText, d, ctrlHeld), d,
      [&host](CDAT_ITEM& e) { return host.ResolveItemFile(e); },
      [&host](const CDAT_ITEM& e) { return host.DatHasModel(e); }, entry);
  // Runs before the result is checked, so a failed search also closes what SearchStarts opened.
  host.SearchEnded();
  if (!found) return false;
  host.LoadSlot(0, entry);
  host.BuildMotionList(entry, false);
  host.Refill(PANEL_ID_MOTION_TYPE_LIST, 1);
  return true;
}
