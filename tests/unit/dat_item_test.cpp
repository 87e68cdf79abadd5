#include <gtest/gtest.h>

#include "model/dat_item.h"

namespace {

TEST(DatItem, NewAndReset) {
  CDAT_ITEM item;
  EXPECT_EQ(item.fileId, -2);
  EXPECT_EQ(item.romSet, 0);
  EXPECT_TRUE(item.folder.empty() && item.file.empty() && item.label.empty());

  item.fileId = 7;
  item.romSet = 2;
  item.folder = "27";
  item.file = "82";
  item.label = "Hume-M";
  item.Reset();
  EXPECT_EQ(item.fileId, -2);
  EXPECT_EQ(item.romSet, 0);
  EXPECT_TRUE(item.folder.empty() && item.file.empty() && item.label.empty());
}

struct LineCase {
  const char* line;
  bool ok;
  const char* folder;  // expected texts after the call (start values are "F", "f", "L")
  const char* file;
  const char* label;
};

TEST(DatItem, ParseListLineTable) {
  const LineCase cases[] = {
      {"27-82,Hume-M", true, "27", "82", "Hume-M"},
      // Label keeps further "-" and ","; nothing is trimmed.
      {"1-2,a,b-c", true, "1", "2", "a,b-c"},
      {" 3 - 4 , x ", true, " 3 ", " 4 ", " x "},
      // A second "-" before the "," belongs to the file text.
      {"10-20-30,Lbl", true, "10", "20-30", "Lbl"},
      // Empty pieces are accepted as they are.
      {"-,", true, "", "", ""},
      {"*-*,Emotions", true, "*", "*", "Emotions"},
      // No "-": refused, nothing but the ROM set changes.
      {"27,82", false, "F", "f", "L"},
      {"", false, "F", "f", "L"},
      // "," only before the "-": refused, but the folder is already replaced.
      {"2,7-82", false, "2,7", "f", "L"},
      {"27-82", false, "27", "f", "L"},
  };
  for (const LineCase& c : cases) {
    CDAT_ITEM item;
    item.fileId = 55;
    item.folder = "F";
    item.file = "f";
    item.label = "L";
    EXPECT_EQ(item.ParseListLine(c.line, 100), c.ok) << c.line;
    EXPECT_EQ(item.romSet, 100) << c.line;
    EXPECT_EQ(item.fileId, 55) << c.line;
    EXPECT_EQ(item.folder, c.folder) << c.line;
    EXPECT_EQ(item.file, c.file) << c.line;
    EXPECT_EQ(item.label, c.label) << c.line;
  }
}

TEST(DatItem, ParseListLineKeepsEmbeddedNul) {
  CDAT_ITEM item;
  const std::string line("1-2,a\0b", 7);
  ASSERT_TRUE(item.ParseListLine(line, 1));
  EXPECT_EQ(item.label, std::string("a\0b", 3));
}

TEST(DatItem, DisplayText) {
  struct Case {
    uint8_t romSet;
    const char* line;
    bool numbers;
    const char* text;
  };
  const Case cases[] = {
      {1, "27-82,Hume-M", false, "Hume-M"},
      {1, "27-82,Hume-M", true, "1-27-82:Hume-M"},
      {100, "5-9,My hat", true, "100-5-9:My hat"},
      {255, "0-0,", true, "255-0-0:"},
      {0, "*-*,WS", true, "0-*-*:WS"},
  };
  for (const Case& c : cases) {
    CDAT_ITEM item;
    ASSERT_TRUE(item.ParseListLine(c.line, c.romSet));
    EXPECT_EQ(item.GetDisplayText(c.numbers), c.text) << c.line;
  }
}

}  // namespace
