/*
 * Checks how keys and typed text become a new number, how that number is kept within 1300 to 2799,
 * and how the search from there finds an id that resolves and holds a model. FakeGame and StepHost
 * take the place of the file table and the panel and record the calls made to them, so the tests
 * compare the order and number of calls as well as the result. The last test runs the whole path:
 * read the text, step, search, load, then refresh the motion list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/common.h"
#include "panel/number_display.h"

namespace {

TEST(NumberDisplay, FrameStepsAndText) {
  struct Step {
    uint32_t key;
    bool ctrl;
    int32_t n;
  };
  const Step steps[] = {{K_VK_ADD, false, 1},    {K_VK_SUBTRACT, false, -1},
                        {K_VK_ADD, true, 10},    {K_VK_SUBTRACT, true, -10},
                        {K_VK_RETURN, false, 0}, {K_VK_TAB, true, 0}};
  for (const Step& s : steps) EXPECT_EQ(FrameStepAmount(s.key, s.ctrl), s.n) << s.key;

  struct Text {
    float frame;
    int32_t count;
    const char* text;
  };
  // The frame is cut toward zero, so -1.5 shows -1 and not -2, and 1e20 is held at the largest
  // 32-bit value. The second number is the last frame index, count - 1, but counts of 0 and below
  // are shown unchanged.
  const Text texts[] = {{0.0f, 0, "0:0"},           {0.0f, 1, "0:0"},    {0.0f, 2, "0:1"},
                        {2.75f, 10, "2:9"},         {-0.5f, 3, "0:2"},   {-1.5f, 3, "-1:2"},
                        {1e20f, 5, "2147483647:4"}, {-3.0f, -2, "-3:-2"}};
  for (const Text& t : texts) EXPECT_EQ(FrameDisplayText(t.frame, t.count), t.text);
}

TEST(NumberDisplay, SearchStartFromText) {
  struct Case {
    const char* text;
    int32_t d;
    bool ctrl;
    int32_t start;
  };
  // The start is the number in the text plus d, or plus 100 * d with ctrl. Leaving the range at
  // one end leads to the other end, whatever the distance: 1350 - 100 = 1250 gives 2799, not 2750.
  const Case cases[] = {
      {"1500", 1, false, 1501},
      {"2799", 1, false, 1300},   // wraps upwards
      {"1300", -1, false, 2799},  // wraps downwards
      {"1350", -1, true, 2799},   // 1250 wraps to 2799
      {"1350", 1, true, 1450},
      {"******", 1, false, 2799},  // placeholder: 0 + 1 = 1, below the range
      {"", -1, false, 2799},
      {"12.5", 1, false, 2799},       // not a whole id
      {"2147483647", 1, true, 1300},  // no overflow
      {"-2147483648", -1, true, 2799},
      {"0000000000000002000", 1, false, 2799},  // only 15 characters are read: "000000000000000"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileIdSearchStart(c.text, c.d, c.ctrl), c.start) << c.text;
  }
  EXPECT_EQ(WrapNpcId(1299), 2799);
  EXPECT_EQ(WrapNpcId(2800), 1300);
  EXPECT_EQ(WrapNpcId(1300), 1300);
  // The argument is wider than 32 bits, which lets the caller add a step to 2147483647 before the
  // range is applied.
  EXPECT_EQ(WrapNpcId(5000000000LL), 1300);
}

// A file table as a set of ids that resolve, and a set of those whose DAT holds a model.
struct FakeGame {
  std::set<int32_t> resolvable;
  std::set<int32_t> withMesh;
  std::vector<int32_t> resolved;  // every id asked, in order
  std::vector<int32_t> probed;

  // The returned function refers to this object, so the FakeGame has to outlive it. An id is
  // recorded before it is tested, so failed attempts are counted too.
  NPC_ID_RESOLVER Resolver() {
    return [this](CDAT_ITEM& e) {
      resolved.push_back(e.fileId);
      if (resolvable.count(e.fileId) == 0) return false;
      e.romSet = 1;
      // Splits the id by 128: 1405 is 10 * 128 + 125, hence folder "10" and file "125" in the test
      // further down.
      e.folder = std::to_string(e.fileId / 128);
      e.file = std::to_string(e.fileId % 128);
      return true;
    };
  }
  NPC_MESH_QUERY MeshQuery() {
    return [this](const CDAT_ITEM& e) {
      probed.push_back(e.fileId);
      return withMesh.count(e.fileId) != 0;
    };
  }
};

TEST(NumberDisplay, FindExistingNpcId) {
  FakeGame game;
  game.resolvable = {1300, 2000};
  CDAT_ITEM e;
  e.fileId = 2799;
  // The starting id itself is tried first. 2799 does not resolve, the next step wraps to 1300, and
  // the entry ends up with the id that was found.
  EXPECT_TRUE(FindExistingNpcId(e, 1, game.Resolver()));
  EXPECT_EQ(e.fileId, 1300);
  EXPECT_EQ(e.romSet, 1);
  EXPECT_EQ(game.resolved, (std::vector<int32_t>{2799, 1300}));

  e.Reset();
  e.fileId = 1999;
  // Going down from 1999, the resolvable 2000 lies behind the start, so 1300 is reached first.
  EXPECT_TRUE(FindExistingNpcId(e, -1, game.Resolver()));
  EXPECT_EQ(e.fileId, 1300);

  // Nothing resolves: one pass, every id once.
  FakeGame empty;
  CDAT_ITEM f;
  // An id below the range is wrapped before the first attempt, so the search begins at 2799. It
  // ends after 2799 - 1300 + 1 = 1500 attempts; without that limit an empty table would keep it
  // running forever.
  f.fileId = 1;
  EXPECT_FALSE(FindExistingNpcId(f, 1, empty.Resolver()));
  EXPECT_EQ(empty.resolved.size(), 1500u);
  EXPECT_EQ(std::set<int32_t>(empty.resolved.begin(), empty.resolved.end()).size(), 1500u);
  EXPECT_EQ(empty.resolved.front(), 2799);
}

TEST(NumberDisplay, FindShownNpcIdSkipsIdsWithoutModel) {
  FakeGame game;
  game.resolvable = {1400, 1401, 1405, 2700};
  game.withMesh = {1405, 2700};
  CDAT_ITEM shown;
  // 1400 and 1401 resolve but hold no model, and 1402 to 1404 do not resolve and are not probed.
  // The search goes on to 1405 and stops before 2700.
  EXPECT_TRUE(FindShownNpcId(1400, 1, game.Resolver(), game.MeshQuery(), shown));
  EXPECT_EQ(shown.fileId, 1405);
  EXPECT_EQ(shown.romSet, 1);
  EXPECT_EQ(shown.folder, "10");
  EXPECT_EQ(shown.file, "125");
  EXPECT_EQ(game.probed, (std::vector<int32_t>{1400, 1401, 1405}));  // only resolved ids

  // Downwards from 1404 the search passes 1401, 1400, wraps and finds 2700.
  game.probed.clear();
  EXPECT_TRUE(FindShownNpcId(1404, -1, game.Resolver(), game.MeshQuery(), shown));
  EXPECT_EQ(shown.fileId, 2700);
  EXPECT_EQ(game.probed, (std::vector<int32_t>{1401, 1400, 2700}));
}

TEST(NumberDisplay, FindShownNpcIdEndsAfterOnePass) {
  struct Case {
    std::set<int32_t> resolvable;
    std::set<int32_t> withMesh;
    size_t probes;
  };
  std::set<int32_t> all;
  for (int32_t id = 1300; id <= 2799; ++id) all.insert(id);
  // In the third case only 1300 and 1500 reach the model query. 2000 would hold a model but never
  // resolves, so the search fails after two probes.
  const Case cases[] = {
      {{}, {}, 0},                // empty file table
      {all, {}, 1500},            // no DAT holds a model
      {{1300, 1500}, {2000}, 2},  // the model's id does not resolve
  };
  for (const Case& c : cases) {
    for (int32_t d : {1, -1}) {
      FakeGame game;
      game.resolvable = c.resolvable;
      game.withMesh = c.withMesh;
      CDAT_ITEM shown;
      // Gives the output a recognizable content, so a failed search that wrote to it would show in
      // the id or in the display text.
      shown.ParseListLine("12-34,kept", 2);
      shown.fileId = 1234;
      EXPECT_FALSE(FindShownNpcId(1600, d, game.Resolver(), game.MeshQuery(), shown));
      EXPECT_EQ(game.resolved.size(), 1500u);
      EXPECT_EQ(game.probed.size(), c.probes);
      EXPECT_EQ(shown.fileId, 1234);  // untouched
      EXPECT_EQ(shown.GetDisplayText(true), "2-12-34:kept");
    }
  }
  CDAT_ITEM shown;
  // Empty callbacks end the search with false instead of being called.
  EXPECT_FALSE(FindShownNpcId(1600, 1, nullptr, nullptr, shown));
}

}  // namespace

namespace {

TEST(NumberDisplay, UpDownKeys) {
  // Only the sign of the movement counts, so -3 gives the same key as -1, and no movement gives no
  // key.
  EXPECT_EQ(UpDownKey(-1), K_VK_ADD);  // the up arrow adds
  EXPECT_EQ(UpDownKey(-3), K_VK_ADD);
  EXPECT_EQ(UpDownKey(1), K_VK_SUBTRACT);
  EXPECT_EQ(UpDownKey(0), 0u);
  // The display that belongs to an up-down control has the control's id minus 100.
  EXPECT_EQ(UpDownDisplayId(3400), 3300);
  EXPECT_EQ(UpDownDisplayId(4900), 4800);
}

TEST(NumberDisplay, ModeSwitchPlans) {
  // Writes the steps in sequence, "+" for enable and "-" for disable, so the comparison also fixes
  // their order.
  auto text = [](const CMODE_SWITCH& p) {
    std::string s;
    for (size_t i = 0; i < p.count; ++i)
      s += std::to_string(p.steps[i].controlId) + (p.steps[i].enable ? "+ " : "- ");
    return s + "refill " + std::to_string(p.refillWParam);
  };
  // The two plans name the same controls in the same order with opposite states, so switching back
  // and forth leaves no control in the wrong state. A control added to one plan belongs in the
  // other as well.
  EXPECT_EQ(text(ModeSwitchPlan(3100)),
            "3300+ 3400+ 3600- 5600- 5700- 5800- 3700- 3800- 3900- 4000- 4100- 4200- 4300- "
            "4400- 4500- refill 1");
  EXPECT_EQ(text(ModeSwitchPlan(3200)),
            "3300- 3400- 3600+ 5600+ 5700+ 5800+ 3700+ 3800+ 3900+ 4000+ 4100+ 4200+ 4300+ "
            "4400+ 4500+ refill 0");
  EXPECT_EQ(ModeSwitchPlan(3300).count, 0u);
  EXPECT_TRUE(ModeSwitchRuns(1, false));
  EXPECT_FALSE(ModeSwitchRuns(1, true));   // already checked
  EXPECT_FALSE(ModeSwitchRuns(0, false));  // unchecking
}

}  // namespace

namespace {

// Only ResolveItemFile depends on the models set. DatHasModel accepts each id it is asked about,
// so the first id that resolves ends the search, and ids that fail to resolve leave no trace in
// the log.
struct StepHost : CFILE_ID_STEP_HOST {
  std::set<int32_t> models;  // ids that resolve and hold a model
  std::vector<std::string> log;
  bool ResolveItemFile(CDAT_ITEM& e) override {
    if (models.count(e.fileId) == 0) return false;
    e.romSet = 2;
    e.folder = "5";
    e.file = std::to_string(e.fileId % 128);
    return true;
  }
  bool DatHasModel(const CDAT_ITEM& e) override {
    log.push_back("probe " + std::to_string(e.fileId));
    return true;
  }
  void SearchStarts() override { log.push_back("search"); }
  void SearchEnded() override { log.push_back("searched"); }
  void LoadSlot(uint8_t slot, const CDAT_ITEM& e) override {
    log.push_back("load " + std::to_string(slot) + " " + std::to_string(e.fileId));
  }
  void BuildMotionList(const CDAT_ITEM& e, bool byRace) override {
    log.push_back(std::string("motions ") + (byRace ? "race " : "npc ") + std::to_string(e.fileId));
  }
  void Refill(uint16_t id, uintptr_t w) override {
    log.push_back("refill " + std::to_string(id) + " " + std::to_string(w));
  }
};

TEST(NumberDisplay, StepFileIdDisplay) {
  StepHost host;
  host.models = {1500, 2799};
  // The probes of the search lie between its start and end; the load follows the end.
  EXPECT_TRUE(StepFileIdDisplay("1400", K_VK_ADD, false, host));
  EXPECT_EQ(host.log, (std::vector<std::string>{"search", "probe 1500", "searched", "load 0 1500",
                                                "motions npc 1500", "refill 4600 1"}));
  host.log.clear();
  EXPECT_TRUE(StepFileIdDisplay("******", K_VK_SUBTRACT, false, host));  // 0 - 1 wraps to 2799
  // Entry 3 follows "search", "probe 2799" and "searched".
  EXPECT_EQ(host.log[3], "load 0 2799");
  host.log.clear();
  // Return steps by 0, so the function ends before the host is called at all.
  EXPECT_FALSE(StepFileIdDisplay("1500", K_VK_RETURN, false, host));
  EXPECT_TRUE(host.log.empty());
  host.models.clear();  // empty table: returns after one pass, changes nothing
  EXPECT_FALSE(StepFileIdDisplay("1500", K_VK_ADD, true, host));
  // SearchEnded follows SearchStarts even when nothing is found, so a host can undo in the second
  // call what it did in the first.
  EXPECT_EQ(host.log, (std::vector<std::string>{"search", "searched"}));
}

}  // namespace
