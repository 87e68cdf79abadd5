#include <gtest/gtest.h>

#include <string>

#include "app/common.h"
#include "app/info_text.h"

namespace {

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
  for (int i = 0; i < 10; ++i) current += Para(static_cast<char>('a' + i), 400) + SEP;
  current += "newest";
  INFO_TEXT_UPDATE got = ComposeInfoText(current, "next");
  EXPECT_EQ(got.content, Para('i', 400) + SEP + Para('j', 400) + SEP + "newest" + SEP + "next");
}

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
  const Case cases[] = {
      {0, "Speed : 1/8", 0.125f},      {1, "Speed : 1/6", 0.16666667f},
      {2, "Speed : 1/4", 0.25f},       {3, "Speed : 1/2", 0.5f},
      {4, "Speed : 1/1.5", 0.6666667f}, {5, "Speed : Normal", 1.0f},
      {6, "Speed : 1.5", 1.5f},        {7, "Speed : 2", 2.0f},
      {8, "Speed : 4", 4.0f},          {9, "Speed : 6", 6.0f},
      {10, "Speed : 8", 8.0f},         {11, "Speed : Normal", 1.0f},
      {-1, "Speed : Normal", 1.0f},    {-2147483647 - 1, "Speed : Normal", 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MotionSpeedLabel(c.position), c.label) << c.position;
    EXPECT_EQ(MotionSpeedFactor(c.position), c.factor) << c.position;
  }
}

}  // namespace
