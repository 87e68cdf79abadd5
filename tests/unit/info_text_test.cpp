/*
 * Checks how the text of an information box changes when a message arrives, and the short texts
 * shown beside it. ComposeInfoText states the whole new content, and the table tests pin its rules
 * for replacing, appending and trimming. PlanInfoEdits must reach the same content through at most
 * two in-place edits, so the sequence test uses the composition as its reference and feeds each
 * result into the next step. The remaining tests cover the limit on repeated error lines, the
 * return to the help text and the motion speed table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/common.h"
#include "app/info_text.h"

namespace {

// An empty line between paragraphs. Its four bytes count towards the 1024 that old content may
// keep.
const std::string SEP = "\r\n\r\n";

std::string Para(char c, size_t n) { return std::string(n, c); }

TEST(InfoText, ComposeTable) {
  const std::string help = CONTROLS_HELP_TEXT;
  const std::string a600 = Para('a', 600), b600 = Para('b', 600), c600 = Para('c', 600);
  const std::string long1025 = Para('x', 1025);
  const std::string exact1024 = Para('y', 1020) + SEP;
  struct Case {
    const char* name;
    std::string current;
    std::string text;
    std::string content;
  };
  // Old content over 1024 bytes loses its first paragraph with the separator until it fits: 600 +
  // 4 + 421 is 1025, so 604 bytes go and 421 stay. If it is still too long and no separator is
  // left, all of it goes, but the new text still gets a separator in front. A leading backslash
  // skips all this and replaces the content.
  const Case cases[] = {
      {"help text replaced without separator", help, "first", "first"},
      {"later texts follow an empty line", "first", "second", "first" + SEP + "second"},
      {"empty box is not the help text", "", "msg", SEP + "msg"},
      {"help text with a suffix is old content", help + "!", "m", help + "!" + SEP + "m"},
      {"three paragraphs trimmed to the last", a600 + SEP + b600 + SEP + c600, "new",
       c600 + SEP + "new"},
      {"two paragraphs trimmed once", a600 + SEP + b600, "n", b600 + SEP + "n"},
      {"1024 characters are kept", exact1024, "n", exact1024 + SEP + "n"},
      {"over 1024 without separator dropped", long1025, "n", SEP + "n"},
      {"trim stops once short enough", a600 + SEP + Para('d', 421), "n",
       Para('d', 421) + SEP + "n"},
      {"paragraph left over 1024 without separator", a600 + SEP + long1025, "n", SEP + "n"},
      {"backslash replaces everything", "old" + SEP + "old", "\\Saving MQO: Go!",
       "\\Saving MQO: Go!"},
      {"backslash replaces the help text", help, "\\x", "\\x"},
      {"empty text is a new empty paragraph", "old", "", "old" + SEP},
      {"text with its own line breaks", "old", "a\r\nb", "old" + SEP + "a\r\nb"},
  };
  for (const Case& c : cases) {
    INFO_TEXT_UPDATE got = ComposeInfoText(c.current, c.text.c_str());
    EXPECT_EQ(got.content, c.content) << c.name;
    EXPECT_TRUE(got.scroll) << c.name;
  }
}

TEST(InfoText, WholeContentIsRead) {
  // Longer than any fixed read buffer: the newest paragraph must survive the trimming.
  std::string current;
  // Ten paragraphs of 404 bytes with their separators plus "newest" make 4046 bytes. Eight cuts
  // bring that to 814, the first value within 1024, which leaves the paragraphs of 'i' and 'j' and
  // the last one.
  for (int i = 0; i < 10; ++i) current += Para(static_cast<char>('a' + i), 400) + SEP;
  current += "newest";
  INFO_TEXT_UPDATE got = ComposeInfoText(current, "next");
  EXPECT_EQ(got.content, Para('i', 400) + SEP + Para('j', 400) + SEP + "newest" + SEP + "next");
}

// The box changes in place: a sequence of messages carried out as planned edits gives, step by
// step, exactly what the composition gives for the whole text.
TEST(InfoText, PlannedEditsGiveTheComposedText) {
  const std::string help = CONTROLS_HELP_TEXT;
  // The second bytes 0x74, 0x40 and 0x43 are in the ASCII range, while 0x8B could also begin a
  // character, so a byte taken alone does not tell where a character starts.
  const std::string sjis = "\x83\x74\x83\x40\x83\x43\x83\x8B";  // four Shift-JIS characters
  struct Sequence {
    const char* name;
    std::string start;
    std::vector<const char*> texts;  // nullptr: the help text
  };
  std::vector<std::string> long_;  // keeps the generated texts alive
  for (int i = 0; i < 12; ++i)
    long_.push_back("The file C:\\Game\\ROM\\" + std::to_string(300 + i) +
                    "\\5.dat could not be found.");
  const std::string para600(600, 'p'), para1100(1100, 'q');
  const std::string progress = "\\Saving MQO: ";
  std::vector<std::string> percents;
  // The steps from 9 to 10 and from 99 to 100 make the number one digit longer, so the planned
  // edit has to change the length of the text.
  for (int p : {0, 9, 10, 99, 100})
    percents.push_back(progress + std::to_string(p) + "% done\r\nNote: x");
  const std::string withSjis = "\\" + sjis + "5";
  // Keeps three characters and changes the fourth from 0x83 0x8B to 0x83 0x45. The two share their
  // first byte, so a plain byte comparison would split the character.
  const std::string withSjis2 = "\\" + sjis.substr(0, 6) + "\x83\x45" + "6";
  const std::string sjisBang = sjis + "!";
  const Sequence sequences[] = {
      {"help text, then paragraphs past the trim",
       help,
       {long_[0].c_str(), long_[1].c_str(), long_[2].c_str(), long_[3].c_str(), long_[4].c_str(),
        long_[5].c_str(), long_[6].c_str(), long_[7].c_str(), long_[8].c_str(), long_[9].c_str(),
        long_[10].c_str(), long_[11].c_str()}},
      {"empty box, paragraphs, help text again", "", {"a", "b", nullptr, "c", ""}},
      {"long paragraphs cut whole",
       para600 + SEP + para600 + SEP + para600,
       {"n", para1100.c_str(), "m", "k"}},
      {"over the trim without a separator", para1100, {"x", "y"}},
      {"progress lines replace each other",
       "old" + SEP + "old",
       {"\\Saving MQO: Go!\r\nNote: x", percents[0].c_str(), percents[1].c_str(),
        percents[2].c_str(), percents[2].c_str(), percents[3].c_str(), percents[4].c_str(),
        "\\Saving MQO: 100% done", "The current model selected\nC:\\m.mqo is MQO compliant."}},
      {"a backslash text over the help text", help, {"\\x", nullptr, "\\"}},
      {"multi-byte text",
       sjis,
       {withSjis.c_str(), withSjis2.c_str(), sjis.c_str(), sjisBang.c_str()}},
  };
  for (const Sequence& q : sequences) {
    std::string content = q.start;
    for (size_t i = 0; i < q.texts.size(); ++i) {
      const char* t = q.texts[i];
      // Both functions start from the same content, so any difference lies in the planning.
      const INFO_TEXT_UPDATE want = ComposeInfoText(content, t);
      const INFO_EDIT_PLAN plan = PlanInfoEdits(content, t);
      EXPECT_EQ(plan.content, want.content) << q.name << ", step " << i;
      EXPECT_EQ(plan.scroll, want.scroll) << q.name << ", step " << i;
      ASSERT_LE(plan.count, 2u);
      // The edits are carried out in order, and the offsets of the second refer to the text that
      // the first one leaves.
      std::string at = content;
      for (size_t e = 0; e < plan.count; ++e) {
        const INFO_TEXT_EDIT& edit = plan.edits[e];
        ASSERT_LE(edit.from, edit.to);
        ASSERT_LE(edit.to, at.size());
        // Never right after a byte that may begin a two-byte character.
        for (size_t offset : {edit.from, edit.to})
          EXPECT_TRUE(offset == 0 || offset == at.size() ||
                      static_cast<unsigned char>(at[offset - 1]) < 0x80)
              << q.name << ", step " << i;
        // With from equal to to nothing is removed and the text is inserted.
        at.replace(edit.from, edit.to - edit.from, edit.text);
      }
      EXPECT_EQ(at, want.content) << q.name << ", step " << i;
      EXPECT_EQ(ApplyInfoEdits(content, plan), want.content);
      content = want.content;
    }
  }
}

// What the edits touch: a new paragraph only cuts the front and adds at the end, a progress
// line only its digits.
TEST(InfoText, PlannedEditsAreSmall) {
  // 700 + 4 + 400 is 1104 bytes, over the limit, so the first 704 are cut. The new paragraph then
  // goes in at 400, the end of the shortened text, not at 1104.
  const std::string old = std::string(700, 'a') + SEP + std::string(400, 'b');
  INFO_EDIT_PLAN plan = PlanInfoEdits(old, "new");
  ASSERT_EQ(plan.count, 2u);
  EXPECT_EQ(plan.edits[0].from, 0u);
  EXPECT_EQ(plan.edits[0].to, 704u);
  EXPECT_EQ(plan.edits[0].text, "");
  EXPECT_EQ(plan.edits[1].from, 400u);
  EXPECT_EQ(plan.edits[1].text, SEP + "new");
  plan = PlanInfoEdits("short", "new");
  ASSERT_EQ(plan.count, 1u);
  EXPECT_EQ(plan.edits[0].from, 5u);
  EXPECT_EQ(plan.edits[0].text, SEP + "new");

  // The prefix up to the number is 13 bytes long, so only the "9" in [13, 14) is replaced.
  plan = PlanInfoEdits("\\Saving MQO: 9% done\nNote: x", "\\Saving MQO: 10% done\nNote: x");
  ASSERT_EQ(plan.count, 1u);
  EXPECT_EQ(plan.edits[0].from, 13u);
  EXPECT_EQ(plan.edits[0].to, 14u);
  EXPECT_EQ(plan.edits[0].text, "10");
  plan = PlanInfoEdits("\\Saving MQO: 10% done", "\\Saving MQO: 10% done");
  EXPECT_EQ(plan.count, 0u);
  // Shift-JIS characters 0x83 0x65 and 0x83 0x58 share their first byte: the change starts
  // before it.
  plan = PlanInfoEdits("\\ab\x83\x65", "\\ab\x83\x58");
  // The first three bytes are equal and so is the fourth, 0x83, but the edit starts at 3 and
  // writes both bytes of the character.
  ASSERT_EQ(plan.count, 1u);
  EXPECT_EQ(plan.edits[0].from, 3u);
  EXPECT_EQ(plan.edits[0].text, "\x83\x58");
}

TEST(InfoText, LineLimitShowsTheFirstAndCountsTheRest) {
  struct Case {
    int lines;
    const char* admitted;  // '1' shown, '0' held back
    const char* held;
  };
  const Case cases[] = {{0, "", ""},
                        {1, "1", ""},
                        {2, "10", "1 more file could not be read."},
                        {4, "1000", "3 more files could not be read."}};
  for (const Case& c : cases) {
    // The limit counts across calls, so each case needs a fresh one: the first Admit passes, later
    // ones are held back and counted.
    CINFO_LINE_LIMIT limit;
    std::string admitted;
    for (int i = 0; i < c.lines; ++i) admitted += limit.Admit() ? '1' : '0';
    EXPECT_EQ(admitted, c.admitted);
    EXPECT_EQ(limit.HeldBackText(), c.held);
  }
}

// A null text is the request for the help text. It drops the old content and is the one case here
// that does not scroll.
TEST(InfoText, NullTextRestoresHelp) {
  INFO_TEXT_UPDATE got = ComposeInfoText("anything", nullptr);
  EXPECT_EQ(got.content, CONTROLS_HELP_TEXT);
  EXPECT_FALSE(got.scroll);
}

TEST(InfoText, MotionSpeedTable) {
  struct Case {
    int position;
    const char* label;
    float factor;
  };
  // Positions outside 0 to 10 fall back to normal speed. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {0, "Speed : 1/8", 0.125f},       {1, "Speed : 1/6", 0.16666667f},
      {2, "Speed : 1/4", 0.25f},        {3, "Speed : 1/2", 0.5f},
      {4, "Speed : 1/1.5", 0.6666667f}, {5, "Speed : Normal", 1.0f},
      {6, "Speed : 1.5", 1.5f},         {7, "Speed : 2", 2.0f},
      {8, "Speed : 4", 4.0f},           {9, "Speed : 6", 6.0f},
      {10, "Speed : 8", 8.0f},          {11, "Speed : Normal", 1.0f},
      {-1, "Speed : Normal", 1.0f},     {-2147483647 - 1, "Speed : Normal", 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MotionSpeedLabel(c.position), c.label) << c.position;
    // The comparison is exact, so each literal must round to the very float the function returns.
    EXPECT_EQ(MotionSpeedFactor(c.position), c.factor) << c.position;
  }
}

}  // namespace
