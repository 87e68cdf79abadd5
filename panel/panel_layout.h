// The selection panel's layout: every control the panel creates, in creation order, with its
// window class, text, style bits, rectangle, ids, font height and initial state. Computed from
// numbers alone so that the Win32 side only walks the list and calls the creators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "res/resource_ids.h"

// Win32 style bits, with the values of the <windows.h> / <commctrl.h> constants of the same
// name without the K_ prefix.
constexpr uint32_t K_WS_CHILD = 0x40000000u;
constexpr uint32_t K_WS_VISIBLE = 0x10000000u;
constexpr uint32_t K_WS_DISABLED = 0x08000000u;
constexpr uint32_t K_WS_BORDER = 0x00800000u;
constexpr uint32_t K_WS_DLGFRAME = 0x00400000u;
constexpr uint32_t K_WS_VSCROLL = 0x00200000u;
constexpr uint32_t K_SS_CENTER = 0x0001u;
constexpr uint32_t K_SS_RIGHT = 0x0002u;
constexpr uint32_t K_SS_ETCHEDFRAME = 0x0012u;
constexpr uint32_t K_SS_SUNKEN = 0x1000u;
constexpr uint32_t K_ES_CENTER = 0x0001u;
constexpr uint32_t K_ES_MULTILINE = 0x0004u;
constexpr uint32_t K_ES_AUTOVSCROLL = 0x0040u;
constexpr uint32_t K_ES_READONLY = 0x0800u;
constexpr uint32_t K_BS_DEFPUSHBUTTON = 0x0001u;
constexpr uint32_t K_BS_AUTOCHECKBOX = 0x0003u;
constexpr uint32_t K_BS_AUTORADIOBUTTON = 0x0009u;
constexpr uint32_t K_BS_PUSHLIKE = 0x1000u;
constexpr uint32_t K_BS_FLAT = 0x8000u;
constexpr uint32_t K_CBS_DROPDOWNLIST = 0x0003u;
constexpr uint32_t K_TBS_AUTOTICKS = 0x0001u;

// Window classes used by the panel.
static const char* const PANEL_CLASS_STATIC = "STATIC";
static const char* const PANEL_CLASS_EDIT = "EDIT";
static const char* const PANEL_CLASS_BUTTON = "BUTTON";
static const char* const PANEL_CLASS_COMBOBOX = "COMBOBOX";
static const char* const PANEL_CLASS_UPDOWN = "msctls_updown32";
static const char* const PANEL_CLASS_TRACKBAR = "msctls_trackbar32";

// Which creator makes the window; each adds its own bits to the given style.
enum class PANEL_CREATOR : uint8_t {
  PANEL,          // CPANEL_WINDOW::Create
  TEMP_STATIC,    // the temporary CSTATIC_OBJECT of start-up (no object kept)
  MEMBER_STATIC,  // CSTATIC_OBJECT::Create of a member label: control id 5200 is the DAT-name
                  // label, 3000 the speed label
  CONTROL,        // CCONTROL_OBJECT::Create (buttons, edits, radios, number displays)
  UPDOWN,         // CUPDOWN_OBJECT::Create
  TRACKBAR,       // CTRACKBAR_OBJECT::Create
  COMBO,          // CCOMBO_OBJECT::Create
};

// The bits a creator adds to the style it is given.
uint32_t CreatorStyleBits(PANEL_CREATOR creator);

struct CCONTROL_PLACEMENT {
  PANEL_CREATOR creator;
  const char* className;
  std::string text;
  uint32_t style;        // style handed to the creator
  uint32_t windowStyle;  // style the window is created with (style | creator bits)
  int32_t x, y, width, height;
  uint16_t windowId;     // id the window is created with (3000 for every label)
  uint16_t controlId;    // id the services address it by (5200 for the DAT-name label)
  uint8_t fontHeight;    // 0: system font
  bool subclassed;       // bound to its object
  bool enabled;          // initial state: false exactly when WS_DISABLED is in the style
  int32_t droppedWidth;  // list controls: dropped width (0 = own width)
  // Up-down: upper, lower, position. Trackbar: minimum, maximum, position.
  int32_t rangeA, rangeB, position;
};

struct CPANEL_LAYOUT_INPUT {
  int32_t settingsWidth;  // window size as read from the settings (not clamped)
  int32_t settingsHeight;
  int32_t clientWidth;  // W, H: the panel's client area
  int32_t clientHeight;
  bool listWidth;  // MENU ListWidth set
};

// The quantities of the layout. Each name is one symbol of the layout's formulas (f, E, e, g,
// L, P, d, B, D and the row tops Y1 .. YI); the comment says which.
struct CPANEL_LAYOUT {
  uint8_t f;               // the layout's f: font height (10, 12 or 15); the panel is 20f wide
  bool compact;            // compact layout (settings height below 520)
  int32_t margin;          // the layout's E = 2f / 3
  int32_t halfMargin;      // the layout's e = E / 2
  int32_t groupGap;        // the layout's g: vertical gap between groups (E, compact e)
  int32_t fullWidth;       // the layout's L: full-width frames and the race list
  int32_t partListWidth;   // the layout's P: width of a part list
  int32_t radioGap;        // the layout's d: gap before "NPC" and between "NPC" and "PC"
  int32_t mqoButtonWidth;  // the layout's B: width of each MQO button
  int32_t partListDroppedWidth;  // the layout's D: dropped width of the part lists (0: own)
  // Row tops.
  int32_t fileIdRowTop;      // the layout's Y1
  int32_t modeRowTop;        // the layout's Y2: "Character/Race" and the mode radios
  int32_t raceListTop;       // the layout's Y3
  int32_t setBlockTop;       // the layout's Y4: saved-set block
  int32_t firstPartRowTop;   // the layout's R0: Face row; row k is 2f * k further down
  int32_t motionTypeRowTop;  // the layout's Y6: "Animation", motion types, frame display
  int32_t motionListRowTop;  // the layout's Y7: motion list and "Stop"
  int32_t speedRowTop;       // the layout's Y8
  int32_t mqoFrameTop;       // the layout's Y9: frame of the two MQO buttons
  int32_t infoRowTop;        // the layout's Y10: "Information" and "clear"; -1 when compact
  int32_t infoBoxTop;        // the layout's YI: Information box
  // Index in controls before which MENU ListWidth is read (and 40034 checked when set).
  size_t listWidthReadIndex;
  std::vector<CCONTROL_PLACEMENT> controls;  // panel children in creation order

  // The control addressed by that id, or null when the layout has no window for it (the
  // compact layout has no "Save", "Del", "Edit" and "clear"). 3000 is never looked up.
  const CCONTROL_PLACEMENT* Find(uint16_t controlId) const;
  bool HasWindow(uint16_t controlId) const { return Find(controlId) != nullptr; }
};

// Font height from the settings' window size: 10, 12 or 15.
uint8_t ChoosePanelFontHeight(int32_t settingsWidth, int32_t settingsHeight);
// Compact layout below a settings height of 520.
bool IsCompactPanelLayout(int32_t settingsHeight);
// The panel window's own creation: style and rectangle inside the main window's client area.
CCONTROL_PLACEMENT PanelWindowPlacement(uint8_t f, int32_t mainClientWidth,
                                        int32_t mainClientHeight);

CPANEL_LAYOUT ComputePanelLayout(const CPANEL_LAYOUT_INPUT& input);
