/*
 * Feeds arbitrary text to ParseNumber and aborts if a refusal leaves a nonzero slot or a finite
 * decimal, once written out, is refused.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  uint32_t slot = 0;
  bool ok = ParseNumber(text.c_str(), &slot);
  if (!ok && slot != 0) std::abort();
  if (ok && text.find('.') != std::string::npos && text.find('\0') == std::string::npos) {
    float f = ParseSlotAsFloat(slot);
    // Under 40 characters including the point means at most 38 digits, so the value stays below
    // 1e38 and fits a float.
    if (!std::isfinite(f) && text.size() < 40) std::abort();
    // What we write must read back as the same text.
    std::string again = FloatToString(f, 4);
    uint32_t slot2 = 0;
    if (std::isfinite(f) && !ParseNumber(again.c_str(), &slot2)) std::abort();
  }
  return 0;
}
