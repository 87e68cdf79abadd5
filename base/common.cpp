/*
 * Numbers are turned into decimal text here, and decimal text back into numbers. A float is scaled
 * to a 64-bit integer when that fits and otherwise goes through exact big-integer arithmetic; both
 * ways round ties to even, so the choice of path does not show in the digits. The Format functions
 * write to the caller's buffer without a terminating null and return the length, and the Append
 * functions and IntToString wrap them. The parser stores either an integer or a float in the same
 * four bytes, depending on whether the text had a point.
 */
#include "base/common.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The decimal digits of v written backwards so that they end just before `end`; returns their
// first character.
char* DigitsBefore(char* end, uint64_t v) {
  // The test comes last so that 0 still gives one digit.
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  return end;
}

// Indexed by the number of decimals, so it needs an entry for each power up to FAST_DECIMALS.
const uint64_t POWERS_OF_TEN[] = {
    1ull,           10ull,           100ull,          1000ull,      10000ull,
    100000ull,      1000000ull,      10000000ull,     100000000ull, 1000000000ull,
    10000000000ull, 100000000000ull, 1000000000000ull};
const unsigned FAST_DECIMALS = 12;  // a 24-bit mantissa times 10^12 stays below 2^64

// value x 10^decimals rounded to the nearest integer, ties to even, when that and every step
// fit in 64 bits; false otherwise (huge values, many decimals).
bool ScaledFloat(float value, unsigned decimals, uint64_t& scaled) {
  if (decimals > FAST_DECIMALS) return false;
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  const uint32_t field = (bits >> 23) & 0xFFu;
  uint64_t m = bits & 0x7FFFFFu;
  int exponent = -149;  // value = m x 2^exponent exactly
  // A zero field marks zero and subnormals, which have no implied top bit. For 0.5 the field is
  // 126, giving m = 0x800000 and exponent -24.
  if (field != 0) {
    m |= 0x800000u;
    exponent = static_cast<int>(field) - 150;
  }
  const uint64_t p = m * POWERS_OF_TEN[decimals];
  if (exponent >= 0) {
    // Exponent 0 skips the test because a shift by 64 is undefined. Otherwise the top bits of p
    // must be clear, or the left shift would lose them.
    if (exponent > 0 && (exponent >= 40 || (p >> (64 - exponent)) != 0)) return false;
    scaled = p << exponent;
    return true;
  }
  const unsigned shift = static_cast<unsigned>(-exponent);
  if (shift > 64) {
    scaled = 0;  // below one half
  } else if (shift == 64) {
    scaled = p > (1ull << 63) ? 1 : 0;  // exactly one half rounds to the even 0
  } else {
    const uint64_t q = p >> shift;
    const uint64_t rest = p & ((1ull << shift) - 1);
    const uint64_t half = 1ull << (shift - 1);
    // 2.5 with no decimals has q = 2 and rest equal to half, so it stays at the even 2; 3.5 has q
    // = 3 and goes up to 4.
    scaled = q + ((rest > half || (rest == half && (q & 1) != 0)) ? 1 : 0);
  }
  return true;
}

// "-" when negative, then scaled / 10^decimals with exactly `decimals` digits after the point.
size_t WriteFixed(bool negative, uint64_t scaled, unsigned decimals, char* out) {
  // Room for the 20 digits of the largest 64-bit value. Zero padding reaches decimals + 1 digits:
  // 5 with two decimals becomes "005" and is written as "0.05".
  char digits[32];
  char* const end = digits + sizeof digits;
  char* first = DigitsBefore(end, scaled);
  while (static_cast<size_t>(end - first) <= decimals) *--first = '0';  // one digit before
  size_t n = 0;
  if (negative) out[n++] = '-';
  const size_t whole = static_cast<size_t>(end - first) - decimals;
  std::memcpy(out + n, first, whole);
  n += whole;
  if (decimals != 0) {
    out[n++] = '.';
    std::memcpy(out + n, first + whole, decimals);
    n += decimals;
  }
  return n;
}

}  // namespace

size_t FormatInt(int32_t value, uint8_t mode, char* out) {
  char digits[INT_TEXT_CAPACITY];
  char* const end = digits + sizeof digits;
  const bool negative = mode != INT_TEXT_UNSIGNED && value < 0;
  // Negating in 64 bits gives the lowest value, -2147483648, its magnitude without overflow. In
  // unsigned mode -1 reads as 4294967295.
  const uint64_t magnitude = mode == INT_TEXT_UNSIGNED ? static_cast<uint32_t>(value)
                             : negative ? 0ull - static_cast<uint64_t>(static_cast<int64_t>(value))
                                        : static_cast<uint64_t>(value);
  char* first = DigitsBefore(end, magnitude);
  if (negative) *--first = '-';
  const size_t n = static_cast<size_t>(end - first);
  std::memcpy(out, first, n);
  return n;
}

size_t FormatFloat(float value, uint8_t decimals, char* out) {
  uint64_t scaled = 0;
  // The sign comes from the sign bit, not the rounded value, so -0.001 with two decimals gives
  // "-0.00".
  if (std::isfinite(value) && ScaledFloat(value, decimals, scaled))
    return WriteFixed(std::signbit(value), scaled, decimals, out);
  // The caller's buffer must hold the longest text for its decimals: the largest negative float
  // with 255 decimals takes 296 characters.
  const std::string text = FloatToString(value, decimals);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

void AppendInt(std::string& text, int32_t value, uint8_t mode) {
  char buffer[INT_TEXT_CAPACITY];
  // The length argument is evaluated before append copies anything, so the digits are already in
  // the buffer.
  text.append(buffer, FormatInt(value, mode, buffer));
}

void AppendFloat(std::string& text, float value, uint8_t decimals) {
  char buffer[FLOAT_TEXT_CAPACITY];
  text.append(buffer, FormatFloat(value, decimals, buffer));
}

std::string IntToString(int32_t value, uint8_t mode) {
  char buffer[INT_TEXT_CAPACITY];
  return std::string(buffer, FormatInt(value, mode, buffer));
}

namespace {

// Little-endian base-2^32 unsigned integer, just enough for exact decimal conversion.
struct BigUint {
  // Lowest word first. It must keep at least one word, since ToDecimal and the trimming loops
  // count on that.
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
      // The largest product plus the largest carry still fits in 64 bits.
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
    // Besides saving work, this avoids the undefined shift by 32 that bits = 0 would cause below.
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
    // The top one of the low bits is worth exactly one half, so the rest only decide between equal
    // and above: for three bits, 011 gives -1, 100 gives 0 and 101 gives 1. bits must be at least
    // 1.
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
        uint32_t hi = i + 1 < w.size() ? w[i + 1] : 0u;
        w[i] = (w[i] >> bits) | (hi << (32 - bits));
      }
    }
    while (w.size() > 1 && w.back() == 0) w.pop_back();
  }
  // Each pass divides the whole number by 10^9, highest word first, and turns the remainder into
  // nine digits, lowest first. The last pass may add surplus zeros, which are trimmed before the
  // digits are reversed.
  std::string ToDecimal() const {
    BigUint n = *this;
    std::string digits;
    do {
      uint64_t rem = 0;
      for (size_t i = n.w.size(); i-- > 0;) {
        uint64_t cur = (rem << 32) | n.w[i];
        n.w[i] = static_cast<uint32_t>(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      while (n.w.size() > 1 && n.w.back() == 0) n.w.pop_back();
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
  uint64_t fits = 0;
  if (std::isfinite(value) && ScaledFloat(value, decimals, fits)) {
    char buffer[32];
    return std::string(buffer, WriteFixed(std::signbit(value), fits, decimals, buffer));
  }
  // Huge values and many decimals: the exact value through big integers.
  if (std::isnan(value)) return "nan";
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
  // Multiplying before the binary shift keeps the wanted decimals in the integer part.
  for (unsigned i = 0; i < decimals; ++i) scaled.MulSmall(10);
  if (exponent >= 0) {
    scaled.ShiftLeft(static_cast<unsigned>(exponent));
  } else {
    unsigned shift = static_cast<unsigned>(-exponent);
    // The comparison must come before ShiftRight discards these bits; afterwards bit 0 tells
    // whether the quotient is odd.
    int half = scaled.CompareLowBitsWithHalf(shift);
    scaled.ShiftRight(shift);
    if (half > 0 || (half == 0 && scaled.Bit(0))) scaled.AddSmall(1);
  }

  std::string digits = scaled.ToDecimal();
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  out += digits.substr(0, digits.size() - decimals);
  if (decimals) {
    out += '.';
    out += digits.substr(digits.size() - decimals);
  }
  return out;
}

// Writes four bytes to out: a float if the text has a point, otherwise an int32_t. A bad
// character, a second point or a "-" after the start stores zero and returns false. An empty text
// or a lone "-" counts as 0 and returns true.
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
        // place is the divisor of the current digit: ".25" adds 2/10, then 5/100.
        fraction = static_cast<float>(fraction + static_cast<float>(d) / static_cast<float>(place));
        // Another multiplication after 10^9 would overflow int32_t.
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
    // The sign is applied to the sum, so "-0.5" stays negative although its integer part is 0.
    const float result =
        static_cast<float>((static_cast<double>(integer) + static_cast<double>(fraction)) * sign);
    std::memcpy(out, &result, 4);
  } else {
    // Negating as unsigned lets "-2147483648" come out right without signed overflow.
    const int32_t result = static_cast<int32_t>(sign < 0 ? 0u - integer : integer);
    std::memcpy(out, &result, 4);
  }
  return true;
}

// A text with a point still succeeds, but out then holds the float's bits: "1.0" gives 1065353216.
bool ParseNumberInt(const char* text, int32_t& out) {
  uint32_t slot = 0;
  bool ok = ParseNumber(text, &slot);
  std::memcpy(&out, &slot, 4);
  return ok;
}

float ParseSlotAsFloat(uint32_t slot) {
  float f;
  std::memcpy(&f, &slot, 4);
  return f;
}
