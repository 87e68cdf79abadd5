// The portable model of the locale text order against lstrcmpA itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/text_compare.h"

namespace {
// Builds one list of short strings, runs each ordered pair through both comparison functions and
// counts the disagreements. Results are reduced to -1, 0 or 1 first, because a comparison promises
// only a sign, so 5 and 1 must count as equal.
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

TEST(LocaleTextOrder, PortableModelAgreesWithLstrcmpA) {
  const char* singles[] = {"a", "A",  "b", "B", "z", "Z", "0", "9", "_", "-", "'", " ", "!", "\"",
                           "#", "$",  "%", "&", "(", ")", "*", ",", ".", "/", ":", ";", "?", "@",
                           "[", "\\", "]", "^", "`", "{", "|", "}", "~", "+", "<", "=", ">"};
  std::vector<std::string> texts(std::begin(singles), std::end(singles));
  for (const char* w :
       {"coop", "co-op", "cop", "idl00001", "Idl00000", "idl0", "ab",       "abc",
        "a_b",  "a b",   "a-b", "ab-",      "aB",       "Ab",   "sl100001", "sl1_0002",
        "main", "Main",  "mai", "x'y",      "xy",       "x-y",  ""})
    texts.push_back(w);
  // The fixed "x" puts each pair of characters behind a common prefix, so punctuation is also
  // compared inside a string: 41 * 41 = 1681 more texts.
  for (const char* a : singles)
    for (const char* b : singles) texts.push_back(std::string("x") + a + b);

  int differing = 0;
  for (const std::string& a : texts)
    for (const std::string& b : texts) {
      const int expected = Sign(CompareLocaleText(a.c_str(), b.c_str()));  // lstrcmpA
      const int portable = Sign(CompareLocaleTextPortable(a.c_str(), b.c_str()));
      // The increment runs only on a mismatch, so the total stays exact while messages stop after
      // 20.
      if (expected != portable && ++differing <= 20)
        ADD_FAILURE() << "[" << a << "] vs [" << b << "]: lstrcmpA " << expected << ", portable "
                      << portable;
    }
  EXPECT_EQ(differing, 0);
}
