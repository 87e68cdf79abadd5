/*
 * Checks the value conversions behind dialog controls: typed text to integers and window sizes, a
 * set name into a fixed buffer, and trackbar positions to JPEG quality, speed and light values.
 * The functions are called directly, with no window involved. Settings that travel both ways are
 * tested in both directions, because a stored value need not survive the trip: speed 3 shows at
 * position 2 and comes back as 2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "panel/dialog_logic.h"
#include "res/resource_ids.h"

namespace {

// Both dimensions must match: 1280 alone fits two presets, 1280 x 1000 fits none, and swapped
// sides are not recognised. The result 0 means that no radio button applies.
TEST(DialogLogicWindowSize, PresetsFoundByExactSize) {
  struct Case {
    int32_t w, h;
    int radio;
  } cases[] = {
      {640, 480, IDC_WNDSIZE_VGA},
      {800, 600, IDC_WNDSIZE_SVGA},
      {1024, 768, IDC_WNDSIZE_XGA},
      {1280, 960, IDC_WNDSIZE_QVGA},
      {1280, 1024, IDC_WNDSIZE_SXGA},
      {1400, 1050, IDC_WNDSIZE_SVGA_PLUS},
      {1600, 1200, IDC_WNDSIZE_UXGA},
      {2048, 1536, IDC_WNDSIZE_QXGA},
      {3200, 2400, IDC_WNDSIZE_QUXGA},
      {1280, 1000, 0},
      {480, 640, 0},
      {-1, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindWindowSizePreset(c.w, c.h), c.radio) << c.w << "x" << c.h;
}

// Blanks around the number and one leading sign are accepted, but the whole text has to be used
// up, so "80x" and "12.5" fail. A number beyond 32 bits is refused, not wrapped or clamped.
TEST(DialogLogicWindowSize, IntegerReadingOfTheEdits) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"1280", true, 1280},
      {"-5", true, -5},
      {"+7", true, 7},
      {"  800 ", true, 800},
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"80x", false, 0},
      {"x80", false, 0},
      {"-", false, 0},
      {"1 2", false, 0},
      {"12.5", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 12345, so a call that reports success without storing a value is caught.
    int32_t value = 12345;
    EXPECT_EQ(ParseDialogInt(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The limits are inclusive, and a size need not be a preset. "-800" is a readable number and
// therefore out of range, not invalid; the two results lead to different messages.
TEST(DialogLogicWindowSize, CustomSizeChecks) {
  struct Case {
    const char* w;
    const char* h;
    CWINDOW_SIZE_CHECK result;
  } cases[] = {
      {"640", "480", WINDOW_SIZE_ACCEPTED},
      {"3200", "2400", WINDOW_SIZE_ACCEPTED},
      {"1280", "1000", WINDOW_SIZE_ACCEPTED},
      {"639", "480", WINDOW_SIZE_OUT_OF_RANGE},
      {"800", "2401", WINDOW_SIZE_OUT_OF_RANGE},
      {"3201", "600", WINDOW_SIZE_OUT_OF_RANGE},
      {"800", "479", WINDOW_SIZE_OUT_OF_RANGE},
      {"-800", "600", WINDOW_SIZE_OUT_OF_RANGE},
      {"", "600", WINDOW_SIZE_INVALID},
      {"abc", "600", WINDOW_SIZE_INVALID},
      {"80x", "600", WINDOW_SIZE_INVALID},
      {"800", "", WINDOW_SIZE_INVALID},
      // The width is read before the height is looked at, and both before the range.
      {"10", "abc", WINDOW_SIZE_INVALID},
  };
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    EXPECT_EQ(CheckCustomWindowSize(c.w, c.h, w, h), c.result) << c.w << " x " << c.h;
  }
  EXPECT_STREQ(WindowSizeRefusalText(WINDOW_SIZE_INVALID), "Invalid input.");
  EXPECT_STREQ(WindowSizeRefusalText(WINDOW_SIZE_OUT_OF_RANGE),
               "The window size must be : Width 640~3200 & Height 480~2400.");
  int32_t w = 0, h = 0;
  ASSERT_EQ(CheckCustomWindowSize("1280", "1000", w, h), WINDOW_SIZE_ACCEPTED);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1000);
}

// The cut has to be found by walking from the start, since a byte's role depends on what precedes
// it. In the row with 0x81 0x9F the character fills bytes 59 and 60; looking only at byte 60 would
// take 0x9F for a lead byte and drop half a character. In the odd-start row, 1 + 29 * 2 = 59 bytes
// are kept, because a thirtieth character would end at byte 61.
TEST(DialogLogicSetName, CutToSixtyBytesAtACharacterBoundary) {
  const std::string b58(58, 'b'), b59(59, 'b');
  std::string kana31;  // thirty-one double-byte characters
  for (int i = 0; i < 31; ++i) kana31 += "\x83\x4E";
  const struct {
    const char* name;
    std::string typed;
    std::string kept;
  } cases[] = {
      {"short text unchanged", "Bastok set", "Bastok set"},
      {"empty", "", ""},
      {"seventy single bytes", std::string(70, 'a'), std::string(60, 'a')},
      {"double-byte character across the cut is dropped whole", b59 + "\x83\x4E", b59},
      {"double-byte character ending at byte 60 is kept", b58 + "\x83\x4E" + "c", b58 + "\x83\x4E"},
      {"only double-byte characters: thirty kept", kana31, kana31.substr(0, 60)},
      {"odd start: twenty-nine kept", "a" + kana31, "a" + kana31.substr(0, 58)},
      {"trail byte that looks like a lead byte", b58 + "\x81\x9F" + "\x40", b58 + "\x81\x9F"},
      {"lead byte 0x9F", b59 + "\x9F\x40", b59},
      {"lead byte 0xE0", b59 + "\xE0\x40", b59},
      {"lead byte 0xFC", b59 + "\xFC\x40", b59},
      {"half-width katakana is one byte", b59 + "\xB1x", b59 + "\xB1"},
      {"0x80 is one byte", b59 + "\x80\x40", b59 + "\x80"},
      {"0xFD is one byte", b59 + "\xFD\x40", b59 + "\xFD"},
      {"lead byte at the very end stands alone", b59 + "\x83", b59 + "\x83"},
  };
  for (const auto& c : cases) {
    char buffer[SET_NAME_BUFFER_SIZE];
    // The filler makes bytes that were never written visible to the loop below, which wants zeros
    // up to the end of the buffer and not just one terminator.
    std::memset(buffer, 'x', sizeof buffer);
    CutSetName(c.typed.c_str(), buffer);
    EXPECT_EQ(std::string(buffer), c.kept) << c.name;
    for (size_t i = c.kept.size(); i < SET_NAME_BUFFER_SIZE; ++i)
      ASSERT_EQ(buffer[i], '\0') << c.name << " at " << i;
  }
}

// Position and quality add up to 100. Going to a position nothing is clamped, while coming back
// the quality is held to 1-100: position -4 would give 104 and becomes 100, and 150 would give -50
// and becomes 1.
TEST(DialogLogicJpeg, PositionsAndQuality) {
  EXPECT_EQ(JpegQualityToPosition(85), 15);
  EXPECT_EQ(JpegQualityToPosition(0), 100);     // the trackbar stops at 99
  EXPECT_EQ(JpegQualityToPosition(200), -100);  // shown as the negative difference
  EXPECT_EQ(JpegPositionToQuality(30), 70);
  EXPECT_EQ(JpegPositionToQuality(0), 100);
  EXPECT_EQ(JpegPositionToQuality(99), 1);
  EXPECT_EQ(JpegPositionToQuality(-4), 100);
  EXPECT_EQ(JpegPositionToQuality(150), 1);
  EXPECT_EQ(JpegQualityLabel(15), "Quality : 15");
  // -100 is the position of quality 200 from above, and the label prints it unclamped.
  EXPECT_EQ(JpegQualityLabel(-100), "Quality : -100");
}

TEST(DialogLogicSpeeds, TableBothWays) {
  const int32_t table[10] = {1, 2, 4, 7, 10, 15, 25, 40, 65, 100};
  for (uint32_t p = 1; p <= 10; ++p) {
    EXPECT_EQ(SliderToSpeed(p), table[p - 1]) << p;
    EXPECT_EQ(SpeedToSlider(table[p - 1]), p) << p;
  }
  // Positions count from 1, so 0 and 11 lie just outside the table. Both give speed 10, the entry
  // of position 5, instead of the nearest end.
  EXPECT_EQ(SliderToSpeed(0), 10);
  EXPECT_EQ(SliderToSpeed(11), 10);
  EXPECT_EQ(SliderToSpeed(0xFFFFFFFFu), 10);
  struct Case {
    // A speed maps to the highest position whose table speed does not exceed it: 14 stays at
    // position 5 (speed 10) because position 6 starts at 15. Speeds below 1 go to position 1.
    int32_t speed;
    uint32_t position;
  } thresholds[] = {{0, 1},  {1, 1},  {3, 2},  {6, 3},  {9, 4},    {12, 5},   {14, 5},
                    {24, 6}, {39, 7}, {64, 8}, {99, 9}, {200, 10}, {255, 10}, {-3, 1}};
  for (const Case& c : thresholds) EXPECT_EQ(SpeedToSlider(c.speed), c.position) << c.speed;
  // 12 from the settings file becomes 10 after OK without touching the trackbar.
  EXPECT_EQ(SliderToSpeed(SpeedToSlider(12)), 10);
  EXPECT_EQ(SliderToSpeed(SpeedToSlider(200)), 100);
  EXPECT_EQ(SliderToSpeed(SpeedToSlider(0)), 1);
}

// The slot is the row plus one, and -1, no selection, gives slot 0. Row -2 does not follow the
// sum, which would be negative, but lands in slot 10.
TEST(DialogLogicMqo, RowsToSlots) {
  EXPECT_EQ(MqoSlotFromRow(-1), 0);
  EXPECT_EQ(MqoSlotFromRow(0), 1);
  EXPECT_EQ(MqoSlotFromRow(1), 2);
  EXPECT_EQ(MqoSlotFromRow(8), 9);
  EXPECT_EQ(MqoSlotFromRow(9), 10);
  EXPECT_EQ(MqoSlotFromRow(-2), 10);
  EXPECT_STREQ(MQO_PART_NAMES[0], "Face");
  EXPECT_STREQ(MQO_PART_NAMES[8], "Ranged");
}

TEST(DialogLogicLight, PositionsValuesAndLabels) {
  for (int32_t p = 0; p <= 20; ++p) {
    const float value = LightPositionToValue(p);
    EXPECT_EQ(LightComponentToPosition(value), p) << p;
    // Compared exactly: a light value set by the trackbar must not drift when it is read back.
    EXPECT_EQ(LightPositionToValue(LightComponentToPosition(value)), value) << p;
  }
  EXPECT_EQ(LightPositionToValue(7), 0.7f);
  EXPECT_EQ(LightComponentToPosition(3.0f), 20);
  EXPECT_EQ(LightComponentToPosition(-0.5f), 0);
  // Ten times this value does not fit in 32 bits, so the limit has to be applied before the
  // conversion to an integer. NaN has no order to clamp by and must still end at 0.
  EXPECT_EQ(LightComponentToPosition(3.0e9f), 20);
  EXPECT_EQ(LightComponentToPosition(-3.0e9f), 0);
  EXPECT_EQ(LightComponentToPosition(std::nanf("")), 0);
  EXPECT_EQ(LightComponentToPosition(0.74f), 7);
  EXPECT_EQ(LightComponentToPosition(0.76f), 8);
  // The letter follows the index modulo 4: 5 gives G, 10 gives B and 11 gives A. The value is
  // printed as given, even above the trackbar's 2.0.
  EXPECT_EQ(LightLabel(0, 0.8f), "R   0.8");
  EXPECT_EQ(LightLabel(5, 0.5f), "G   0.5");
  EXPECT_EQ(LightLabel(10, 2.0f), "B   2.0");
  EXPECT_EQ(LightLabel(11, 3.0f), "A   3.0");
  // One default per group of four components, in tenths: 0.8, 0.5 and 2.0. The i / 4 index allows
  // at most twelve trackbars.
  const int32_t defaults[3] = {8, 5, 20};
  for (size_t i = 0; i < LIGHT_TRACKBAR_COUNT; ++i)
    EXPECT_EQ(LightComponentToPosition(LIGHT_DEFAULT_COMPONENTS[i]), defaults[i / 4]) << i;
}

}  // namespace
