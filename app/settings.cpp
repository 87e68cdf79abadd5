/*
 * Moves the viewer's settings between an INI-style store and CSETTINGS_STATE. ReadSettings runs
 * the partial readers in order, each turning missing keys into defaults, and WriteSettingsOnExit
 * puts the state back, while the two folder paths are written only by their own setters.
 * CINI_TEXT_STORE keeps a whole file as parsed lines, so lines that are not being written keep
 * their text and order. Both directions share the key tables, whose positions double as indexes
 * into the state's arrays.
 */
#include "app/settings.h"

#include <cmath>
#include <limits>

#include "base/common.h"
#include "res/resource_ids.h"

namespace {

const char* const GENERAL = "GENERAL";
const char* const MENU = "MENU";
const char* const CONTROL = "CONTROL";
const char* const CONFIG = "CONFIG";

const size_t TEXT_LIMIT = 32767;  // a text value is read into a 32768-byte buffer

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Ignores ASCII case and needs equal length: "FPS" matches "fps", but "fp" does not.
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return i == a.size() && !b[i];
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// "[name]" (blanks allowed around it) gives true and the trimmed name.
bool SectionName(const std::string& line, std::string& name) {
  // The name is set only on success, so ParseLine can pass its own field and still find it empty
  // after a failure.
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

// "key=value" gives true, the trimmed key and the trimmed value.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';') return false;
  // Splits at the first '=', so a value may contain more of them: "a = b=c" gives "a" and "b=c".
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return !key.empty();
}

std::string Unquote(const std::string& v) {
  // Takes off one matching pair. The size test keeps a lone quote, which is its own front and
  // back, from being treated as a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

void WriteInt(CSETTINGS_STORE& store, const char* section, const char* key, int32_t value) {
  store.WriteString(section, key, IntToString(value, INT_TEXT_SIGNED).c_str());
}

// Colours use the full 32 bits; as unsigned text 0xFFC0C080 is stored as 4290822272 instead of a
// negative number. ProfileTextToInt wraps it back to the same bits.
void WriteUnsigned(CSETTINGS_STORE& store, const char* section, const char* key, uint32_t value) {
  store.WriteString(section, key,
                    IntToString(static_cast<int32_t>(value), INT_TEXT_UNSIGNED).c_str());
}

int32_t ReadInt(CSETTINGS_STORE& store, const char* section, const char* key, int32_t def) {
  return store.GetInt(section, key, def);
}

// 0, 1 or 2 checks that item of a radio group; anything else checks none.
void ReadRadio(int32_t value, bool checked[3]) {
  for (int i = 0; i < 3; ++i) checked[i] = (value == i);
}

// The first checked item, the items tested in order; -1 when none is checked.
int CheckedRadio(const bool checked[3]) {
  for (int i = 0; i < 3; ++i)
    if (checked[i]) return i;
  return -1;
}

std::string LimitText(std::string text) {
  if (text.size() > TEXT_LIMIT) text.resize(TEXT_LIMIT);
  return text;
}

}  // namespace

// The MENU_FLAG_ constants index both this table and menuChecked, so a row must stay at the
// position of its constant. Each row holds the key, the menu command and the default.
const CSETTINGS_MENU_FLAG SETTINGS_MENU_FLAGS[MENU_FLAG_COUNT] = {
    {"Light", IDM_LIGHTING, 1},
    {"WireFrame", IDM_WIREFRAME, 0},
    {"Axis", IDM_AXIS, 0},
    {"TexBright", IDM_DIM_TEXTURES, 0},
    {"ShowFileName", IDM_SHOW_DAT_NUMBER, 0},
    {"MotionFileName", IDM_MOTION_DAT_NUMBERS, 0},
    {"ListWidth", IDM_LIST_WIDTH, 1},
    {"NotUseDirectInput", IDM_NO_DIRECTINPUT, 0},
};

// The position in a radio table is the number stored in the settings, so reordering it would
// change the meaning of saved files.
const int SCREENSHOT_RADIO_COMMANDS[3] = {IDM_SHOT_CLIPBOARD, IDM_SHOT_BMP, IDM_SHOT_JPG};
const int MQO_SIZE_RADIO_COMMANDS[3] = {IDM_MQO_LARGE, IDM_MQO_MEDIUM, IDM_MQO_SMALL};

const char* const PART_ROW_KEYS[PART_ROW_COUNT] = {"Face", "Head",    "Body",    "Hand", "Leg",
                                                   "Foot", "RWeapon", "LWeapon", "Range"};
const char* const SPEED_KEYS[SPEED_COUNT] = {"MouseRollSpd",  "MouseMoveSpd", "MouseZoomSpd",
                                             "MouseLightSpd", "KeyRollSpd",   "KeyMoveSpd",
                                             "KeyZoomSpd",    "KeyLightSpd"};
const char* const LIGHT_KEYS[LIGHT_COMPONENT_COUNT] = {
    "LightDiffuseR",  "LightDiffuseG",  "LightDiffuseB",  "LightDiffuseA",
    "LightAmbientR",  "LightAmbientG",  "LightAmbientB",  "LightAmbientA",
    "LightSpecularR", "LightSpecularG", "LightSpecularB", "LightSpecularA"};

// In tenths, in the order of LIGHT_KEYS: 8 becomes 0.8 and 20 becomes 2.0.
static const int32_t LIGHT_DEFAULTS[LIGHT_COMPONENT_COUNT] = {8, 8, 8,  8,  5,  5,
                                                              5, 5, 20, 20, 20, 20};

// Reads blanks, an optional sign and digits up to the first other character, so "12abc" gives 12.
// The default stands in only for empty text; "abc" gives 0. Values past 32 bits wrap: "4294967295"
// gives -1.
int32_t ProfileTextToInt(const std::string& text, int32_t defaultValue) {
  if (text.empty()) return defaultValue;
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ' && text[i] != '\0') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  // Negated while still unsigned, which avoids signed overflow for the smallest int32_t.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

// ---- in-memory store ------------------------------------------------------------------------

CINI_TEXT_STORE::CLINE CINI_TEXT_STORE::ParseLine(const std::string& text) {
  CLINE l;
  l.text = text;
  l.kind = CLINE::OTHER;
  std::string key, value;
  // The section test comes first, so "[a=b]" is a section and not a key. Blank lines and comments
  // stay OTHER, with their text kept for Text().
  if (SectionName(text, l.name)) {
    l.kind = CLINE::SECTION;
  } else if (KeyLine(text, key, value)) {
    l.kind = CLINE::KEY;
    l.name = key;
    l.value = Unquote(value);
  }
  return l;
}

// Replaces the former content and also empties the write log.
void CINI_TEXT_STORE::Load(const std::string& text) {
  lines.clear();
  writeLog.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline is still taken, and a newline at the very end adds no empty
    // line: "a=1\r\nb=2" and "a=1\r\nb=2\r\n" both give two lines.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(ParseLine(line));
    start = end + 1;
  }
}

std::string CINI_TEXT_STORE::Text() const {
  std::string out;
  for (const CLINE& l : lines) {
    out += l.text;
    // Each line ends in CRLF here, even where the loaded text had a bare newline or none.
    out += "\r\n";
  }
  return out;
}

// Sets line only when it returns true. The first matching key in the section wins over later
// duplicates.
bool CINI_TEXT_STORE::Find(const char* section, const char* key, size_t& line) const {
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const CLINE& l = lines[i];
    if (l.kind == CLINE::SECTION) {
      if (inSection) return false;  // only the first section of that name counts
      inSection = SameName(l.name, section);
    } else if (inSection && l.kind == CLINE::KEY && SameName(l.name, key)) {
      line = i;
      return true;
    }
  }
  return false;
}

int32_t CINI_TEXT_STORE::GetInt(const char* section, const char* key, int32_t defaultValue) {
  size_t line;
  if (!Find(section, key, line)) return defaultValue;
  // A key that is present but empty gives the default here too, whereas GetString returns the
  // empty text.
  return ProfileTextToInt(lines[line].value, defaultValue);
}

std::string CINI_TEXT_STORE::GetString(const char* section, const char* key,
                                       const char* defaultValue) {
  size_t line;
  if (!Find(section, key, line)) return defaultValue ? defaultValue : "";
  return lines[line].value;
}

void CINI_TEXT_STORE::WriteString(const char* section, const char* key, const char* value) {
  writeLog.push_back(std::string(section) + "/" + key);
  // Parsed like a loaded line, so a value reads the same now as after saving and loading: blanks
  // around it and one pair of quotes are dropped from the value but stay in the text.
  const CLINE entry = ParseLine(std::string(key) + "=" + value);
  size_t line;
  if (Find(section, key, line)) {
    // The whole line is replaced in its place, so spacing the user had put around the key or value
    // is lost.
    lines[line] = entry;
    return;
  }
  // Find the section; the new key goes after its last key line.
  bool inSection = false, found = false;
  size_t insertAt = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const CLINE& l = lines[i];
    if (l.kind == CLINE::SECTION) {
      if (inSection) break;
      if (SameName(l.name, section)) {
        inSection = found = true;
        // Right after the header, for a section that has no keys yet.
        insertAt = i + 1;
      }
    } else if (inSection && l.kind == CLINE::KEY) {
      // With "[A]", "x=1", a blank line and "[B]", a new key for A goes in at index 2, before the
      // blank line that separates the sections.
      insertAt = i + 1;
    }
  }
  if (found) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
  } else {
    // A missing section is added at the end of the file, its header before the key.
    lines.push_back(ParseLine(std::string("[") + section + "]"));
    lines.push_back(entry);
  }
}

// ---- the settings ---------------------------------------------------------------------------

bool CSETTINGS_STATE::IsMenuChecked(int commandId) const {
  for (size_t i = 0; i < MENU_FLAG_COUNT; ++i)
    if (SETTINGS_MENU_FLAGS[i].commandId == commandId) return menuChecked[i];
  for (int i = 0; i < 3; ++i) {
    if (SCREENSHOT_RADIO_COMMANDS[i] == commandId) return screenshotChecked[i];
    if (MQO_SIZE_RADIO_COMMANDS[i] == commandId) return mqoSizeChecked[i];
  }
  // Commands that belong to none of the three tables count as unchecked.
  return false;
}

float LightComponentFromSetting(int32_t tenths) {
  // Goes through uint32_t, so a negative setting turns into a very large component.
  return static_cast<float>(static_cast<double>(static_cast<uint32_t>(tenths)) / 10.0);
}

int32_t LightComponentToSetting(float component) {
  const double tenths = static_cast<double>(component) * 10.0;
  if (std::isnan(tenths)) return 0;
  // Rounds to the nearest tenth. Plain truncation would lose steps: 0.7f is slightly below 0.7,
  // and its 6.9999999 would be stored as 6.
  const double rounded = std::floor(tenths + 0.5);
  // Limits are tested before the cast, because converting an out-of-range double to int32_t is
  // undefined.
  if (rounded >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (rounded <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

void ReadWindowSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state) {
  state.version = ReadInt(store, GENERAL, "Version", 0);
  // Without a stored position the unset marker is used; the file's size defaults must match those
  // in WriteSettingsOnExit, which compares against them.
  state.windowX = ReadInt(store, GENERAL, "MainWindow_X", WINDOW_POS_UNSET);
  state.windowY = ReadInt(store, GENERAL, "MainWindow_Y", WINDOW_POS_UNSET);
  state.windowWidth = ReadInt(store, GENERAL, "MainWindow_Width", 1024);
  state.windowHeight = ReadInt(store, GENERAL, "MainWindow_Height", 768);
}

void ReadFolderSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state,
                        const CFIND_GAME_FOLDER& findGameFolder) {
  state.gameFolder.clear();
  state.gameFolderSearched = false;
  // "none" stands for a missing key, so a stored "none" and an empty value both lead to the search
  // below.
  std::string text = LimitText(store.GetString(GENERAL, "FFXIpath", "none"));
  if (text != "none") state.gameFolder = text;
  if (state.gameFolder.empty()) {
    state.gameFolderSearched = true;
    // The finder is optional. The searched flag is set even without one, and the folder then stays
    // empty.
    if (findGameFolder) state.gameFolder = findGameFolder();
  }

  state.originalDatFolder.clear();
  text = LimitText(store.GetString(GENERAL, "OriginalDatPath", "none"));
  if (text != "none") state.originalDatFolder = text;
  // Has to come after the game folder is settled, since the fallback is built from it. No
  // separator is put in between, so gameFolder needs to end in a backslash.
  if (state.originalDatFolder.empty()) state.originalDatFolder = state.gameFolder + "ROM\\";
}

void ReadInputModeSetting(CSETTINGS_STORE& store, CSETTINGS_STATE& state) {
  const CSETTINGS_MENU_FLAG& f = SETTINGS_MENU_FLAGS[MENU_FLAG_NOT_USE_DIRECTINPUT];
  state.menuChecked[MENU_FLAG_NOT_USE_DIRECTINPUT] =
      ReadInt(store, MENU, f.key, f.defaultValue) != 0;
}

void ReadListWidthSetting(CSETTINGS_STORE& store, CSETTINGS_STATE& state) {
  const CSETTINGS_MENU_FLAG& f = SETTINGS_MENU_FLAGS[MENU_FLAG_LIST_WIDTH];
  state.menuChecked[MENU_FLAG_LIST_WIDTH] = ReadInt(store, MENU, f.key, f.defaultValue) != 0;
}

void ReadRemainingSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state) {
  // The frame-rate setter takes the low 8 bits and keeps them within 1..120.
  uint8_t rate = static_cast<uint8_t>(ReadInt(store, GENERAL, "fps", 30));
  // After the cut to 8 bits 300 has become 44, and 256 has become 0, which is raised to 1 here.
  if (rate < 1) rate = 1;
  if (rate > 120) rate = 120;
  state.frameRate = rate;
  // The store deals in int32_t, so the colour's bits pass through a signed value both ways.
  state.screenColor = static_cast<uint32_t>(
      ReadInt(store, GENERAL, "ScreenColor", static_cast<int32_t>(0xFFC0C080u)));
  for (int i = 0; i < 16; ++i) {
    const std::string key = "CustomColor" + IntToString(i, INT_TEXT_SIGNED);
    state.customColors[i] = static_cast<uint32_t>(ReadInt(store, GENERAL, key.c_str(), 0));
  }

  // Stops before the list-width and input-mode flags, which have readers of their own.
  for (size_t i = MENU_FLAG_LIGHT; i <= MENU_FLAG_MOTION_FILE_NAME; ++i) {
    const CSETTINGS_MENU_FLAG& f = SETTINGS_MENU_FLAGS[i];
    state.menuChecked[i] = ReadInt(store, MENU, f.key, f.defaultValue) != 0;
  }
  // A number outside 0..2 leaves the whole group unchecked; WriteSettingsOnExit then leaves that
  // key as it is.
  ReadRadio(ReadInt(store, MENU, "ScreenShot", 2), state.screenshotChecked);
  state.jpegQuality = static_cast<uint8_t>(ReadInt(store, MENU, "JPGQuality", 85));
  ReadRadio(ReadInt(store, MENU, "MQOSize", 1), state.mqoSizeChecked);

  // Rows are kept as read; a list clamps a row past its end when it selects it.
  state.npcRow = ReadInt(store, CONTROL, "Character", 17);
  state.pcRow = ReadInt(store, CONTROL, "Character2", 1);
  for (size_t i = 0; i < PART_ROW_COUNT; ++i)
    state.partRows[i] = ReadInt(store, CONTROL, PART_ROW_KEYS[i], 0);
  state.npcMode = ReadInt(store, CONTROL, "NPC", 1) != 0;
  // The slider's range 0..10 keeps its position inside it.
  int32_t speed = ReadInt(store, CONTROL, "MotionSpeed", 5);
  if (speed < 0) speed = 0;
  if (speed > 10) speed = 10;
  state.motionSpeed = speed;

  for (size_t i = 0; i < SPEED_COUNT; ++i)
    state.speeds[i] = static_cast<uint8_t>(ReadInt(store, CONFIG, SPEED_KEYS[i], 10));
  for (size_t i = 0; i < LIGHT_COMPONENT_COUNT; ++i)
    state.lightColors[i] =
        LightComponentFromSetting(ReadInt(store, CONFIG, LIGHT_KEYS[i], LIGHT_DEFAULTS[i]));
}

void ReadSettings(CSETTINGS_STORE& store, CSETTINGS_STATE& state,
                  const CFIND_GAME_FOLDER& findGameFolder) {
  ReadWindowSettings(store, state);
  ReadFolderSettings(store, state, findGameFolder);
  ReadInputModeSetting(store, state);
  ReadListWidthSetting(store, state);
  ReadRemainingSettings(store, state);
}

void WriteSettingsOnExit(CSETTINGS_STORE& store, const CSETTINGS_STATE& state) {
  WriteInt(store, GENERAL, "Version", PROGRAM_VERSION_NUMBER);
  // A size changed during the run (the window-size dialog) centres that axis at the next start.
  const int32_t fileWidth = ReadInt(store, GENERAL, "MainWindow_Width", 1024);
  WriteInt(store, GENERAL, "MainWindow_X",
           fileWidth == state.windowWidth ? state.windowX : WINDOW_POS_SIZE_CHANGED);
  const int32_t fileHeight = ReadInt(store, GENERAL, "MainWindow_Height", 768);
  WriteInt(store, GENERAL, "MainWindow_Y",
           fileHeight == state.windowHeight ? state.windowY : WINDOW_POS_SIZE_CHANGED);
  WriteInt(store, GENERAL, "MainWindow_Width", state.windowWidth);
  WriteInt(store, GENERAL, "MainWindow_Height", state.windowHeight);
  WriteInt(store, GENERAL, "fps", state.frameRate);
  WriteUnsigned(store, GENERAL, "ScreenColor", state.screenColor);
  for (int i = 0; i < 16; ++i) {
    const std::string key = "CustomColor" + IntToString(i, INT_TEXT_SIGNED);
    WriteUnsigned(store, GENERAL, key.c_str(), state.customColors[i]);
  }

  // Covers all the flags in the table, including the two that are read separately.
  for (size_t i = MENU_FLAG_LIGHT; i <= MENU_FLAG_NOT_USE_DIRECTINPUT; ++i)
    WriteInt(store, MENU, SETTINGS_MENU_FLAGS[i].key, state.menuChecked[i] ? 1 : 0);
  const int shot = CheckedRadio(state.screenshotChecked);
  // With no item checked the key is not written, so the earlier choice in the file survives.
  if (shot >= 0) WriteInt(store, MENU, "ScreenShot", shot);
  WriteInt(store, MENU, "JPGQuality", state.jpegQuality);
  const int size = CheckedRadio(state.mqoSizeChecked);
  if (size >= 0) WriteInt(store, MENU, "MQOSize", size);

  WriteInt(store, CONTROL, "NPC", state.npcMode ? 1 : 0);
  WriteInt(store, CONTROL, "Character", state.npcRow);
  WriteInt(store, CONTROL, "Character2", state.pcRow);
  for (size_t i = 0; i < PART_ROW_COUNT; ++i)
    WriteInt(store, CONTROL, PART_ROW_KEYS[i], state.partRows[i]);
  WriteInt(store, CONTROL, "MotionSpeed", state.motionSpeed);

  for (size_t i = 0; i < SPEED_COUNT; ++i) WriteInt(store, CONFIG, SPEED_KEYS[i], state.speeds[i]);
  for (size_t i = 0; i < LIGHT_COMPONENT_COUNT; ++i)
    WriteInt(store, CONFIG, LIGHT_KEYS[i], LightComponentToSetting(state.lightColors[i]));
}

std::string CleanFolderText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The unsigned view matters: bytes from 0x80 up, as in non-ASCII folder names, would be
    // negative in a signed char and be dropped as control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    out += c;
  }
  return out;
}

// Stores the cleaned text but returns the folder to use. For empty text these differ: the key is
// left empty, so the next ReadFolderSettings searches again, while the folder found now is only
// returned.
std::string SetGameFolderSetting(CSETTINGS_STORE& store, const std::string& text,
                                 const CFIND_GAME_FOLDER& findGameFolder) {
  const std::string clean = CleanFolderText(text);
  std::string folder = clean;
  if (folder.empty() && findGameFolder) folder = findGameFolder();
  // The key is spelled with a capital P here and a small one in ReadFolderSettings; SameName
  // ignores case, so both mean the same line.
  store.WriteString(GENERAL, "FFXIPath", clean.c_str());
  return folder;
}

// Empty text is stored and returned as it is; the fallback below the game folder is made by
// ReadFolderSettings.
std::string SetOriginalDatFolderSetting(CSETTINGS_STORE& store, const std::string& text) {
  const std::string clean = CleanFolderText(text);
  store.WriteString(GENERAL, "OriginalDatPath", clean.c_str());
  return clean;
}
