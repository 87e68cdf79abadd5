/*
 * Turns integers and floats into text, and digit strings back into numbers. A float is split into
 * a 24-bit mantissa and a power of two, scaled by ten per decimal in a big integer and rounded
 * once, so the digits come from its exact value. Parsing fills a 4-byte slot with an integer, or
 * with a float when the text has a decimal point; ParseNumberInt and ParseSlotAsFloat are the two
 * views of such a slot.
 */
#include "app/common.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

std::string IntToString(int32_t value, uint8_t mode) {
  std::ostringstream out;
  // The classic locale keeps digit grouping out of the text, so 1234567 stays free of separators.
  out.imbue(std::locale::classic());
  // Mode 3 prints the same 32 bits as unsigned: -1 becomes 4294967295.
  if (mode == 3)
    out << static_cast<uint32_t>(value);
  else
    out << value;
  return out.str();
}

namespace {

// Little-endian base-2^32 unsigned integer, just enough for exact decimal conversion.
struct BigUint {
  std::vector<uint32_t> w;

  explicit BigUint(uint32_t v) { w.push_back(v); }
  bool IsZero() const {
    for (uint32_t x : w)
      if (x) return false;
    return true;
  }
  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& x : w) {
      // Cannot overflow: the largest product of two 32-bit values plus a 32-bit carry still fits
      // in 64 bits.
      uint64_t t = static_cast<uint64_t>(x) * m + carry;
      x = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) w.push_back(static_cast<uint32_t>(carry));
  }
  void AddSmall(uint32_t a) {
    uint64_t carry = a;
    for (size_t i = 0; i < w.size() && carry; ++i) {
      uint64_t t = static_cast<uint64_t>(w[i]) + carry;
      w[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) w.push_back(static_cast<uint32_t>(carry));
  }
  void ShiftLeft(unsigned bits) {
    for (; bits >= 32; bits -= 32) w.insert(w.begin(), 0u);
    // A rest of 0 must stop here, since the loop would shift a 32-bit value by 32, which is
    // undefined.
    if (!bits) return;
    uint32_t carry = 0;
    for (uint32_t& x : w) {
      uint32_t next = x >> (32 - bits);
      x = (x << bits) | carry;
      carry = next;
    }
    if (carry) w.push_back(carry);
  }
  bool Bit(unsigned i) const {
    size_t word = i / 32;
    return word < w.size() && ((w[word] >> (i % 32)) & 1u);
  }
  // Compares the low `bits` bits against exactly one half of 2^bits: -1 below, 0 equal, 1 above.
  int CompareLowBitsWithHalf(unsigned bits) const {
    // Needs bits >= 1. For 3 bits, 011 gives -1, 100 gives 0 and 101 gives 1.
    if (!Bit(bits - 1)) return -1;
    for (unsigned i = 0; i + 1 < bits; ++i)
      if (Bit(i)) return 1;
    return 0;
  }
  void ShiftRight(unsigned bits) {
    size_t words = bits / 32;
    if (words >= w.size()) {
      w.assign(1, 0u);
      return;
    }
    w.erase(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(words));
    bits %= 32;
    if (bits) {
      for (size_t i = 0; i < w.size(); ++i) {
        // The next word is read before its own turn to be shifted, so the loop must run upwards.
        uint32_t hi = i + 1 < w.size() ? w[i + 1] : 0u;
        w[i] = (w[i] >> bits) | (hi << (32 - bits));
      }
    }
    while (w.size() > 1 && w.back() == 0) w.pop_back();
  }
  std::string ToDecimal() const {
    BigUint n = *this;
    std::string digits;
    do {
      uint64_t rem = 0;
      for (size_t i = n.w.size(); i-- > 0;) {
        uint64_t cur = (rem << 32) | n.w[i];
        // Long division by 10^9 from the top word down; the final remainder is the next nine
        // decimal digits.
        n.w[i] = static_cast<uint32_t>(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      while (n.w.size() > 1 && n.w.back() == 0) n.w.pop_back();
      // Zeros are written too, since a remainder of 5 stands for 000000005 below higher digits.
      // The surplus ones at the top are stripped at the end.
      for (int k = 0; k < 9; ++k) {
        digits.push_back(static_cast<char>('0' + rem % 10));
        rem /= 10;
      }
    } while (!n.IsZero());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return std::string(digits.rbegin(), digits.rend());
  }
};

}  // namespace

std::string FloatToString(float value, uint8_t decimals) {
  if (std::isnan(value)) return "nan";
  // The sign bit is taken instead of value < 0, so -0.0 keeps its minus.
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return negative ? "-inf" : "inf";

  // value = mantissa * 2^exponent exactly.
  int exponent = 0;
  float frac = std::frexp(std::fabs(value), &exponent);  // frac in [0.5, 1)
  // A float has at most 24 significant bits, so this product is a whole number and the cast loses
  // nothing.
  uint32_t mantissa = static_cast<uint32_t>(std::ldexp(frac, 24));
  exponent -= 24;

  // scaled = round(mantissa * 10^decimals * 2^exponent), ties to even.
  BigUint scaled(mantissa);
  for (unsigned i = 0; i < decimals; ++i) scaled.MulSmall(10);
  if (exponent >= 0) {
    scaled.ShiftLeft(static_cast<unsigned>(exponent));
  } else {
    unsigned shift = static_cast<unsigned>(-exponent);
    // Must look at the low bits before the shift drops them. With two decimals 0.125 scales to
    // 12.5 and stays at the even 12, while 0.375 scales to 37.5 and goes up to 38.
    int half = scaled.CompareLowBitsWithHalf(shift);
    scaled.ShiftRight(shift);
    if (half > 0 || (half == 0 && scaled.Bit(0))) scaled.AddSmall(1);
  }

  std::string digits = scaled.ToDecimal();
  // Leaves at least one digit before the point: "5" with two decimals becomes "005" and prints as
  // 0.05.
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  out += digits.substr(0, digits.size() - decimals);
  if (decimals) {
    out += '.';
    out += digits.substr(digits.size() - decimals);
  }
  return out;
}

// On a bad character, a second point or a minus past the start, the slot is zeroed and the result
// is false. Empty text gives integer 0 and true.
bool ParseNumber(const char* text, void* out) {
  uint32_t integer = 0;  // wraps instead of overflowing for over-long integer parts
  int32_t sign = 1;
  bool point = false;
  float fraction = 0.0f;
  int32_t place = 0;
  bool placeExhausted = false;  // beyond nine fraction digits nothing changes a float

  const int32_t zero = 0;
  for (size_t i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == '-') {
      if (i != 0) {
        std::memcpy(out, &zero, 4);
        return false;
      }
      sign = -1;
    } else if (c == '.') {
      if (point) {
        std::memcpy(out, &zero, 4);
        return false;
      }
      point = true;
      place = 10;
    } else if (c >= '0' && c <= '9') {
      const uint32_t d = static_cast<uint32_t>(c - '0');
      if (!point) {
        integer = integer * 10u + d;
      } else if (!placeExhausted) {
        fraction = static_cast<float>(fraction + static_cast<float>(d) / static_cast<float>(place));
        // The ninth digit uses place 10^9; another factor of ten would overflow int32_t.
        if (place > 100000000)
          placeExhausted = true;
        else
          place *= 10;
      }
    } else {
      std::memcpy(out, &zero, 4);
      return false;
    }
  }
  if (point) {
    const float result = static_cast<float>(
        (static_cast<double>(integer) + static_cast<double>(fraction)) * sign);
    std::memcpy(out, &result, 4);
  } else {
    // Negating as unsigned lets "-2147483648" reach the smallest int32_t without signed overflow.
    const int32_t result = static_cast<int32_t>(sign < 0 ? 0u - integer : integer);
    std::memcpy(out, &result, 4);
  }
  return true;
}

bool ParseNumberInt(const char* text, int32_t& out) {
  uint32_t slot = 0;
  bool ok = ParseNumber(text, &slot);
  // Copies the raw slot: "1.5" leaves the bits of a float, 1069547520, not a rounded integer.
  std::memcpy(&out, &slot, 4);
  return ok;
}

float ParseSlotAsFloat(uint32_t slot) {
  float f;
  std::memcpy(&f, &slot, 4);
  return f;
}
