#include "model/text_compare.h"

#include <cstring>

#ifdef _WIN32
extern "C" __declspec(dllimport) int __stdcall lstrcmpA(const char* a, const char* b);

int CompareLocaleText(const char* a, const char* b) { return lstrcmpA(a, b); }
#else
int CompareLocaleText(const char* a, const char* b) { return CompareLocaleTextPortable(a, b); }
#endif

namespace {

const char SYMBOL_ORDER[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

// Primary weight of a byte; 0 for the characters that word sort skips.
int PrimaryWeight(unsigned char c) {
  if (c == '-' || c == '\'') return 0;
  if (c < 0x20 || c == 0x7F) return 1 + c;  // 1..128
  const char* s = std::strchr(SYMBOL_ORDER, c);
  if (s != nullptr && c != 0) return 200 + int(s - SYMBOL_ORDER);  // 200..231
  if (c >= '0' && c <= '9') return 300 + (c - '0');
  if (c >= 'a' && c <= 'z') return 400 + (c - 'a');
  if (c >= 'A' && c <= 'Z') return 400 + (c - 'A');
  return 500 + c;  // 0x80 and above
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

int CompareLocaleTextPortable(const char* a, const char* b) {
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);

  // Primary level over the characters that are not skipped.
  size_t i = 0, j = 0;
  for (;;) {
    while (pa[i] != 0 && PrimaryWeight(pa[i]) == 0) ++i;
    while (pb[j] != 0 && PrimaryWeight(pb[j]) == 0) ++j;
    if (pa[i] == 0 || pb[j] == 0) {
      if (pa[i] != pb[j]) return pa[i] == 0 ? -1 : 1;
      break;
    }
    int d = PrimaryWeight(pa[i]) - PrimaryWeight(pb[j]);
    if (d != 0) return Sign(d);
    ++i;
    ++j;
  }

  // Case level: the same non-skipped characters are paired up again.
  i = j = 0;
  for (;;) {
    while (pa[i] != 0 && PrimaryWeight(pa[i]) == 0) ++i;
    while (pb[j] != 0 && PrimaryWeight(pb[j]) == 0) ++j;
    if (pa[i] == 0 || pb[j] == 0) break;
    bool upperA = pa[i] >= 'A' && pa[i] <= 'Z';
    bool upperB = pb[j] >= 'A' && pb[j] <= 'Z';
    if (upperA != upperB) return upperA ? 1 : -1;
    ++i;
    ++j;
  }

  // Last level: the skipped characters. A text without one (or with it further on) comes
  // first; at the same place '\'' precedes '-'.
  i = j = 0;
  for (;;) {
    while (pa[i] != 0 && PrimaryWeight(pa[i]) != 0) ++i;
    while (pb[j] != 0 && PrimaryWeight(pb[j]) != 0) ++j;
    if (pa[i] == 0 || pb[j] == 0) {
      if (pa[i] == pb[j]) return 0;
      return pa[i] == 0 ? -1 : 1;
    }
    if (i != j) return i > j ? -1 : 1;
    if (pa[i] != pb[j]) return pa[i] == '\'' ? -1 : 1;
    ++i;
    ++j;
  }
}
