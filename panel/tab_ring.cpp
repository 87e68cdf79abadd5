/*
 * Walks a fixed focus ring: NPC radio, PC radio, race list, saved-set list, part lists, motion
 * type list, motion list and back. The part lists' ids lie 100 apart and are stepped by
 * arithmetic; the other moves are spelled out.
 */
#include "panel/tab_ring.h"

#include "panel/panel_layout.h"

namespace {

// An empty std::function would throw when called, so a missing query counts as disabled.
bool Enabled(const CONTROL_ENABLED_QUERY& isEnabled, uint16_t id) {
  return isEnabled && isEnabled(id);
}

bool IsPartList(uint16_t id) {
  return id >= PANEL_ID_FACE_LIST && id <= PANEL_ID_RANGED_LIST && id % 100 == 0;
}

}  // namespace

uint16_t NextFocusControlId(uint16_t id, const CONTROL_ENABLED_QUERY& isEnabled) {
  switch (id) {
    case PANEL_ID_RADIO_NPC:
      return PANEL_ID_RADIO_PC;
    case PANEL_ID_RADIO_PC:
      return PANEL_ID_RACE_LIST;
    case PANEL_ID_RACE_LIST:
      return Enabled(isEnabled, PANEL_ID_SET_LIST) ? PANEL_ID_SET_LIST : PANEL_ID_MOTION_TYPE_LIST;
    case PANEL_ID_SET_LIST:
      return PANEL_ID_FACE_LIST;
    case PANEL_ID_RANGED_LIST:
      return PANEL_ID_MOTION_TYPE_LIST;
    case PANEL_ID_MOTION_TYPE_LIST:
      return PANEL_ID_MOTION_LIST;
    case PANEL_ID_MOTION_LIST:
      return PANEL_ID_RADIO_NPC;
    default:
      break;
  }
  // Ranged was handled in the switch, so adding 100 cannot step past the last part list.
  if (IsPartList(id)) return static_cast<uint16_t>(id + 100);
  return PANEL_ID_RACE_LIST;
}

uint16_t PrevFocusControlId(uint16_t id, const CONTROL_ENABLED_QUERY& isEnabled) {
  switch (id) {
    case PANEL_ID_RADIO_NPC:
      return PANEL_ID_MOTION_LIST;
    case PANEL_ID_RADIO_PC:
      return PANEL_ID_RADIO_NPC;
    case PANEL_ID_RACE_LIST:
      return PANEL_ID_RADIO_PC;
    case PANEL_ID_SET_LIST:
      return PANEL_ID_RACE_LIST;
    case PANEL_ID_FACE_LIST:
      return PANEL_ID_SET_LIST;
    case PANEL_ID_MOTION_TYPE_LIST:
      // With Ranged disabled the whole part block is jumped, mirroring the forward step from the
      // race list.
      return Enabled(isEnabled, PANEL_ID_RANGED_LIST) ? PANEL_ID_RANGED_LIST : PANEL_ID_RACE_LIST;
    case PANEL_ID_MOTION_LIST:
      return PANEL_ID_MOTION_TYPE_LIST;
    default:
      break;
  }
  if (IsPartList(id)) return static_cast<uint16_t>(id - 100);
  return PANEL_ID_RACE_LIST;
}
