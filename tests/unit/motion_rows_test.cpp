// The motion list control's rows: groups of the chosen category, weapon-skill entries, and
// which row a selection plays.
#include <gtest/gtest.h>

#include <map>

#include "model/character_model.h"
#include "panel/motion_rows.h"
#include "model_fixtures.h"

using namespace modeltest;

namespace {

class MotionRows : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Initialize(&host);
    // Sorted: aaa (Emotions), bbbA / bbbB (Battle), ccc (Battle), ddd (Common).
    host.files["1/10/1.dat"] =
        Join({SimpleMotion("ccc0", 8, 2), SimpleMotion("bbbb", 6, 1), SimpleMotion("aaa0", 5, 1),
              SimpleMotion("bbbb", 9, 3), SimpleMotion("ddd0", 4, 1)});
    CDAT_ITEM npc;
    npc.romSet = 1;
    npc.folder = "10";
    npc.file = "1";
    ASSERT_TRUE(model.BuildMotionList(npc, 0));
    for (int i = 0; i < model.MotionCount(); ++i)  // categories by name, as a race would give
      model.motions[i].category = uint8_t(model.motions[i].name[0] == 'a'   ? 0
                                          : model.motions[i].name[0] == 'd' ? 1
                                                                            : 2);
  }

  LIST_FILE_READER Reader() {
    return [this](const std::string& path, std::string& bytes) {
      auto it = listFiles.find(path);
      if (it == listFiles.end()) return fileio::READ_RESULT::MISSING;
      bytes = it->second;
      return fileio::READ_RESULT::READ;
    };
  }
  LIST_INFO_SINK Info() {
    return [this](const std::string& text) { host.info.push_back(text); };
  }

  FakeHost host;
  CCHARACTER_MODEL model;
  CMOTION_ROWS rows;
  std::map<std::string, std::string> listFiles;
};

}  // namespace

TEST_F(MotionRows, GroupModeOffersNoneAndTheGroupsOfTheCategory) {
  std::vector<std::string> texts;
  ASSERT_TRUE(rows.RefillGroups(model, 2, texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"None", "bbbA", "bbbB", "ccc"}));
  EXPECT_EQ(rows.rowGroups, (std::vector<int32_t>{0, 2, 3, 4}));
  EXPECT_EQ(rows.shownRows, 4);
  EXPECT_EQ(rows.rowCount, 6);  // every group counts, not only the shown ones

  ASSERT_TRUE(rows.RefillGroups(model, 1, texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"None", "ddd"}));
  ASSERT_TRUE(rows.RefillGroups(model, 3, texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"None"}));
}

TEST_F(MotionRows, SelectionClampsAndPlaysTheRowsGroup) {
  std::vector<std::string> texts;
  ASSERT_TRUE(rows.RefillGroups(model, 2, texts));
  const struct { int32_t row, clamped; } clamps[] = {{-1, 0}, {0, 0}, {3, 3}, {4, 3}, {99, 3}};
  for (const auto& c : clamps) EXPECT_EQ(rows.ClampRow(c.row), c.clamped) << c.row;

  rows.PlayRow(model, 2, 2);  // bbbB: the second "bbbb" chunk, 9 frames, 3 tracks
  EXPECT_EQ(rows.currentRow, 2);
  EXPECT_EQ(model.frameCount, 9);
  EXPECT_EQ(model.tracksPerFrame, 3);
  rows.PlayRow(model, 2, 0);  // None
  EXPECT_EQ(model.tracksPerFrame, 0);
  EXPECT_EQ(model.frameCount, 0);

  // A row past the groups plays nothing, whatever was playing.
  rows.PlayRow(model, 2, 3);
  EXPECT_EQ(model.frameCount, 8);
  rows.PlayRow(model, 2, 7);
  EXPECT_EQ(model.frameCount, 0);
  EXPECT_TRUE(model.keys.empty());

  // After the list was disabled no group is left to play.
  rows.Disable();
  rows.PlayRow(model, 2, 1);
  EXPECT_EQ(model.frameCount, 0);

  CMOTION_ROWS empty;
  EXPECT_EQ(empty.ClampRow(5), 0);
}

TEST_F(MotionRows, WeaponSkillModeReadsBothListsAndPlaysTheEntry) {
  listFiles["P\\List\\Elvaan-M_WS.lst"] = ";comment\n200-1,Skill A\r\n";
  listFiles["P\\OriginalList\\Elvaan-M.lst"] =
      "[Main]\n1-2,no\n[WS]\n5-6,My skill\n[Sub]\n3-4,no\n";
  std::vector<std::string> texts;
  rows.RefillWeaponSkills(2, 1, "P\\", Reader(), Info(), true, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"1-200-1:Skill A", "100-5-6:My skill"}));
  EXPECT_EQ(rows.rowCount, 2);
  EXPECT_EQ(rows.shownRows, 2);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1].romSet, 100);

  const Bytes main = Chunk(0x07, Bytes(160, 0), "main");
  Bytes mainWithName = main;
  std::memcpy(mainWithName.data() + 130, "sk1", 3);
  host.files["1/200/1.dat"] = Join({Chunk(0x01, Bytes(16, 0), "fill"), mainWithName,
                                    SimpleMotion("sk10", 12, 2), SimpleMotion("sk11", 12, 1)});
  rows.PlayRow(model, MOTION_TYPE_WS, rows.ClampRow(0));
  EXPECT_EQ(model.frameCount, 12);
  EXPECT_EQ(model.tracksPerFrame, 3);
  EXPECT_EQ(rows.currentRow, 0);
}

// The two weapon-skill lists of a refill share the list's row limit.
TEST_F(MotionRows, WeaponSkillListsStopAtTheRowLimit) {
  std::string text;
  for (size_t i = 0; i + 1 < LIST_ROW_LIMIT; ++i) text += "200-1,s\n";
  listFiles["P\\List\\Elvaan-M_WS.lst"] = text;
  listFiles["P\\OriginalList\\Elvaan-M.lst"] = "[WS]\n5-6,Mine\n5-7,Dropped\n";
  std::vector<std::string> texts;
  rows.RefillWeaponSkills(2, 1, "P\\", Reader(), Info(), false, texts);
  ASSERT_EQ(texts.size(), LIST_ROW_LIMIT);
  EXPECT_EQ(texts.back(), "Mine");
  EXPECT_EQ(rows.shownRows, int32_t(LIST_ROW_LIMIT));
  EXPECT_EQ(host.info, std::vector<std::string>{"The list file P\\OriginalList\\Elvaan-M.lst would "
                                                "take the list past 250000 rows: only its first "
                                                "1 is shown."});
}

TEST_F(MotionRows, WeaponSkillModeWithoutListsShowsTheNoListRow) {
  std::vector<std::string> texts;
  rows.RefillWeaponSkills(4, 1, "P\\", Reader(), Info(), false, texts);  // stem "Tarutaru"
  EXPECT_EQ(texts, (std::vector<std::string>{"No list was found."}));
  EXPECT_EQ(host.info, (std::vector<std::string>{
                           "The file P\\List\\Tarutaru_WS.lst could not be found.",
                           "The file P\\OriginalList\\Tarutaru.lst could not be found."}));
  // Its entry has ROM set 0: it names no DAT, so none is read or reported, and no motion plays.
  host.reads.clear();
  host.info.clear();
  rows.PlayRow(model, MOTION_TYPE_WS, 0);
  EXPECT_EQ(model.frameCount, 0);
  EXPECT_TRUE(host.reads.empty());
  EXPECT_TRUE(host.info.empty());
}
