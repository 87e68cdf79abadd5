// The Tab focus ring of the panel's lists and radio buttons.
#pragma once

#include <cstdint>
#include <functional>

// Answers whether the control of that id has a window and is enabled.
using CONTROL_ENABLED_QUERY = std::function<bool(uint16_t controlId)>;

// The control that Tab (next) or Shift+Tab (previous) moves the focus to from a control.
// The saved-set list and the Ranged list are skipped while disabled (NPC mode); an id outside
// the ring leads to the race list.
uint16_t NextFocusControlId(uint16_t controlId, const CONTROL_ENABLED_QUERY& isEnabled);
uint16_t PrevFocusControlId(uint16_t controlId, const CONTROL_ENABLED_QUERY& isEnabled);
