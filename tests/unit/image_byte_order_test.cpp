#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "image/byte_order.h"

namespace {

// Every reader and writer against bytes written out by hand, at an odd address.
TEST(ImageByteOrder, LittleEndianAtAnyAlignment) {
  const uint8_t stored[7] = {0xEE, 0x78, 0x56, 0x34, 0x12, 0x80, 0x3F};
  EXPECT_EQ(ReadU16LE(stored + 1), 0x5678u);
  EXPECT_EQ(ReadU32LE(stored + 1), 0x12345678u);
  const uint8_t one[5] = {0xEE, 0x00, 0x00, 0x80, 0x3F};  // 1.0f
  EXPECT_EQ(ReadF32LE(one + 1), 1.0f);
  const uint8_t high[4] = {0xFF, 0xFE, 0xFD, 0xFC};
  EXPECT_EQ(ReadU16LE(high), 0xFEFFu);
  EXPECT_EQ(ReadU32LE(high), 0xFCFDFEFFu);

  uint8_t out[7] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  WriteU16LE(out + 1, 0xABCD1234u);  // the low 16 bits only
  const uint8_t expected16[7] = {0xEE, 0x34, 0x12, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(out, expected16, 7), 0);
  WriteU32LE(out + 1, 0x12345678u);
  EXPECT_EQ(std::memcmp(out, stored, 5), 0);
  WriteF32LE(out + 1, -2.5f);  // 0xC0200000
  const uint8_t expectedF[7] = {0xEE, 0x00, 0x00, 0x20, 0xC0, 0xEE, 0xEE};
  EXPECT_EQ(std::memcmp(out, expectedF, 7), 0);
}

}  // namespace
