/*
 * Converts between what the settings dialogs show and what the program stores, without touching a
 * window. Typed text is parsed and range-checked, names are cut to a byte limit, and trackbar
 * positions are mapped to values and back. The functions keep no state between calls; the shared
 * tables are constant, and their order matters because dialogs and functions index them by
 * position.
 */
#include "panel/dialog_logic.h"

#include <cmath>
#include <cstring>

#include "base/common.h"
#include "res/resource_ids.h"

// The sizes are all different, so at most one preset can match. Each also lies within the bounds
// for a custom size.
const CWINDOW_SIZE_PRESET WINDOW_SIZE_PRESETS[WINDOW_SIZE_PRESET_COUNT] = {
    {IDC_WNDSIZE_VGA, 640, 480},     {IDC_WNDSIZE_SVGA, 800, 600},
    {IDC_WNDSIZE_XGA, 1024, 768},    {IDC_WNDSIZE_QVGA, 1280, 960},
    {IDC_WNDSIZE_SXGA, 1280, 1024},  {IDC_WNDSIZE_SVGA_PLUS, 1400, 1050},
    {IDC_WNDSIZE_UXGA, 1600, 1200},  {IDC_WNDSIZE_QXGA, 2048, 1536},
    {IDC_WNDSIZE_QUXGA, 3200, 2400},
};

int FindWindowSizePreset(int32_t width, int32_t height) {
  for (const CWINDOW_SIZE_PRESET& preset : WINDOW_SIZE_PRESETS)
    if (preset.width == width && preset.height == height) return preset.radioId;
  return 0;
}

// value is written only on success, so a refused text leaves the caller's number as it was.
bool ParseDialogInt(const std::string& text, int32_t& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t digitsStart = i;
  int64_t magnitude = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Testing after each digit keeps the 64-bit product far from overflow. The limit is one above
    // INT32_MAX because "-2147483648" is valid; the same digits without the minus are refused
    // further down.
    if (magnitude > 2147483648LL) return false;  // beyond 32 bits
    ++i;
  }
  // Refuses an empty text, a lone sign and a blank after the sign, as in "- 5".
  if (i == digitsStart) return false;
  while (i < n && text[i] == ' ') ++i;
  // Something other than blanks follows the number, as in "12 3" or "640px".
  if (i != n) return false;
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX) return false;
  value = static_cast<int32_t>(result);
  return true;
}

CWINDOW_SIZE_CHECK CheckCustomWindowSize(const std::string& widthText,
                                         const std::string& heightText, int32_t& width,
                                         int32_t& height) {
  // A bad width returns before the height is read, leaving both outputs untouched. Out-of-range
  // numbers are written, so callers must check the result before using them.
  if (!ParseDialogInt(widthText, width)) return WINDOW_SIZE_INVALID;
  if (!ParseDialogInt(heightText, height)) return WINDOW_SIZE_INVALID;
  if (width < WINDOW_WIDTH_MIN || width > WINDOW_WIDTH_MAX || height < WINDOW_HEIGHT_MIN ||
      height > WINDOW_HEIGHT_MAX)
    return WINDOW_SIZE_OUT_OF_RANGE;
  return WINDOW_SIZE_ACCEPTED;
}

const char* WindowSizeRefusalText(CWINDOW_SIZE_CHECK check) {
  switch (check) {
    case WINDOW_SIZE_INVALID:
      return WINDOW_SIZE_INVALID_TEXT;
    case WINDOW_SIZE_OUT_OF_RANGE:
      return WINDOW_SIZE_RANGE_TEXT;
    default:
      return "";
  }
}

// The parameter is unsigned because a plain char may be signed, which would make 0x81 negative and
// fail both ranges.
bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A null text gives an empty name. At most 60 of the 64 bytes are filled, so a terminating zero
// always remains.
void CutSetName(const char* typed, char (&nameBuffer)[SET_NAME_BUFFER_SIZE]) {
  std::memset(nameBuffer, 0, sizeof nameBuffer);
  if (!typed) return;
  size_t length = 0;
  while (typed[length] != '\0') {
    // A lead byte at the very end of the text stands alone.
    const size_t step =
        IsShiftJisLeadByte(static_cast<unsigned char>(typed[length])) && typed[length + 1] != '\0'
            ? 2
            : 1;
    // With 59 bytes taken, a double-byte character would make 61, so the name ends at 59.
    if (length + step > SET_NAME_MAX_BYTES) break;
    length += step;
  }
  std::memcpy(nameBuffer, typed, length);
}

// The signed result lets a quality above 100 go negative instead of wrapping.
int32_t JpegQualityToPosition(uint8_t quality) { return 100 - static_cast<int32_t>(quality); }

// Clamping first keeps the result within 1 to 100: position 25 gives 75, and 150 is taken as 99
// and gives 1.
uint8_t JpegPositionToQuality(int32_t position) {
  if (position < JPEG_TRACKBAR_MIN) position = JPEG_TRACKBAR_MIN;
  if (position > JPEG_TRACKBAR_MAX) position = JPEG_TRACKBAR_MAX;
  return static_cast<uint8_t>(100 - position);
}

std::string JpegQualityLabel(int32_t number) {
  return "Quality : " + IntToString(number, INT_TEXT_SIGNED);
}

// Four mouse speeds, then the four key speeds in the same order; CDLG_CONTROL uses one index for
// this table and its speeds.
const int SPEED_TRACKBAR_IDS[SPEED_TRACKBAR_COUNT] = {
    IDC_CONTROL_MOUSE_ROTATION, IDC_CONTROL_MOUSE_MOVEMENT, IDC_CONTROL_MOUSE_ZOOM,
    IDC_CONTROL_MOUSE_LIGHT,    IDC_CONTROL_KEY_ROTATION,   IDC_CONTROL_KEY_MOVEMENT,
    IDC_CONTROL_KEY_ZOOM,       IDC_CONTROL_KEY_LIGHT,
};

namespace {
// Must stay in ascending order, since SpeedToSlider keeps the last entry that fits.
const int32_t SPEED_TABLE[SPEED_TRACKBAR_MAX] = {1, 2, 4, 7, 10, 15, 25, 40, 65, 100};
}

// A negative number cast to unsigned becomes huge and also gets the fallback of 10.
int32_t SliderToSpeed(uint32_t position) {
  if (position < SPEED_TRACKBAR_MIN || position > SPEED_TRACKBAR_MAX) return 10;
  return SPEED_TABLE[position - 1];
}

// Speed 12 gives position 5, whose table speed is 10, so a speed missing from the table does not
// survive a round trip.
uint32_t SpeedToSlider(int32_t speed) {
  uint32_t position = SPEED_TRACKBAR_MIN;
  for (uint32_t p = SPEED_TRACKBAR_MIN; p <= SPEED_TRACKBAR_MAX; ++p)
    if (SPEED_TABLE[p - 1] <= speed) position = p;
  return position;
}

const char* const MQO_PART_NAMES[MQO_PART_COUNT] = {"Face", "Head", "Body", "Hands", "Legs",
                                                    "Feet", "Main", "Sub",  "Ranged"};

uint8_t MqoSlotFromRow(int32_t row) {
  if (row < -1 || row >= static_cast<int32_t>(MQO_PART_COUNT)) return 10;
  return static_cast<uint8_t>(row + 1);
}

// Index / 4 is the colour and index % 4 the channel, the split CDLG_LIGHT::Component also uses:
// entry 6 is ambient blue.
const CLIGHT_CONTROL_IDS LIGHT_CONTROL_IDS[LIGHT_TRACKBAR_COUNT] = {
    {IDC_LIGHT_DIFFUSE_R, IDC_LIGHT_DIFFUSE_R_LABEL},
    {IDC_LIGHT_DIFFUSE_G, IDC_LIGHT_DIFFUSE_G_LABEL},
    {IDC_LIGHT_DIFFUSE_B, IDC_LIGHT_DIFFUSE_B_LABEL},
    {IDC_LIGHT_DIFFUSE_A, IDC_LIGHT_DIFFUSE_A_LABEL},
    {IDC_LIGHT_AMBIENT_R, IDC_LIGHT_AMBIENT_R_LABEL},
    {IDC_LIGHT_AMBIENT_G, IDC_LIGHT_AMBIENT_G_LABEL},
    {IDC_LIGHT_AMBIENT_B, IDC_LIGHT_AMBIENT_B_LABEL},
    {IDC_LIGHT_AMBIENT_A, IDC_LIGHT_AMBIENT_A_LABEL},
    {IDC_LIGHT_SPECULAR_R, IDC_LIGHT_SPECULAR_R_LABEL},
    {IDC_LIGHT_SPECULAR_G, IDC_LIGHT_SPECULAR_G_LABEL},
    {IDC_LIGHT_SPECULAR_B, IDC_LIGHT_SPECULAR_B_LABEL},
    {IDC_LIGHT_SPECULAR_A, IDC_LIGHT_SPECULAR_A_LABEL},
};

const float LIGHT_DEFAULT_COMPONENTS[LIGHT_TRACKBAR_COUNT] = {
    0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 2.0f, 2.0f, 2.0f, 2.0f,
};

// NaN is caught first because it would pass both comparisons and reach the cast. Limits are
// applied before the cast, so huge values are harmless: 0.84 gives 8, 3.0 gives 20.
int32_t LightComponentToPosition(float component) {
  if (std::isnan(component)) return LIGHT_TRACKBAR_MIN;
  const double scaled = std::round(static_cast<double>(component) * 10.0);
  if (scaled <= LIGHT_TRACKBAR_MIN) return LIGHT_TRACKBAR_MIN;
  if (scaled >= LIGHT_TRACKBAR_MAX) return LIGHT_TRACKBAR_MAX;
  return static_cast<int32_t>(scaled);
}

float LightPositionToValue(int32_t position) { return static_cast<float>(position) / 10.0f; }

std::string LightLabel(size_t component, float value) {
  static const char* const PREFIXES[4] = {"R   ", "G   ", "B   ", "A   "};
  return std::string(PREFIXES[component % 4]) + FloatToString(value, 1);
}
