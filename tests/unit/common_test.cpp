#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "app/common.h"

namespace {

TEST(Constants, HelpTextShape) {
  std::string help = CONTROLS_HELP_TEXT;
  EXPECT_EQ(help.size(), 299u);
  size_t lines = 1;
  for (size_t i = 0; i + 1 < help.size(); ++i)
    if (help[i] == '\r' && help[i + 1] == '\n') ++lines;
  EXPECT_EQ(lines, 13u);
  EXPECT_EQ(help.substr(0, 11), " [Controls]");
}

struct IntCase {
  int32_t value;
  uint8_t mode;
  const char* text;
};

TEST(IntToString, Table) {
  const IntCase cases[] = {
      {0, 0, "0"},
      {-5, 0, "-5"},
      {123456, 0, "123456"},
      {-2147483647 - 1, 0, "-2147483648"},
      {-2147483647 - 1, 3, "2147483648"},
      {-1, 3, "4294967295"},
      {static_cast<int32_t>(0xFFC0C080u), 3, "4290822272"},
      {2147483647, 0, "2147483647"},
  };
  for (const IntCase& c : cases) EXPECT_EQ(IntToString(c.value, c.mode), c.text) << c.value;
}

struct FloatCase {
  float value;
  uint8_t decimals;
  const char* text;
};

TEST(FloatToString, Table) {
  const FloatCase cases[] = {
      {2.21f, 2, "2.21"},
      {0.8f, 1, "0.8"},
      {-0.00004f, 4, "-0.0000"},
      {-0.0f, 2, "-0.00"},
      {0.0f, 0, "0"},
      {1.5f, 0, "2"},    // exact tie: to even
      {2.5f, 0, "2"},    // exact tie: to even
      {0.125f, 2, "0.12"},
      {0.375f, 2, "0.38"},
      {0.1f, 10, "0.1000000015"},  // the exact binary value shows through
      {123.456f, 4, "123.4560"},
      {-1000.0f, 5, "-1000.00000"},
      {16777216.0f, 1, "16777216.0"},
      {3.0e38f, 0, "300000000549775575777803994281145270272"},
      {1.0e-45f, 3, "0.000"},
      {std::numeric_limits<float>::infinity(), 4, "inf"},
      {-std::numeric_limits<float>::infinity(), 4, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), 4, "nan"},
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(FloatToString(c.value, c.decimals), c.text) << c.value << " / " << int(c.decimals);
}

TEST(FloatToString, MatchesGlibcForManyValues) {
  // glibc's printf is exact with ties to even; ours must agree everywhere.
  char buf[128];
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    float f = static_cast<float>(static_cast<int32_t>(seed)) / 65536.0f / static_cast<float>(1 + (i % 977));
    uint8_t decimals = static_cast<uint8_t>(i % 7);
    std::snprintf(buf, sizeof buf, "%.*f", int(decimals), static_cast<double>(f));
    ASSERT_EQ(FloatToString(f, decimals), buf) << f;
  }
}

struct ParseCase {
  const char* text;
  bool ok;
  bool isFloat;
  int32_t i;
  float f;
};

TEST(ParseNumber, Table) {
  const ParseCase cases[] = {
      {"-12", true, false, -12, 0},     {"007", true, false, 7, 0},
      {"-0", true, false, 0, 0},        {"", true, false, 0, 0},
      {"-", true, false, 0, 0},         {"2147483647", true, false, 2147483647, 0},
      {"3.25", true, true, 0, 3.25f},   {"-.5", true, true, 0, -0.5f},
      {"12.", true, true, 0, 12.0f},    {".", true, true, 0, 0.0f},
      {"0.1", true, true, 0, 0.1f},     {"1.2.3", false, false, 0, 0},
      {"1-", false, false, 0, 0},       {"--1", false, false, 0, 0},
      {"+1", false, false, 0, 0},       {"1e3", false, false, 0, 0},
      {"1 ", false, false, 0, 0},       {" 1", false, false, 0, 0},
      {"\x81\x40", false, false, 0, 0}, {"12a", false, false, 0, 0},
  };
  for (const ParseCase& c : cases) {
    uint32_t slot = 0xDEADBEEF;
    EXPECT_EQ(ParseNumber(c.text, &slot), c.ok) << c.text;
    if (c.isFloat) {
      float expect = c.f;
      uint32_t bits;
      std::memcpy(&bits, &expect, 4);
      EXPECT_EQ(slot, bits) << c.text;
    } else {
      EXPECT_EQ(static_cast<int32_t>(slot), c.i) << c.text;
    }
  }
}

TEST(ParseNumber, StopsAtEmbeddedNul) {
  const char text[] = "42\0x";
  int32_t v = 0;
  EXPECT_TRUE(ParseNumberInt(text, v));
  EXPECT_EQ(v, 42);
}

TEST(ParseNumber, HugeInputsStayDefinedAndFinite) {
  // Over-long integer parts wrap instead of overflowing; long fractions stay finite.
  int32_t v = 0;
  EXPECT_TRUE(ParseNumberInt("99999999999999999999999", v));
  uint32_t slot = 0;
  std::string longFraction = "1." + std::string(5000, '9');
  EXPECT_TRUE(ParseNumber(longFraction.c_str(), &slot));
  float f = ParseSlotAsFloat(slot);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_NEAR(f, 2.0f, 1e-6f);
  std::string longZeros = "-0." + std::string(300, '0') + "1";
  EXPECT_TRUE(ParseNumber(longZeros.c_str(), &slot));
  EXPECT_TRUE(std::isfinite(ParseSlotAsFloat(slot)));
}

}  // namespace
