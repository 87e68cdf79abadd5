/*
 * Computes the position, style and initial state of the panel window and its child controls from a
 * few sizes, without calling Win32. The settings size picks the font height and the compact or
 * normal form; the client width then gives the column widths, and each row top is built on the one
 * above it. CLAYOUT_WRITER appends the controls in the order they are to be created, so moving a
 * call changes creation order and the meaning of listWidthReadIndex. The client height affects
 * only the outer frame and the Information box.
 */
#include "panel/panel_layout.h"

#include "base/common.h"

uint32_t CreatorStyleBits(PANEL_CREATOR creator) {
  switch (creator) {
    case PANEL_CREATOR::PANEL:
      return K_WS_CHILD | K_WS_VISIBLE | K_WS_DLGFRAME;
    case PANEL_CREATOR::UPDOWN:
      return K_WS_CHILD | K_WS_VISIBLE | K_WS_BORDER;
    case PANEL_CREATOR::TRACKBAR:
      return K_WS_CHILD | K_WS_VISIBLE | K_TBS_AUTOTICKS;
    case PANEL_CREATOR::COMBO:
      return K_WS_CHILD | K_WS_VISIBLE | K_WS_VSCROLL | K_CBS_DROPDOWNLIST;
    case PANEL_CREATOR::TEMP_STATIC:
    case PANEL_CREATOR::MEMBER_STATIC:
    case PANEL_CREATOR::CONTROL:
      break;
  }
  // Labels and plain controls get just this common pair, so a border or scroll bar for them has to
  // come in the style passed to Add.
  return K_WS_CHILD | K_WS_VISIBLE;
}

uint8_t ChoosePanelFontHeight(int32_t settingsWidth, int32_t settingsHeight) {
  // Both sides must reach a step, so the smaller one decides: 1280 x 700 fails the 720 test and
  // gets 12, while 960 x 720 gets 15.
  if (settingsWidth < 800 || settingsHeight < 600) return 10;
  if (settingsWidth < 960 || settingsHeight < 720) return 12;
  return 15;
}

// A height below 520 is also below 600, so a compact layout has font height 10 whatever its width.
bool IsCompactPanelLayout(int32_t settingsHeight) { return settingsHeight < 520; }

namespace {

// Appends one control; the rectangle is (x, y, width, height).
class CLAYOUT_WRITER {
 public:
  // Keeps a reference to the caller's vector, which must outlive the writer.
  explicit CLAYOUT_WRITER(std::vector<CCONTROL_PLACEMENT>& out) : out(out) {}

  // The returned reference points into the vector and may dangle after the next Add, because
  // push_back can move the elements. Finish changing an entry before adding another.
  CCONTROL_PLACEMENT& Add(PANEL_CREATOR creator, const char* className, const std::string& text,
                          uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint16_t windowId, uint16_t controlId, uint8_t fontHeight,
                          bool subclassed) {
    CCONTROL_PLACEMENT s;
    s.creator = creator;
    s.className = className;
    s.text = text;
    s.style = style;
    s.windowStyle = style | CreatorStyleBits(creator);
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.windowId = windowId;
    s.controlId = controlId;
    s.fontHeight = fontHeight;
    s.subclassed = subclassed;
    // Derived from the style so the two cannot disagree; a control that starts disabled is
    // requested through K_WS_DISABLED.
    s.enabled = (style & K_WS_DISABLED) == 0;
    s.droppedWidth = 0;
    s.rangeA = s.rangeB = s.position = 0;
    out.push_back(s);
    return out.back();
  }

  // Labels share PANEL_ID_STATIC as both ids, which Find refuses, so they cannot be addressed
  // later.
  void Label(uint32_t style, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
             uint8_t font) {
    Add(PANEL_CREATOR::TEMP_STATIC, PANEL_CLASS_STATIC, text, style, x, y, w, h, PANEL_ID_STATIC,
        PANEL_ID_STATIC, font, false);
  }

  void Frame(int32_t x, int32_t y, int32_t w, int32_t h) {
    Label(K_SS_ETCHEDFRAME, "", x, y, w, h, 0);
  }

  void Control(const char* className, const std::string& text, uint32_t style, int32_t x, int32_t y,
               int32_t w, int32_t h, uint16_t id, uint8_t font, bool subclassed) {
    Add(PANEL_CREATOR::CONTROL, className, text, style, x, y, w, h, id, id, font, subclassed);
  }

  // For a drop-down combo box, h covers the dropped list as well as the closed field, which is why
  // callers pass the tall listHeight.
  void Combo(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t id, uint8_t font,
             int32_t droppedWidth) {
    Add(PANEL_CREATOR::COMBO, PANEL_CLASS_COMBOBOX, "", style, x, y, w, h, id, id, font, true)
        .droppedWidth = droppedWidth;
  }

  void UpDown(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t id) {
    CCONTROL_PLACEMENT& s =
        Add(PANEL_CREATOR::UPDOWN, PANEL_CLASS_UPDOWN, "", style, x, y, w, h, id, id, 0, false);
    s.rangeA = 0;   // upper
    s.rangeB = 10;  // lower
    // Midway between the limits, so a click in either direction has room to produce a delta.
    s.position = 5;
  }

 private:
  std::vector<CCONTROL_PLACEMENT>& out;
};

// The index is the part row number and also selects the list's id, so the order must match the ids
// counted up from PANEL_ID_FACE_LIST.
const char* const PART_LABELS[9] = {"Face", "Head", "Body", "Hands", "Legs",
                                    "Feet", "Main", "Sub",  "Ranged"};

}  // namespace

// Docks the panel at the right edge over the full client height. With f = 12 and a client width of
// 1024 it starts at x = 784 and is 240 wide. The entry is returned by value, as the local vector
// ends here.
CCONTROL_PLACEMENT PanelWindowPlacement(uint8_t f, int32_t mainClientWidth,
                                        int32_t mainClientHeight) {
  std::vector<CCONTROL_PLACEMENT> one;
  CLAYOUT_WRITER w(one);
  w.Add(PANEL_CREATOR::PANEL, PANEL_CLASS_STATIC, "", 0, mainClientWidth - 20 * f, 0, 20 * f,
        mainClientHeight, PANEL_ID_PANEL, PANEL_ID_PANEL, 0, true);
  return one.front();
}

// Returns the first match as a pointer into controls, valid only while this layout lives and the
// vector is unchanged.
const CCONTROL_PLACEMENT* CPANEL_LAYOUT::Find(uint16_t controlId) const {
  if (controlId == PANEL_ID_STATIC) return nullptr;
  for (const CCONTROL_PLACEMENT& s : controls) {
    if (s.controlId == controlId) return &s;
  }
  return nullptr;
}

CPANEL_LAYOUT ComputePanelLayout(const CPANEL_LAYOUT_INPUT& in) {
  CPANEL_LAYOUT lay;
  const int32_t f = ChoosePanelFontHeight(in.settingsWidth, in.settingsHeight);
  const int32_t W = in.clientWidth;
  const int32_t H = in.clientHeight;
  lay.f = static_cast<uint8_t>(f);
  lay.compact = IsCompactPanelLayout(in.settingsHeight);
  const bool normal = !lay.compact;

  // Multiplying before the integer division keeps the fraction: f = 10, 12, 15 gives margins 6, 8,
  // 10 and half margins 3, 4, 5.
  const int32_t margin = 2 * f / 3;
  const int32_t halfMargin = margin / 2;
  const int32_t groupGap = normal ? margin : halfMargin;
  // Frames start at margin + 1, so this width ends them at W - margin.
  const int32_t fullWidth = W - 2 * margin - 1;
  // Subtracts the label column and the gaps so that a part list ends halfMargin + 1 pixels inside
  // its frame. With f = 15 and W = 294 it is 294 - 60 - 30 - 10 - 2 = 192.
  const int32_t partListWidth = W - 4 * f - 3 * margin - 2 * halfMargin - 2;
  // Halves what remains beside the 8f label and two radios of 2f + 20 each. For f = 15 and W = 294
  // that is 33 / 2 = 16; the odd pixel stays at the right.
  const int32_t radioGap = (W - 12 * f - 4 * margin - 41) / 2;
  const int32_t mqoButtonWidth = (W - 3 * margin - halfMargin - 2) / 2;
  lay.margin = margin;
  lay.halfMargin = halfMargin;
  lay.groupGap = groupGap;
  lay.fullWidth = fullWidth;
  lay.partListWidth = partListWidth;
  lay.radioGap = radioGap;
  lay.mqoButtonWidth = mqoButtonWidth;
  lay.partListDroppedWidth = in.listWidth ? partListWidth * 3 / 2 : 0;

  // Each top adds the height of the row above and a gap, so a change here moves everything below.
  // In the normal form with f = 15 the tops run 11, 40, 61, 94, 146, 428, 451, 478, 509, 548, 569.
  const int32_t fileIdRowTop = margin + 1;
  const int32_t modeRowTop = fileIdRowTop + f + 4 + groupGap;
  const int32_t raceListTop = modeRowTop + f + 6;
  const int32_t setBlockTop = raceListTop + f + 8 + groupGap;
  // Two pixels less than the saved-set frame's height (2f + 24, or 2f + 2 when compact), so the
  // Face frame overlaps it as the part frames overlap each other.
  const int32_t firstPartRowTop = normal ? setBlockTop + 2 * f + 22 : setBlockTop + 2 * f;
  const int32_t motionTypeRowTop = firstPartRowTop + 18 * f + 2 + groupGap;
  const int32_t motionListRowTop = motionTypeRowTop + f + 8;
  const int32_t speedRowTop = motionListRowTop + f + 12;
  const int32_t mqoFrameTop = speedRowTop + f + 6 + groupGap;
  const int32_t infoRowTop = normal ? mqoFrameTop + f + 14 + margin : -1;
  // Without the "Information" row the box moves up to follow the MQO frame directly; with f = 10
  // it starts at 325 + 10 + 14 + 3 = 352.
  const int32_t infoBoxTop = normal ? infoRowTop + f + 6 : mqoFrameTop + f + 14 + halfMargin;
  lay.fileIdRowTop = fileIdRowTop;
  lay.modeRowTop = modeRowTop;
  lay.raceListTop = raceListTop;
  lay.setBlockTop = setBlockTop;
  lay.firstPartRowTop = firstPartRowTop;
  lay.motionTypeRowTop = motionTypeRowTop;
  lay.motionListRowTop = motionListRowTop;
  lay.speedRowTop = speedRowTop;
  lay.mqoFrameTop = mqoFrameTop;
  lay.infoRowTop = infoRowTop;
  lay.infoBoxTop = infoBoxTop;

  const uint8_t font = static_cast<uint8_t>(f);
  const uint8_t smallFont = static_cast<uint8_t>(f - 1);
  const int32_t listHeight = 20 * f + 28;
  CLAYOUT_WRITER w(lay.controls);

  // Head: frame, file id, mode, race list.
  w.Frame(1, 1, W - 1, H - 1);
  w.Label(K_SS_CENTER, "ID", margin + 1, fileIdRowTop + 2, 2 * f, f, font);
  w.Control(PANEL_CLASS_EDIT, "******", K_WS_BORDER | K_ES_READONLY | K_ES_CENTER,
            2 * f + margin + 1, fileIdRowTop, 4 * f, f + 4, PANEL_ID_FILE_ID_DISPLAY, font, true);
  // Starts on the last pixel column of the edit, so their borders share one line.
  w.UpDown(K_WS_BORDER, 6 * f + margin, fileIdRowTop, 19, f + 4, PANEL_ID_FILE_ID_UPDOWN);
  // Created with the common label id but addressed by its own control id, so Find can return this
  // label.
  w.Add(PANEL_CREATOR::MEMBER_STATIC, PANEL_CLASS_STATIC, "*-***-***.dat",
        K_SS_SUNKEN | K_SS_CENTER, 6 * f + 2 * margin + 19, fileIdRowTop,
        W - 6 * f - 3 * margin - 20, f + 4, PANEL_ID_STATIC, PANEL_ID_DAT_NAME_LABEL, font, false);
  w.Label(K_SS_SUNKEN | K_SS_CENTER, "Character/Race", 2 * margin, modeRowTop, 8 * f, f + 4, font);
  w.Control(PANEL_CLASS_BUTTON, "NPC", K_BS_AUTORADIOBUTTON, 8 * f + 2 * margin + radioGap,
            modeRowTop + 2, 2 * f + 20, f, PANEL_ID_RADIO_NPC, font, true);
  w.Control(PANEL_CLASS_BUTTON, "PC", K_BS_AUTORADIOBUTTON, 10 * f + 2 * margin + 2 * radioGap + 20,
            modeRowTop + 2, 2 * f + 20, f, PANEL_ID_RADIO_PC, font, true);
  w.Combo(0, margin + 1, raceListTop, fullWidth, listHeight, PANEL_ID_RACE_LIST, font, 0);

  // Saved-set block; ListWidth is read after it in the normal layout, before it in the
  // compact one.
  const int32_t setButtonTop = setBlockTop + 5;
  if (normal) {
    w.Frame(margin + 1, setBlockTop, fullWidth, 2 * f + 24);
    w.Label(K_SS_SUNKEN | K_SS_CENTER, "Set", 3 * margin + 1, setButtonTop, 3 * f, f + 4, font);
    w.Control(PANEL_CLASS_BUTTON, "Save", K_BS_FLAT, 3 * f + 6 * margin + 1, setButtonTop, 3 * f,
              f + 4, PANEL_ID_SAVE_BUTTON, smallFont, false);
    w.Control(PANEL_CLASS_BUTTON, "Del", K_BS_FLAT, 6 * f + 7 * margin + 1, setButtonTop, 3 * f,
              f + 4, PANEL_ID_DEL_BUTTON, smallFont, false);
    w.Control(PANEL_CLASS_BUTTON, "Edit", K_BS_FLAT, 9 * f + 8 * margin + 1, setButtonTop, 3 * f,
              f + 4, PANEL_ID_EDIT_BUTTON, smallFont, false);
    // Starts disabled; the plan for the PC radio enables it.
    w.Combo(K_WS_DISABLED, 2 * margin + 1, setBlockTop + f + 11, W - 4 * margin - 2, listHeight,
            PANEL_ID_SET_LIST, font, 0);
    // 15 here, after the set list; the compact branch stores 9, before its set frame. Adding or
    // removing a control above shifts these values.
    lay.listWidthReadIndex = lay.controls.size();
  } else {
    lay.listWidthReadIndex = lay.controls.size();
    w.Frame(margin + 1, setBlockTop, fullWidth, 2 * f + 2);
    w.Label(K_SS_RIGHT, "Set", 2 * margin + 1, setBlockTop + (f + 2) / 2, 4 * f, f, font);
    w.Combo(K_WS_DISABLED, 4 * f + 2 * margin + halfMargin + 1, setBlockTop + (f - 6) / 2,
            partListWidth, listHeight, PANEL_ID_SET_LIST, font, 0);
  }

  // Part rows; consecutive frames overlap by two pixels.
  for (int32_t k = 0; k < 9; ++k) {
    const int32_t rowTop = firstPartRowTop + 2 * f * k;
    w.Frame(margin + 1, rowTop, fullWidth, 2 * f + 2);
    w.Label(K_SS_RIGHT, PART_LABELS[k], 2 * margin + 1, rowTop + (f + 2) / 2, 4 * f, f, font);
    // Steps the id by 100 per row, so the nine part list ids must stay evenly spaced from Face to
    // Ranged.
    w.Combo(0, 4 * f + 2 * margin + halfMargin + 1, rowTop + (f - 6) / 2, partListWidth, listHeight,
            static_cast<uint16_t>(PANEL_ID_FACE_LIST + 100 * k), font, lay.partListDroppedWidth);
  }

  // Motion, speed and MQO rows.
  w.Label(K_SS_SUNKEN | K_SS_CENTER, "Animation", margin + 1, motionTypeRowTop, 5 * f, f + 4, font);
  w.Combo(0, 5 * f + 2 * margin + 1, motionTypeRowTop - 2, 6 * f, listHeight,
          PANEL_ID_MOTION_TYPE_LIST, font, 0);
  // Disabled at creation together with its up-down, which again overlaps it by one pixel column.
  w.Control(PANEL_CLASS_EDIT, "***:***", K_WS_DISABLED | K_WS_BORDER | K_ES_READONLY | K_ES_CENTER,
            11 * f + 2 * margin + halfMargin + 1, motionTypeRowTop,
            W - 11 * f - 3 * margin - 2 * halfMargin - 20, f + 4, PANEL_ID_FRAME_DISPLAY, font,
            true);
  w.UpDown(K_WS_DISABLED | K_WS_BORDER, W - margin - halfMargin - 20, motionTypeRowTop, 19, f + 4,
           PANEL_ID_FRAME_UPDOWN);
  w.Combo(0, 2 * margin + 1, motionListRowTop, W - 3 * f - 5 * margin - 1, listHeight,
          PANEL_ID_MOTION_LIST, font, 0);
  // An automatic check box drawn as a push button, so it stays pressed until clicked again.
  w.Control(PANEL_CLASS_BUTTON, "Stop", K_BS_PUSHLIKE | K_BS_AUTOCHECKBOX, W - 3 * f - 2 * margin,
            motionListRowTop + 2, 3 * f, f + 4, PANEL_ID_STOP_BUTTON, font, false);
  w.Add(PANEL_CREATOR::MEMBER_STATIC, PANEL_CLASS_STATIC, "Speed : ****", K_WS_BORDER | K_SS_CENTER,
        margin + 1, speedRowTop, 9 * f, f + 6, PANEL_ID_STATIC, PANEL_ID_STATIC, font, false);
  {
    // Here rangeA is the minimum and rangeB the maximum, unlike an up-down, where they are upper
    // and lower. The reference is used up before the next Add.
    CCONTROL_PLACEMENT& s = w.Add(PANEL_CREATOR::TRACKBAR, PANEL_CLASS_TRACKBAR, "", K_WS_BORDER,
                                  9 * f + 2 * margin + 1, speedRowTop, W - 9 * f - 3 * margin - 2,
                                  f + 6, PANEL_ID_SPEED_SLIDER, PANEL_ID_SPEED_SLIDER, 0, false);
    s.rangeA = 0;
    s.rangeB = 10;
    s.position = 0;
  }
  // The height leaves 4 pixels above and below the buttons, which are f + 6 high.
  w.Frame(margin + 1, mqoFrameTop, fullWidth, f + 14);
  w.Control(PANEL_CLASS_BUTTON, "Set to MQO", K_BS_DEFPUSHBUTTON, margin + halfMargin + 1,
            mqoFrameTop + 4, mqoButtonWidth, f + 6, PANEL_ID_SET_TO_MQO, font, false);
  w.Control(PANEL_CLASS_BUTTON, "DAT to MQO", K_BS_DEFPUSHBUTTON,
            margin + 2 * halfMargin + 1 + mqoButtonWidth, mqoFrameTop + 4, mqoButtonWidth, f + 6,
            PANEL_ID_DAT_TO_MQO, font, false);

  if (normal) {
    w.Label(K_WS_BORDER | K_SS_CENTER, "Information", margin + 1, infoRowTop, 9 * f, f + 4, font);
    w.Control(PANEL_CLASS_BUTTON, "clear", K_BS_FLAT, 9 * f + 2 * margin + 1, infoRowTop + 2, 3 * f,
              f + 2, PANEL_ID_CLEAR_BUTTON, font, false);
  }

  // The box takes what is left of the height; a panel shorter than its rows leaves none.
  int32_t infoHeight = H - 1 - margin - infoBoxTop;
  // With f = 15 in the normal form the box starts at 569, so a client height of 600 leaves 20 and
  // one of 580 or less leaves 0. The control is still created then, so Find returns it.
  if (infoHeight < 0) infoHeight = 0;
  w.Control(PANEL_CLASS_EDIT, CONTROLS_HELP_TEXT,
            K_WS_VSCROLL | K_WS_BORDER | K_ES_READONLY | K_ES_AUTOVSCROLL | K_ES_MULTILINE,
            margin + 1, infoBoxTop, W - 2 * margin - 2, infoHeight, PANEL_ID_INFO_BOX, font, true);
  return lay;
}
