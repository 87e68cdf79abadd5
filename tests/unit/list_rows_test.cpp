#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/list_files.h"
#include "panel/list_rows.h"

namespace {

CDAT_ITEM Item(uint8_t romSet, const char* line) {
  CDAT_ITEM item;
  item.ParseListLine(line, romSet);
  return item;
}

std::vector<CDAT_ITEM> RaceRows() {
  std::vector<CDAT_ITEM> rows;
  LoadList("PC_RACE", "", nullptr, nullptr, rows);
  return rows;
}

TEST(ListRows, ClampAndRemembered) {
  struct Case {
    int32_t row, count, want;
  };
  const Case cases[] = {{-1, 8, 0}, {3, 8, 3}, {8, 8, 7}, {100, 3, 2}, {5, 1, 0},
                        {-7, 1, 0}, {0, 0, 0}, {4, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampRow(c.row, c.count), c.want) << c.row << "/" << c.count;

  std::vector<CDAT_ITEM> rows = RaceRows();
  CDAT_ITEM none;
  EXPECT_EQ(ResolveSelectRow(rows, -1, none), 0);  // row -1 at creation selects row 0
  EXPECT_EQ(ResolveSelectRow(rows, 6, none), 6);
  EXPECT_EQ(ResolveSelectRow(rows, 17, none), 7);
}

TEST(ListRows, PendingItemAndTarutaruRule) {
  std::vector<CDAT_ITEM> race = RaceRows();
  struct Case {
    CDAT_ITEM pending;
    int32_t row;
    int32_t want;
  };
  CDAT_ITEM wrongSet = Item(2, "37-31,Elvaan-M");  // ROM set differs: no match
  CDAT_ITEM otherLabel = Item(1, "51-89,anything");  // label is not compared
  otherLabel.fileId = 1234;                          // nor the file id
  const Case cases[] = {
      {Item(1, "46-93,Tarutaru-F"), 0, 5},  // the shared DAT: next row
      {Item(1, "46-93,Tarutaru-M"), 0, 4},
      {Item(1, "46-93,"), 7, 4},
      {otherLabel, 0, 6},
      {wrongSet, 2, 7},                     // no match: last row
      {Item(1, "99-1,Nothing"), 0, 7},
  };
  for (const Case& c : cases) {
    CDAT_ITEM pending = c.pending;
    EXPECT_EQ(ResolveSelectRow(race, c.row, pending), c.want) << c.pending.label;
    EXPECT_EQ(pending.romSet, 0);  // always cleared
    EXPECT_EQ(pending.fileId, -2);
  }

  // Tarutaru-M as the last row of a list: the next row does not exist, the last row is kept.
  std::vector<CDAT_ITEM> shortList = {Item(1, "1-1,a"), Item(1, "46-93,Tarutaru-M")};
  CDAT_ITEM f = Item(1, "46-93,Tarutaru-F");
  EXPECT_EQ(ResolveSelectRow(shortList, 0, f), 1);
  // A pending item against no rows.
  std::vector<CDAT_ITEM> empty;
  CDAT_ITEM p = Item(1, "1-1,a");
  EXPECT_EQ(ResolveSelectRow(empty, 3, p), 0);
}

TEST(ListRows, EmptyListWindowStopsOnErrors) {
  struct Case {
    int32_t start;
    bool countErr;   // CB_GETCOUNT answers CB_ERR
    bool deleteErr;  // CB_DELETESTRING answers CB_ERR
    bool stuck;      // deletes "succeed" but the count never falls
    bool emptied;
    int deletes;
  };
  const Case cases[] = {
      {3, false, false, false, true, 3},
      {0, false, false, false, true, 0},
      {0, true, false, false, false, 0},
      {4, false, true, false, false, 1},
      {4, false, false, true, false, 4},
  };
  for (const Case& c : cases) {
    int32_t count = c.start;
    int deletes = 0;
    auto getCount = [&]() { return c.countErr ? K_CB_ERR : count; };
    auto deleteFirst = [&]() -> int32_t {
      ++deletes;
      if (c.deleteErr) return K_CB_ERR;
      if (!c.stuck) --count;
      return count;
    };
    EXPECT_EQ(EmptyListWindow(getCount, deleteFirst), c.emptied) << c.start;
    EXPECT_EQ(deletes, c.deletes) << c.start;
  }
}

TEST(ListRows, ActionsAndPartSlots) {
  for (uint8_t k = 0; k < 9; ++k) {
    EXPECT_EQ(PartSlotOfControl(static_cast<uint16_t>(3700 + 100 * k)), k + 1);
    EXPECT_EQ(SelectActionOf(static_cast<uint16_t>(3700 + 100 * k), false), SELECT_ACTION::PART);
  }
  for (uint16_t id : {0, 3500, 3600, 3750, 4600, 4700, 4800}) EXPECT_EQ(PartSlotOfControl(id), 0);
  EXPECT_EQ(SelectActionOf(3500, true), SELECT_ACTION::RACE_PC);
  EXPECT_EQ(SelectActionOf(3500, false), SELECT_ACTION::RACE_NPC);
  EXPECT_EQ(SelectActionOf(4600, true), SELECT_ACTION::MOTION_TYPE);
  EXPECT_EQ(SelectActionOf(3600, true), SELECT_ACTION::OTHER);
}

TEST(ListRows, ComboStateAcrossModes) {
  CCOMBO_ROWS race;
  EXPECT_EQ(race.GetCurrentIndex(true), -1);
  EXPECT_EQ(race.GetCurrentIndex(false), -1);
  race.SetCurrentIndex(17, false);  // NPC-mode row
  race.SetCurrentIndex(3, true);    // PC-mode row
  EXPECT_EQ(race.RememberedRow(true, true), 3);
  EXPECT_EQ(race.RememberedRow(true, false), 17);

  // PC refill: remembered row 3 is resolved and remembered as the PC row only.
  race.SetRows(RaceRows());
  int32_t row = race.ResolveRow(race.RememberedRow(true, true));
  race.Remember(row, true, true);
  EXPECT_EQ(race.pcModeRow, 3);
  EXPECT_EQ(race.currentRow, 17);
  EXPECT_EQ(race.GetSelectedItem(true).label, "Elvaan-F");

  // A pick of the remembered row does nothing; another row selects without rebuild.
  uint8_t rebuild = 9;
  EXPECT_FALSE(PickSelects(race, 3500, true, 3, rebuild));
  EXPECT_TRUE(PickSelects(race, 3500, false, 3, rebuild));  // NPC mode compares currentRow
  EXPECT_EQ(rebuild, 0);

  // A part list: rebuild on a user's pick; a pick of -1 (no selection) still differs.
  CCOMBO_ROWS part;
  part.SetRows({});
  ASSERT_EQ(part.RowCount(), 1);
  EXPECT_EQ(part.rows[0].label, "No list was found.");
  EXPECT_EQ(part.rows[0].romSet, 0);
  part.Remember(part.ResolveRow(5), false, true);
  EXPECT_EQ(part.currentRow, 0);
  EXPECT_TRUE(PickSelects(part, 3800, true, -1, rebuild));
  EXPECT_EQ(rebuild, 1);

  // Invalid rows give a reset entry, never a read outside the rows.
  part.currentRow = 4;
  EXPECT_EQ(part.GetSelectedItem(false).romSet, 0);
  EXPECT_EQ(part.ItemAt(-1), nullptr);
  EXPECT_EQ(part.ItemAt(1), nullptr);
  part.Clear();
  EXPECT_EQ(part.ItemAt(0), nullptr);

  race.SetPendingItem(Item(1, "46-93,Tarutaru-F"));
  EXPECT_EQ(race.ResolveRow(0), 5);
  EXPECT_EQ(race.pendingItem.romSet, 0);
  race.Reset();
  EXPECT_EQ(race.RowCount(), 0);
  EXPECT_EQ(race.pcModeRow, -1);
  EXPECT_EQ(race.currentRow, -1);
}

}  // namespace
