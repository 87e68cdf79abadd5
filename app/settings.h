// The settings file "Kestrune.ini": every key with its section, default, read rule and write
// rule, mapped onto a plain program-state record. The key-value store is abstract so that the
// Windows profile functions and an in-memory store plug in alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A store of profile keys. Section and key names are matched without regard to case.
class CSETTINGS_STORE {
 public:
  virtual ~CSETTINGS_STORE() = default;
  // The integer reading of the profile functions (see ProfileTextToInt); the 32 bits as read.
  virtual int32_t GetInt(const char* section, const char* key, int32_t defaultValue) = 0;
  // The key's text, or the default when the key or its section is missing.
  virtual std::string GetString(const char* section, const char* key, const char* defaultValue) = 0;
  // Replaces the key's value or adds the key (and its section); every other key stays.
  virtual void WriteString(const char* section, const char* key, const char* value) = 0;
};

// The integer reading of a key's text: an empty text gives the default; otherwise leading blanks
// are skipped, one optional "+" or "-" is taken, then decimal digits up to the first other
// character, accumulated modulo 2^32 ("abc" and "-" give 0); a "-" negates the result.
int32_t ProfileTextToInt(const std::string& text, int32_t defaultValue);

// An in-memory profile document with the rules of the Windows profile functions: lines
// "[section]" and "key=value", names trimmed and compared without case, values trimmed and one
// pair of enclosing quotes dropped, comment lines (";") and unknown lines kept. A new key goes
// after the last key line of its section, a new section at the end of the text.
class CINI_TEXT_STORE : public CSETTINGS_STORE {
 public:
  CINI_TEXT_STORE() = default;
  explicit CINI_TEXT_STORE(const std::string& text) { Load(text); }

  void Load(const std::string& text);
  // The document with CR LF line ends, as the profile functions write it.
  std::string Text() const;
  // Every write so far, in order, as "SECTION/key".
  const std::vector<std::string>& WriteLog() const { return writeLog; }

  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) override;
  std::string GetString(const char* section, const char* key, const char* defaultValue) override;
  void WriteString(const char* section, const char* key, const char* value) override;

 private:
  // One line of the document, parsed once.
  struct CLINE {
    std::string text;
    enum { OTHER, SECTION, KEY } kind;
    std::string name;   // section or key name
    std::string value;  // a key's value, unquoted
  };
  static CLINE ParseLine(const std::string& text);
  bool Find(const char* section, const char* key, size_t& line) const;

  std::vector<CLINE> lines;
  std::vector<std::string> writeLog;
};

// The boolean menu settings: the key in section MENU, the command id of the menu item whose
// check mark mirrors it, and the default.
struct CSETTINGS_MENU_FLAG {
  const char* key;
  int commandId;
  int32_t defaultValue;
};
enum {
  MENU_FLAG_LIGHT,
  MENU_FLAG_WIREFRAME,
  MENU_FLAG_AXIS,
  MENU_FLAG_TEX_BRIGHT,
  MENU_FLAG_SHOW_FILE_NAME,
  MENU_FLAG_MOTION_FILE_NAME,
  MENU_FLAG_LIST_WIDTH,
  MENU_FLAG_NOT_USE_DIRECTINPUT,
  MENU_FLAG_COUNT
};
extern const CSETTINGS_MENU_FLAG SETTINGS_MENU_FLAGS[MENU_FLAG_COUNT];

// Command ids of the two radio groups, in their item order (0, 1, 2).
extern const int SCREENSHOT_RADIO_COMMANDS[3];
extern const int MQO_SIZE_RADIO_COMMANDS[3];

static const size_t PART_ROW_COUNT = 9;
extern const char* const PART_ROW_KEYS[PART_ROW_COUNT];  // Face .. Range, lists 3700 .. 4500
static const size_t SPEED_COUNT = 8;
extern const char* const SPEED_KEYS[SPEED_COUNT];
static const size_t LIGHT_COMPONENT_COUNT = 12;
// Diffuse R, G, B, A; ambient R, G, B, A; specular R, G, B, A.
extern const char* const LIGHT_KEYS[LIGHT_COMPONENT_COUNT];

// Window positions that ask the main window to centre an axis.
static const int32_t WINDOW_POS_UNSET = -10000;
static const int32_t WINDOW_POS_SIZE_CHANGED = -5000;

// The program state that the settings file keeps. Reading fills it as start-up applies it;
// the shell fills it from the program before the shutdown write.
struct CSETTINGS_STATE {
  // GENERAL
  int32_t version = 0;                 // read and not used
  int32_t windowX = WINDOW_POS_UNSET;  // outer left edge: as read; at shutdown the
  int32_t windowY = WINDOW_POS_UNSET;  // restored (not minimised) position
  int32_t windowWidth = 1024;          // the application's window size
  int32_t windowHeight = 768;
  std::string gameFolder;
  bool gameFolderSearched = false;  // the registry search ran at start-up
  std::string originalDatFolder;
  uint8_t frameRate = 30;              // within 1..120, as the frame-rate setter keeps it
  uint32_t screenColor = 0xFFC0C080u;  // 0xAARRGGBB
  uint32_t customColors[16] = {};      // 0x00BBGGRR
  // MENU
  bool menuChecked[MENU_FLAG_COUNT] = {true, false, false, false, false, false, true, false};
  bool screenshotChecked[3] = {false, false, true};  // clipboard, BMP, JPG
  uint8_t jpegQuality = 85;
  bool mqoSizeChecked[3] = {false, true, false};  // large, medium, small
  // CONTROL
  bool npcMode = true;
  int32_t npcRow = 17;  // race/NPC list row in NPC mode ("Character")
  int32_t pcRow = 1;    // race/NPC list row in PC mode ("Character2")
  int32_t partRows[PART_ROW_COUNT] = {};
  int32_t motionSpeed = 5;  // slider position 0..10
  // CONFIG
  uint8_t speeds[SPEED_COUNT] = {10, 10, 10, 10, 10, 10, 10, 10};
  float lightColors[LIGHT_COMPONENT_COUNT] = {0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0.5f,
                                              0.5f, 0.5f, 2.0f, 2.0f, 2.0f, 2.0f};

  bool IsMenuChecked(int commandId) const;
};

// The registry search for the game folder; returns the folder found (empty when none).
using CFIND_GAME_FOLDER = std::function<std::string()>;

// Start-up reads, each the keys of one place of the start-up order:
// GENERAL Version, MainWindow_X, MainWindow_Y, MainWindow_Width, MainWindow_Height.
void ReadWindowSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state);
// GENERAL FFXIPath (read as "FFXIpath"), the registry search when that leaves the game folder
// empty, then OriginalDatPath. A null search leaves the folder empty.
void ReadFolderSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state,
                        const CFIND_GAME_FOLDER& findGameFolder);
// MENU NotUseDirectInput, read before the view is created.
void ReadInputModeSetting(CSETTINGS_STORE& store, CSETTINGS_STATE& state);
// MENU ListWidth, read while the panel is laid out.
void ReadListWidthSetting(CSETTINGS_STORE& store, CSETTINGS_STATE& state);
// Everything applied after the file-id table: fps .. the light colours.
void ReadRemainingSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state);
// All of the above in start-up order.
void ReadSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state,
                  const CFIND_GAME_FOLDER& findGameFolder = nullptr);

// The shutdown write, every key but the two folder keys, in the file's key order; a position
// is written as -5000 when the file's size on that axis differs from the application's.
// The caller writes only when start-up had finished.
void WriteSettingsOnExit(CSETTINGS_STORE& store, const CSETTINGS_STATE& state);

// A folder text as it may be stored: control characters (0x00-0x1F, 0x7F) are dropped, so
// that a pasted line break cannot end the value and start a key of its own.
std::string CleanFolderText(const std::string& text);
// The folder setters: the cleaned text becomes the folder and is written at once as GENERAL
// FFXIPath or OriginalDatPath; an empty game folder runs the registry search first (the key
// keeps the empty text). Each returns the folder to use for the rest of the run.
std::string SetGameFolderSetting(CSETTINGS_STORE& store, const std::string& text,
                                 const CFIND_GAME_FOLDER& findGameFolder);
std::string SetOriginalDatFolderSetting(CSETTINGS_STORE& store, const std::string& text);

// A light component as stored: tenths taken as an unsigned 32-bit number.
float LightComponentFromSetting(int32_t tenths);
// A light component in tenths, the nearest whole number, kept within the signed 32-bit range
// (a huge or non-finite component cannot overflow the conversion).
int32_t LightComponentToSetting(float component);
