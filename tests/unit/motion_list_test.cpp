// Motion DATs by race and equipment, the motion entries found in them, and the name orders.
#include <gtest/gtest.h>

#include <sstream>

#include "model/character_model.h"
#include "model/motion_list.h"
#include "model/text_compare.h"
#include "model_fixtures.h"

using namespace modeltest;

namespace {

// "folder-file" texts of one pass.
std::vector<std::string> PassFiles(int race, int pass, const CMOTION_ATTRIBUTES& at) {
  std::vector<std::string> out;
  // The list is turned into text in the order returned, so a DAT read too early or too late fails
  // the comparison as well.
  for (int32_t n : MotionDatNumbers(race, pass, at)) {
    int32_t folder = 0, file = 0;
    MotionDatFolderFile(n, folder, file);
    out.push_back(std::to_string(folder) + "-" + std::to_string(file));
  }
  return out;
}

std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// One string per pass; the pass number is also the category that the motions of those DATs
// receive.
struct RaceFiles {
  const char* label;
  const char* passes[4];
};

// Every race with all attribute bytes 0: the DATs of each category, in reading order.
const RaceFiles ALL_ZERO[] = {
    {"Hume-M",
     {"32-40 32-41 32-42 32-43 32-44 32-45 32-46 32-47 32-48 32-49 32-50 32-51 "
      "123-13 123-14 123-15 123-16 123-17 123-18",
      "27-82 27-83 27-85",
      "32-13 32-22 108-100 108-112 108-104 108-116 95-5 95-6 95-7 95-8 95-9 95-10",
      "90-14 90-15 90-16 90-17"}},
    {"Hume-F",
     {"37-13 37-14 37-15 37-16 37-17 37-18 37-19 37-20 37-21 37-22 37-23 37-24 "
      "123-22 123-23 123-24 123-25 123-26 123-27",
      "32-58 32-59 32-61",
      "36-117 36-125 110-19 110-31 110-23 110-35 95-14 95-15 95-16 95-17 95-18 95-19",
      "90-20 90-21 90-22 90-23"}},
    {"Elvaan-M",
     {"41-114 41-115 41-116 41-117 41-118 41-119 41-120 41-121 41-122 41-123 41-124 41-125 "
      "123-31 123-32 123-33 123-34 123-35 123-36",
      "37-31 37-32 37-34",
      "41-84 41-94 111-66 111-78 111-70 111-82 95-23 95-24 95-25 95-26 95-27 95-28",
      "90-26 90-27 90-28 90-29"}},
    {"Elvaan-F",
     {"46-75 46-76 46-77 46-78 46-79 46-80 46-81 46-82 46-83 46-84 46-85 46-86 "
      "123-40 123-41 123-42 123-43 123-44 123-45",
      "42-4 42-5 42-7",
      "46-57 46-63 112-113 112-119 112-115 112-121 95-32 95-33 95-34 95-35 95-36 95-37",
      "90-32 90-33 90-34 90-35"}},
    {"Tarutaru-M",
     {"51-37 51-38 51-39 51-40 51-41 51-42 51-43 51-44 51-45 51-46 51-47 51-48 "
      "123-49 123-50 123-51 123-52 123-53 123-54",
      "46-93 46-94 46-96",
      "51-19 51-25 114-20 114-29 114-23 114-32 95-41 95-42 95-43 95-44 95-45 95-46",
      "90-38 90-39 90-40 90-41"}},
    {"Tarutaru-F",
     {"51-71 51-72 51-73 51-74 51-75 51-76 51-77 51-78 51-79 51-80 51-81 51-82 "
      "123-58 123-59 123-60 123-61 123-62 123-63",
      "46-93 46-94 46-96",
      "51-19 51-25 114-20 114-29 114-23 114-32 95-41 95-42 95-43 95-44 95-45 95-46",
      "90-38 90-39 90-40 90-41"}},
    {"Mithra",
     {"56-41 56-42 56-43 56-44 56-45 56-46 56-47 56-48 56-49 56-50 56-51 56-52 "
      "123-67 123-68 123-69 123-70 123-71 123-72",
      "51-89 51-90 51-92",
      "56-14 56-23 115-61 115-73 115-65 115-77 95-50 95-51 95-52 95-53 95-54 95-55",
      "90-44 90-45 90-46 90-47"}},
    {"Galka",
     {"61-8 61-9 61-10 61-11 61-12 61-13 61-14 61-15 61-16 61-17 61-18 61-19 "
      "123-76 123-77 123-78 123-79 123-80 123-81",
      "56-59 56-60 56-62",
      "60-112 60-120 116-108 116-117 116-111 116-120 95-59 95-60 95-61 95-62 95-63 95-64",
      "90-50 90-51 90-52 90-53"}},
};

}  // namespace

TEST(MotionListDats, EveryRaceWithAllAttributesZero) {
  for (const RaceFiles& race : ALL_ZERO) {
    SCOPED_TRACE(race.label);
    const int r = MotionRaceIndex(race.label);
    size_t total = 0;
    for (int pass = 0; pass < 4; ++pass) {
      // Both sides are compared as lists, so order and count matter, not just which DATs occur.
      EXPECT_EQ(PassFiles(r, pass, CMOTION_ATTRIBUTES()), Split(race.passes[pass]))
          << "pass " << pass;
      total += Split(race.passes[pass]).size();
    }
    // 18 + 3 + 12 + 4 DATs. The sum is taken from the expected texts, so it guards the table
    // itself against a lost entry.
    EXPECT_EQ(total, 37u);
  }
}

// Labels have to match exactly. Unknown ones, such as "galka" or "Galka " with a blank, fall back
// to 0, the same index as Hume-M.
TEST(MotionListDats, RaceLabels) {
  const std::pair<const char*, int> cases[] = {
      {"Hume-M", 0},     {"Hume-F", 1},     {"Elvaan-M", 2}, {"Elvaan-F", 3},
      {"Tarutaru-M", 4}, {"Tarutaru-F", 5}, {"Mithra", 6},   {"Galka", 7},
      {"", 0},           {"galka", 0},      {"Galka ", 0},   {"Tarutaru", 0}};
  for (const auto& c : cases) EXPECT_EQ(MotionRaceIndex(c.first), c.second) << c.first;
}

TEST(MotionListDats, FolderAndFileOfNumbers) {
  // A number is folder x 1000 + file, and a file of 128 or more carries into the next folder:
  // 60142 is folder 60, file 142, which becomes folder 61, file 14.
  const struct {
    int32_t n, folder, file;
  } cases[] = {{27082, 27, 82},    {60127, 60, 127}, {60128, 61, 0}, {60142, 61, 14},
               {108100, 108, 100}, {41128, 42, 0},   {0, 0, 0}};
  for (const auto& c : cases) {
    // Starting from -1 shows that both outputs are written, even where the right answer is 0.
    int32_t folder = -1, file = -1;
    MotionDatFolderFile(c.n, folder, file);
    EXPECT_EQ(folder, c.folder) << c.n;
    EXPECT_EQ(file, c.file) << c.n;
  }
}

// The weapon DATs that open the Battle pass.
TEST(MotionListDats, WeaponClassesOfTheMainWeapon) {
  // With type 0 the two DATs are B and B + C, as in ALL_ZERO: 32-13 and 32-22 for Hume-M, so C is
  // 9. Type 0x08 has x = 7 there, which gives 32-20 and 32-29. Body variant 2 doubles the step C
  // for the second DAT and leaves the first alone.
  const struct {
    const char* label;
    uint8_t mainWeaponType, bodyVariant;
    const char* first2;
  } cases[] = {
      {"Galka", 0x03, 0, "60-115 60-123"},   // class 3 below D: B + 3, B + C + 3
      {"Galka", 0x13, 0, "60-115 60-123"},   // high bits are not the class
      {"Galka", 0x0F, 2, "60-126 61-14"},    // x = 14; B + 2C + 14 crosses into folder 61
      {"Galka", 0x04, 0, "99-117 99-119"},   // class D: F, F + G (G = 2)
      {"Galka", 0x08, 0, "99-118 99-120"},   // class E: F + 1, F + G + 1
      {"Galka", 0x08, 2, "99-118 99-122"},   // F + 2G + 1
      {"Galka", 0x0A, 0, "60-119 60-127"},   // class 10: x = C - 1 = 7
      {"Elvaan-F", 0x06, 0, "46-61 46-67"},  // x = w - 2 = 4 for race 3
      {"Elvaan-F", 0x07, 0, "99-21 99-23"},  // class E
      {"Elvaan-F", 0x0A, 0, "46-62 46-68"},  // x = C - 1 = 5
      {"Elvaan-F", 0x05, 2, "99-20 99-24"},  // class D with variant: F + 2G
      {"Hume-M", 0x07, 0, "98-55 98-56"},    // class D
      {"Hume-M", 0x07, 2, "98-55 98-57"},
      {"Hume-M", 0x08, 0, "32-20 32-29"},      // above D: x = w - 1 = 7
      {"Hume-M", 0x0A, 0, "32-21 32-30"},      // x = C - 1 = 8
      {"Tarutaru-F", 0x02, 2, "51-21 51-33"},  // B + 2C + 2
  };
  for (const auto& c : cases) {
    CMOTION_ATTRIBUTES at;
    at.mainWeaponType = c.mainWeaponType;
    at.bodyVariant = c.bodyVariant;
    std::vector<std::string> files = PassFiles(MotionRaceIndex(c.label), 2, at);
    // Has to stop the test on failure, because the next check reads files[0] and files[1].
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files[0] + " " + files[1], c.first2)
        << c.label << " type " << int(c.mainWeaponType) << " variant " << int(c.bodyVariant);
  }
}

TEST(MotionListDats, BodyVariantAndSubWeapon) {
  const int humeM = 0;
  CMOTION_ATTRIBUTES variant;
  // Variant 2 replaces the later part of each block and keeps the earlier part: 32-46 to 32-51
  // become 32-52 to 32-57, while 32-40 to 32-45 stay.
  variant.bodyVariant = 2;
  EXPECT_EQ(PassFiles(humeM, 0, variant),
            Split("32-40 32-41 32-42 32-43 32-44 32-45 32-52 32-53 32-54 32-55 32-56 32-57 "
                  "123-13 123-14 123-15 123-19 123-20 123-21"));
  EXPECT_EQ(PassFiles(humeM, 1, variant), Split("27-82 27-83 27-86"));
  // The main weapon step doubles from 9 to 18, so 32-22 becomes 32-31. The second DAT of each
  // sub-weapon pair moves by 4, from 108-104 to 108-108.
  EXPECT_EQ(PassFiles(humeM, 2, variant),
            Split("32-13 32-31 108-100 108-112 108-108 108-120 95-5 95-6 95-7 95-11 95-12 95-13"));
  EXPECT_EQ(PassFiles(humeM, 3, variant), Split("90-14 90-15 90-18 90-19"));

  CMOTION_ATTRIBUTES sub1;  // sub flag 1: A + 2 and no sub-weapon DATs
  sub1.subWeaponFlag = 1;
  EXPECT_EQ(PassFiles(humeM, 1, sub1), Split("27-82 27-84 27-85"));
  EXPECT_EQ(PassFiles(humeM, 2, sub1), Split("32-13 32-22 95-5 95-6 95-7 95-8 95-9 95-10"));

  CMOTION_ATTRIBUTES subClass;  // sub class 1 of the dual-wield DATs
  // The class is added to each of the four sub-weapon DATs: 108-100 becomes 108-101, and 108-104
  // becomes 108-105.
  subClass.subWeaponType = 1;
  EXPECT_EQ(PassFiles(humeM, 2, subClass),
            Split("32-13 32-22 108-101 108-113 108-105 108-117 95-5 95-6 95-7 95-8 95-9 95-10"));
  // Class and variant add up: 108-104 + 1 + 4 gives 108-109.
  subClass.bodyVariant = 2;
  EXPECT_EQ(PassFiles(humeM, 2, subClass),
            Split("32-13 32-31 108-101 108-113 108-109 108-121 95-5 95-6 95-7 95-11 95-12 95-13"));

  CMOTION_ATTRIBUTES subAtK;  // sub class K (4 for Hume-M) adds none
  subAtK.subWeaponType = 4;
  EXPECT_EQ(PassFiles(humeM, 2, subAtK).size(), 8u);
  // Class 3 is the last one below K, so the four sub-weapon DATs are back: 8 + 4 = 12.
  subAtK.subWeaponType = 3;
  EXPECT_EQ(PassFiles(humeM, 2, subAtK).size(), 12u);

  CMOTION_ATTRIBUTES sub2;  // flag 2: A + 1 like flag 0, but no sub-weapon DATs
  sub2.subWeaponFlag = 2;
  EXPECT_EQ(PassFiles(humeM, 1, sub2), Split("27-82 27-83 27-85"));
  EXPECT_EQ(PassFiles(humeM, 2, sub2).size(), 8u);
}

// BuildMotionList over fake files: reading order, categories, names and entry fields.
class MotionListBuild : public ::testing::Test {
 protected:
  void SetUp() override { model.Initialize(&host); }

  // Puts one motion chunk named after its order into every DAT of the race's list.
  std::vector<std::string> FillRace(int race) {
    // Holds the paths in reading order, so a test can compare it directly with the host's log of
    // reads.
    std::vector<std::string> paths;
    for (int pass = 0; pass < 4; ++pass) {
      // The fixture asks the same function as the model for its DATs. Tests built on it check the
      // reading; the numbers themselves are checked against ALL_ZERO above.
      for (const std::string& ff : PassFiles(race, pass, CMOTION_ATTRIBUTES())) {
        const size_t dash = ff.find('-');
        const std::string path = FakeHost::Path(1, ff.substr(0, dash), ff.substr(dash + 1));
        char name[5];
        // The name has to be four characters plus the ending zero to fit. File 18 overall, the
        // first of pass 1, is "p118".
        std::snprintf(name, sizeof name, "p%d%02d", pass, int(paths.size() % 100));
        host.files[path] = SimpleMotion(name, 10, 1);
        paths.push_back(path);
      }
    }
    return paths;
  }

  // Declared before the model, so it is destroyed after it; the model is given its address in
  // SetUp.
  FakeHost host;
  CCHARACTER_MODEL model;
};

TEST_F(MotionListBuild, HumeMReadsThe37FilesInOrderWithTheirCategories) {
  std::vector<std::string> paths = FillRace(0);
  CDAT_ITEM race;
  race.label = "Hume-M";
  // Preset to 1 to show that a successful build clears it; otherwise the next group build would
  // skip the sort.
  model.motionsSorted = 1;
  // With 1 as second argument the label selects the DATs; the item's folder and file are not
  // filled in.
  ASSERT_TRUE(model.BuildMotionList(race, 1));
  EXPECT_EQ(host.reads, paths);
  ASSERT_EQ(model.MotionCount(), 37);
  EXPECT_EQ(model.motionsSorted, 0);
  const int perPass[4] = {18, 3, 12, 4};
  // Counts on through all passes, because the running number in the names does not restart with a
  // new category.
  int i = 0;
  for (int pass = 0; pass < 4; ++pass)
    for (int k = 0; k < perPass[pass]; ++k, ++i) {
      const CMOTION_ENTRY& e = model.motions[i];
      EXPECT_EQ(e.category, pass) << i;
      char expected[16];
      // A stored name is the chunk name plus the running number padded to four digits. Entry 18 is
      // "p118" + "0018".
      std::snprintf(expected, sizeof expected, "p%d%02d%04d", pass, i, i);
      EXPECT_STREQ(e.name, expected);
      // The entry keeps where its DAT lies, which is what playing needs to read the file again.
      EXPECT_EQ(FakeHost::Path(e.romSet, e.folder, e.file), paths[i]);
      // Counted from the start of the file: the 16-byte chunk header and 10 more bytes come before
      // the track records.
      EXPECT_EQ(e.trackOffset, 26);
      EXPECT_EQ(e.tracks, 1);
      EXPECT_EQ(e.frames, 10);
      EXPECT_EQ(e.speed, 1.0f);
    }
}

TEST_F(MotionListBuild, AMissingDatEmptiesTheWholeList) {
  std::vector<std::string> paths = FillRace(7);
  // The 31st DAT is removed, so 30 have been read and their motions must be dropped again: a
  // failed build leaves no partial list.
  host.files.erase(paths[30]);
  CDAT_ITEM race;
  race.label = "Galka";
  model.motionsSorted = 1;
  EXPECT_FALSE(model.BuildMotionList(race, 1));
  EXPECT_EQ(host.reads.size(), 31u);  // stops at the missing file
  EXPECT_TRUE(model.motions.empty());
  EXPECT_EQ(model.motionsSorted, 1);  // kept
  EXPECT_EQ(host.info.back(), "The file " + paths[30] + " could not be found.");
  // The groups then hold "None" alone, and playing a stale index is refused.
  std::vector<CMOTION_GROUP> groups;
  model.BuildMotionGroups(groups);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "None");
  // Index 0 would be valid in a filled list. It is checked against the current list, which is
  // empty.
  EXPECT_FALSE(model.CombineMotions({0}));
  EXPECT_EQ(model.tracksPerFrame, 0);
}

TEST_F(MotionListBuild, NpcDatGivesOnePassOfCategoryZero) {
  Bytes texture = Chunk(0x20, Bytes(40, 0), "tex0");
  Bytes shortMotion = Chunk(0x2B, Bytes(0), "shrt");  // no room for its counts
  // The name ends at its first zero byte, so the number follows directly: "ab" + "0001", not at a
  // fixed column.
  Bytes named = SimpleMotion(std::string("ab\0\0", 4).c_str(), 5, 2, 0.5f);
  host.files["1/200/7.dat"] =
      Join({SimpleMotion("idl0", 30, 3), texture, shortMotion, named, SimpleMotion("idl0", 20, 1)});
  CDAT_ITEM npc;
  npc.romSet = 1;
  npc.folder = "200";
  npc.file = "7";
  npc.label = "Galka";  // the label plays no part without byRace
  ASSERT_TRUE(model.BuildMotionList(npc, 0));
  // The texture and the motion chunk that is too short add no entry and use up no running number,
  // so the names end in 0, 1 and 2.
  ASSERT_EQ(model.MotionCount(), 3);
  EXPECT_STREQ(model.motions[0].name, "idl00000");
  EXPECT_STREQ(model.motions[1].name, "ab0001");
  EXPECT_STREQ(model.motions[2].name, "idl00002");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(model.motions[i].category, 0);
  // Skipped chunks still count towards the offset, since it is measured from the start of the file
  // and not from the previous motion.
  const int32_t secondStart =
      int32_t(SimpleMotion("idl0", 30, 3).size() + texture.size() + shortMotion.size());
  EXPECT_EQ(model.motions[1].trackOffset, secondStart + 26);
  EXPECT_EQ(model.motions[1].frames, 5);
  EXPECT_EQ(model.motions[1].tracks, 2);
  EXPECT_EQ(model.motions[1].speed, 0.5f);
}

TEST_F(MotionListBuild, ChunkWalkStopsAtABrokenHeaderAndEmptyDatsAreFine) {
  Bytes first = SimpleMotion("aaa0", 4, 1);
  Bytes broken = SimpleMotion("bbb0", 4, 1);
  // The word at offset 4 holds the chunk type in its low seven bits and the size above them. The
  // type stays 0x2B, so the size of 1000 alone breaks the chunk.
  PutU32(broken, 4, 0x2B | (1000u << 7));  // claims more than the file holds
  // The third chunk is intact but is not reached: without a valid size for the second, its start
  // is unknown.
  host.files["1/1/1.dat"] = Join({first, broken, SimpleMotion("ccc0", 4, 1)});
  host.files["1/1/2.dat"] = Bytes();
  host.files["1/1/3.dat"] = Bytes(7, 0xFF);  // not even a header
  for (const char* file : {"1", "2", "3"}) {
    CDAT_ITEM npc;
    npc.romSet = 1;
    npc.folder = "1";
    npc.file = file;
    // An empty DAT, or one too short for a header, is a success with no motions, unlike a missing
    // file.
    ASSERT_TRUE(model.BuildMotionList(npc, 0)) << file;
    // The same model is used for the three files, so a count of 0 for "2" also shows that the
    // motion from "1" was cleared.
    EXPECT_EQ(model.MotionCount(), std::string(file) == "1" ? 1 : 0) << file;
  }
}

TEST(MotionNameOrder, LocaleTextOrder) {
  // Case and hyphens matter only when the rest is equal: "Abc" comes before "abd", and "co-op" is
  // placed like "coop", just after it and still before "cop". An underscore does count and comes
  // before digits.
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "abd", -1},    {"abc", "abc", 0},    {"a", "A", -1},
      {"A", "b", -1},        {"Zeta", "alpha", 1}, {"Abc", "abd", -1},
      {"_a", "0", -1},       {"9", "a", -1},       {"ab", "abc", -1},
      {"coop", "co-op", -1}, {"co-op", "cop", -1}, {"a b", "a_b", -1},
      {"~", "+", -1},        {"+", "0", -1},       {"idl00003", "Idl00001", 1},
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    const int r = CompareLocaleText(c.a, c.b);
    // The reversed call must give the opposite sign, and 0 for equal texts; a sort with a
    // one-sided comparison has no defined order.
    const int back = CompareLocaleText(c.b, c.a);
    // Reduced to -1, 0 or 1, because only the sign of the result is fixed, not its size.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(MotionNameOrder, Comparators) {
  CMOTION_ENTRY a{}, b{};
  std::strcpy(a.name, "atk00012");
  std::strcpy(b.name, "Atk00003");
  EXPECT_GT(CompareMotionNames(&a, &b), 0);  // case comes after the digits
  std::strcpy(b.name, "atk00012");
  EXPECT_EQ(CompareMotionNames(&a, &b), 0);

  const struct {
    // Positions have to be compared as unsigned values. Returning the difference as a signed int
    // would turn 0xFFFFFFFF - 5 into -6 and put the chunk that was not found first.
    uint32_t pa;
    const char* na;
    uint32_t pb;
    const char* nb;
    int sign;
  } cases[] = {
      {10, "zzz0", 11, "aaa0", -1},         // position first
      {0xFFFFFFFFu, "aaa0", 5, "zzz0", 1},  // not found sorts last
      {7, "ws01", 7, "ws00", 1},            // same position: by name
      {7, "ws00", 7, "ws00", 0},
  };
  for (const auto& c : cases) {
    CMOTION_CHUNK x{}, y{};
    x.position = c.pa;
    y.position = c.pb;
    std::strcpy(x.name, c.na);
    std::strcpy(y.name, c.nb);
    const int r = CompareMotionChunks(&x, &y);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.na << " vs " << c.nb;
  }
}

TEST_F(MotionListBuild, RunningNumbersBeyondFourDigitsFitAndTheListStopsAtItsCount) {
  // Without track records the chunk stays small, which matters with 65536 copies in one DAT.
  const Bytes one = SimpleMotion("abcd", 3, 0);
  Bytes dat;
  // One chunk more than the list can hold, so the limit is reached by the last chunk.
  for (int i = 0; i < 65536; ++i) dat.insert(dat.end(), one.begin(), one.end());
  host.files["1/5/5.dat"] = dat;
  CDAT_ITEM npc;
  npc.romSet = 1;
  npc.folder = "5";
  npc.file = "5";
  // Reaching the limit is no failure: the build returns true, keeps the first 65535 motions and
  // reports the cut.
  ASSERT_TRUE(model.BuildMotionList(npc, 0));
  ASSERT_EQ(model.MotionCount(), 65535);
  EXPECT_EQ(model.motions.size(), 65535u);
  EXPECT_STREQ(model.motions[9999].name, "abcd9999");
  // Four digits are the minimum width, not the maximum. From 10000 on, a name has nine characters
  // and needs ten bytes with its ending zero.
  EXPECT_STREQ(model.motions[10000].name, "abcd10000");
  EXPECT_STREQ(model.motions[65534].name, "abcd65534");
  EXPECT_EQ(host.info.back(), "Too many motions: the motion list ends at 65535 motions.");
}
