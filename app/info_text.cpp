/*
 * Works out what a text box that grows by paragraphs holds next, and the few edits that lead
 * there. PlanInfoEdits lets ComposeInfoText decide the result and then only looks for a short way
 * to it, so ApplyInfoEdits must start from the same current text as the plan. The rest reports how
 * many lines were held back and maps a slider position to a label and a factor through one table.
 */
#include "app/info_text.h"

#include <cstring>
#include <utility>

#include "base/common.h"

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
        // The 4 is the separator's length. Each pass shortens the text, so the loop ends.
        working.erase(0, separator + 4);
      }
      working += INFO_PARAGRAPH_SEPARATOR;
    }
  }
  working += text;
  return {working, true};
}

namespace {

// In UTF-8 and Shift-JIS a byte below 0x80 ends a character, so a cut right after it splits none.
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

INFO_EDIT_PLAN PlanInfoEdits(const std::string& current, const char* text) {
  INFO_TEXT_UPDATE update = ComposeInfoText(current, text);
  INFO_EDIT_PLAN plan{{}, 0, update.scroll, std::move(update.content)};
  const std::string& target = plan.content;
  const size_t n = current.size();
  const size_t m = target.size();
  // A new paragraph: what is kept of the old text, then the separator and the text.
  if (text != nullptr && text[0] != '\\') {
    const size_t tail = std::strlen(text) + std::strlen(INFO_PARAGRAPH_SEPARATOR);
    if (m >= tail) {
      const size_t kept = m - tail;
      if (kept <= n && current.compare(n - kept, kept, target, 0, kept) == 0) {
        // If the last 900 of 1500 bytes stay, this removes [0, 600). The next edit counts in the
        // shortened text, where offset 900 is the end.
        if (kept < n) plan.edits[plan.count++] = {0, n - kept, std::string()};
        plan.edits[plan.count++] = {kept, kept, target.substr(kept)};
        return plan;
      }
    }
  }
  // Otherwise the span between the common beginning and the common end.
  size_t p = 0;
  while (p < n && p < m && current[p] == target[p]) ++p;
  while (p > 0 && !IsAscii(current[p - 1])) --p;
  // The bounds n - p and m - p keep the common end from overlapping the common beginning: "aa" to
  // "aaa" gives p = 2, s = 0 and an insertion at 2.
  size_t s = 0;
  while (s < n - p && s < m - p && current[n - 1 - s] == target[m - 1 - s]) ++s;
  while (s > 0 && ((n - s > 0 && !IsAscii(current[n - s - 1])) ||
                   (m - s > 0 && !IsAscii(target[m - s - 1]))))
    --s;
  if (p == n && p == m) return plan;  // unchanged
  // From "10%" to "12%", p and s are both 1, so [1, 2) becomes "2".
  plan.edits[plan.count++] = {p, n - s, target.substr(p, m - s - p)};
  return plan;
}

std::string ApplyInfoEdits(std::string current, const INFO_EDIT_PLAN& plan) {
  for (size_t i = 0; i < plan.count; ++i) {
    const INFO_TEXT_EDIT& e = plan.edits[i];
    current.replace(e.from, e.to - e.from, e.text);
  }
  return current;
}

std::string CINFO_LINE_LIMIT::HeldBackText() const {
  if (lines_ < 2) return std::string();
  // Admit also counts the line it let through, hence one less.
  const size_t held = lines_ - 1;
  return IntToString(static_cast<int32_t>(held > 2147483647u ? 2147483647u : held),
                     INT_TEXT_SIGNED) +
         (held == 1 ? " more file could not be read." : " more files could not be read.");
}

namespace {

struct SPEED_ROW {
  const char* text;
  float factor;
};

const SPEED_ROW SPEED_TABLE[] = {
    {"1/8", 0.125f},  {"1/6", 1.0f / 6.0f}, {"1/4", 0.25f}, {"1/2", 0.5f}, {"1/1.5", 2.0f / 3.0f},
    {"Normal", 1.0f}, {"1.5", 1.5f},        {"2", 2.0f},    {"4", 4.0f},   {"6", 6.0f},
    {"8", 8.0f},
};
// Index of the "Normal" row; it has to move with that row if rows are added before it.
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
