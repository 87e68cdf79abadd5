// The rows of a list control and how a refill or a pick chooses the row to select: the
// remembered rows, the pending item, the Tarutaru rule and clamping to the row count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/dat_item.h"
#include "res/resource_ids.h"

// The combo box's error answer (CB_ERR).
static const int32_t K_CB_ERR = -1;

// Part lists in panel order (Face, Head, Body, Hands, Legs, Feet, Main, Sub, Ranged).
static const uint16_t PART_LIST_IDS[9] = {
    PANEL_ID_FACE_LIST,  PANEL_ID_HEAD_LIST, PANEL_ID_BODY_LIST,
    PANEL_ID_HANDS_LIST, PANEL_ID_LEGS_LIST, PANEL_ID_FEET_LIST,
    PANEL_ID_MAIN_LIST,  PANEL_ID_SUB_LIST,  PANEL_ID_RANGED_LIST};

// Model slot of a part list: 3700 -> 1 .. 4500 -> 9; any other id gives 0.
uint8_t PartSlotOfControl(uint16_t controlId);

// Clamps a row to 0 .. count - 1 (0 when there is no row).
int32_t ClampRow(int32_t row, int32_t count);

// The row a selection uses: the first row with the pending item's ROM set, folder and file
// (the next one when that is "Tarutaru-M" and the pending label "Tarutaru-F"), or the last
// row when none matches; the given row when no item is pending (ROM set 0). Then clamped.
// The pending item is reset whether or not it matched.
int32_t ResolveSelectRow(const std::vector<CDAT_ITEM>& rows, int32_t row, CDAT_ITEM& pending);

// Deletes the first string of a window list until its count is 0. Stops as well when the count
// or a delete answers an error (negative), and after as many deletes as the first count, so
// a list that does not shrink cannot hold it. True when the list ended empty.
bool EmptyListWindow(const std::function<int32_t()>& getCount,
                     const std::function<int32_t()>& deleteFirst);

// What selecting a row does, by control id and mode.
enum class SELECT_ACTION : uint8_t {
  RACE_PC,      // load slot 0, refill the nine part lists, build the race's motions, refill 4600
  RACE_NPC,     // load slot 0, build the NPC's motions, refill 4600 with the NPC lists
  PART,         // load its own slot while enabled; on a user's pick that changed it, rebuild
  MOTION_TYPE,  // refill the motion list
  OTHER,        // remember the row only
};
SELECT_ACTION SelectActionOf(uint16_t controlId, bool pcMode);

// The platform-free state of a list control.
class CCOMBO_ROWS {
 public:
  CCOMBO_ROWS();

  // The state at creation: no rows, both remembered rows -1, nothing pending.
  void Reset();

  int32_t RowCount() const { return static_cast<int32_t>(rows.size()); }
  // The entry at a row, or null outside the rows.
  const CDAT_ITEM* ItemAt(int32_t row) const;

  // The remembered row: the race list keeps pcModeRow for PC mode and currentRow for NPC
  // mode; every other list keeps currentRow.
  int32_t RememberedRow(bool isRaceList, bool pcMode) const;
  void Remember(int32_t row, bool isRaceList, bool pcMode);

  int32_t GetCurrentIndex(bool pcFlag) const { return pcFlag ? pcModeRow : currentRow; }
  void SetCurrentIndex(int32_t row, bool pcFlag);

  // The entry at pcModeRow (race list) or currentRow; a reset entry when that row is not valid.
  CDAT_ITEM GetSelectedItem(bool isRaceList) const;
  void SetPendingItem(const CDAT_ITEM& item) { pendingItem = item; }

  // A refill's rows: replaced, with the "No list was found." row when there is none.
  void SetRows(std::vector<CDAT_ITEM> newRows);
  // Empty, the rows' memory given back: a disabled list holds nothing.
  void Clear() { std::vector<CDAT_ITEM>().swap(rows); }

  // The row to select for a requested row (see ResolveSelectRow).
  int32_t ResolveRow(int32_t row) { return ResolveSelectRow(rows, row, pendingItem); }

  int32_t pcModeRow;
  CDAT_ITEM pendingItem;
  std::vector<CDAT_ITEM> rows;
  int32_t currentRow;
};

// A user's pick (the drop-down's selection change): true when SelectItem is to run with curSel,
// that is when curSel differs from the remembered row. rebuild receives the flag to pass on:
// 0 for the race list, 1 for every other list.
bool PickSelects(const CCOMBO_ROWS& state, uint16_t controlId, bool pcMode, int32_t curSel,
                 uint8_t& rebuild);

// What a list control needs from its window and the rest of the program while it refills,
// selects and acts. The Win32 list control implements it with its window and the
// application's services.
class CCOMBO_HOST {
 public:
  virtual ~CCOMBO_HOST() = default;
  // PC mode: the Face list (3700) is enabled.
  virtual bool IsPcMode() = 0;
  virtual bool IsControlEnabled(uint16_t controlId) = 0;
  // Window list: delete every string (see EmptyListWindow), add the strings of a refill in
  // order, select one.
  virtual void EmptyWindowList() = 0;
  virtual void FillWindowList(const std::vector<std::string>& texts) = 0;
  virtual void SetWindowSelection(int32_t row) = 0;
  // The rows of this control's refill (LoadRefillRows with the race row, the file-table
  // result and the program folder) and the "Show DAT Number" check mark.
  virtual std::vector<CDAT_ITEM> LoadRows(uint16_t controlId, uintptr_t wParam) = 0;
  virtual bool ShowDatNumbers() = 0;
  // The character model (resetMotions 1); true when the slot's content changed the
  // motion-relevant attribute bytes.
  virtual bool LoadSlot(uint8_t slot, const CDAT_ITEM& item) = 0;
  virtual void BuildMotionList(const CDAT_ITEM& item, bool byRace) = 0;
  virtual CDAT_ITEM GetRaceItem() = 0;
  // The refill message to another list, sent synchronously.
  virtual void Refill(uint16_t controlId, uintptr_t wParam) = 0;
};

// Selects a row (pending item, Tarutaru rule, clamp), shows it and acts on it by control id.
void ComboSelectItem(CCOMBO_ROWS& state, uint16_t controlId, int32_t row, uint8_t rebuild,
                     CCOMBO_HOST& host);
// The refill message: empty, rebuild the rows, show them, select the remembered row.
void ComboRefill(CCOMBO_ROWS& state, uint16_t controlId, uintptr_t wParam, CCOMBO_HOST& host);
// A user's pick in the drop-down list (curSel from CB_GETCURSEL).
void ComboPick(CCOMBO_ROWS& state, uint16_t controlId, int32_t curSel, CCOMBO_HOST& host);
// The control became disabled: empty window list and rows.
void ComboDisabled(CCOMBO_ROWS& state, CCOMBO_HOST& host);
