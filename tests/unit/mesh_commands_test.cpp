#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "model/mesh_commands.h"
#include "model_fixtures.h"

namespace {

using modeltest::AppendU16;
using modeltest::Bytes;

// (code, count, chunk offset of the head, body bytes)
using Seen = std::tuple<uint16_t, uint32_t, uint64_t, uint64_t>;

// A command head and `body` filler bytes.
void Command(Bytes& b, uint16_t code, uint16_t n, size_t body) {
  AppendU16(b, code);
  AppendU16(b, n);
  b.insert(b.end(), body, 0xAB);
}

const uint64_t AT = 16;  // the list starts after 16 bytes of other chunk data

std::vector<Seen> Walk(const Bytes& bytes, uint32_t length) {
  CDAT_CHUNK chunk;
  chunk.start = bytes.data();
  chunk.length = length;
  chunk.type = CHUNK_TYPE_MESH;
  CMESH_COMMAND_WALKER walker(chunk, AT);
  CMESH_COMMAND c;
  std::vector<Seen> seen;
  while (walker.Next(c)) {
    EXPECT_EQ(c.head, bytes.data() + c.position);
    seen.emplace_back(c.code, c.count, c.position, c.bodySize);
  }
  EXPECT_FALSE(walker.Next(c));  // an ended walk stays ended
  return seen;
}

TEST(MeshCommandWalk, AcceptedCodesAndStopRules) {
  struct Case {
    const char* what;
    std::vector<std::tuple<uint16_t, uint16_t, size_t>> commands;  // code, n, body bytes
    int cut;  // bytes of the built list left out of the chunk
    std::vector<Seen> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"every accepted code, then the end code",
       {{0x8010, 0, 42}, {0x8F1F, 7, 42}, {0x8000, 0, 14}, {0x8A0C, 3, 14}, {0x0054, 2, 60},
        {0x5453, 3, 50}, {0x4353, 1, 28}, {0x0043, 2, 20}, {0xFFFF, 0, 0}, {0x0054, 1, 30}},
       0,
       {{0x8010, 0, 16, 42}, {0x8F1F, 7, 62, 42}, {0x8000, 0, 108, 14}, {0x8A0C, 3, 126, 14},
        {0x0054, 2, 144, 60}, {0x5453, 3, 208, 50}, {0x4353, 1, 262, 28}, {0x0043, 2, 294, 20}}},
      {"strip and list of no triangles", {{0x5453, 0, 30}, {0x0054, 0, 0}}, 0,
       {{0x5453, 0, 16, 30}, {0x0054, 0, 50, 0}}},
      {"body ending at the chunk end", {{0x8000, 0, 14}, {0x0054, 1, 30}}, 0,
       {{0x8000, 0, 16, 14}, {0x0054, 1, 34, 30}}},
      {"list one byte past the chunk", {{0x8000, 0, 14}, {0x0054, 1, 30}}, 1,
       {{0x8000, 0, 16, 14}}},
      {"strip one byte past the chunk", {{0x0043, 0, 0}, {0x5453, 2, 40}}, 1, {{0x0043, 0, 16, 0}}},
      {"material one byte past the chunk", {{0x8010, 0, 42}}, 1, {}},
      {"texture one byte past the chunk", {{0x8000, 0, 14}}, 1, {}},
      {"skipped records one byte past the chunk", {{0x4353, 2, 48}}, 1, {}},
      {"unknown code ends the list",
       {{0x0054, 1, 30}, {0x0010, 0, 0}, {0x0054, 1, 30}}, 0, {{0x0054, 1, 16, 30}}},
      {"head cut off", {{0x0054, 0, 0}, {0x0054, 0, 0}}, 2, {{0x0054, 0, 16, 0}}},
      {"list reaching past the chunk by its count", {{0x0054, 0xFFFF, 30}}, 0, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Bytes b(AT, 0);
    for (const auto& cmd : c.commands)
      Command(b, std::get<0>(cmd), std::get<1>(cmd), std::get<2>(cmd));
    EXPECT_EQ(Walk(b, uint32_t(b.size() - c.cut)), c.expected) << c.what;
  }
}

TEST(MeshCommandWalk, StartOutsideTheChunk) {
  const Bytes b(AT, 0);
  EXPECT_TRUE(Walk(b, uint32_t(AT)).empty());      // no head room at the start
  EXPECT_TRUE(Walk(b, uint32_t(AT - 3)).empty());  // start past the chunk end
}

}  // namespace
