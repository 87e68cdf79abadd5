#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "panel/list_files.h"

// List-file text, plain and sectioned: rows must be well formed and never more than lines; a
// row limit keeps exactly the first rows and says whether any were dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';

  std::vector<CDAT_ITEM> rows;
  if (ParseListText(text, 1, nullptr, SIZE_MAX, rows)) std::abort();
  if (rows.size() > lines) std::abort();
  const size_t limit = size > 0 ? data[0] % 8 : 0;
  std::vector<CDAT_ITEM> first;
  const bool cut = ParseListText(text, 1, nullptr, limit, first);
  if (cut != (rows.size() > limit) || first.size() != std::min(limit, rows.size())) std::abort();
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i].label != rows[i].label || first[i].file != rows[i].file) std::abort();
  }
  for (const CDAT_ITEM& r : rows) {
    if (r.romSet != 1 || r.fileId != -2) std::abort();
    if (r.folder.find('-') != std::string::npos) std::abort();
    if (r.file.find(',') != std::string::npos) std::abort();
    if ((r.folder + r.file + r.label).find('\n') != std::string::npos) std::abort();
  }

  // The first line names the section to read.
  const std::string header = text.substr(0, text.find('\n'));
  std::vector<CDAT_ITEM> section;
  ParseListText(text, 100, &header, SIZE_MAX, section);
  if (section.size() > rows.size() + 1) std::abort();
  for (const CDAT_ITEM& r : section) {
    if (r.romSet != 100) std::abort();
  }
  AppendNoListRowIfEmpty(section);
  if (section.empty()) std::abort();
  return 0;
}
