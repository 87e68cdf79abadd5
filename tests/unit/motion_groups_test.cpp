// Motion groups: runs of equal 3-character prefix and the groups each run length gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/character_model.h"
#include "model/motion_groups.h"

namespace {

struct Motion {
  const char* name;
  uint8_t category;
};

std::vector<CMOTION_ENTRY> Entries(const std::vector<Motion>& list) {
  std::vector<CMOTION_ENTRY> out;
  for (const Motion& m : list) {
    CMOTION_ENTRY e{};
    // The entry starts zeroed and the copy stops one byte short of the array, so the name ends in
    // a zero even if a longer text is cut.
    std::strncpy(e.name, m.name, sizeof e.name - 1);
    e.category = m.category;
    // Frames and speed are the same throughout, so differences between groups come from names and
    // categories alone.
    e.frames = 10;
    e.speed = 1.0f;
    out.push_back(e);
  }
  return out;
}

// "name/category[i,j,...]" for every group, space separated.
std::string Describe(const std::vector<CMOTION_GROUP>& groups) {
  std::string out;
  for (const CMOTION_GROUP& g : groups) {
    if (!out.empty()) out += " ";
    out += g.name + "/" + std::to_string(g.category) + "[";
    // Indices are printed in stored order, not sorted, so a comparison also pins the order of
    // motions inside a group: [0,1,3] and [1,0,3] differ.
    for (size_t i = 0; i < g.motionIndices.size(); ++i)
      out += (i ? "," : "") + std::to_string(g.motionIndices[i]);
    out += "]";
  }
  return out;
}

std::string Groups(const std::vector<Motion>& list) {
  std::vector<CMOTION_ENTRY> entries = Entries(list);
  std::vector<CMOTION_GROUP> groups;
  // Nothing sorts here: the entries go in as listed, so a table row has to be in name order
  // already. An empty list is passed as a null pointer with count 0.
  MakeMotionGroups(entries.empty() ? nullptr : entries.data(), int32_t(entries.size()), groups);
  return Describe(groups);
}

}  // namespace

// The length of a run decides which of its motions are combined. A group of three takes the
// category of its middle index: in case "4" the categories are 0 to 3, so [0,1,3] has category 1
// and [0,2,3] category 2. Runs of 9 and 10 give no group, yet the runs around them keep their own.
TEST(MotionGroups, EveryRunLength) {
  // clang-format off
  const struct {
    const char* what;
    // The position in this list is the index shown in brackets. Equal prefixes form one run only
    // when adjacent: in the last case "ABC" parts the two "abc" motions, which gives three groups.
    std::vector<Motion> motions;  // already in name order
    const char* groups;           // after "None/0[-1] "
  } cases[] = {
    {"1", {{"abc00000", 2}}, "abc/2[0]"},
    {"2, other 4-character names", {{"abc10000", 0}, {"abc20001", 2}}, "abc/0[0,1]"},
    {"2, same name, same category", {{"abcd0000", 1}, {"abcd0001", 1}}, "abcA/1[0] abcB/1[1]"},
    {"2, same name, other category", {{"abcd0000", 1}, {"abcd0001", 2}}, "abc/1[0] abc/2[1]"},
    {"3, first two differ", {{"abc00000", 0}, {"abc10001", 1}, {"abc10002", 2}}, "abc/1[0,1,2]"},
    {"3, first two alike", {{"abcd0000", 0}, {"abcd0001", 1}, {"abce0002", 2}},
     "abc/0[0] abcA/1[1] abcB/2[2]"},
    {"4", {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}},
     "abc/1[0,1,3] abc/2[0,2,3]"},
    {"5",
     {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}, {"abc00004", 0}},
     "abc/1[0,1,4] abcA/2[0,2,4] abcB/3[0,3,4]"},
    {"5, sl1",
     {{"sl100000", 0}, {"sl100001", 1}, {"sl100002", 2}, {"sl100003", 3}, {"sl100004", 0}},
     "sl1/2[0,2,4]"},
    {"6, second last has digit 1",
     {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}, {"abc10004", 0},
      {"abc20005", 1}},
     "abc/2[0,2,5] abc/3[0,3,5] abc/0[1,4,5]"},
    {"6, otherwise",
     {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}, {"abc00004", 0},
      {"abc10005", 1}},
     "abcA/2[0,2,4] abcB/3[1,3,5]"},
    {"7",
     {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}, {"abc00004", 0},
      {"abc00005", 1}, {"abc00006", 2}},
     "abc/2[0,2,5] abc/3[0,3,5] abc/0[1,4,6]"},
    {"8",
     {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}, {"abc00004", 0},
      {"abc00005", 1}, {"abc00006", 2}, {"abc00007", 3}},
     "abc/2[0,2,6] abcA/3[0,3,6] abcB/0[0,4,6] abc/1[1,5,7]"},
    {"9: none",
     {{"abc00000", 0}, {"abc00001", 1}, {"abc00002", 2}, {"abc00003", 3}, {"abc00004", 0},
      {"abc00005", 1}, {"abc00006", 2}, {"abc00007", 3}, {"abc00008", 0}},
     ""},
    {"several runs",
     {{"aaa00000", 1}, {"bbbb0001", 2}, {"bbbb0002", 2}, {"ccc00003", 3}},
     "aaa/1[0] bbbA/2[1] bbbB/2[2] ccc/3[3]"},
    {"a run of 10 between others",
     {{"aaa00000", 0}, {"bbb00001", 0}, {"bbb00002", 0}, {"bbb00003", 0}, {"bbb00004", 0},
      {"bbb00005", 0}, {"bbb00006", 0}, {"bbb00007", 0}, {"bbb00008", 0}, {"bbb00009", 0},
      {"bbb00010", 0}, {"ccc00011", 1}},
     "aaa/0[0] ccc/1[11]"},
    {"prefixes are compared exactly",
     {{"abc00000", 0}, {"ABC00001", 1}, {"abc00002", 2}},
     "abc/0[0] ABC/1[1] abc/2[2]"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The build puts "None" with index -1 first. The extra space is added only if groups follow,
    // so case "9: none" expects "None/0[-1]" alone.
    std::string expected = std::string("None/0[-1]") + (*c.groups ? " " : "") + c.groups;
    EXPECT_EQ(Groups(c.motions), expected) << c.what;
  }
  EXPECT_EQ(Groups({}), "None/0[-1]");
}

TEST(MotionGroups, SortsOncePerBuild) {
  CCHARACTER_MODEL model;
  model.motions = Entries({{"bbb00000", 1}, {"Abc00002", 0}, {"abc00001", 0}, {"aab00003", 2}});
  // Flag 0 makes the build sort the entries before it forms groups, and then set the flag to 1.
  model.motionsSorted = 0;
  std::vector<CMOTION_GROUP> groups;
  groups.resize(3);  // emptied first
  model.BuildMotionGroups(groups);
  EXPECT_EQ(model.motionsSorted, 1);
  // Locale order: "aab" < "abc00001" < "Abc00002" (digits before case) < "bbb".
  EXPECT_STREQ(model.motions[0].name, "aab00003");
  EXPECT_STREQ(model.motions[1].name, "abc00001");
  EXPECT_STREQ(model.motions[2].name, "Abc00002");
  EXPECT_STREQ(model.motions[3].name, "bbb00000");
  // Categories move with their names: "bbb" came first with category 1 and is now index 3. "abc"
  // and "Abc" sort side by side but stay separate groups.
  EXPECT_EQ(Describe(groups), "None/0[-1] aab/2[0] abc/0[1] Abc/0[2] bbb/1[3]");

  // A second refill keeps the order the indices refer to.
  std::swap(model.motions[0], model.motions[3]);
  // The flag is still 1, so the swapped entries are taken as they stand and "bbb" becomes index 0.
  // A new sort would move it back to index 3.
  model.BuildMotionGroups(groups);
  EXPECT_STREQ(model.motions[0].name, "bbb00000");
  EXPECT_EQ(Describe(groups), "None/0[-1] bbb/1[0] abc/0[1] Abc/0[2] aab/2[3]");
}
