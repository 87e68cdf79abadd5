/*
 * Compares the control list that ComputePanelLayout returns with expected rows for position, size,
 * style, font and ids. One size is checked against a table of literal numbers, and four sizes,
 * that one included, against ByRules, which rebuilds the list from a Size row and the widths of
 * WidthsOf. Both paths end in CheckLayout, so a control added, removed or moved in the layout has
 * to change in the table and in ByRules alike. The remaining tests cover font and compact
 * thresholds, dropped list widths, the lower bound of the box height, window classes, ranges and
 * subclassing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/common.h"
#include "panel/panel_layout.h"

namespace {

// Expected control, worked out by hand. text nullptr stands for the controls help text.
struct Want {
  // The tables below fill these fields by position, so a field added or moved here shifts the
  // meaning of their rows.
  const char* text;
  // The two ids agree except in the "*-***-***.dat" row, which has window id 3000 but control id
  // 5200.
  uint16_t windowId;
  uint16_t controlId;
  int32_t x, y, w, h;
  uint32_t windowStyle;
  // 0 in rows such as the frames, and one less than f for Save, Del and Edit.
  uint8_t font;
  bool enabled;
};

const uint32_t CV = 0x50000000u;     // WS_CHILD | WS_VISIBLE
const uint32_t COMBO = 0x50200003u;  // + WS_VSCROLL | CBS_DROPDOWNLIST
const uint32_t FRAME = CV | 0x12u;
const uint32_t SUNKEN_CENTER = CV | 0x1001u;
const uint32_t RIGHT = CV | 0x2u;

// Matches by position in the list, so the order of the controls is part of the expectation. A
// failed ASSERT leaves only this function; the calling test goes on with its next check.
void CheckLayout(const CPANEL_LAYOUT& lay, const std::vector<Want>& want) {
  // The sizes have to match first, because the loop indexes both vectors with one counter.
  ASSERT_EQ(lay.controls.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("control #" + std::to_string(i + 1));
    const CCONTROL_PLACEMENT& s = lay.controls[i];
    const Want& w = want[i];
    EXPECT_EQ(s.text, w.text ? std::string(w.text) : std::string(CONTROLS_HELP_TEXT));
    EXPECT_EQ(s.windowId, w.windowId);
    EXPECT_EQ(s.controlId, w.controlId);
    EXPECT_EQ(s.x, w.x);
    EXPECT_EQ(s.y, w.y);
    EXPECT_EQ(s.width, w.w);
    EXPECT_EQ(s.height, w.h);
    // GoogleTest prints unequal integers in decimal, so the actual style is added in hex to be
    // read against the constants above.
    EXPECT_EQ(s.windowStyle, w.windowStyle) << std::hex << s.windowStyle;
    EXPECT_EQ(s.fontHeight, w.font);
    EXPECT_EQ(s.enabled, w.enabled);
  }
}

// The one layout worked out by hand, control by control: f = 15, settings 1024 x 768, panel
// client 294 x 713. The other sizes are checked against the rules below.
TEST(PanelLayout, Font15Normal) {
  // The input holds the settings size, the client size and the list width switch, in that order.
  // The settings choose f and compact, while the client size decides the widths and the height of
  // the last box.
  CPANEL_LAYOUT lay = ComputePanelLayout({1024, 768, 294, 713, false});
  EXPECT_EQ(lay.f, 15);
  EXPECT_FALSE(lay.compact);
  // One row traced: the Face list starts at x = 4 * 15 + 2 * 10 + 5 + 1 = 86 and is 192 wide, so
  // it ends at 278, inside its frame, which runs from 11 to 284.
  const std::vector<Want> want = {
      {"", 3000, 3000, 1, 1, 293, 712, FRAME, 0, true},
      {"ID", 3000, 3000, 11, 13, 30, 15, CV | 1, 15, true},
      {"******", 3300, 3300, 41, 11, 60, 19, CV | 0x800801, 15, true},
      {"", 3400, 3400, 100, 11, 19, 19, 0x50800000, 0, true},
      {"*-***-***.dat", 3000, 5200, 129, 11, 154, 19, SUNKEN_CENTER, 15, true},
      {"Character/Race", 3000, 3000, 20, 40, 120, 19, SUNKEN_CENTER, 15, true},
      {"NPC", 3100, 3100, 156, 42, 50, 15, CV | 9, 15, true},
      {"PC", 3200, 3200, 222, 42, 50, 15, CV | 9, 15, true},
      {"", 3500, 3500, 11, 61, 273, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 94, 273, 54, FRAME, 0, true},
      {"Set", 3000, 3000, 31, 99, 45, 19, SUNKEN_CENTER, 15, true},
      {"Save", 5600, 5600, 106, 99, 45, 19, CV | 0x8000, 14, true},
      {"Del", 5700, 5700, 161, 99, 45, 19, CV | 0x8000, 14, true},
      {"Edit", 5800, 5800, 216, 99, 45, 19, CV | 0x8000, 14, true},
      {"", 3600, 3600, 21, 120, 252, 328, COMBO | 0x08000000, 15, false},
      {"", 3000, 3000, 11, 146, 273, 32, FRAME, 0, true},
      {"Face", 3000, 3000, 21, 154, 60, 15, RIGHT, 15, true},
      {"", 3700, 3700, 86, 150, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 176, 273, 32, FRAME, 0, true},
      {"Head", 3000, 3000, 21, 184, 60, 15, RIGHT, 15, true},
      {"", 3800, 3800, 86, 180, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 206, 273, 32, FRAME, 0, true},
      {"Body", 3000, 3000, 21, 214, 60, 15, RIGHT, 15, true},
      {"", 3900, 3900, 86, 210, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 236, 273, 32, FRAME, 0, true},
      {"Hands", 3000, 3000, 21, 244, 60, 15, RIGHT, 15, true},
      {"", 4000, 4000, 86, 240, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 266, 273, 32, FRAME, 0, true},
      {"Legs", 3000, 3000, 21, 274, 60, 15, RIGHT, 15, true},
      {"", 4100, 4100, 86, 270, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 296, 273, 32, FRAME, 0, true},
      {"Feet", 3000, 3000, 21, 304, 60, 15, RIGHT, 15, true},
      {"", 4200, 4200, 86, 300, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 326, 273, 32, FRAME, 0, true},
      {"Main", 3000, 3000, 21, 334, 60, 15, RIGHT, 15, true},
      {"", 4300, 4300, 86, 330, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 356, 273, 32, FRAME, 0, true},
      {"Sub", 3000, 3000, 21, 364, 60, 15, RIGHT, 15, true},
      {"", 4400, 4400, 86, 360, 192, 328, COMBO, 15, true},
      {"", 3000, 3000, 11, 386, 273, 32, FRAME, 0, true},
      {"Ranged", 3000, 3000, 21, 394, 60, 15, RIGHT, 15, true},
      {"", 4500, 4500, 86, 390, 192, 328, COMBO, 15, true},
      {"Animation", 3000, 3000, 11, 428, 75, 19, SUNKEN_CENTER, 15, true},
      {"", 4600, 4600, 96, 426, 90, 328, COMBO, 15, true},
      {"***:***", 4800, 4800, 191, 428, 69, 19, 0x58800801, 15, false},
      {"", 4900, 4900, 259, 428, 19, 19, 0x58800000, 0, false},
      {"", 4700, 4700, 21, 451, 198, 328, COMBO, 15, true},
      {"Stop", 5000, 5000, 229, 453, 45, 19, CV | 0x1003, 15, true},
      {"Speed : ****", 3000, 3000, 11, 478, 135, 21, CV | 0x800001, 15, true},
      {"", 5100, 5100, 156, 478, 127, 21, CV | 0x800001, 0, true},
      {"", 3000, 3000, 11, 509, 273, 29, FRAME, 0, true},
      {"Set to MQO", 5300, 5300, 16, 513, 128, 21, CV | 1, 15, true},
      {"DAT to MQO", 5400, 5400, 149, 513, 128, 21, CV | 1, 15, true},
      {"Information", 3000, 3000, 11, 548, 135, 19, CV | 0x800001, 15, true},
      {"clear", 5900, 5900, 156, 550, 45, 17, CV | 0x8000, 15, true},
      {nullptr, 5500, 5500, 11, 569, 272, 133, CV | 0xA00844, 15, true},
  };
  CheckLayout(lay, want);
  // Nine controls up to the race list and six in the saved-set block come first, which makes 15
  // the index of the Face frame.
  EXPECT_EQ(lay.listWidthReadIndex, 15u);  // after the saved-set block
}

// The quantities of one size: f, client size, the margins and the row tops worked out by
// hand; the widths follow from them by their rules.
struct Size {
  const char* name;
  CPANEL_LAYOUT_INPUT in;
  int32_t f, E, e;  // font height, margin, half margin
  // When true, the saved-set block is one row without its buttons, the Information row is absent
  // and the gap between groups shrinks from E to e.
  bool compact;
  // Y1 (file id), Y2 (mode), Y3 (race list), Y4 (saved sets), R0 (Face), Y6 (motion types),
  // Y7 (motion list), Y8 (speed), Y9 (MQO frame), Y10 (Information, -1 when compact), YI (box).
  int32_t Y1, Y2, Y3, Y4, R0, Y6, Y7, Y8, Y9, Y10, YI;
};

// clang-format off
const Size SIZES[] = {
    {"f15 normal", {1024, 768, 294, 713, false}, 15, 10, 5, false,
     11, 40, 61, 94, 146, 428, 451, 478, 509, 548, 569},
    {"f12 normal", {800, 600, 234, 545, false}, 12, 8, 4, false,
     9, 33, 51, 79, 125, 351, 371, 395, 421, 455, 473},
    {"f10 normal", {799, 700, 194, 645, false}, 10, 6, 3, false,
     7, 27, 43, 67, 109, 297, 315, 337, 359, 389, 405},
    {"f10 compact", {640, 480, 194, 425, false}, 10, 6, 3, true,
     7, 24, 40, 61, 81, 266, 284, 306, 325, -1, 352},
};
// clang-format on

// The widths that follow from the client width W by their rules.
struct Widths {
  int32_t L;  // full-width frames, race list
  int32_t P;  // part lists
  int32_t d;  // gap before and between the radios
  int32_t B;  // MQO buttons
};

// Fills L, P, d and B by position. With f = 15, E = 10, e = 5 and W = 294 the result is 273, 192,
// 33 / 2 = 16 and 257 / 2 = 128. The last two drop their half, so a pixel may be left over.
Widths WidthsOf(const Size& z) {
  const int32_t f = z.f, E = z.E, e = z.e, W = z.in.clientWidth;
  return {W - 2 * E - 1, W - 4 * f - 3 * E - 2 * e - 2, (W - 12 * f - 4 * E - 41) / 2,
          (W - 3 * E - e - 2) / 2};
}

// Every control of a size by the layout's rules: positions and sizes in f, the margin E, the
// half margin e, the client size W x H, the widths L, P, d, B and the row tops.
std::vector<Want> ByRules(const Size& z) {
  // The blocks follow the order of the layout's list: nine common controls, the saved-set block in
  // one of two forms, nine part rows of three controls, eleven controls for motion and MQO, then
  // Information and the help box. That makes 56 controls in the normal layout and 51 in the
  // compact one.
  const int32_t f = z.f, E = z.E, e = z.e, W = z.in.clientWidth, H = z.in.clientHeight;
  const Widths widths = WidthsOf(z);
  const int32_t L = widths.L, P = widths.P, d = widths.d, B = widths.B;
  // One height serves every combo box, 328 for f = 15. It is much taller than a row because
  // Windows counts the opened list into the height given to a drop-down combo box.
  const int32_t list = 20 * f + 28;
  // The braced rows below do not allow narrowing from int32_t to the uint8_t font field, hence the
  // cast.
  const uint8_t F = static_cast<uint8_t>(f);
  std::vector<Want> v = {
      {"", 3000, 3000, 1, 1, W - 1, H - 1, FRAME, 0, true},
      {"ID", 3000, 3000, E + 1, z.Y1 + 2, 2 * f, f, CV | 1, F, true},
      {"******", 3300, 3300, 2 * f + E + 1, z.Y1, 4 * f, f + 4, CV | 0x800801, F, true},
      {"", 3400, 3400, 6 * f + E, z.Y1, 19, f + 4, 0x50800000, 0, true},
      {"*-***-***.dat", 3000, 5200, 6 * f + 2 * E + 19, z.Y1, W - 6 * f - 3 * E - 20, f + 4,
       SUNKEN_CENTER, F, true},
      {"Character/Race", 3000, 3000, 2 * E, z.Y2, 8 * f, f + 4, SUNKEN_CENTER, F, true},
      {"NPC", 3100, 3100, 8 * f + 2 * E + d, z.Y2 + 2, 2 * f + 20, f, CV | 9, F, true},
      {"PC", 3200, 3200, 10 * f + 2 * E + 2 * d + 20, z.Y2 + 2, 2 * f + 20, f, CV | 9, F, true},
      {"", 3500, 3500, E + 1, z.Y3, L, list, COMBO, F, true},
  };
  // The frame is 2 * f + 24 high, but the part rows start 2 * f + 22 below its top, so the two
  // overlap by two pixels: for f = 15 it ends at 94 + 54 = 148 while R0 is 146.
  if (!z.compact) {
    const uint8_t small = static_cast<uint8_t>(f - 1);
    v.insert(v.end(),
             {
                 {"", 3000, 3000, E + 1, z.Y4, L, 2 * f + 24, FRAME, 0, true},
                 {"Set", 3000, 3000, 3 * E + 1, z.Y4 + 5, 3 * f, f + 4, SUNKEN_CENTER, F, true},
                 {"Save", 5600, 5600, 3 * f + 6 * E + 1, z.Y4 + 5, 3 * f, f + 4, CV | 0x8000, small,
                  true},
                 {"Del", 5700, 5700, 6 * f + 7 * E + 1, z.Y4 + 5, 3 * f, f + 4, CV | 0x8000, small,
                  true},
                 {"Edit", 5800, 5800, 9 * f + 8 * E + 1, z.Y4 + 5, 3 * f, f + 4, CV | 0x8000, small,
                  true},
                 {"", 3600, 3600, 2 * E + 1, z.Y4 + f + 11, W - 4 * E - 2, list, COMBO | 0x08000000,
                  F, false},
             });
  } else {
    // Shaped like a part row, with the same label width, list position and P. For f = 10 and Y4 =
    // 61 the label is at 61 + 6 = 67 and the list at 61 + 2 = 63.
    v.insert(v.end(),
             {
                 {"", 3000, 3000, E + 1, z.Y4, L, 2 * f + 2, FRAME, 0, true},
                 {"Set", 3000, 3000, 2 * E + 1, z.Y4 + (f + 2) / 2, 4 * f, f, RIGHT, F, true},
                 {"", 3600, 3600, 4 * f + 2 * E + e + 1, z.Y4 + (f - 6) / 2, P, list,
                  COMBO | 0x08000000, F, false},
             });
  }
  // The index gives both the row and the id: Face is 3700, Main at index 6 is 4300 and Ranged is
  // 4500. Reordering the labels would pair them with other ids.
  const char* const labels[9] = {"Face", "Head", "Body", "Hands", "Legs",
                                 "Feet", "Main", "Sub",  "Ranged"};
  for (int32_t k = 0; k < 9; ++k) {
    // Rows are 2 * f apart while their frames are 2 * f + 2 high, so neighbouring frames share two
    // pixels. For f = 15 the Ranged row starts at 146 + 30 * 8 = 386.
    const int32_t Rk = z.R0 + 2 * f * k;
    const uint16_t id = static_cast<uint16_t>(3700 + 100 * k);
    v.insert(v.end(),
             {
                 {"", 3000, 3000, E + 1, Rk, L, 2 * f + 2, FRAME, 0, true},
                 {labels[k], 3000, 3000, 2 * E + 1, Rk + (f + 2) / 2, 4 * f, f, RIGHT, F, true},
                 {"", id, id, 4 * f + 2 * E + e + 1, Rk + (f - 6) / 2, P, list, COMBO, F, true},
             });
  }
  // The type list starts two pixels above its label, 426 against 428 for f = 15, and Stop two
  // pixels below the top of the list beside it, 453 against 451.
  v.insert(
      v.end(),
      {
          {"Animation", 3000, 3000, E + 1, z.Y6, 5 * f, f + 4, SUNKEN_CENTER, F, true},
          {"", 4600, 4600, 5 * f + 2 * E + 1, z.Y6 - 2, 6 * f, list, COMBO, F, true},
          {"***:***", 4800, 4800, 11 * f + 2 * E + e + 1, z.Y6, W - 11 * f - 3 * E - 2 * e - 20,
           f + 4, 0x58800801, F, false},
          {"", 4900, 4900, W - E - e - 20, z.Y6, 19, f + 4, 0x58800000, 0, false},
          {"", 4700, 4700, 2 * E + 1, z.Y7, W - 3 * f - 5 * E - 1, list, COMBO, F, true},
          {"Stop", 5000, 5000, W - 3 * f - 2 * E, z.Y7 + 2, 3 * f, f + 4, CV | 0x1003, F, true},
          {"Speed : ****", 3000, 3000, E + 1, z.Y8, 9 * f, f + 6, CV | 0x800001, F, true},
          {"", 5100, 5100, 9 * f + 2 * E + 1, z.Y8, W - 9 * f - 3 * E - 2, f + 6, CV | 0x800001, 0,
           true},
          {"", 3000, 3000, E + 1, z.Y9, L, f + 14, FRAME, 0, true},
          {"Set to MQO", 5300, 5300, E + e + 1, z.Y9 + 4, B, f + 6, CV | 1, F, true},
          {"DAT to MQO", 5400, 5400, E + 2 * e + 1 + B, z.Y9 + 4, B, f + 6, CV | 1, F, true},
      });
  // Y10 is -1 for a compact size, so these rows must not be built from it.
  if (!z.compact) {
    v.insert(
        v.end(),
        {
            {"Information", 3000, 3000, E + 1, z.Y10, 9 * f, f + 4, CV | 0x800001, F, true},
            {"clear", 5900, 5900, 9 * f + 2 * E + 1, z.Y10 + 2, 3 * f, f + 2, CV | 0x8000, F, true},
        });
  }
  // The box takes the height left above the bottom margin: 713 - 1 - 10 - 569 = 133 for f = 15.
  // The expression does not stop at 0, so a client shorter than its rows belongs in
  // InformationBoxHeightNeverNegative and not in SIZES.
  v.push_back(
      {nullptr, 5500, 5500, E + 1, z.YI, W - 2 * E - 2, H - 1 - E - z.YI, CV | 0xA00844, F, true});
  return v;
}

// Every size follows the same rules, with the row tops and margins worked out by hand. For
// f = 15 the rules and the hand-worked table above agree, so the rules are pinned too.
TEST(PanelLayout, EverySizeFollowsTheRules) {
  for (const Size& z : SIZES) {
    SCOPED_TRACE(z.name);
    const CPANEL_LAYOUT lay = ComputePanelLayout(z.in);
    EXPECT_EQ(lay.f, z.f);
    EXPECT_EQ(lay.compact, z.compact);
    EXPECT_EQ(lay.margin, z.E);
    EXPECT_EQ(lay.halfMargin, z.e);
    EXPECT_EQ(lay.groupGap, z.compact ? z.e : z.E);
    // Both arrays name the tops in the same order, and the loop bound of 11 has to follow their
    // length. The group gap enters between blocks: the mode row is at 11 + 19 + 10 = 40 for f = 15
    // and at 7 + 14 + 3 = 24 in the compact size.
    const int32_t rows[] = {lay.fileIdRowTop,     lay.modeRowTop,      lay.raceListTop,
                            lay.setBlockTop,      lay.firstPartRowTop, lay.motionTypeRowTop,
                            lay.motionListRowTop, lay.speedRowTop,     lay.mqoFrameTop,
                            lay.infoRowTop,       lay.infoBoxTop};
    const int32_t wantRows[] = {z.Y1, z.Y2, z.Y3, z.Y4, z.R0, z.Y6, z.Y7, z.Y8, z.Y9, z.Y10, z.YI};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(rows[i], wantRows[i]) << "row top " << i;
    const Widths widths = WidthsOf(z);
    EXPECT_EQ(lay.fullWidth, widths.L);
    EXPECT_EQ(lay.partListWidth, widths.P);
    EXPECT_EQ(lay.radioGap, widths.d);
    EXPECT_EQ(lay.mqoButtonWidth, widths.B);
    // The inputs in SIZES leave the list width switch off, and 0 stands for a list that is not
    // widened.
    EXPECT_EQ(lay.partListDroppedWidth, 0);
    CheckLayout(lay, ByRules(z));
    // ListWidth is read after the saved-set block in the normal layout, before it when compact.
    EXPECT_EQ(lay.listWidthReadIndex, z.compact ? 9u : 15u);
  }
}

// 5200 is found although its control has window id 3000, while 3000 itself, shared by many frames
// and labels, counts as no window.
TEST(PanelLayout, CompactLayoutHasNoSetButtonsNorClear) {
  CPANEL_LAYOUT lay = ComputePanelLayout({640, 480, 194, 425, false});
  ASSERT_TRUE(lay.compact);
  for (uint16_t id : {5600, 5700, 5800, 5900}) EXPECT_FALSE(lay.HasWindow(id)) << id;
  for (uint16_t id : {3300, 3600, 4500, 5200, 5500}) EXPECT_TRUE(lay.HasWindow(id)) << id;
  EXPECT_FALSE(lay.HasWindow(3000));
}

// Both sides have to reach a step: 15 needs 960 x 720 and 12 needs 800 x 600, so 959 x 768 gives
// 12 and 1024 x 599 gives 10. Compact looks at the height alone and starts below 520, as 2000 x
// 519 shows.
TEST(PanelLayout, FontChoiceAndCompactThreshold) {
  struct Case {
    int32_t w, h;
    uint8_t f;
    bool compact;
  };
  const Case cases[] = {
      {1024, 768, 15, false}, {960, 720, 15, false}, {800, 600, 12, false},  {959, 768, 12, false},
      {1024, 719, 12, false}, {799, 700, 10, false}, {1024, 599, 10, false}, {640, 520, 10, false},
      {640, 480, 10, true},   {2000, 519, 10, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePanelFontHeight(c.w, c.h), c.f) << c.w << "x" << c.h;
    EXPECT_EQ(IsCompactPanelLayout(c.h), c.compact) << c.w << "x" << c.h;
  }
}

TEST(PanelLayout, ListWidthWidensOnlyThePartLists) {
  struct Case {
    CPANEL_LAYOUT_INPUT in;
    int32_t dropped;  // one and a half times P, fraction dropped
  };
  const Case cases[] = {
      {{1024, 768, 294, 713, true}, 288},  // P = 192
      {{800, 600, 234, 545, true}, 228},   // P = 152
      {{640, 480, 194, 425, true}, 192},   // P = 128
      {{640, 480, 195, 425, true}, 193},   // P = 129: 193.5 drops its half
  };
  for (const Case& c : cases) {
    CPANEL_LAYOUT lay = ComputePanelLayout(c.in);
    for (const CCONTROL_PLACEMENT& s : lay.controls) {
      if (s.creator != PANEL_CREATOR::COMBO) continue;
      // The range covers the nine part lists. The race list 3500, the saved sets 3600 and the
      // motion lists 4600 and 4700 lie outside it and keep 0.
      const bool part = s.controlId >= 3700 && s.controlId <= 4500;
      EXPECT_EQ(s.droppedWidth, part ? c.dropped : 0) << s.controlId;
    }
    CPANEL_LAYOUT_INPUT off = c.in;
    off.listWidth = false;
    // The loop binds to a member of the returned temporary, which keeps the entire layout alive
    // until the loop ends.
    for (const CCONTROL_PLACEMENT& s : ComputePanelLayout(off).controls)
      EXPECT_EQ(s.droppedWidth, 0);
  }
}

TEST(PanelLayout, InformationBoxHeightNeverNegative) {
  // Settings larger than the screen: the panel is shorter than its rows.
  const struct {
    // The settings fix f and the row tops, so the box starts at 569 in the first three cases and
    // at 352 in the last, whatever the client height.
    CPANEL_LAYOUT_INPUT in;
    int32_t height;
  } cases[] = {
      {{1024, 768, 294, 500, false}, 0},  // 500 - 1 - 10 - 569 < 0
      {{1024, 768, 294, 580, false}, 0},  // exactly 0
      {{1024, 768, 294, 581, false}, 1},
      {{640, 480, 194, 300, false}, 0},
  };
  for (const auto& c : cases) {
    CPANEL_LAYOUT lay = ComputePanelLayout(c.in);
    // Even at height 0 the box stays in the list, so Find has to return it.
    const CCONTROL_PLACEMENT* box = lay.Find(5500);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->height, c.height) << c.in.clientHeight;
  }
}

TEST(PanelLayout, CreatorsAndPanelWindow) {
  CPANEL_LAYOUT lay = ComputePanelLayout({1024, 768, 294, 713, false});
  // With its upper bound below its lower one, an up-down control counts down on the up arrow.
  const CCONTROL_PLACEMENT* up = lay.Find(3400);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->creator, PANEL_CREATOR::UPDOWN);
  EXPECT_STREQ(up->className, "msctls_updown32");
  EXPECT_EQ(up->rangeA, 0);   // upper
  EXPECT_EQ(up->rangeB, 10);  // lower
  EXPECT_EQ(up->position, 5);
  const CCONTROL_PLACEMENT* slider = lay.Find(5100);
  ASSERT_NE(slider, nullptr);
  EXPECT_STREQ(slider->className, "msctls_trackbar32");
  EXPECT_EQ(slider->rangeA, 0);
  EXPECT_EQ(slider->rangeB, 10);
  EXPECT_EQ(slider->position, 0);
  // Bound: radios, number displays, lists and the Information box; not buttons or labels.
  for (const CCONTROL_PLACEMENT& s : lay.controls) {
    // Lists are recognised by their creator and the other five by id, so a new list is expected to
    // be subclassed without a change here.
    const bool bound = s.controlId == 3100 || s.controlId == 3200 || s.controlId == 3300 ||
                       s.controlId == 4800 || s.controlId == 5500 ||
                       s.creator == PANEL_CREATOR::COMBO;
    EXPECT_EQ(s.subclassed, bound) << s.controlId;
  }

  // The panel is placed against the right edge, 1018 - 300 = 718, over the full height. Its 300 x
  // 719 is six more each way than the 294 x 713 client size used above.
  CCONTROL_PLACEMENT panel = PanelWindowPlacement(15, 1018, 719);
  EXPECT_EQ(panel.windowStyle, 0x50400000u);
  EXPECT_EQ(panel.windowId, 2000);
  EXPECT_EQ(panel.x, 718);
  EXPECT_EQ(panel.y, 0);
  EXPECT_EQ(panel.width, 300);
  EXPECT_EQ(panel.height, 719);
  EXPECT_TRUE(panel.subclassed);
}

}  // namespace
