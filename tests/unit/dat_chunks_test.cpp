#include <gtest/gtest.h>

#include "model/dat_chunks.h"
#include "model_fixtures.h"

namespace {

using modeltest::Bytes;
using modeltest::PutU32;

// A raw chunk header with the given type and length word bits 7-25 (units of 16 bytes).
Bytes Header(uint32_t units, uint8_t type, uint32_t highBits = 0) {
  Bytes b(16, 0);
  PutU32(b, 4, uint32_t(type) | (units << 7) | (highBits << 26));
  return b;
}

Bytes Sized(uint32_t units, uint8_t type) {
  Bytes b = Header(units, type);
  b.resize(units * 16, 0xEE);
  return b;
}

std::vector<std::pair<uint32_t, uint32_t>> Walk(const Bytes& file, uint32_t size) {
  std::vector<std::pair<uint32_t, uint32_t>> chunks;
  CDAT_CHUNK_WALKER walker(file.empty() ? nullptr : file.data(), size);
  CDAT_CHUNK chunk;
  while (walker.Next(chunk)) {
    EXPECT_EQ(chunk.start, file.data() + chunk.offset);
    chunks.push_back({chunk.offset, chunk.length});
  }
  EXPECT_FALSE(walker.Next(chunk));  // an ended walk stays ended
  return chunks;
}

TEST(DatChunkWalk, StopRules) {
  const Bytes two = modeltest::Join({Sized(2, 0x20), Sized(1, 0x2A)});
  struct Case {
    const char* what;
    Bytes file;
    uint32_t size;  // bytes of the file handed to the walker
    std::vector<std::pair<uint32_t, uint32_t>> expected;
  };
  Bytes partialHeader = two;
  partialHeader.resize(two.size() + 8, 0);
  PutU32(partialHeader, two.size() + 4, 0x2A | (1u << 7));  // header word of a 16-byte chunk
  Bytes wordCut = two;
  wordCut.resize(two.size() + 6, 0xFF);
  const Case cases[] = {
      {"empty file", {}, 0, {}},
      {"length 0", Sized(1, 0x20), 16, {}},
      {"file of 15 bytes", Bytes(15, 0), 15, {}},
      {"ends exactly at the end", two, uint32_t(two.size()), {{0, 32}, {32, 16}}},
      {"one byte over the end", two, uint32_t(two.size() - 1), {{0, 32}}},
      {"trailing partial header",
       partialHeader,
       uint32_t(partialHeader.size()),
       {{0, 32}, {32, 16}}},
      {"header word cut off", wordCut, uint32_t(wordCut.size()), {{0, 32}, {32, 16}}},
  };
  for (const Case& c : cases) {
    Bytes file = c.file;
    if (std::string(c.what) == "length 0") PutU32(file, 4, 0x20);  // type set, length 0
    EXPECT_EQ(Walk(file, c.size), c.expected) << c.what;
  }
}

TEST(DatChunkWalk, LengthBelowSixteenEndsAfterGoodChunks) {
  Bytes file = modeltest::Join({Sized(1, 0x20), Header(0, 0x2A), Sized(1, 0x20)});
  EXPECT_EQ(Walk(file, uint32_t(file.size())).size(), 1u);
}

TEST(DatChunkWalk, TypeAndLengthBits) {
  // Bits 26-31 are not part of the length; the type is bits 0-6 only.
  Bytes file = Header(2, 0x2B, 0x3F);
  file[4] |= 0x80;  // bit 7 is the lowest length bit: 3 units
  file.resize(48, 0);
  CDAT_CHUNK_WALKER walker(file.data(), uint32_t(file.size()));
  CDAT_CHUNK chunk;
  ASSERT_TRUE(walker.Next(chunk));
  EXPECT_EQ(chunk.type, 0x2B);
  EXPECT_EQ(chunk.length, 48u);
  EXPECT_TRUE(chunk.Has(16, 32));
  EXPECT_FALSE(chunk.Has(16, 33));
  EXPECT_FALSE(chunk.Has(0xFFFFFFFFull, 2));
  EXPECT_FALSE(walker.Next(chunk));
  EXPECT_EQ(walker.Position(), 48u);
}

TEST(DatChunkWalk, HugeLengthStops) {
  Bytes file = Header(0x7FFFF, 0x20);  // about 8 MB claimed in a 16-byte file
  EXPECT_TRUE(Walk(file, uint32_t(file.size())).empty());
}

}  // namespace
