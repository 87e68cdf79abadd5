#include <gtest/gtest.h>

#include <map>
#include <set>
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
  const Case cases[] = {{-1, 8, 0}, {3, 8, 3},  {8, 8, 7}, {100, 3, 2},
                        {5, 1, 0},  {-7, 1, 0}, {0, 0, 0}, {4, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ClampRow(c.row, c.count), c.want) << c.row << "/" << c.count;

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
  CDAT_ITEM wrongSet = Item(2, "37-31,Elvaan-M");    // ROM set differs: no match
  CDAT_ITEM otherLabel = Item(1, "51-89,anything");  // label is not compared
  otherLabel.fileId = 1234;                          // nor the file id
  const Case cases[] = {
      {Item(1, "46-93,Tarutaru-F"), 0, 5},  // the shared DAT: next row
      {Item(1, "46-93,Tarutaru-M"), 0, 4},
      {Item(1, "46-93,"), 7, 4},
      {otherLabel, 0, 6},
      {wrongSet, 2, 7},  // no match: last row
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
      {3, false, false, false, true, 3}, {0, false, false, false, true, 0},
      {0, true, false, false, false, 0}, {4, false, true, false, false, 1},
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
  EXPECT_EQ(part.rows.capacity(), 0u);  // a disabled list keeps no memory for its rows

  race.SetPendingItem(Item(1, "46-93,Tarutaru-F"));
  EXPECT_EQ(race.ResolveRow(0), 5);
  EXPECT_EQ(race.pendingItem.romSet, 0);
  race.Reset();
  EXPECT_EQ(race.RowCount(), 0);
  EXPECT_EQ(race.pcModeRow, -1);
  EXPECT_EQ(race.currentRow, -1);
}

}  // namespace

namespace {

// A panel of list controls wired through the host: refills of simulated lists run nested,
// everything else is logged.
class FakePanel : public CCOMBO_HOST {
 public:
  std::map<uint16_t, CCOMBO_ROWS> lists;
  std::map<uint16_t, std::vector<std::string>> strings;
  std::map<uint16_t, int32_t> selection;
  std::vector<std::string> log;
  bool pcMode = true;
  bool numbers = false;
  std::set<uint16_t> disabled;
  std::set<uint8_t> changingSlots;  // slots whose load changes the attribute bytes
  std::vector<uint16_t> active;     // the control whose call is running

  bool IsPcMode() override { return pcMode; }
  bool IsControlEnabled(uint16_t id) override { return disabled.count(id) == 0; }
  void EmptyWindowList() override { strings[active.back()].clear(); }
  void FillWindowList(const std::vector<std::string>& texts) override {
    for (const std::string& t : texts) strings[active.back()].push_back(t);
  }
  void SetWindowSelection(int32_t row) override { selection[active.back()] = row; }
  std::vector<CDAT_ITEM> LoadRows(uint16_t id, uintptr_t wParam) override {
    std::vector<CDAT_ITEM> rows;
    if (id == 3500 || id == 4600) {
      LoadList(BuildListName(id, FirstListSet(wParam), 0, 2), "", nullptr, nullptr, rows);
    } else if (PartSlotOfControl(id) != 0) {
      // Three rows "<id / 100>-<i>,p<i>".
      for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back(Item(1, (std::to_string(id / 100) + "-" + n + ",p" + n).c_str()));
      }
    }
    return rows;
  }
  bool ShowDatNumbers() override { return numbers; }
  bool LoadSlot(uint8_t slot, const CDAT_ITEM& item) override {
    log.push_back("load " + std::to_string(slot) + " " + item.folder + "-" + item.file);
    return changingSlots.count(slot) != 0;
  }
  void BuildMotionList(const CDAT_ITEM& item, bool byRace) override {
    log.push_back(std::string("motions ") + (byRace ? "race " : "npc ") + item.label);
  }
  CDAT_ITEM GetRaceItem() override { return lists[3500].GetSelectedItem(true); }
  void Refill(uint16_t id, uintptr_t wParam) override {
    if (id == 4700) {
      log.push_back("refill 4700");
      return;
    }
    RefillList(id, wParam);
  }

  void RefillList(uint16_t id, uintptr_t wParam) {
    active.push_back(id);
    ComboRefill(lists[id], id, wParam, *this);
    active.pop_back();
  }
  void Pick(uint16_t id, int32_t row) {
    active.push_back(id);
    ComboPick(lists[id], id, row, *this);
    active.pop_back();
  }
};

TEST(ListRows, PcRaceRefillCascade) {
  FakePanel panel;
  panel.numbers = true;
  panel.lists[3500].SetCurrentIndex(2, true);   // Elvaan-M remembered for PC mode
  panel.lists[3900].SetCurrentIndex(9, false);  // clamps to the last Body row
  panel.lists[4600].SetCurrentIndex(1, false);
  panel.RefillList(3500, 0);
  const std::vector<std::string> want = {
      "load 0 37-31", "load 1 37-0", "load 2 38-0",           "load 3 39-2",
      "load 4 40-0",  "load 5 41-0", "load 6 42-0",           "load 7 43-0",
      "load 8 44-0",  "load 9 45-0", "motions race Elvaan-M", "refill 4700",
  };
  EXPECT_EQ(panel.log, want);
  EXPECT_EQ(panel.selection[3500], 2);
  EXPECT_EQ(panel.lists[3500].pcModeRow, 2);
  EXPECT_EQ(panel.lists[3900].currentRow, 2);
  EXPECT_EQ(panel.selection[4600], 1);
  ASSERT_EQ(panel.strings[3500].size(), 8u);
  EXPECT_EQ(panel.strings[3500][0], "1-27-82:Hume-M");
  EXPECT_EQ(panel.strings[4600][0], "Emotions");  // never numbered
  EXPECT_EQ(panel.strings[3700][1], "1-37-1:p1");
}

TEST(ListRows, NpcRaceRefillAndRowsKeptPerMode) {
  FakePanel panel;
  panel.pcMode = false;
  panel.lists[3500].SetCurrentIndex(0, false);
  panel.lists[3500].SetCurrentIndex(6, true);
  panel.RefillList(3500, 1);  // NPC_ROM1.lst etc. are missing here: the fallback row
  const std::vector<std::string> want = {"load 0 *-*", "motions npc No list was found.",
                                         "refill 4700"};
  EXPECT_EQ(panel.log, want);
  EXPECT_EQ(panel.strings[4600], std::vector<std::string>{"-------"});
  EXPECT_EQ(panel.lists[3500].pcModeRow, 6);  // the PC row survives
  EXPECT_EQ(panel.lists[3500].currentRow, 0);
}

TEST(ListRows, PartPicksAndDisabledLists) {
  FakePanel panel;
  panel.RefillList(3500, 0);
  panel.log.clear();

  panel.Pick(3900, 0);  // the remembered row: nothing
  EXPECT_TRUE(panel.log.empty());
  panel.Pick(3900, 2);  // loads, no change of attributes: no rebuild
  EXPECT_EQ(panel.log, std::vector<std::string>{"load 3 39-2"});
  panel.log.clear();
  panel.changingSlots = {3};
  panel.Pick(3900, 1);
  EXPECT_EQ(panel.log,
            (std::vector<std::string>{"load 3 39-1", "motions race Hume-M", "refill 4700"}));
  panel.log.clear();
  panel.disabled = {4000};
  panel.Pick(4000, 2);  // disabled: the row is remembered, nothing loads
  EXPECT_TRUE(panel.log.empty());
  EXPECT_EQ(panel.lists[4000].currentRow, 2);

  panel.active.push_back(3700);
  ComboDisabled(panel.lists[3700], panel);
  panel.active.pop_back();
  EXPECT_EQ(panel.lists[3700].RowCount(), 0);
  EXPECT_TRUE(panel.strings[3700].empty());
}

TEST(ListRows, AppliedSetSelectsPendingRows) {
  FakePanel panel;
  panel.lists[3500].SetPendingItem(Item(1, "46-93,Tarutaru-F"));
  panel.lists[3800].SetPendingItem(Item(1, "38-1,x"));
  panel.lists[4100].SetPendingItem(Item(1, "99-9,unknown"));
  panel.RefillList(3500, 0);
  EXPECT_EQ(panel.lists[3500].pcModeRow, 5);
  EXPECT_EQ(panel.lists[3800].currentRow, 1);
  EXPECT_EQ(panel.lists[4100].currentRow, 2);  // no match: the last row
  EXPECT_EQ(panel.log[0], "load 0 46-93");
  EXPECT_EQ(panel.log[2], "load 2 38-1");
  EXPECT_EQ(panel.log[5], "load 5 41-2");
}

}  // namespace
