// The texture and mesh record readers at and just beyond each limit, read alike by the reader,
// the slot loader and the MQO-to-DAT conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/mesh_records.h"
#include "model_fixtures.h"
#include "mqo/convert.h"

using namespace modeltest;

namespace {

CDAT_CHUNK FirstChunk(const Bytes& dat) {
  CDAT_CHUNK_WALKER walker(dat.data(), uint32_t(dat.size()));
  CDAT_CHUNK chunk;
  EXPECT_TRUE(walker.Next(chunk));
  return chunk;
}

class CDDS_REQUESTS : public CDDS_TEXTURE_SOURCE {
 public:
  bool ReadDxt3Blocks(const std::string& path, uint32_t, uint32_t, uint8_t*, uint32_t) override {
    paths.push_back(path);
    return false;
  }
  std::vector<std::string> paths;
};

class MeshRecords : public ::testing::Test {
 protected:
  void SetUp() override { model.Initialize(&host); }
  const CMODEL_SLOT& Load(const Bytes& dat) {
    host.AddDat("27", "82", dat);
    EXPECT_TRUE(model.slots[4].LoadDat(item = Item("27", "82"), 1));
    return model.slots[4];
  }
  FakeHost host;
  CCHARACTER_MODEL model;
  CDAT_ITEM item;
};

}  // namespace

// A texture entry is made of a chunk whose sides are 16 to 4096 and which holds the format word;
// the conversion numbers its DDS files by the same entries.
TEST_F(MeshRecords, TextureSidesAtAndJustBeyondTheLimits) {
  const struct {
    uint32_t width, height;
    size_t contentBytes;  // 0: the whole image
    bool accepted;
  } cases[] =
      {
          {16, 16, 0, true},    {15, 16, 0, false},   {16, 15, 0, false},
          {4096, 16, 0, true},  {4097, 16, 0, false}, {16, 4096, 0, true},
          {16, 4097, 0, false}, {0, 16, 0, false},    {16, 0x80000000u, 0, false},
          {16, 16, 48, false},  // 64-byte chunk: the format word at 73 is cut off
          {16, 16, 64, true},   // 80-byte chunk: header whole, the image is not
      };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                             std::to_string(c.contentBytes) + " bytes";
    const uint64_t blocks =
        c.width <= 4100 && c.height <= 4100 ? uint64_t(c.width / 4) * (c.height / 4) * 16 : 0;
    Bytes texture = TextureChunk("t", c.width, c.height, DXT3_WORD, Bytes(size_t(blocks), 0x11));
    if (c.contentBytes != 0) {
      Bytes content(texture.begin() + 16, texture.begin() + 16 + c.contentBytes);
      texture = Chunk(0x20, content, "tex ");
    }

    CTEXTURE_HEADER header;
    ASSERT_EQ(ReadTextureHeader(FirstChunk(texture), header), c.accepted) << what;
    if (c.accepted) {
      EXPECT_EQ(header.width, c.width) << what;
      EXPECT_EQ(header.height, c.height) << what;
      EXPECT_TRUE(header.Dxt3()) << what;
      EXPECT_EQ(header.imageInChunk, c.contentBytes == 0) << what;
    }

    const Bytes dat = Join({texture, TextureChunk("b", 16, 16, DXT3_WORD, Bytes(256, 0x22))});
    EXPECT_EQ(Load(dat).TextureCount(), c.accepted ? 2 : 1) << what;

    // The texture after it is the second entry only when this one is an entry.
    Bytes copy = dat;
    CDDS_REQUESTS dds;
    CDAT_CHANGE_COUNTS counts;
    ApplyMqoToDat(copy, CVERTEX_OFFSETS(), {}, "x", &dds, counts);
    ASSERT_FALSE(dds.paths.empty()) << what;
    EXPECT_EQ(dds.paths.back(), c.accepted ? "x1.dds" : "x0.dds") << what;
  }
}

// With a bone table, every entry that a bone word's bone or mirror bone names must lie in the
// chunk, or the mesh is stepped over by the loader and the conversion alike.
TEST_F(MeshRecords, BoneTableEntriesAtAndJustBeyondTheChunkEnd) {
  enum { SINGLE, BLEND_FIRST, BLEND_SECOND };
  const struct {
    int word;
    bool mirror;      // the number is the word's mirror bone (else its bone)
    uint16_t number;  // 7-bit bone number; entries 0..3 are the chunk's last 8 bytes
    bool accepted;
  } cases[] = {
      {SINGLE, false, 3, true},       {SINGLE, false, 4, false},
      {SINGLE, true, 3, true},        {SINGLE, true, 4, false},
      {BLEND_FIRST, false, 3, true},  {BLEND_FIRST, false, 4, false},
      {BLEND_FIRST, true, 3, true},   {BLEND_FIRST, true, 4, false},
      {BLEND_SECOND, false, 3, true}, {BLEND_SECOND, false, 4, false},
      {BLEND_SECOND, true, 3, true},  {BLEND_SECOND, true, 127, false},
  };
  for (const auto& c : cases) {
    const std::string what =
        std::to_string(c.word) + (c.mirror ? " mirror " : " bone ") + std::to_string(c.number);
    const uint16_t word = c.mirror ? BoneWord(0, c.number, 1) : BoneWord(c.number, 0, 1);
    MeshDesc desc;
    desc.flags = 0x80;
    desc.singles = {{{1, 2, 3}, {0, 0, 1}, c.word == SINGLE ? word : BoneWord(0, 0, 0)}};
    desc.blends = {{{1, 0, 0, 0.5f},
                    {0, 1, 0, 0.5f},
                    {0, 0, 1},
                    {0, 0, 1},
                    c.word == BLEND_FIRST ? word : BoneWord(0, 0, 0),
                    c.word == BLEND_SECOND ? word : BoneWord(0, 0, 0)}};
    desc.commands.End().Raw(Bytes(16, 0));  // room for the table after the list
    Bytes mesh = MeshChunk(desc);
    // The table: its four entries 10, 11, 12, 13 fill the chunk's last 8 bytes.
    const size_t tableAt = mesh.size() - 8;
    PutU32(mesh, 28, uint32_t((tableAt - 16) / 2));
    for (uint16_t e = 0; e < 4; ++e) PutU16(mesh, tableAt + 2 * e, uint16_t(10 + e));

    CMESH_HEADER header;
    ASSERT_EQ(ReadMeshHeader(FirstChunk(mesh), header), c.accepted) << what;

    const CMODEL_SLOT& slot = Load(mesh);
    ASSERT_EQ(slot.MeshCount(), c.accepted ? 1 : 0) << what;
    if (c.accepted) {
      const CMESH& m = slot.meshes[0];
      const uint16_t expected = uint16_t(10 + c.number);
      if (c.word == SINGLE)
        EXPECT_EQ(c.mirror ? m.singleVertices[0].mirrorBone : m.singleVertices[0].bone, expected);
      else if (c.word == BLEND_FIRST)
        EXPECT_EQ(c.mirror ? m.blendVertices[0].mirrorBone1 : m.blendVertices[0].bone1, expected);
      else
        EXPECT_EQ(c.mirror ? m.blendVertices[0].mirrorBone2 : m.blendVertices[0].bone2, expected);
    }

    // The conversion moves the vertices of the mesh only when the loader keeps it.
    Bytes copy = mesh;
    CVERTEX_OFFSETS offsets;
    offsets.single = {D3DXVECTOR4(1, 0, 0, 1)};
    offsets.first = {D3DXVECTOR4(0, 1, 0, 1)};
    offsets.second = {D3DXVECTOR4(0, 0, 1, 1)};
    CDAT_CHANGE_COUNTS counts;
    ApplyMqoToDat(copy, offsets, {}, "x", nullptr, counts);
    EXPECT_EQ(counts.vertices, c.accepted ? 2u : 0u) << what;
    EXPECT_EQ(copy != mesh, c.accepted) << what;
  }
}
