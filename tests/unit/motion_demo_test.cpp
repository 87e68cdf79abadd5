// The motion readers on the generated demo game folder: every equipment combination of the
// demo lists finds all its motion DATs, its groups play, and its weapon skills play.
#include <gtest/gtest.h>

#ifdef KESTRUNE_GAMEDATA_DIR

#include <fstream>
#include <iterator>
#include <sstream>

#include "model/character_model.h"
#include "panel/list_files.h"
#include "panel/motion_rows.h"
#include "model_fixtures.h"

namespace {

// Both tests run a CCHARACTER_MODEL over real files below KESTRUNE_GAMEDATA_DIR: DATs come from
// game/, lists from program/. The first walks every body, main and sub row of the lists, rebuilds
// the motion list for each combination and plays its groups; the second fills the weapon skill
// rows and plays each shown one. Paths are joined by plain concatenation, so both folders keep
// their trailing slash.
const std::string GAME = std::string(KESTRUNE_GAMEDATA_DIR) + "/game/";
const std::string PROGRAM = std::string(KESTRUNE_GAMEDATA_DIR) + "/program/";

bool ReadFile(const std::string& path, std::string& bytes) {
  // Binary mode keeps DAT bytes unchanged on platforms that translate line ends in text mode.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Native paths: "\" of the program's names becomes "/".
std::string Native(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The fake host over the demo game folder's files.
class CDEMO_HOST : public modeltest::FakeHost {
 public:
  CDEMO_HOST() { noFactory = true; }
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                     uint32_t& size) override {
    std::string text;
    if (!ReadFile(path, text)) {
      info.push_back("The file " + path + " could not be found.");
      return false;
    }
    bytes.assign(text.begin(), text.end());
    size = uint32_t(bytes.size());
    return true;
  }
  std::string MakeDatPath(const CDAT_ITEM& item) override {
    if (item.romSet == 0) return "";
    // ROM set 1, folder 27, file 82 gives GAME + "ROM/27/82.dat"; set 2 gives "ROM2/", and any
    // other nonzero set falls back to "ROM/".
    return GAME + (item.romSet == 2 ? "ROM2/" : "ROM/") + item.folder + "/" + item.file + ".dat";
  }
};

std::vector<CDAT_ITEM> ListRows(const std::string& file) {
  std::string text;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be used
  // in a function that returns rows.
  EXPECT_TRUE(ReadFile(PROGRAM + "List/" + file, text)) << file;
  std::vector<CDAT_ITEM> rows;
  ParseListText(text, 1, nullptr, LIST_ROW_LIMIT, rows);
  return rows;
}

}  // namespace

TEST(MotionDemo, EveryEquipmentCombinationFindsItsMotionsAndPlaysItsGroups) {
  CDEMO_HOST host;
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  CDAT_ITEM race;
  race.romSet = 1;
  race.folder = "27";
  race.file = "82";
  race.label = "Hume-M";
  model.LoadSlot(0, race, 1);

  const std::vector<CDAT_ITEM> bodies = ListRows("Hume-M_Bd.lst");
  const std::vector<CDAT_ITEM> mains = ListRows("Hume-M_Main.lst");
  const std::vector<CDAT_ITEM> subs = ListRows("Hume-M_Sub.lst");
  // Without body rows the loops below would not run at all and the test would pass having checked
  // nothing.
  ASSERT_FALSE(bodies.empty());
  for (const CDAT_ITEM& body : bodies)
    for (const CDAT_ITEM& main : mains)
      for (const CDAT_ITEM& sub : subs) {
        SCOPED_TRACE(body.label + " / " + main.label + " / " + sub.label);
        model.LoadSlot(SLOT_BODY, body, 1);
        model.LoadSlot(SLOT_MAIN, main, 1);
        model.LoadSlot(SLOT_SUB, sub, 1);
        // Emptied for each combination, so that info[0] in the failure text is this build's first
        // message and not an earlier one's.
        host.info.clear();
        ASSERT_TRUE(model.BuildMotionList(race, 1)) << (host.info.empty() ? "" : host.info[0]);
        CMOTION_ROWS rows;
        for (uint8_t category = 0; category < 4; ++category) {
          std::vector<std::string> texts;
          ASSERT_TRUE(rows.RefillGroups(model, category, texts));
          // The loop below starts at row 1, so a single text would leave the category with nothing
          // played.
          EXPECT_GT(texts.size(), 1u) << "category " << int(category);
          for (int32_t row = 1; row < int32_t(texts.size()); ++row) {
            const std::vector<int32_t>* indices = rows.GroupIndicesOfRow(row);
            ASSERT_NE(indices, nullptr);
            EXPECT_TRUE(model.CombineMotions(*indices)) << texts[size_t(row)];
            // CombineMotions also returns true for an empty list or {-1}, leaving no motion; the
            // counts show that something really plays.
            EXPECT_GT(model.frameCount, 0) << texts[size_t(row)];
            EXPECT_GT(model.tracksPerFrame, 0) << texts[size_t(row)];
          }
        }
      }
}

TEST(MotionDemo, WeaponSkillsPlay) {
  CDEMO_HOST host;
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  CMOTION_ROWS rows;
  std::vector<std::string> texts;
  rows.RefillWeaponSkills(
      0, 1, PROGRAM,
      [](const std::string& path, std::string& bytes) {
        // The paths handed in may hold "\", which would not open as a folder separator outside
        // Windows.
        return ReadFile(Native(path), bytes) ? fileio::READ_RESULT::READ
                                             : fileio::READ_RESULT::MISSING;
      },
      [&host](const std::string& text) { host.info.push_back(text); }, false, texts);
  ASSERT_FALSE(texts.empty());
  // A missing list still yields a row with this text, so a non-empty result alone proves nothing.
  EXPECT_NE(texts[0], "No list was found.");
  for (int32_t row = 0; row < rows.shownRows; ++row) {
    rows.PlayRow(model, MOTION_TYPE_WS, row);
    EXPECT_GT(model.frameCount, 0) << texts[size_t(row)];
    EXPECT_GT(model.tracksPerFrame, 0) << texts[size_t(row)];
  }
}

#endif
