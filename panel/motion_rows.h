// The rows of the motion list control: the motion groups of the chosen category, or the
// entries of the race's weapon-skill lists, and which of them a selection plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/character_model.h"
#include "model/dat_item.h"
#include "panel/list_files.h"

// The motion type (row of the motion-type list) that plays weapon-skill DAT files.
static const uint8_t MOTION_TYPE_WS = 4;

// The platform-free state of the motion list control. A refill empties the window, refills
// with RefillGroups (motion type t, taken as a byte, not MOTION_TYPE_WS; stop when it answers
// false) or RefillWeaponSkills, adds the texts as rows, then selects currentRow. Selecting a
// row: ClampRow, CB_SETCURSEL, PlayRow with the motion type read again.
class CMOTION_ROWS {
 public:
  // Group-mode refill: builds the groups from the model and offers group 0 and every group
  // of the category. False when there is no group at all: the window stays empty, and
  // rowGroups and shownRows keep their values. texts receives the row texts in order.
  bool RefillGroups(CCHARACTER_MODEL& model, uint8_t category, std::vector<std::string>& texts);

  // Weapon-skill refill: the race's "List\" WS file, then the WS section of its
  // "OriginalList\" file (the "No list was found." row when both give none).
  void RefillWeaponSkills(int32_t raceRow, uint8_t fileTableResult,
                          const std::string& programFolder, const LIST_FILE_READER& read,
                          const LIST_INFO_SINK& info, bool showDatNumber,
                          std::vector<std::string>& texts);

  // The row a selection uses: clamped to the shown rows (0 when there is none).
  int32_t ClampRow(int32_t row) const;

  // Plays a row already clamped: a weapon-skill DAT for motion type WS, else the group of the
  // row. A row that names no entry or group plays nothing (no motion). Remembers the row.
  void PlayRow(CCHARACTER_MODEL& model, uint8_t motionType, int32_t row);

  // The list was disabled: no groups, no rows counted.
  void Disable();

  // The group list a group-mode row plays, or null when the row names none.
  const std::vector<int32_t>* GroupIndicesOfRow(int32_t row) const;
  // The weapon-skill entry of a row, or null.
  const CDAT_ITEM* WeaponSkillOfRow(int32_t row) const;

  std::vector<CMOTION_GROUP> groups;  // of the last group-mode refill
  std::vector<int32_t> rowGroups;     // group played by each group-mode row; row 0 plays 0
  std::vector<CDAT_ITEM> rows;        // weapon-skill entries
  int32_t rowCount = 0;               // groups in group mode, entries in weapon-skill mode
  int32_t currentRow = -1;            // the remembered row of both modes
  int32_t shownRows = 0;              // rows in the window
};
