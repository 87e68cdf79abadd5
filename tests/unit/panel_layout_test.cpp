#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/common.h"
#include "panel/panel_layout.h"

namespace {

// Expected control, worked out by hand. text nullptr stands for the controls help text.
struct Want {
  const char* text;
  uint16_t windowId;
  uint16_t controlId;
  int32_t x, y, w, h;
  uint32_t windowStyle;
  uint8_t font;
  bool enabled;
};

const uint32_t CV = 0x50000000u;           // WS_CHILD | WS_VISIBLE
const uint32_t COMBO = 0x50200003u;        // + WS_VSCROLL | CBS_DROPDOWNLIST
const uint32_t FRAME = CV | 0x12u;
const uint32_t SUNKEN_CENTER = CV | 0x1001u;
const uint32_t RIGHT = CV | 0x2u;

void CheckLayout(const CPANEL_LAYOUT& lay, const std::vector<Want>& want) {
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
    EXPECT_EQ(s.windowStyle, w.windowStyle) << std::hex << s.windowStyle;
    EXPECT_EQ(s.fontHeight, w.font);
    EXPECT_EQ(s.enabled, w.enabled);
  }
}

// f = 15, settings 1024 x 768, panel client 294 x 713.
TEST(PanelLayout, Font15Normal) {
  CPANEL_LAYOUT lay = ComputePanelLayout({1024, 768, 294, 713, false});
  EXPECT_EQ(lay.f, 15);
  EXPECT_FALSE(lay.compact);
  const int32_t rows[] = {lay.Y1, lay.Y2, lay.Y3, lay.Y4, lay.R0, lay.Y6,
                          lay.Y7, lay.Y8, lay.Y9, lay.Y10, lay.YI};
  const int32_t wantRows[] = {11, 40, 61, 94, 146, 428, 451, 478, 509, 548, 569};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(rows[i], wantRows[i]) << i;
  std::vector<Want> want = {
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
  EXPECT_EQ(lay.listWidthReadIndex, 15u);  // after the saved-set block
}

// f = 12, settings 800 x 600, panel client 234 x 545.
TEST(PanelLayout, Font12Normal) {
  CPANEL_LAYOUT lay = ComputePanelLayout({800, 600, 234, 545, false});
  EXPECT_EQ(lay.f, 12);
  EXPECT_FALSE(lay.compact);
  std::vector<Want> want = {
      {"", 3000, 3000, 1, 1, 233, 544, FRAME, 0, true},
      {"ID", 3000, 3000, 9, 11, 24, 12, CV | 1, 12, true},
      {"******", 3300, 3300, 33, 9, 48, 16, CV | 0x800801, 12, true},
      {"", 3400, 3400, 80, 9, 19, 16, 0x50800000, 0, true},
      {"*-***-***.dat", 3000, 5200, 107, 9, 118, 16, SUNKEN_CENTER, 12, true},
      {"Character/Race", 3000, 3000, 16, 33, 96, 16, SUNKEN_CENTER, 12, true},
      {"NPC", 3100, 3100, 120, 35, 44, 12, CV | 9, 12, true},
      {"PC", 3200, 3200, 172, 35, 44, 12, CV | 9, 12, true},
      {"", 3500, 3500, 9, 51, 217, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 79, 217, 48, FRAME, 0, true},
      {"Set", 3000, 3000, 25, 84, 36, 16, SUNKEN_CENTER, 12, true},
      {"Save", 5600, 5600, 85, 84, 36, 16, CV | 0x8000, 11, true},
      {"Del", 5700, 5700, 129, 84, 36, 16, CV | 0x8000, 11, true},
      {"Edit", 5800, 5800, 173, 84, 36, 16, CV | 0x8000, 11, true},
      {"", 3600, 3600, 17, 102, 200, 268, COMBO | 0x08000000, 12, false},
      {"", 3000, 3000, 9, 125, 217, 26, FRAME, 0, true},
      {"Face", 3000, 3000, 17, 132, 48, 12, RIGHT, 12, true},
      {"", 3700, 3700, 69, 128, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 149, 217, 26, FRAME, 0, true},
      {"Head", 3000, 3000, 17, 156, 48, 12, RIGHT, 12, true},
      {"", 3800, 3800, 69, 152, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 173, 217, 26, FRAME, 0, true},
      {"Body", 3000, 3000, 17, 180, 48, 12, RIGHT, 12, true},
      {"", 3900, 3900, 69, 176, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 197, 217, 26, FRAME, 0, true},
      {"Hands", 3000, 3000, 17, 204, 48, 12, RIGHT, 12, true},
      {"", 4000, 4000, 69, 200, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 221, 217, 26, FRAME, 0, true},
      {"Legs", 3000, 3000, 17, 228, 48, 12, RIGHT, 12, true},
      {"", 4100, 4100, 69, 224, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 245, 217, 26, FRAME, 0, true},
      {"Feet", 3000, 3000, 17, 252, 48, 12, RIGHT, 12, true},
      {"", 4200, 4200, 69, 248, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 269, 217, 26, FRAME, 0, true},
      {"Main", 3000, 3000, 17, 276, 48, 12, RIGHT, 12, true},
      {"", 4300, 4300, 69, 272, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 293, 217, 26, FRAME, 0, true},
      {"Sub", 3000, 3000, 17, 300, 48, 12, RIGHT, 12, true},
      {"", 4400, 4400, 69, 296, 152, 268, COMBO, 12, true},
      {"", 3000, 3000, 9, 317, 217, 26, FRAME, 0, true},
      {"Ranged", 3000, 3000, 17, 324, 48, 12, RIGHT, 12, true},
      {"", 4500, 4500, 69, 320, 152, 268, COMBO, 12, true},
      {"Animation", 3000, 3000, 9, 351, 60, 16, SUNKEN_CENTER, 12, true},
      {"", 4600, 4600, 77, 349, 72, 268, COMBO, 12, true},
      {"***:***", 4800, 4800, 153, 351, 50, 16, 0x58800801, 12, false},
      {"", 4900, 4900, 202, 351, 19, 16, 0x58800000, 0, false},
      {"", 4700, 4700, 17, 371, 157, 268, COMBO, 12, true},
      {"Stop", 5000, 5000, 182, 373, 36, 16, CV | 0x1003, 12, true},
      {"Speed : ****", 3000, 3000, 9, 395, 108, 18, CV | 0x800001, 12, true},
      {"", 5100, 5100, 125, 395, 100, 18, CV | 0x800001, 0, true},
      {"", 3000, 3000, 9, 421, 217, 26, FRAME, 0, true},
      {"Set to MQO", 5300, 5300, 13, 425, 102, 18, CV | 1, 12, true},
      {"DAT to MQO", 5400, 5400, 119, 425, 102, 18, CV | 1, 12, true},
      {"Information", 3000, 3000, 9, 455, 108, 16, CV | 0x800001, 12, true},
      {"clear", 5900, 5900, 125, 457, 36, 14, CV | 0x8000, 12, true},
      {nullptr, 5500, 5500, 9, 473, 216, 63, CV | 0xA00844, 12, true},
  };
  CheckLayout(lay, want);
}

// f = 10, settings 799 x 700 (normal layout), panel client 194 x 645.
TEST(PanelLayout, Font10Normal) {
  CPANEL_LAYOUT lay = ComputePanelLayout({799, 700, 194, 645, false});
  EXPECT_EQ(lay.f, 10);
  EXPECT_FALSE(lay.compact);
  std::vector<Want> want = {
      {"", 3000, 3000, 1, 1, 193, 644, FRAME, 0, true},
      {"ID", 3000, 3000, 7, 9, 20, 10, CV | 1, 10, true},
      {"******", 3300, 3300, 27, 7, 40, 14, CV | 0x800801, 10, true},
      {"", 3400, 3400, 66, 7, 19, 14, 0x50800000, 0, true},
      {"*-***-***.dat", 3000, 5200, 91, 7, 96, 14, SUNKEN_CENTER, 10, true},
      {"Character/Race", 3000, 3000, 12, 27, 80, 14, SUNKEN_CENTER, 10, true},
      {"NPC", 3100, 3100, 96, 29, 40, 10, CV | 9, 10, true},
      {"PC", 3200, 3200, 140, 29, 40, 10, CV | 9, 10, true},
      {"", 3500, 3500, 7, 43, 181, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 67, 181, 44, FRAME, 0, true},
      {"Set", 3000, 3000, 19, 72, 30, 14, SUNKEN_CENTER, 10, true},
      {"Save", 5600, 5600, 67, 72, 30, 14, CV | 0x8000, 9, true},
      {"Del", 5700, 5700, 103, 72, 30, 14, CV | 0x8000, 9, true},
      {"Edit", 5800, 5800, 139, 72, 30, 14, CV | 0x8000, 9, true},
      {"", 3600, 3600, 13, 88, 168, 228, COMBO | 0x08000000, 10, false},
      {"", 3000, 3000, 7, 109, 181, 22, FRAME, 0, true},
      {"Face", 3000, 3000, 13, 115, 40, 10, RIGHT, 10, true},
      {"", 3700, 3700, 56, 111, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 129, 181, 22, FRAME, 0, true},
      {"Head", 3000, 3000, 13, 135, 40, 10, RIGHT, 10, true},
      {"", 3800, 3800, 56, 131, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 149, 181, 22, FRAME, 0, true},
      {"Body", 3000, 3000, 13, 155, 40, 10, RIGHT, 10, true},
      {"", 3900, 3900, 56, 151, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 169, 181, 22, FRAME, 0, true},
      {"Hands", 3000, 3000, 13, 175, 40, 10, RIGHT, 10, true},
      {"", 4000, 4000, 56, 171, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 189, 181, 22, FRAME, 0, true},
      {"Legs", 3000, 3000, 13, 195, 40, 10, RIGHT, 10, true},
      {"", 4100, 4100, 56, 191, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 209, 181, 22, FRAME, 0, true},
      {"Feet", 3000, 3000, 13, 215, 40, 10, RIGHT, 10, true},
      {"", 4200, 4200, 56, 211, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 229, 181, 22, FRAME, 0, true},
      {"Main", 3000, 3000, 13, 235, 40, 10, RIGHT, 10, true},
      {"", 4300, 4300, 56, 231, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 249, 181, 22, FRAME, 0, true},
      {"Sub", 3000, 3000, 13, 255, 40, 10, RIGHT, 10, true},
      {"", 4400, 4400, 56, 251, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 269, 181, 22, FRAME, 0, true},
      {"Ranged", 3000, 3000, 13, 275, 40, 10, RIGHT, 10, true},
      {"", 4500, 4500, 56, 271, 128, 228, COMBO, 10, true},
      {"Animation", 3000, 3000, 7, 297, 50, 14, SUNKEN_CENTER, 10, true},
      {"", 4600, 4600, 63, 295, 60, 228, COMBO, 10, true},
      {"***:***", 4800, 4800, 126, 297, 40, 14, 0x58800801, 10, false},
      {"", 4900, 4900, 165, 297, 19, 14, 0x58800000, 0, false},
      {"", 4700, 4700, 13, 315, 133, 228, COMBO, 10, true},
      {"Stop", 5000, 5000, 152, 317, 30, 14, CV | 0x1003, 10, true},
      {"Speed : ****", 3000, 3000, 7, 337, 90, 16, CV | 0x800001, 10, true},
      {"", 5100, 5100, 103, 337, 84, 16, CV | 0x800001, 0, true},
      {"", 3000, 3000, 7, 359, 181, 24, FRAME, 0, true},
      {"Set to MQO", 5300, 5300, 10, 363, 85, 16, CV | 1, 10, true},
      {"DAT to MQO", 5400, 5400, 98, 363, 85, 16, CV | 1, 10, true},
      {"Information", 3000, 3000, 7, 389, 90, 14, CV | 0x800001, 10, true},
      {"clear", 5900, 5900, 103, 391, 30, 12, CV | 0x8000, 10, true},
      {nullptr, 5500, 5500, 7, 405, 180, 233, CV | 0xA00844, 10, true},
  };
  CheckLayout(lay, want);
}

// f = 10, settings 640 x 480 (compact layout), panel client 194 x 425.
TEST(PanelLayout, Font10Compact) {
  CPANEL_LAYOUT lay = ComputePanelLayout({640, 480, 194, 425, false});
  EXPECT_EQ(lay.f, 10);
  EXPECT_TRUE(lay.compact);
  const int32_t rows[] = {lay.Y1, lay.Y2, lay.Y3, lay.Y4, lay.R0, lay.Y6,
                          lay.Y7, lay.Y8, lay.Y9, lay.YI};
  const int32_t wantRows[] = {7, 24, 40, 61, 81, 266, 284, 306, 325, 352};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rows[i], wantRows[i]) << i;
  std::vector<Want> want = {
      {"", 3000, 3000, 1, 1, 193, 424, FRAME, 0, true},
      {"ID", 3000, 3000, 7, 9, 20, 10, CV | 1, 10, true},
      {"******", 3300, 3300, 27, 7, 40, 14, CV | 0x800801, 10, true},
      {"", 3400, 3400, 66, 7, 19, 14, 0x50800000, 0, true},
      {"*-***-***.dat", 3000, 5200, 91, 7, 96, 14, SUNKEN_CENTER, 10, true},
      {"Character/Race", 3000, 3000, 12, 24, 80, 14, SUNKEN_CENTER, 10, true},
      {"NPC", 3100, 3100, 96, 26, 40, 10, CV | 9, 10, true},
      {"PC", 3200, 3200, 140, 26, 40, 10, CV | 9, 10, true},
      {"", 3500, 3500, 7, 40, 181, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 61, 181, 22, FRAME, 0, true},
      {"Set", 3000, 3000, 13, 67, 40, 10, RIGHT, 10, true},
      {"", 3600, 3600, 56, 63, 128, 228, COMBO | 0x08000000, 10, false},
      {"", 3000, 3000, 7, 81, 181, 22, FRAME, 0, true},
      {"Face", 3000, 3000, 13, 87, 40, 10, RIGHT, 10, true},
      {"", 3700, 3700, 56, 83, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 101, 181, 22, FRAME, 0, true},
      {"Head", 3000, 3000, 13, 107, 40, 10, RIGHT, 10, true},
      {"", 3800, 3800, 56, 103, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 121, 181, 22, FRAME, 0, true},
      {"Body", 3000, 3000, 13, 127, 40, 10, RIGHT, 10, true},
      {"", 3900, 3900, 56, 123, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 141, 181, 22, FRAME, 0, true},
      {"Hands", 3000, 3000, 13, 147, 40, 10, RIGHT, 10, true},
      {"", 4000, 4000, 56, 143, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 161, 181, 22, FRAME, 0, true},
      {"Legs", 3000, 3000, 13, 167, 40, 10, RIGHT, 10, true},
      {"", 4100, 4100, 56, 163, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 181, 181, 22, FRAME, 0, true},
      {"Feet", 3000, 3000, 13, 187, 40, 10, RIGHT, 10, true},
      {"", 4200, 4200, 56, 183, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 201, 181, 22, FRAME, 0, true},
      {"Main", 3000, 3000, 13, 207, 40, 10, RIGHT, 10, true},
      {"", 4300, 4300, 56, 203, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 221, 181, 22, FRAME, 0, true},
      {"Sub", 3000, 3000, 13, 227, 40, 10, RIGHT, 10, true},
      {"", 4400, 4400, 56, 223, 128, 228, COMBO, 10, true},
      {"", 3000, 3000, 7, 241, 181, 22, FRAME, 0, true},
      {"Ranged", 3000, 3000, 13, 247, 40, 10, RIGHT, 10, true},
      {"", 4500, 4500, 56, 243, 128, 228, COMBO, 10, true},
      {"Animation", 3000, 3000, 7, 266, 50, 14, SUNKEN_CENTER, 10, true},
      {"", 4600, 4600, 63, 264, 60, 228, COMBO, 10, true},
      {"***:***", 4800, 4800, 126, 266, 40, 14, 0x58800801, 10, false},
      {"", 4900, 4900, 165, 266, 19, 14, 0x58800000, 0, false},
      {"", 4700, 4700, 13, 284, 133, 228, COMBO, 10, true},
      {"Stop", 5000, 5000, 152, 286, 30, 14, CV | 0x1003, 10, true},
      {"Speed : ****", 3000, 3000, 7, 306, 90, 16, CV | 0x800001, 10, true},
      {"", 5100, 5100, 103, 306, 84, 16, CV | 0x800001, 0, true},
      {"", 3000, 3000, 7, 325, 181, 24, FRAME, 0, true},
      {"Set to MQO", 5300, 5300, 10, 329, 85, 16, CV | 1, 10, true},
      {"DAT to MQO", 5400, 5400, 98, 329, 85, 16, CV | 1, 10, true},
      {nullptr, 5500, 5500, 7, 352, 180, 66, CV | 0xA00844, 10, true},
  };
  CheckLayout(lay, want);
  EXPECT_EQ(lay.listWidthReadIndex, 9u);  // before the saved-set block

  // Buttons without a window in this layout are reported absent.
  for (uint16_t id : {5600, 5700, 5800, 5900}) EXPECT_FALSE(lay.HasWindow(id)) << id;
  for (uint16_t id : {3300, 3600, 4500, 5200, 5500}) EXPECT_TRUE(lay.HasWindow(id)) << id;
  EXPECT_FALSE(lay.HasWindow(3000));
}

TEST(PanelLayout, FontChoiceAndCompactThreshold) {
  struct Case {
    int32_t w, h;
    uint8_t f;
    bool compact;
  };
  const Case cases[] = {
      {1024, 768, 15, false}, {960, 720, 15, false}, {800, 600, 12, false},
      {959, 768, 12, false},  {1024, 719, 12, false}, {799, 700, 10, false},
      {1024, 599, 10, false}, {640, 520, 10, false},  {640, 480, 10, true},
      {2000, 519, 10, true},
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
      const bool part = s.controlId >= 3700 && s.controlId <= 4500;
      EXPECT_EQ(s.droppedWidth, part ? c.dropped : 0) << s.controlId;
    }
    CPANEL_LAYOUT_INPUT off = c.in;
    off.listWidth = false;
    for (const CCONTROL_PLACEMENT& s : ComputePanelLayout(off).controls)
      EXPECT_EQ(s.droppedWidth, 0);
  }
}

TEST(PanelLayout, InformationBoxHeightNeverNegative) {
  // Settings larger than the screen: the panel is shorter than its rows.
  const struct {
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
    const CCONTROL_PLACEMENT* box = lay.Find(5500);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->height, c.height) << c.in.clientHeight;
  }
}

TEST(PanelLayout, CreatorsAndPanelWindow) {
  CPANEL_LAYOUT lay = ComputePanelLayout({1024, 768, 294, 713, false});
  const CCONTROL_PLACEMENT* up = lay.Find(3400);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->creator, PANEL_CREATOR::UPDOWN);
  EXPECT_STREQ(up->className, "msctls_updown32");
  EXPECT_EQ(up->rangeA, 0);  // upper
  EXPECT_EQ(up->rangeB, 10); // lower
  EXPECT_EQ(up->position, 5);
  const CCONTROL_PLACEMENT* slider = lay.Find(5100);
  ASSERT_NE(slider, nullptr);
  EXPECT_STREQ(slider->className, "msctls_trackbar32");
  EXPECT_EQ(slider->rangeA, 0);
  EXPECT_EQ(slider->rangeB, 10);
  EXPECT_EQ(slider->position, 0);
  // Bound: radios, number displays, lists and the Information box; not buttons or labels.
  for (const CCONTROL_PLACEMENT& s : lay.controls) {
    const bool bound = s.controlId == 3100 || s.controlId == 3200 || s.controlId == 3300 ||
                       s.controlId == 4800 || s.controlId == 5500 ||
                       s.creator == PANEL_CREATOR::COMBO;
    EXPECT_EQ(s.subclassed, bound) << s.controlId;
  }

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
