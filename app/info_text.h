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

// One change of the box's text: the bytes [from, to) of the text become `text`.
struct INFO_TEXT_EDIT {
  size_t from;
  size_t to;
  std::string text;
};

// The box's way from its current content to ComposeInfoText's result in few characters: the
// oldest paragraphs cut from the front and the new one added at the end, or, for a text that
// replaces everything, only the part that differs (a progress line changes a digit or two).
// The edits apply in order, each to the text the one before left. No offset splits a
// multi-byte character: a boundary always follows a byte below 0x80.
struct INFO_EDIT_PLAN {
  INFO_TEXT_EDIT edits[2];
  size_t count;
  bool scroll;          // as ComposeInfoText's
  std::string content;  // ComposeInfoText's content, what the edits lead to
};
INFO_EDIT_PLAN PlanInfoEdits(const std::string& current, const char* text);
// The plan's edits carried out on `current`.
std::string ApplyInfoEdits(std::string current, const INFO_EDIT_PLAN& plan);

// While a search tries many files, the Information box takes the first line it is given and
// counts the others, which one line reports at the end.
class CINFO_LINE_LIMIT {
 public:
  // Whether a line is to be shown: the first one only.
  bool Admit() { return lines_++ == 0; }
  // "1 more file could not be read." or "<n> more files could not be read."; empty when no
  // line was held back.
  std::string HeldBackText() const;

 private:
  size_t lines_ = 0;
};

// Motion-speed slider position 0..10 -> label text and the view's speed factor; any other
// position counts as "Normal", 1.0.
const char* MotionSpeedText(int position);
float MotionSpeedFactor(int position);
// "Speed : " + MotionSpeedText(position).
std::string MotionSpeedLabel(int position);

// Equipment-set actions.
static const char* const DELETE_SET_QUESTION =
    "Are you sure you want to delete this equipment set?";
static const char* const DELETE_SET_CAPTION = "Confirm";
static const char* const UNNAMED_SET_NAME = "noname";
