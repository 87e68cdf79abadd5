/*
 * Follows the Tab order of the panel's controls in both directions by feeding each returned id
 * back in until the start comes round again. The order depends on a query that tells whether a
 * control is enabled, so the rings of the two modes are walked with different sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "panel/tab_ring.h"

namespace {

// Enabled controls of each mode (the radios, race, motion-type and motion lists always).
const std::set<uint16_t> PC_ENABLED = {3100, 3200, 3500, 3600, 3700, 3800, 3900, 4000,
                                       4100, 4200, 4300, 4400, 4500, 4600, 4700};
// 3300 and 3400 are enabled here, yet the expected ring passes them by.
const std::set<uint16_t> NPC_ENABLED = {3100, 3200, 3300, 3400, 3500, 4600, 4700};

std::vector<uint16_t> Walk(uint16_t start, bool forward, const std::set<uint16_t>& enabled) {
  auto q = [&](uint16_t id) { return enabled.count(id) != 0; };
  std::vector<uint16_t> ring = {start};
  uint16_t id = start;
  // Twenty steps exceed the longest ring of 15 controls, so a ring that misses its start ends in a
  // failed comparison instead of an endless loop.
  for (int i = 0; i < 20; ++i) {
    id = forward ? NextFocusControlId(id, q) : PrevFocusControlId(id, q);
    if (id == start) break;
    ring.push_back(id);
  }
  return ring;
}

TEST(TabRing, RingsOfBothModes) {
  const std::vector<uint16_t> pc = {3100, 3200, 3500, 3600, 3700, 3800, 3900, 4000,
                                    4100, 4200, 4300, 4400, 4500, 4600, 4700};
  EXPECT_EQ(Walk(3100, true, PC_ENABLED), pc);
  std::vector<uint16_t> pcBack = {3100};
  // The start is already in the list, so the reversed copy stops one short of it: 3100, 4700, 4600
  // and so on down to 3200.
  pcBack.insert(pcBack.end(), pc.rbegin(), pc.rend() - 1);
  EXPECT_EQ(Walk(3100, false, PC_ENABLED), pcBack);

  const std::vector<uint16_t> npc = {3100, 3200, 3500, 4600, 4700};
  EXPECT_EQ(Walk(3100, true, NPC_ENABLED), npc);
  EXPECT_EQ(Walk(3100, false, NPC_ENABLED), (std::vector<uint16_t>{3100, 4700, 4600, 3500, 3200}));
}

TEST(TabRing, SingleStepsAndOtherIds) {
  auto none = [](uint16_t) { return false; };
  struct Case {
    uint16_t id;
    uint16_t next, prev;
  };
  // Nothing enabled: the two conditional steps take their other branch.
  const Case cases[] = {
      {3500, 4600, 3200}, {4600, 4700, 3500}, {3600, 3700, 3500}, {3700, 3800, 3600},
      {4500, 4600, 4400}, {3200, 3500, 3100}, {3300, 3500, 3500}, {5500, 3500, 3500},
      {3750, 3500, 3500}, {0, 3500, 3500},
  };
  // Ids outside the ring, such as 3300 or 0, lead to 3500 both ways.
  for (const Case& c : cases) {
    EXPECT_EQ(NextFocusControlId(c.id, none), c.next) << c.id;
    EXPECT_EQ(PrevFocusControlId(c.id, none), c.prev) << c.id;
  }
  // Without a query every control counts as disabled.
  EXPECT_EQ(NextFocusControlId(3500, nullptr), 4600);
}

}  // namespace
