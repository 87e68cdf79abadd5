// Text rules of the Information box and the motion-speed label, and the texts of the
// equipment-set actions.
#pragma once

#include <string>

struct INFO_TEXT_UPDATE {
  std::string content;  // the box's new text
  bool scroll;          // whether the box is then scrolled to its end
};

// Old content above this many characters loses its oldest paragraphs.
constexpr size_t INFO_TRIM_LENGTH = 1024;
static const char* const INFO_PARAGRAPH_SEPARATOR = "\r\n\r\n";

// The Information-box log: what the box holds after `text` is added to `current` (its whole
// content). A null text restores the controls help text without scrolling. A text beginning
// with "\" replaces everything. Otherwise the help text is dropped, or old content longer than
// INFO_TRIM_LENGTH loses its oldest paragraphs (all of it without a separator), and the text
// follows an empty line.
INFO_TEXT_UPDATE ComposeInfoText(const std::string& current, const char* text);

// Motion-speed slider position 0..10 -> label text and the view's speed factor; any other
// position counts as "Normal", 1.0.
const char* MotionSpeedText(int position);
float MotionSpeedFactor(int position);
// "Speed : " + MotionSpeedText(position).
std::string MotionSpeedLabel(int position);

// Equipment-set actions.
static const char* const DELETE_SET_QUESTION = "Are you sure you want to delete this equipment set?";
static const char* const DELETE_SET_CAPTION = "Confirm";
static const char* const UNNAMED_SET_NAME = "noname";
