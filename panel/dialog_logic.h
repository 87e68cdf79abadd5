// The settings dialogs' values without the windows: size presets and their checks, the set
// name cut, and the mappings between trackbar positions and the values they stand for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Resource names of the dialog templates.
static const char* const DLG_FFXIPATH = "IDD_DIALOG_FFXIPATH";
static const char* const DLG_ORIGINALDATPATH = "IDD_DIALOG_ORIGINALDATPATH";
static const char* const DLG_WNDSIZE = "IDD_DIALOG_WNDSIZE";
static const char* const DLG_SETITEMNAME = "IDD_DIALOG_SETITEMNAME";
static const char* const DLG_JPGQUALITY = "IDD_DIALOG_JPGQUALITY";
static const char* const DLG_CONTROL = "IDD_DIALOG_CONTROL";
static const char* const DLG_MQO = "IDD_DIALOG_MQO";
static const char* const DLG_LIGHT = "IDD_DIALOG_LIGHT";

static const char* const DLG_ERROR_CAPTION = "Error";

// Folder dialogs: the edit is read into a buffer of this many bytes.
static const size_t FOLDER_TEXT_BUFFER = 32768;

// ---------------------------------------------------------------------------------------------
// Window size

struct CWINDOW_SIZE_PRESET {
  int radioId;
  int32_t width;
  int32_t height;
};
static const size_t WINDOW_SIZE_PRESET_COUNT = 9;
// In the order in which they are tested.
extern const CWINDOW_SIZE_PRESET WINDOW_SIZE_PRESETS[WINDOW_SIZE_PRESET_COUNT];

static const char* const WINDOW_SIZE_INVALID_TEXT = "Invalid input.";
static const char* const WINDOW_SIZE_RANGE_TEXT =
    "The window size must be : Width 640~3200 & Height 480~2400.";
static const int32_t WINDOW_WIDTH_MIN = 640;
static const int32_t WINDOW_WIDTH_MAX = 3200;
static const int32_t WINDOW_HEIGHT_MIN = 480;
static const int32_t WINDOW_HEIGHT_MAX = 2400;

// The radio id of the preset with exactly this size, or 0 for none.
int FindWindowSizePreset(int32_t width, int32_t height);

// A signed whole number as a dialog's integer reading takes it: blanks around it, one optional
// sign, at least one decimal digit and nothing else; a value outside 32 bits is refused.
bool ParseDialogInt(const std::string& text, int32_t& value);

enum CWINDOW_SIZE_CHECK {
  WINDOW_SIZE_ACCEPTED,
  WINDOW_SIZE_INVALID,       // a text is not a whole number
  WINDOW_SIZE_OUT_OF_RANGE,  // both numbers, but not within the bounds
};
// The custom size typed into the two edits: the width is read first, then the height, then
// both are checked against the bounds (inclusive). width and height hold what was read.
CWINDOW_SIZE_CHECK CheckCustomWindowSize(const std::string& widthText,
                                         const std::string& heightText, int32_t& width,
                                         int32_t& height);
// The message box text of a refusal (empty for an accepted size).
const char* WindowSizeRefusalText(CWINDOW_SIZE_CHECK check);

// ---------------------------------------------------------------------------------------------
// Set name

static const size_t SET_NAME_BUFFER_SIZE = 64;
static const size_t SET_NAME_MAX_BYTES = 60;
static const size_t SET_NAME_EDIT_BUFFER = 1024;  // the edit is read up to 1023 characters
// Whether the byte starts a Shift-JIS double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsShiftJisLeadByte(unsigned char byte);
// The typed text cut to at most 60 bytes at the last character boundary, so a double-byte
// character is kept whole or dropped whole; the rest of the buffer is 0.
void CutSetName(const char* typed, char (&nameBuffer)[SET_NAME_BUFFER_SIZE]);

// ---------------------------------------------------------------------------------------------
// JPEG quality: the trackbar shows 100 minus the quality byte.

static const int32_t JPEG_TRACKBAR_MIN = 0;
static const int32_t JPEG_TRACKBAR_MAX = 99;
int32_t JpegQualityToPosition(uint8_t quality);
// Positions outside the trackbar's range are taken as its nearest end.
uint8_t JpegPositionToQuality(int32_t position);
std::string JpegQualityLabel(int32_t number);

// ---------------------------------------------------------------------------------------------
// Input speeds

static const size_t SPEED_TRACKBAR_COUNT = 8;
static const uint32_t SPEED_TRACKBAR_MIN = 1;
static const uint32_t SPEED_TRACKBAR_MAX = 10;
// The trackbar ids in the order of the view's speed array.
extern const int SPEED_TRACKBAR_IDS[SPEED_TRACKBAR_COUNT];
// The speed of a position; a position outside 1..10 gives 10.
int32_t SliderToSpeed(uint32_t position);
// The position of the largest table speed not above the given speed; below 2 gives 1.
uint32_t SpeedToSlider(int32_t speed);

// ---------------------------------------------------------------------------------------------
// MQO part

static const size_t MQO_PART_COUNT = 9;
extern const char* const MQO_PART_NAMES[MQO_PART_COUNT];
static const char* const MQO_NOT_LOADED_TEXT = "That model is not loaded.";
// Row r of the part list stands for slot r + 1; no row (-1) for slot 0. Anything else gives
// slot 10, which counts as empty.
uint8_t MqoSlotFromRow(int32_t row);

// ---------------------------------------------------------------------------------------------
// Light colours: twelve components, diffuse, ambient, specular, each red, green, blue, alpha.

static const size_t LIGHT_TRACKBAR_COUNT = 12;
static const int32_t LIGHT_TRACKBAR_MIN = 0;
static const int32_t LIGHT_TRACKBAR_MAX = 20;
struct CLIGHT_CONTROL_IDS {
  int trackbar;
  int label;
};
extern const CLIGHT_CONTROL_IDS LIGHT_CONTROL_IDS[LIGHT_TRACKBAR_COUNT];
// The Default button's value of each component.
extern const float LIGHT_DEFAULT_COMPONENTS[LIGHT_TRACKBAR_COUNT];
// The component times 10, rounded to nearest, within the trackbar's range (NaN gives 0).
int32_t LightComponentToPosition(float component);
// The position divided by 10.
float LightPositionToValue(int32_t position);
// "R   ", "G   ", "B   " or "A   " by the component's channel, then the value with one decimal.
std::string LightLabel(size_t component, float value);
