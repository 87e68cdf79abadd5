// The number displays of the panel: the frame display, stepped by the numeric-keypad keys
// while paused, and the model file-id display, which walks the NPC ids to the next model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "model/dat_item.h"

// Virtual-key codes the number displays and radios react to.
static const uint32_t K_VK_TAB = 0x09;
static const uint32_t K_VK_RETURN = 0x0D;
static const uint32_t K_VK_SPACE = 0x20;
static const uint32_t K_VK_ADD = 0x6B;
static const uint32_t K_VK_SUBTRACT = 0x6D;

// The NPC id range, closed, wrapping at both ends.
static const int32_t NPC_ID_FIRST = 1300;
static const int32_t NPC_ID_LAST = 2799;
static const int32_t NPC_ID_COUNT = NPC_ID_LAST - NPC_ID_FIRST + 1;

// Characters of the display text that are read.
static const size_t NUMBER_DISPLAY_TEXT_MAX = 15;

// +1 for keypad +, -1 for keypad -, 0 for any other key.
int32_t KeyDirection(uint32_t key);

// Frames the frame display steps for a key: +-1, or +-10 with Ctrl; 0 for other keys.
int32_t FrameStepAmount(uint32_t key, bool ctrlHeld);

// "frame:last": the current frame truncated and frameCount - 1 (frameCount itself when 0 or
// less), both signed decimal.
std::string FrameDisplayText(float currentFrame, int32_t frameCount);

// Below 1300 becomes 2799; then above 2799 becomes 1300.
int32_t WrapNpcId(int64_t id);

// The first id the search tries: the display text as a number (0 when it is none, as for the
// placeholder), moved by d, or by 100 x d with Ctrl, then wrapped into the range.
int32_t FileIdSearchStart(const std::string& displayText, int32_t d, bool ctrlHeld);

// Fills the entry's ROM set, folder and file from its file id; false when no table holds it.
using NPC_ID_RESOLVER = std::function<bool(CDAT_ITEM& entry)>;
// Whether the DAT of a resolved entry holds a model (a mesh with a mesh part); must not
// change the model shown.
using NPC_MESH_QUERY = std::function<bool(const CDAT_ITEM& entry)>;

// Moves the entry's file id, within the range and in direction d, to the first id that
// resolves, trying every id at most once. False after a whole pass without one.
bool FindExistingNpcId(CDAT_ITEM& entry, int32_t d, const NPC_ID_RESOLVER& resolve);

// The next NPC model from startId in direction d: the first id that resolves and whose DAT
// holds a model. One pass over the range at most; on failure shown is left untouched, so the
// caller keeps the model, the display and the lists as they were.
bool FindShownNpcId(int32_t startId, int32_t d, const NPC_ID_RESOLVER& resolve,
                    const NPC_MESH_QUERY& hasMesh, CDAT_ITEM& shown);

// The key the panel sends a number display for an up-down click: keypad - for a positive
// delta, keypad + for a negative one (the up-downs run from 0 at the top to 10), 0 for none.
uint32_t UpDownKey(int32_t delta);
// The number display an up-down belongs to: its id minus 100 (3400 -> 3300, 4900 -> 4800).
inline uint16_t UpDownDisplayId(uint16_t upDownId) { return static_cast<uint16_t>(upDownId - 100); }

// One enabling or disabling of a control by a mode switch.
struct CENABLE_STEP {
  uint16_t controlId;
  bool enable;
};
// The mode switch of a radio button that becomes checked: the enabled states in order, then
// the race list's refill with refillWParam (1 for the NPC lists).
struct CMODE_SWITCH {
  CENABLE_STEP steps[15];
  size_t count;  // 0 for an id that is not a mode radio
  uintptr_t refillWParam;
};
CMODE_SWITCH ModeSwitchPlan(uint16_t radioId);
// BM_SETCHECK switches the mode only with wParam not 0 on a button that is unchecked.
inline bool ModeSwitchRuns(uintptr_t wParam, bool wasChecked) { return wParam != 0 && !wasChecked; }

// What a step of the model file-id display needs from the program.
class CFILE_ID_STEP_HOST {
 public:
  virtual ~CFILE_ID_STEP_HOST() = default;
  virtual bool ResolveItemFile(CDAT_ITEM& entry) = 0;               // the application's service
  virtual bool DatHasModel(const CDAT_ITEM& entry) = 0;             // reads the DAT, shows nothing
  virtual void LoadSlot(uint8_t slot, const CDAT_ITEM& entry) = 0;  // resetMotions 1
  virtual void BuildMotionList(const CDAT_ITEM& entry, bool byRace) = 0;
  virtual void Refill(uint16_t controlId, uintptr_t wParam) = 0;
  // Around the search for the next model: a host whose DatHasModel reports unreadable files
  // bounds those reports between the two (the first one, then how many more).
  virtual void SearchStarts() {}
  virtual void SearchEnded() {}
};

// Keypad + or - in the model file-id display: finds the next NPC model from the shown id and
// loads it into slot 0, builds its motions and refills the motion-type list with the NPC
// lists. False, with nothing changed, for another key or when no id of the range has a model.
bool StepFileIdDisplay(const std::string& displayText, uint32_t key, bool ctrlHeld,
                       CFILE_ID_STEP_HOST& host);
