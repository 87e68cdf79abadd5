#include "app/info_text.h"

#include "app/common.h"

INFO_TEXT_UPDATE ComposeInfoText(const std::string& current, const char* text) {
  if (!text) return {CONTROLS_HELP_TEXT, false};
  std::string working;
  if (text[0] != '\\') {
    working = current;
    if (working == CONTROLS_HELP_TEXT) {
      working.clear();
    } else {
      while (working.size() > INFO_TRIM_LENGTH) {
        const size_t separator = working.find(INFO_PARAGRAPH_SEPARATOR);
        if (separator == std::string::npos) {
          working.clear();
          break;
        }
        working.erase(0, separator + 4);
      }
      working += INFO_PARAGRAPH_SEPARATOR;
    }
  }
  working += text;
  return {working, true};
}

namespace {

struct SPEED_ROW {
  const char* text;
  float factor;
};

const SPEED_ROW SPEED_TABLE[] = {
    {"1/8", 0.125f}, {"1/6", 1.0f / 6.0f}, {"1/4", 0.25f}, {"1/2", 0.5f},
    {"1/1.5", 2.0f / 3.0f}, {"Normal", 1.0f}, {"1.5", 1.5f}, {"2", 2.0f},
    {"4", 4.0f}, {"6", 6.0f}, {"8", 8.0f},
};
const int NORMAL_SPEED = 5;

const SPEED_ROW& SpeedRow(int position) {
  const int rows = static_cast<int>(sizeof(SPEED_TABLE) / sizeof(SPEED_TABLE[0]));
  return SPEED_TABLE[position >= 0 && position < rows ? position : NORMAL_SPEED];
}

}  // namespace

const char* MotionSpeedText(int position) { return SpeedRow(position).text; }

float MotionSpeedFactor(int position) { return SpeedRow(position).factor; }

std::string MotionSpeedLabel(int position) {
  return std::string("Speed : ") + MotionSpeedText(position);
}
