/*
 * Picks the row a list control selects and carries out what that row means, with window and model
 * work going through CCOMBO_HOST. ComboRefill rebuilds the rows and selects the remembered one,
 * ComboPick handles a user's choice, and both go through ComboSelectItem. A selection can ask the
 * host to refill other lists, so a race change spreads to the parts and motions, and the order of
 * calls there matters. A pending item overrides the requested row for one selection.
 */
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
  // The upper bound comes first: with no rows it gives -1, which the second test lifts to 0. A
  // remembered -1 becomes 0 the same way.
  if (row >= count) row = count - 1;
  if (row < 0) row = 0;
  return row;
}

int32_t ResolveSelectRow(const std::vector<CDAT_ITEM>& rows, int32_t row, CDAT_ITEM& pending) {
  const int32_t count = static_cast<int32_t>(rows.size());
  if (pending.romSet != CDAT_ITEM::ROM_SET_UNKNOWN) {
    // The value count stands for no match and is clamped to the last row at the end: with 12 rows,
    // 12 becomes 11.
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
      // When the male row is the last one this reaches count, and ClampRow brings it back.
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
  if (controlId == PANEL_ID_RACE_LIST)
    return pcMode ? SELECT_ACTION::RACE_PC : SELECT_ACTION::RACE_NPC;
  if (PartSlotOfControl(controlId) != 0) return SELECT_ACTION::PART;
  if (controlId == PANEL_ID_MOTION_TYPE_LIST) return SELECT_ACTION::MOTION_TYPE;
  return SELECT_ACTION::OTHER;
}

// Starting at -1 makes even a first pick of row 0 differ from the remembered row, while a refill
// clamps it to 0.
CCOMBO_ROWS::CCOMBO_ROWS() : pcModeRow(-1), currentRow(-1) {}

void CCOMBO_ROWS::Reset() {
  pcModeRow = -1;
  currentRow = -1;
  pendingItem.Reset();
  Clear();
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

void ComboSelectItem(CCOMBO_ROWS& state, uint16_t controlId, int32_t row, uint8_t rebuild,
                     CCOMBO_HOST& host) {
  row = state.ResolveRow(row);
  // The window is set before any refill below, since the part lists' names depend on the race
  // list's selected window row; pcModeRow is stored only after them.
  host.SetWindowSelection(row);
  // Without a row (never after a refill) the entry is a reset one, which loads nothing.
  const CDAT_ITEM* found = state.ItemAt(row);
  const CDAT_ITEM item = found != nullptr ? *found : CDAT_ITEM();
  switch (SelectActionOf(controlId, host.IsPcMode())) {
    case SELECT_ACTION::RACE_PC:
      host.LoadSlot(0, item);
      // The parts load before the motion list is built: it reads their attribute bytes.
      for (uint16_t id : PART_LIST_IDS) host.Refill(id, 0);
      // Refilling the motion-type list selects a row there, which refills the motion list in turn,
      // so the motions are built first.
      host.BuildMotionList(item, true);
      host.Refill(PANEL_ID_MOTION_TYPE_LIST, 0);
      state.pcModeRow = row;
      break;
    case SELECT_ACTION::RACE_NPC:
      host.LoadSlot(0, item);
      host.BuildMotionList(item, false);
      host.Refill(PANEL_ID_MOTION_TYPE_LIST, 1);
      state.currentRow = row;
      break;
    case SELECT_ACTION::PART:
      if (host.IsControlEnabled(controlId)) {
        const bool changed = host.LoadSlot(PartSlotOfControl(controlId), item);
        // A refill passes rebuild 0, so the nine part loads of a race change do not each rebuild
        // the motions; a pick passes 1.
        if (changed && rebuild != 0) {
          host.BuildMotionList(host.GetRaceItem(), true);
          host.Refill(PANEL_ID_MOTION_LIST, 0);
        }
      }
      state.currentRow = row;
      break;
    case SELECT_ACTION::MOTION_TYPE:
      state.currentRow = row;
      host.Refill(PANEL_ID_MOTION_LIST, 0);
      break;
    case SELECT_ACTION::OTHER:
      state.currentRow = row;
      break;
  }
}

void ComboRefill(CCOMBO_ROWS& state, uint16_t controlId, uintptr_t wParam, CCOMBO_HOST& host) {
  host.EmptyWindowList();
  // The old rows are freed before the new ones load, so the two sets are not in memory together.
  state.Clear();
  state.SetRows(host.LoadRows(controlId, wParam));
  const bool numbers = host.ShowDatNumbers();
  std::vector<std::string> texts;
  texts.reserve(state.rows.size());
  for (const CDAT_ITEM& r : state.rows) texts.push_back(RowDisplayText(r, controlId, numbers));
  host.FillWindowList(texts);
  const bool race = controlId == PANEL_ID_RACE_LIST;
  ComboSelectItem(state, controlId, state.RememberedRow(race, host.IsPcMode()), 0, host);
}

void ComboPick(CCOMBO_ROWS& state, uint16_t controlId, int32_t curSel, CCOMBO_HOST& host) {
  uint8_t rebuild = 0;
  if (PickSelects(state, controlId, host.IsPcMode(), curSel, rebuild)) {
    ComboSelectItem(state, controlId, curSel, rebuild, host);
  }
}

void ComboDisabled(CCOMBO_ROWS& state, CCOMBO_HOST& host) {
  host.EmptyWindowList();
  // The remembered rows and the pending item stay, so the next refill can restore the selection.
  state.Clear();
}
