#include "panel/list_rows.h"

#include <utility>

#include "panel/list_files.h"
#include "panel/panel_layout.h"

uint8_t PartSlotOfControl(uint16_t controlId) {
  for (uint8_t k = 0; k < 9; ++k) {
    if (PART_LIST_IDS[k] == controlId) return static_cast<uint8_t>(k + 1);
  }
  return 0;
}

int32_t ClampRow(int32_t row, int32_t count) {
  if (row >= count) row = count - 1;
  if (row < 0) row = 0;
  return row;
}

int32_t ResolveSelectRow(const std::vector<CDAT_ITEM>& rows, int32_t row, CDAT_ITEM& pending) {
  const int32_t count = static_cast<int32_t>(rows.size());
  if (pending.romSet != CDAT_ITEM::ROM_SET_UNKNOWN) {
    int32_t found = count;
    for (int32_t i = 0; i < count; ++i) {
      const CDAT_ITEM& r = rows[i];
      if (r.romSet == pending.romSet && r.folder == pending.folder && r.file == pending.file) {
        found = i;
        break;
      }
    }
    // Both Tarutaru rows name one DAT; the match always finds the male row first.
    if (found < count && rows[found].label == "Tarutaru-M" && pending.label == "Tarutaru-F") {
      ++found;
    }
    row = found;
    pending.Reset();
  }
  return ClampRow(row, count);
}

bool EmptyListWindow(const std::function<int32_t()>& getCount,
                     const std::function<int32_t()>& deleteFirst) {
  int32_t count = getCount();
  int32_t budget = count;
  while (count > 0 && budget-- > 0) {
    if (deleteFirst() < 0) break;
    count = getCount();
  }
  return count == 0;
}

SELECT_ACTION SelectActionOf(uint16_t controlId, bool pcMode) {
  if (controlId == PANEL_ID_RACE_LIST) return pcMode ? SELECT_ACTION::RACE_PC : SELECT_ACTION::RACE_NPC;
  if (PartSlotOfControl(controlId) != 0) return SELECT_ACTION::PART;
  if (controlId == PANEL_ID_MOTION_TYPE_LIST) return SELECT_ACTION::MOTION_TYPE;
  return SELECT_ACTION::OTHER;
}

CCOMBO_ROWS::CCOMBO_ROWS() : pcModeRow(-1), currentRow(-1) {}

void CCOMBO_ROWS::Reset() {
  pcModeRow = -1;
  currentRow = -1;
  pendingItem.Reset();
  rows.clear();
}

const CDAT_ITEM* CCOMBO_ROWS::ItemAt(int32_t row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  return &rows[static_cast<size_t>(row)];
}

int32_t CCOMBO_ROWS::RememberedRow(bool isRaceList, bool pcMode) const {
  return isRaceList && pcMode ? pcModeRow : currentRow;
}

void CCOMBO_ROWS::Remember(int32_t row, bool isRaceList, bool pcMode) {
  if (isRaceList && pcMode) {
    pcModeRow = row;
  } else {
    currentRow = row;
  }
}

void CCOMBO_ROWS::SetCurrentIndex(int32_t row, bool pcFlag) {
  if (pcFlag) {
    pcModeRow = row;
  } else {
    currentRow = row;
  }
}

CDAT_ITEM CCOMBO_ROWS::GetSelectedItem(bool isRaceList) const {
  const CDAT_ITEM* item = ItemAt(isRaceList ? pcModeRow : currentRow);
  return item != nullptr ? *item : CDAT_ITEM();
}

void CCOMBO_ROWS::SetRows(std::vector<CDAT_ITEM> newRows) {
  rows = std::move(newRows);
  AppendNoListRowIfEmpty(rows);
}

bool PickSelects(const CCOMBO_ROWS& state, uint16_t controlId, bool pcMode, int32_t curSel,
                 uint8_t& rebuild) {
  const bool race = controlId == PANEL_ID_RACE_LIST;
  rebuild = race ? 0 : 1;
  return curSel != state.RememberedRow(race, pcMode);
}
