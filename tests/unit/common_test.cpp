/*
 * Checks number formatting and parsing against fixed tables and against the C library. The tables
 * pin chosen edge cases, while the loops draw values from a seeded generator, so a failure repeats
 * on the next run. Formatting has a string, a buffer and an appending form, which must give equal
 * text. Parsing fills a 32-bit slot with either an integer or the bits of a float, depending on
 * the text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <string>

#include "base/common.h"

namespace {

// Mode 0 prints the value as signed; mode 3 prints the same 32 bits as unsigned, so -1 becomes
// 4294967295.
struct IntCase {
  int32_t value;
  uint8_t mode;
  const char* text;
};

TEST(IntToString, Table) {
  // The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit a 32-bit int, so a
  // minus sign in front of it would not give an int constant.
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

// Rounding works on the exact binary value: 0.125 and 0.375 are true ties at two decimals and go
// to the even digit, 0.12 and 0.38.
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
      {1.5f, 0, "2"},  // exact tie: to even
      {2.5f, 0, "2"},  // exact tie: to even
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
    // The first division brings the value within 32768 of zero; the second, by 1 to 977, gives
    // fractions that rarely end early in binary.
    float f = static_cast<float>(static_cast<int32_t>(seed)) / 65536.0f /
              static_cast<float>(1 + (i % 977));
    uint8_t decimals = static_cast<uint8_t>(i % 7);
    std::snprintf(buf, sizeof buf, "%.*f", int(decimals), static_cast<double>(f));
    ASSERT_EQ(FloatToString(f, decimals), buf) << f;
  }
}

// Every finite float, picked by its bits over the whole range, and every number of decimals
// on both sides of what 64-bit arithmetic holds; the buffer and appending forms agree.
TEST(FloatToString, EveryRangeAndDecimalsMatchGlibc) {
  // The largest float has 39 digits before the point, so sign, point and 15 decimals leave plenty
  // of room in 512 bytes.
  char want[512], got[FLOAT_TEXT_CAPACITY];
  uint32_t seed = 987654321;
  std::string appended;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    uint32_t bits = seed;
    // The mask keeps sign and fraction and replaces the exponent field with 100 to 159, so one
    // value in four falls where both whole digits and decimals matter.
    if (i % 4 == 0)
      bits = (bits & 0x807FFFFFu) | ((100u + (i / 4) % 60) << 23);  // near 2^-27 .. 2^32
    float f;
    std::memcpy(&f, &bits, 4);
    if (!std::isfinite(f)) continue;
    const uint8_t decimals = static_cast<uint8_t>(i % 16);
    std::snprintf(want, sizeof want, "%.*f", int(decimals), static_cast<double>(f));
    ASSERT_EQ(FloatToString(f, decimals), want) << bits << " / " << int(decimals);
    // The string is built from the returned length, so the check does not rely on a closing NUL in
    // the buffer.
    ASSERT_EQ(std::string(got, FormatFloat(f, decimals, got)), want) << bits;
    appended.clear();
    AppendFloat(appended, f, decimals);
    ASSERT_EQ(appended, want);
  }
  // Ties at the edges of the 64-bit path, exactly half below and above it.
  const struct {
    // 0x1.fffffep63f is the largest float below 2^64, and 0x1p64f the first whose whole part needs
    // a 65th bit.
    float value;
    uint8_t decimals;
  } edges[] = {{0.5f, 0},        {1.5f, 0},     {2.5f, 0},          {0.125f, 2},
               {0x1p-64f, 19},   {0x1p-63f, 0}, {0x1p-64f, 0},      {0x1.000002p-64f, 0},
               {0x1p-65f, 0},    {0x1p39f, 12}, {0x1p40f, 12},      {0x1.fffffep63f, 0},
               {0x1p64f, 0},     {1e-45f, 12},  {-1e-45f, 0},       {-0.0f, 12},
               {16777215.5f, 0}, {1e12f, 12},   {3.4028235e38f, 12}};
  for (const auto& e : edges) {
    std::snprintf(want, sizeof want, "%.*f", int(e.decimals), static_cast<double>(e.value));
    EXPECT_EQ(FloatToString(e.value, e.decimals), want) << e.value;
    EXPECT_EQ(std::string(got, FormatFloat(e.value, e.decimals, got)), want) << e.value;
  }
}

TEST(IntToString, BufferAndAppendFormsAgree) {
  char got[INT_TEXT_CAPACITY];
  uint32_t seed = 5;
  std::string appended;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The first two rounds take the extremes; later ones shift by 0 to 30 bits, which varies the
    // number of digits and keeps the sign.
    const int32_t v = i == 0   ? INT32_MIN
                      : i == 1 ? INT32_MAX
                               : static_cast<int32_t>(seed) >> (i % 31);
    const uint8_t mode = i % 2 == 0 ? 0 : 3;
    const std::string want =
        mode == 0 ? std::to_string(v) : std::to_string(static_cast<uint32_t>(v));
    ASSERT_EQ(IntToString(v, mode), want);
    ASSERT_EQ(std::string(got, FormatInt(v, mode, got)), want);
    // The leading x shows that AppendInt keeps what the string already holds.
    appended = "x";
    AppendInt(appended, v, mode);
    ASSERT_EQ(appended, "x" + want);
  }
}

// isFloat picks the member to compare: a point makes an accepted text a float, even "12." or a
// lone ".". Refused rows have i at 0, the value the slot must then hold.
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
    // Starting from a nonzero pattern proves that the slot is written on refusal too, since those
    // rows expect 0.
    uint32_t slot = 0xDEADBEEF;
    EXPECT_EQ(ParseNumber(c.text, &slot), c.ok) << c.text;
    if (c.isFloat) {
      // Comparing bits is stricter than comparing floats: a result off in the last place fails,
      // and so does -0.0 where 0.0 is expected.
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
  // The array holds 4, 2, NUL, x and a closing NUL. The x would cause a refusal if it were read,
  // as in "12a".
  const char text[] = "42\0x";
  int32_t v = 0;
  EXPECT_TRUE(ParseNumberInt(text, v));
  EXPECT_EQ(v, 42);
}

TEST(ParseNumber, HugeInputsStayDefinedAndFinite) {
  // Over-long integer parts wrap instead of overflowing; long fractions stay finite.
  int32_t v = 0;
  // Only acceptance is checked here, not the wrapped value.
  EXPECT_TRUE(ParseNumberInt("99999999999999999999999", v));
  uint32_t slot = 0;
  // A double ends near 1.8e308, so scaling by 10^5000 would give infinity, and infinity over
  // infinity is NaN. The result must still come out close to 2.
  std::string longFraction = "1." + std::string(5000, '9');
  EXPECT_TRUE(ParseNumber(longFraction.c_str(), &slot));
  float f = ParseSlotAsFloat(slot);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_NEAR(f, 2.0f, 1e-6f);
  // This is -1e-301, far below the smallest float, so only a finite result is asked for.
  std::string longZeros = "-0." + std::string(300, '0') + "1";
  EXPECT_TRUE(ParseNumber(longZeros.c_str(), &slot));
  EXPECT_TRUE(std::isfinite(ParseSlotAsFloat(slot)));
}

}  // namespace
