/*
 * Builds character-model DATs in memory with the chunk helpers, loads them into model slots
 * through a fake host, and checks what the loader decoded. Bytes are registered with the host
 * under a ROM set, folder and file, the slot resolves its item to that path and parses the chunks,
 * and the assertions then read the slot, the model-wide fields and the texts and textures the host
 * recorded. Slot 0 carries the skeleton and resets the other slots, so the order of loads within
 * one test matters. The last group runs against a generated game folder on disk and is compiled
 * when KESTRUNE_GAMEDATA_DIR is defined.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "model/dat_path.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/model_host.h"
#include "model_fixtures.h"

namespace {

using namespace modeltest;

const float kNoNormal[3] = {0, 0, 0};

// The rotation is the identity quaternion, so a chained world position is just the sum of the
// translations and expected values can be worked out by hand.
BoneDesc Bone(uint8_t parent, float tx, float ty, float tz) {
  return BoneDesc{parent, {0, 0, 0, 1}, {tx, ty, tz}};
}

// The normal is fixed at (0, 0, 1), so a mesh read with normals shows z = 1, and one flagged as
// having none must show (0, 0, 0) instead.
SingleDesc Single(float x, float y, float z, uint16_t word) {
  return SingleDesc{{x, y, z}, {0, 0, 1}, word};
}

// Both halves carry different positions, weights and normals, so a decoder that mixes up the first
// and second bone's data fails the comparison.
BlendDesc Blend(uint16_t word1, uint16_t word2) {
  return BlendDesc{{1, 2, 3, 0.25f}, {4, 5, 6, 0.75f}, {1, 0, 0}, {0, 1, 0}, word1, word2};
}

// DXT1 stores each 4 x 4 texel block in 8 bytes, so 16 x 16 gives 4 * 4 * 8 = 128 bytes. Sizes
// must be multiples of 4, since the division drops any rest.
Bytes Dxt1Blocks(uint32_t w, uint32_t h) {
  Bytes b((w / 4) * (h / 4) * 8);
  // 13 is odd, so the byte pattern repeats only after 256 bytes and neighbouring 64-byte rows
  // differ; a row copied to the wrong place is noticed.
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 13 + 1);
  return b;
}

// A small race DAT: skeleton, three textures, one mesh with single and two-bone vertices.
Bytes RaceDat() {
  MeshDesc mesh;
  mesh.kind = 0;
  // The arguments of BoneWord come back as bone, mirror bone and mirror axis: (1, 2, 1) is bone 1,
  // mirrored to bone 2 on axis 1.
  mesh.singles = {Single(0, 1, 0, BoneWord(1, 2, 1)), Single(1, 0, 0, BoneWord(2, 1, 2))};
  mesh.blends = {Blend(BoneWord(1, 2, 3), BoneWord(2, 1, 0))};
  // Commands change state for the parts that follow them. The list comes before Material, so it
  // keeps hide class 0 and no specular, while the strip after it gets 7 and specular. With two
  // single vertices, index 2 in either part means blend vertex 0.
  mesh.commands.Texture("skin")
      .List({{{0, 1, 2}, {0, 0, 1, 0, 0, 1}}})
      .Material(7, 1.0f)
      .Texture("cloth")
      .Strip({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {0, 1, 1}}, 2)
      .End();
  // The textures precede the mesh because a texture command finds its name among the textures
  // loaded so far.
  return Join({
      TextureChunk("skin", 16, 16, DXT1_WORD, Dxt1Blocks(16, 16)),
      TextureChunk("cloth", 32, 16, DXT3_WORD, Bytes(8 * 4 * 16, 0x55)),
      TextureChunk("pal", 16, 16, 0x12345678, PaletteImage(16, 16)),
      SkeletonChunk({Bone(0, 0, 0, 0), Bone(0, 0, 2, 0), Bone(1, 0, 1, 0)}),
      MeshChunk(mesh),
  });
}

// Gives each test a new host and model. Everything loaded within one test lands in the same model,
// so later loads see the slots, skeleton and attribute bytes that earlier ones left.
class ModelLoad : public ::testing::Test {
 protected:
  void SetUp() override { model.Initialize(&host); }
  // Assigning to the member inside the call hands LoadDat that very object, so a test can read
  // back what the load wrote to it, such as the file id. Loading again under the same file name
  // replaces the bytes in the host.
  bool Load(uint8_t slot, const Bytes& dat, const char* file = "82") {
    host.AddDat("27", file, dat);
    return model.slots[slot].LoadDat(item = Item("27", file), 1);
  }
  // Declared before the model so that it is destroyed after it; the model keeps using the host it
  // was initialized with.
  FakeHost host;
  CCHARACTER_MODEL model;
  CDAT_ITEM item;
};

TEST_F(ModelLoad, RaceDatFillsSlotSkeletonAndPanel) {
  // Maps id 1234 to set 1, folder 27, file 82. The item loaded below has just the folder and file,
  // so the id must come from a reverse lookup in this table.
  host.fileIds[1234] = {1, "27", "82"};
  ASSERT_TRUE(Load(0, RaceDat()));
  const CMODEL_SLOT& slot = model.slots[0];
  EXPECT_EQ(slot.romSet, 1);
  EXPECT_EQ(slot.folder, "27");
  EXPECT_EQ(slot.file, "82");
  ASSERT_EQ(slot.TextureCount(), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(slot.textures[1].name), "cloth");
  for (int t = 0; t < 3; ++t) EXPECT_NE(slot.textures[t].texture, nullptr) << t;
  EXPECT_EQ(host.texts[5200], "1-27-82.dat");
  EXPECT_EQ(host.texts[3300], "1234");
  EXPECT_EQ(item.fileId, 1234);

  ASSERT_EQ(model.BoneCount(), 3);
  // Bone 2 chains through bone 1: y = 2 + 1; centre = (3 - 0) / 2.
  EXPECT_FLOAT_EQ(model.bones[2].worldMatrix._42, 3.0f);
  // This is half the height spanned by the bones, which sit at world y 0, 2 and 3.
  EXPECT_FLOAT_EQ(model.centerOffset.y, 1.5f);

  ASSERT_EQ(slot.MeshCount(), 1);
  const CMESH& mesh = slot.meshes[0];
  EXPECT_EQ(mesh.mirror, 0);
  ASSERT_EQ(mesh.SingleCount(), 2);
  ASSERT_EQ(mesh.BlendCount(), 1);
  EXPECT_EQ(mesh.singleVertices[0].bone, 1);
  EXPECT_EQ(mesh.singleVertices[0].mirrorBone, 2);
  EXPECT_EQ(mesh.singleVertices[0].mirrorAxis, 1);
  EXPECT_FLOAT_EQ(mesh.singleVertices[0].normal.z, 1.0f);
  const CVERTEX_BLEND& b = mesh.blendVertices[0];
  EXPECT_EQ(b.position1, D3DXVECTOR4(1, 2, 3, 0.25f));
  EXPECT_EQ(b.position2, D3DXVECTOR4(4, 5, 6, 0.75f));
  EXPECT_EQ(b.normal1, D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(b.normal2, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(b.bone1, 1);
  EXPECT_EQ(b.bone2, 2);
  EXPECT_EQ(b.mirrorBone1, 2);
  EXPECT_EQ(b.mirrorAxis1, 3);
  EXPECT_EQ(b.mirrorAxis2, 0);

  ASSERT_EQ(mesh.PartCount(), 2);
  const CMESH_PART& list = mesh.parts[0];
  EXPECT_EQ(list.texIndex, 0);
  EXPECT_EQ(list.hideClass, 0);
  EXPECT_EQ(list.specular, 0);
  ASSERT_EQ(list.TriangleCount(), 1);
  EXPECT_EQ(list.triangles[0].indices[2], BLEND_VERTEX_FLAG);  // index ns names blend 0
  EXPECT_FLOAT_EQ(list.triangles[0].uv[1][0], 1.0f);
  // The corners are indexed by the load: blend 0 after the single-bone vertices.
  ASSERT_EQ(list.corners.size(), 3u);
  // Drawing corners use one running number over both vertex arrays: singles take 0 and 1 here, so
  // blend 0 becomes 2 and needs no tag bit.
  EXPECT_EQ(list.corners[2], static_cast<uint32_t>(mesh.SingleCount()));

  const CMESH_PART& strip = mesh.parts[1];
  EXPECT_EQ(strip.texIndex, 1);
  EXPECT_EQ(strip.hideClass, 7);
  EXPECT_EQ(strip.specular, 1);
  ASSERT_EQ(strip.TriangleCount(), 2);
  // Triangle 1 takes strip vertices 1, 3, 2.
  const CTRIANGLE& t1 = strip.triangles[1];
  // Odd strip triangles swap their last two vertices to keep the winding of the even ones. Strip
  // vertices 1, 3, 2 name mesh vertices 1, 0, 2, and mesh vertex 2 is blend 0 because the mesh has
  // two singles.
  EXPECT_EQ(t1.indices[0], 1);
  EXPECT_EQ(t1.indices[1], 0);
  EXPECT_EQ(t1.indices[2], BLEND_VERTEX_FLAG);
  EXPECT_FLOAT_EQ(t1.uv[1][0], 1.0f);  // strip vertex 3 (u 1, v 1)
  EXPECT_FLOAT_EQ(t1.uv[1][1], 1.0f);
  EXPECT_FLOAT_EQ(t1.uv[2][1], 1.0f);  // strip vertex 2 (u 0, v 1)
  EXPECT_FALSE(model.IsSlotEmpty(0));
}

TEST_F(ModelLoad, TextureImagesReachLevelZero) {
  host.factory.pitchExtra = 4;  // rows are copied one by one at the locked pitch
  const Bytes blocks = Dxt1Blocks(32, 16);
  ASSERT_TRUE(Load(1, Join({TextureChunk("a", 32, 16, DXT1_WORD, blocks),
                            TextureChunk("p", 16, 16, 7, PaletteImage(16, 16))})));
  auto* dxt = host.factory.Find(model.slots[1].textures[0].texture);
  ASSERT_NE(dxt, nullptr);
  EXPECT_EQ(dxt->format, TEXTURE_FORMAT_DXT1);
  // One unlock shows that the lock taken for the copy was given back.
  EXPECT_EQ(dxt->unlocks, 1);
  // A row of blocks in a 32-texel-wide DXT1 image is 8 blocks of 8 bytes, 64 in all. With the
  // extra pitch, row r starts at r * 68 in the texture but at r * 64 in the source, so one big
  // copy would shift every row after the first.
  const size_t row = 8 * 8;
  for (size_t r = 0; r < 4; ++r)
    EXPECT_EQ(0, std::memcmp(dxt->bits.data() + r * (row + 4), blocks.data() + r * row, row));

  auto* pal = host.factory.Find(model.slots[1].textures[1].texture);
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->format, TEXTURE_FORMAT_A8R8G8B8);
  // Stored row y lands on texture row 15 - y; texel = palette[index] with its alpha.
  for (uint32_t y : {0u, 5u, 15u})
    for (uint32_t x : {0u, 9u}) {
      uint32_t texel;
      // The row offset uses the texture's own pitch, which includes the 4 extra bytes, and not 16
      // * 4.
      std::memcpy(&texel, pal->bits.data() + (15 - y) * pal->pitch + 4 * x, 4);
      // For y = 5 and x = 9 the index is 5 * 7 + 9 = 44 (0x2C), so the texel is 0xFF2C5884, found
      // on texture row 10.
      EXPECT_EQ(texel, 0xFF000000u | (uint8_t(y * 7 + x) * 0x010203u)) << x << "," << y;
    }
}

// Separates two outcomes. A size outside the limits drops the texture record altogether, while an
// image that is too short or a failing device keeps the named record with a null texture. The load
// itself succeeds in both cases.
TEST_F(ModelLoad, TextureSizeLimitsAndFailures) {
  struct Case {
    const char* what;
    uint32_t w, h;
    bool truncate, failCreate, failLock;
    int32_t pitchExtra;
    // entry tells whether a record is expected in the slot, texture whether that record holds a
    // device texture.
    bool entry, texture;
  };
  const Case cases[] = {
      {"width 8", 8, 16, false, false, false, 0, false, false},
      {"height 8192", 16, 8192, false, false, false, 0, false, false},
      {"16 x 4096", 16, 4096, false, false, false, 0, true, true},
      {"image cut short", 16, 16, true, false, false, 0, true, false},
      {"cannot create", 16, 16, false, true, false, 0, true, false},
      {"cannot lock", 16, 16, false, false, true, 0, true, false},
      {"pitch too small", 16, 16, false, false, false, -8, true, false},
  };
  for (const Case& c : cases) {
    host.factory.failCreate = c.failCreate;
    host.factory.failLock = c.failLock;
    host.factory.pitchExtra = c.pitchExtra;
    // Sizes that are to be refused get a small 16-based image, so no huge buffer is built. The
    // short image is not what drops the record: the cut-short case shows that such a record
    // survives.
    Bytes image = Dxt1Blocks(c.w >= 16 && c.w <= 4096 ? c.w : 16, c.h <= 4096 ? c.h : 16);
    // Takes 40 of the 128 bytes, leaving 88.
    if (c.truncate) image.resize(image.size() - 40);
    Bytes dat = TextureChunk("t", c.w, c.h, DXT1_WORD, image);
    ASSERT_TRUE(Load(2, dat)) << c.what;
    const CMODEL_SLOT& slot = model.slots[2];
    ASSERT_EQ(slot.TextureCount(), c.entry ? 1 : 0) << c.what;
    if (c.entry) {
      EXPECT_EQ(slot.textures[0].texture != nullptr, c.texture) << c.what;
      EXPECT_STREQ(reinterpret_cast<const char*>(slot.textures[0].name), "t");
    }
    // Each load replaces the content of slot 2, so the count also shows that the previous case's
    // texture was released and that one which could not be locked was not kept.
    EXPECT_EQ(host.factory.Live(), c.texture ? 1 : 0) << c.what;  // nothing leaks
    EXPECT_TRUE(model.IsSlotEmpty(2));                            // textures alone do not count
  }
  model.slots[2].Clear();
  EXPECT_EQ(host.factory.Live(), 0);
}

// With no device the record and its name remain, so the positions that mesh parts use as texture
// indices stay the same. The 256 bytes are a full 16 x 16 DXT3 image, 16 blocks of 16 bytes, so
// the missing factory is the sole reason for the null texture.
TEST_F(ModelLoad, NoDeviceStillKeepsTextureNames) {
  host.noFactory = true;
  ASSERT_TRUE(Load(1, TextureChunk("t", 16, 16, DXT3_WORD, Bytes(256))));
  ASSERT_EQ(model.slots[1].TextureCount(), 1);
  EXPECT_EQ(model.slots[1].textures[0].texture, nullptr);
}

// Covers the maths of one bone, the parent rules, the centre offset and the ways a skeleton can be
// absent. The loads build on each other: the last check relies on the one bone left by the load
// before it.
TEST_F(ModelLoad, SkeletonEdgeCases) {
  // Rotation then translation: a quarter turn about z, then (1, 2, 3).
  const float h = std::sqrt(0.5f);
  Bytes dat =
      SkeletonChunk({BoneDesc{0, {0, 0, h, h}, {1, 2, 3}}, Bone(0, 5, 5, 5), Bone(200, 0, 7, 0)});
  ASSERT_TRUE(Load(0, dat));
  ASSERT_EQ(model.BoneCount(), 3);
  // Matrices follow the row-vector convention: the quarter turn sends x to +y, hence _12 = 1 and
  // _21 = -1, and the translation stands in the fourth row.
  const D3DXMATRIX& m = model.bones[0].localMatrix;
  EXPECT_NEAR(m._11, 0, 1e-6);
  EXPECT_NEAR(m._12, 1, 1e-6);
  EXPECT_NEAR(m._21, -1, 1e-6);
  EXPECT_FLOAT_EQ(m._41, 1);
  EXPECT_FLOAT_EQ(m._43, 3);
  // Parent 0 is not chained, whatever bone 0 is; a parent outside the skeleton counts as root.
  EXPECT_EQ(model.bones[1].worldMatrix, model.bones[1].localMatrix);
  EXPECT_EQ(model.bones[2].worldMatrix, model.bones[2].localMatrix);
  // The world heights are 2, 5 and 7. The result is half the span, not the midpoint 4.5.
  EXPECT_FLOAT_EQ(model.centerOffset.y, 2.5f);  // (7 - 2) / 2

  // With a single bone the highest and lowest y are the same, so the offset is zero even though
  // the bone sits at y = 4.
  ASSERT_TRUE(Load(0, SkeletonChunk({Bone(0, 0, 4, 0)})));
  EXPECT_EQ(model.centerOffset, D3DXVECTOR3(0, 0, 0));

  // A slot 0 DAT with no skeleton must drop the earlier bones; the centre then takes the fixed
  // fallback (0, -1000, 0).
  ASSERT_TRUE(Load(0, TextureChunk("t", 16, 16, DXT3_WORD, Bytes(256))));
  EXPECT_EQ(model.BoneCount(), 0);
  EXPECT_EQ(model.centerOffset, D3DXVECTOR3(0, -1000, 0));

  // Records cut off by the chunk: the chunk is stepped over; a later good one still counts.
  ASSERT_TRUE(
      Load(0, Join({SkeletonChunk({Bone(0, 0, 1, 0)}, 40), SkeletonChunk({Bone(0, 0, 1, 0)})})));
  EXPECT_EQ(model.BoneCount(), 1);

  // A skeleton chunk in a part DAT is ignored.
  ASSERT_TRUE(Load(3, SkeletonChunk({Bone(0, 0, 1, 0), Bone(0, 0, 1, 0)})));
  EXPECT_EQ(model.BoneCount(), 1);
}

TEST_F(ModelLoad, MeshDecodingRules) {
  MeshDesc mesh;
  mesh.flags = 0x81;  // bone table, no normals
  // The low byte is zero, so the flag must be tested as a whole word. Cutting 0x100 to a byte
  // would lose it; the decoded value is 1.
  mesh.mirror = 0x100;
  // Bone numbers in the vertex words are positions in this table, for mirror bones too:
  // BoneWord(3, 1, 2) gives bone 13 and mirror bone 11, while axis 2 is taken as it is.
  mesh.boneTable = {10, 11, 12, 13};
  mesh.singles = {Single(1, 2, 3, BoneWord(3, 1, 2))};
  mesh.blends = {Blend(BoneWord(0, 2, 1), BoneWord(1, 3, 3))};
  mesh.commands.Texture("later")
      .Texture("nothing")
      .List({{{0, 1, 2}, {}}})  // index 2 is beyond the two vertices
      .Strip({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0)
      .Raw({0x54, 0x00, 0x05, 0x00})  // five triangles that the chunk does not hold
      .End();
  MeshDesc second;
  second.singles = {Single(0, 0, 0, 0)};
  // The raw bytes read as code 0x1234 in little-endian order. The list behind it is well formed,
  // so a parser that skipped the unknown code and went on would report two parts.
  second.commands.List({{{0, 0, 0}, {}}}).Raw({0x34, 0x12, 0, 0}).List({{{0, 0, 0}, {}}});
  ASSERT_TRUE(
      Load(4, Join({TextureChunk("x", 16, 16, DXT3_WORD, Bytes(256)), MeshChunk(mesh),
                    TextureChunk("later", 16, 16, DXT3_WORD, Bytes(256)), MeshChunk(second)})));
  const CMODEL_SLOT& slot = model.slots[4];
  ASSERT_EQ(slot.MeshCount(), 2);
  const CMESH& m = slot.meshes[0];
  EXPECT_EQ(m.mirror, 1);
  EXPECT_EQ(m.singleVertices[0].position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(m.singleVertices[0].normal, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(m.singleVertices[0].bone, 13);
  EXPECT_EQ(m.singleVertices[0].mirrorBone, 11);
  EXPECT_EQ(m.singleVertices[0].mirrorAxis, 2);
  EXPECT_EQ(m.blendVertices[0].bone1, 10);
  EXPECT_EQ(m.blendVertices[0].mirrorBone2, 13);
  EXPECT_EQ(m.blendVertices[0].normal1, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(m.blendVertices[0].position2, D3DXVECTOR4(4, 5, 6, 0.75f));
  // A texture of a later chunk or an unknown name keeps the index in force.
  ASSERT_EQ(m.PartCount(), 2);
  EXPECT_EQ(m.parts[0].texIndex, 0);
  // The mesh has one single vertex, so index 1 is already the first blend vertex and index 2 lies
  // past the end. The triangle is kept, with the bad corner marked.
  EXPECT_EQ(m.parts[0].triangles[0].indices[1], BLEND_VERTEX_FLAG);
  EXPECT_EQ(m.parts[0].triangles[0].indices[2], INVALID_VERTEX_INDEX);
  EXPECT_EQ(m.parts[1].TriangleCount(), 0);  // a strip of 0 triangles is still a part
  // An unknown code ends the list; the parts before it stay.
  EXPECT_EQ(slot.meshes[1].PartCount(), 1);
}

// A header whose vertex blocks point outside the chunk costs that one mesh. The spoilt chunk sits
// between two good ones, so the count also shows that the walk continues by chunk length.
TEST_F(ModelLoad, BadMeshBlocksSkipTheMeshOnly) {
  MeshDesc good;
  good.singles = {Single(0, 0, 0, 0)};
  good.commands.List({{{0, 0, 0}, {}}}).End();
  struct Case {
    const char* what;
    size_t headerAt;  // content offset of a header field to spoil
    // The values are large on purpose. The field at 18 counts 16-bit words, so 0x7FFFFFFF means
    // byte 0xFFFFFFFE, and adding the 4 bytes of the two counts in 32 bits would wrap to 2 and
    // seem to fit.
    uint32_t value;
  };
  const Case cases[] = {
      {"vertex counts outside", 18, 0x7FFFFFFF},
      {"bone words outside", 24, 0xFFFFFFF0},
      {"vertex data outside", 30, 0x10000},
      {"command list outside", 6, 0x80000000},
  };
  for (const Case& c : cases) {
    Bytes bad = MeshChunk(good);
    // The chunk header takes 16 bytes, and the header fields are counted from the content behind
    // it.
    PutU32(bad, 16 + c.headerAt, c.value);
    ASSERT_TRUE(Load(5, Join({MeshChunk(good), bad, MeshChunk(good)}))) << c.what;
    // A bad command list leaves the vertices readable, so the mesh is kept with no parts; the
    // other three cases lose the mesh.
    const bool commandsOnly = c.headerAt == 6;
    EXPECT_EQ(model.slots[5].MeshCount(), commandsOnly ? 3 : 2) << c.what;
    if (commandsOnly) {
      EXPECT_EQ(model.slots[5].meshes[1].PartCount(), 0);
    }
  }
  // Bone table entries beyond the chunk: that mesh is dropped.
  MeshDesc table;
  // The flag promises a bone table but no entries are written, so looking up bone 127 leads past
  // the end of the chunk.
  table.flags = 0x80;
  table.singles = {Single(0, 0, 0, BoneWord(127, 0, 0))};
  table.commands.End();
  ASSERT_TRUE(Load(5, Join({MeshChunk(table), MeshChunk(good)})));
  EXPECT_EQ(model.slots[5].MeshCount(), 1);
  // Counts beyond what 16-bit tagged indices address.
  Bytes many = MeshChunk(good);
  // Byte 34 is field 18 of the content. It holds the position of the counts in 16-bit words, hence
  // the doubling, and the extra 2 steps over the first count to the second.
  PutU16(many, 16 + 2 * ReadU32LE(many.data() + 34) + 2, 0x8000);
  ASSERT_TRUE(Load(5, many));
  EXPECT_EQ(model.slots[5].MeshCount(), 0);
}

// Loads in turn, each checked against all five flags: a part slot sets the flags of its mesh
// kinds after clearing its own, slot 0 leaves them all alone.
TEST_F(ModelLoad, HideFlagsFromMeshKinds) {
  // Makes one mesh chunk per kind with no vertices and an empty command list, so the flags can
  // come from the kind byte alone.
  auto kindMeshes = [](std::initializer_list<uint8_t> kinds) {
    std::vector<Bytes> chunks;
    for (uint8_t kind : kinds) {
      MeshDesc m;
      m.kind = kind;
      m.commands.End();
      chunks.push_back(MeshChunk(m));
    }
    return Join(chunks);
  };
  struct Step {
    const char* what;
    uint8_t slot;
    Bytes dat;
    int faceLevel, lowFace, hands, feet, legs;
  };
  // The steps share one model, so each row lists what earlier rows left behind as well. The first
  // gives 1 | 4 = 5, with 12 left out as it is not below 10. Reloading the head with kind 2 gives
  // 2 and not 7, because the slot's own level is cleared first. Slot 0 empties the other slots but
  // the flags stay.
  const Step steps[] = {
      {"head: kinds below 10 or-ed", 2, kindMeshes({1, 4, 12}), 5, 0, 0, 0, 0},
      {"body: kinds 4 and 18", 3, kindMeshes({4, 18}), 5, 1, 1, 0, 0},
      {"legs: kind 34 hides the feet", 5, kindMeshes({34}), 5, 1, 1, 1, 0},
      {"feet: kind 50 hides the legs", 6, kindMeshes({50}), 5, 1, 1, 1, 1},
      {"slot 0 leaves them alone", 0, kindMeshes({0}), 5, 1, 1, 1, 1},
      {"head reloaded: its level anew", 2, kindMeshes({2}), 2, 1, 1, 1, 1},
      {"body reloaded: kind 17", 3, kindMeshes({17}), 2, 0, 0, 1, 1},
      {"legs reloaded: kind 33", 5, kindMeshes({33}), 2, 0, 0, 0, 1},
      {"feet reloaded: kind 49", 6, kindMeshes({49}), 2, 0, 0, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(Load(step.slot, step.dat));
    EXPECT_EQ(model.faceHideLevel, step.faceLevel);
    EXPECT_EQ(model.hideLowFace, step.lowFace);
    EXPECT_EQ(model.hideHands, step.hands);
    EXPECT_EQ(model.hideFeet, step.feet);
    EXPECT_EQ(model.hideLegs, step.legs);
  }
}

// LoadSlot answers whether an attribute that matters for its slot changed, not whether the file
// was read. A false result therefore covers both an unchanged byte and a failed load.
TEST_F(ModelLoad, LoadSlotAnswersAttributeChanges) {
  struct Case {
    const char* what;
    uint8_t slot;
    Bytes dat;
    bool changed;
  };
  // Each case is compared with the bytes left by the case before it. The ItemChunk arguments are
  // the weapon type, the sub-weapon flag, the second main-weapon byte and the body variant, and
  // each slot takes just the ones that concern it.
  const Case cases[] = {
      {"sub: only subWeaponType", 8, ItemChunk(9, 0, 0, 0), false},
      {"sub: flag", 8, ItemChunk(9, 1, 0, 0), true},
      {"main: high bits of the class", 7, ItemChunk(0x30, 0, 5, 0), true},
      {"main: only the second byte", 7, ItemChunk(0x30, 0, 6, 0), false},
      {"body: variant, last chunk wins", 3, Join({ItemChunk(0, 0, 0, 2), ItemChunk(0, 0, 0, 1)}),
       true},
      {"short chunk is ignored", 3, Chunk(0x45, {}), false},
      {"item chunk of the head", 2, ItemChunk(1, 1, 1, 1), false},
  };
  for (const Case& c : cases) {
    host.AddDat("10", "1", c.dat);
    EXPECT_EQ(model.LoadSlot(c.slot, Item("10", "1"), 1), c.changed) << c.what;
  }
  EXPECT_EQ(model.subWeaponType, 9);
  EXPECT_EQ(model.subWeaponFlag, 1);
  EXPECT_EQ(model.mainWeaponType, 0x30);
  EXPECT_EQ(model.mainWeaponType2, 6);
  EXPECT_EQ(model.bodyVariant, 1);

  // Slots run from 0 to 9; 10 is refused although the file exists.
  EXPECT_FALSE(model.LoadSlot(10, Item("10", "1"), 1));
  // An unreadable file: false, slot and bytes unchanged, one Information-box line.
  host.AddDat("10", "2", ItemChunk(0, 0, 0, 9));
  ASSERT_TRUE(model.LoadSlot(3, Item("10", "2"), 1));
  host.files.clear();
  EXPECT_FALSE(model.LoadSlot(3, Item("10", "3"), 1));
  EXPECT_EQ(model.bodyVariant, 9);
  EXPECT_EQ(model.slots[3].file, "2");
  EXPECT_EQ(host.info.back(), "The file 1/10/3.dat could not be found.");
  // Loading slot 0 resets the attribute bytes.
  host.AddDat("10", "4", Bytes());
  // The DAT is empty but readable, which counts as a load, so the reset takes place and the
  // variant 9 from above is gone.
  EXPECT_TRUE(model.LoadSlot(0, Item("10", "4"), 0));
  EXPECT_EQ(model.bodyVariant, 0);
}

TEST_F(ModelLoad, FileIdResolutionAndSlotQueries) {
  host.fileIds[77] = {2, "5", "6"};
  host.files[FakeHost::Path(2, "5", "6")] = TextureChunk("t", 16, 16, DXT3_WORD, Bytes(256));
  CDAT_ITEM byId;
  // The item carries an id and no folder or file; the load fills in the rest from the host's
  // table.
  byId.fileId = 77;
  ASSERT_TRUE(model.slots[9].LoadDat(byId, 1));
  EXPECT_EQ(byId.romSet, 2);
  EXPECT_EQ(host.texts[5200], "2-5-6.dat");
  EXPECT_EQ(host.texts[3300], "77");
  // An item matches when set, folder and file all agree; 10, one past the last slot, means that
  // none does.
  EXPECT_EQ(model.FindSlotOfItem(Item("5", "6", 2)), 9);
  EXPECT_EQ(model.FindSlotOfItem(Item("05", "6", 2)), 10);  // texts, not numbers
  EXPECT_EQ(model.FindSlotOfItem(Item("5", "6", 1)), 10);
  // Slot 9 holds a texture but no mesh, so it counts as empty. Slot numbers out of range are
  // reported as empty too.
  EXPECT_TRUE(model.IsSlotEmpty(9));
  EXPECT_TRUE(model.IsSlotEmpty(10));
  EXPECT_TRUE(model.IsSlotEmpty(255));

  host.texts.clear();
  CDAT_ITEM unknown;
  // An id that the table lacks fails before anything is touched: no text is written and the slot
  // keeps its earlier content.
  unknown.fileId = 78;
  EXPECT_FALSE(model.slots[9].LoadDat(unknown, 1));
  EXPECT_TRUE(host.texts.empty());
  EXPECT_EQ(model.slots[9].romSet, 2);
}

// The host makes DAT paths by the program's own rule, which gives no path for texts that are not
// numbers and for ROM set 0.
class RealPathHost : public FakeHost {
 public:
  std::string MakeDatPath(const CDAT_ITEM& item) override {
    return datpath::MakeDatPath(item, "G\\", "O\\");
  }
};

// Rows whose folder or file is not a number still parse as list lines and are refused when a path
// is needed. Each way of using such a row must give one message in total, and the placeholder row
// with set 0 must give none.
TEST(RowsThatNameNoFile, OneLineNamesTheRowAndFallbackRowsSayNothing) {
  const struct {
    const char* line;
    uint8_t romSet;
    bool refused;  // one line naming the row, else nothing at all
  } cases[] = {
      {"*-*,No list was found.", 0, false},     {" 28-1,Blank-led hat", 1, true},
      {"28- 1,Blank-led file", 2, true},        {"..\\..\\Windows-1,Climbing out", 1, true},
      {"28-..\\1,Dots in the file", 100, true}, {"-1,No folder", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RealPathHost host;
    host.files["G\\ROM\\28\\1.dat"] = RaceDat();
    CCHARACTER_MODEL model;
    model.Initialize(&host);
    CDAT_ITEM fine;
    ASSERT_TRUE(fine.ParseListLine("28-1,Fine", 1));
    model.LoadSlot(0, fine, 1);
    // A good row loads first, which shows that the path rule and the stored file agree; the
    // failures that follow are then due to the row itself.
    ASSERT_EQ(model.slots[0].romSet, 1);
    CDAT_ITEM row;
    ASSERT_TRUE(row.ParseListLine(c.line, c.romSet));
    const std::vector<std::string> oneLine =
        c.refused ? std::vector<std::string>{NoDatFileText(row)} : std::vector<std::string>{};

    // A pick in the NPC list: the slot load, then the motion list of the model alone.
    host.info.clear();
    model.LoadSlot(0, row, 1);
    // The box is not cleared between the slot load and this call, so the two together may add one
    // line, not one each.
    EXPECT_FALSE(model.BuildMotionList(row, 0));
    EXPECT_EQ(host.info, oneLine);
    // A pick in a part list, and a weapon-skill row.
    host.info.clear();
    model.LoadSlot(3, row, 1);
    EXPECT_EQ(host.info, oneLine);
    host.info.clear();
    EXPECT_FALSE(model.LoadMotionSequence(row));
    EXPECT_EQ(host.info, oneLine);
    EXPECT_EQ(model.slots[3].romSet, 0);  // nothing loaded
  }
  CDAT_ITEM blank;
  ASSERT_TRUE(blank.ParseListLine(" 28-1,Blank-led hat", 1));
  // The message quotes the row with its leading blank, which is the very thing that makes the
  // folder invalid.
  EXPECT_EQ(NoDatFileText(blank),
            "The list row \" 28-1,Blank-led hat\" names no DAT file: its folder and file must be "
            "numbers.");
}

TEST_F(ModelLoad, ResetModelWithAndWithoutMotions) {
  model.motions.resize(2);
  // Six keys match 2 tracks per frame over 3 frames, so the state being reset is consistent.
  model.keys.resize(6);
  model.tracksPerFrame = 2;
  model.frameCount = 3;
  model.motionSpeed = 1.5f;
  model.currentFrame = 1.25f;
  model.ResetModel(0);
  EXPECT_EQ(model.MotionCount(), 2);
  EXPECT_EQ(model.keys.size(), 6u);
  EXPECT_EQ(model.currentFrame, 1.25f);
  model.ResetModel(1);
  EXPECT_EQ(model.MotionCount(), 0);
  EXPECT_TRUE(model.keys.empty());
  EXPECT_EQ(model.frameCount, 0);
  EXPECT_EQ(model.tracksPerFrame, 0);
  EXPECT_EQ(model.motionSpeed, 0.0f);
  EXPECT_EQ(model.currentFrame, 0.0f);
}

// Each race DAT brings three textures, so two slots hold six. Reloading slot 0 must release its
// own three and those of slot 4 before the new three are counted.
TEST_F(ModelLoad, SlotZeroReloadClearsEverySlotAndReleasesTextures) {
  ASSERT_TRUE(Load(0, RaceDat()));
  ASSERT_TRUE(Load(4, RaceDat(), "83"));
  EXPECT_EQ(host.factory.Live(), 6);
  ASSERT_TRUE(Load(0, RaceDat()));
  EXPECT_EQ(model.slots[4].romSet, 0);
  EXPECT_EQ(host.factory.Live(), 3);
}

// Every prefix of a fixture DAT parses without reading outside it (run under ASan).
TEST_F(ModelLoad, EveryTruncationLoadsSafely) {
  MeshDesc table;
  table.flags = 0x80;
  table.mirror = 1;
  table.boneTable = {0, 1, 2};
  table.singles = {Single(0, 0, 0, BoneWord(2, 1, 1))};
  table.blends = {Blend(BoneWord(0, 1, 2), BoneWord(1, 2, 3))};
  table.commands.Material(3, 0).List({{{0, 1, 0}, {}}}).Raw({0x53, 0x43, 1, 0}).End();
  // Joins every chunk type used here, with plain and table-mapped bones, so that the cuts fall
  // inside each kind of record.
  const Bytes full = Join({RaceDat(), MeshChunk(table), ItemChunk(1, 2, 3, 4),
                           TextureChunk("p", 16, 16, 1, PaletteImage(16, 16))});
  // Slot 0 takes the skeleton path and slot 3 the part path, which ignores skeletons but reads the
  // body attributes.
  for (uint8_t slot : {uint8_t(0), uint8_t(3)}) {
    for (size_t n = 0; n <= full.size(); ++n) {
      // The heap block is exactly as long as the prefix, so reading even one byte too many hits
      // the guarded area. A slice of the full buffer would hide that.
      std::unique_ptr<uint8_t[]> exact(new uint8_t[n ? n : 1]);
      std::memcpy(exact.get(), full.data(), n);
      model.slots[slot].LoadDatBytes(exact.get(), uint32_t(n), 1);
    }
  }
  // The last pass loaded the whole DAT, so slot 3 ends with both meshes, the race one and the
  // table one.
  EXPECT_EQ(model.slots[3].MeshCount(), 2);
  EXPECT_EQ(host.factory.badReleases, 0);
}

#ifdef KESTRUNE_GAMEDATA_DIR
// The synthetic game folder: DATs read from disk, file ids from its manifest.
class GameFolderHost : public FakeHost {
 public:
  // Reads tab-separated lines of path, ROM set, folder, file and file id, skipping blank lines and
  // those starting with #. The path column is read just to get past it. A number column that is
  // not numeric makes std::stoi throw, which fails the test.
  GameFolderHost() {
    std::ifstream manifest(root + "/manifest.txt");
    std::string line;
    while (std::getline(manifest, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string path, romSet, folder, file, fileId;
      std::getline(fields, path, '\t');
      std::getline(fields, romSet, '\t');
      std::getline(fields, folder, '\t');
      std::getline(fields, file, '\t');
      std::getline(fields, fileId, '\t');
      fileIds[std::stoi(fileId)] = {uint8_t(std::stoi(romSet)), folder, file};
    }
  }
  std::string MakeDatPath(const CDAT_ITEM& item) override {
    // Set 100 exists in these tests alone and leads to the damaged DATs; apart from 2, other sets
    // share the ROM folder.
    const char* tree = item.romSet == 2 ? "/ROM2/" : item.romSet == 100 ? "/broken/" : "/ROM/";
    return root + tree + item.folder + "/" + item.file + ".dat";
  }
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                     uint32_t& size) override {
    std::ifstream in(path, std::ios::binary);
    // Files that cannot be opened go to the fake host, so a missing file behaves here as in the
    // in-memory tests.
    if (!in) return FakeHost::ReadWholeFile(path, bytes, size);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    size = uint32_t(bytes.size());
    return true;
  }
  // The initializer runs before the constructor body, which already needs the path to open the
  // manifest.
  const std::string root = std::string(KESTRUNE_GAMEDATA_DIR) + "/game";
};

// (texIndex, hideClass, specular) of every part of a mesh, with the mirror flag.
struct MeshShape {
  uint8_t mirror;
  std::vector<std::array<int, 3>> parts;
};
std::vector<std::array<int, 3>> Repeat(int n, std::array<int, 3> part) {
  return std::vector<std::array<int, 3>>(size_t(n), part);
}
std::vector<std::array<int, 3>> Concat(std::vector<std::vector<std::array<int, 3>>> runs) {
  std::vector<std::array<int, 3>> all;
  for (auto& r : runs) all.insert(all.end(), r.begin(), r.end());
  return all;
}
std::vector<MeshShape> ShapesOf(const CMODEL_SLOT& slot) {
  std::vector<MeshShape> shapes;
  for (int32_t m = 0; m < slot.MeshCount(); ++m) {
    MeshShape shape{slot.meshes[m].mirror, {}};
    for (int32_t p = 0; p < slot.meshes[m].PartCount(); ++p) {
      const CMESH_PART& part = slot.meshes[m].parts[p];
      shape.parts.push_back({part.texIndex, part.hideClass, part.specular});
    }
    shapes.push_back(shape);
  }
  return shapes;
}
// ASSERT_EQ returns from this helper alone, so the loop cannot index past the shorter list while
// the calling test carries on with its next checks.
void ExpectShapes(const CMODEL_SLOT& slot, const std::vector<MeshShape>& expected,
                  const std::string& what) {
  const auto shapes = ShapesOf(slot);
  ASSERT_EQ(shapes.size(), expected.size()) << what;
  for (size_t m = 0; m < shapes.size(); ++m) {
    EXPECT_EQ(shapes[m].mirror, expected[m].mirror) << what << " mesh " << m;
    EXPECT_EQ(shapes[m].parts, expected[m].parts) << what << " mesh " << m;
  }
}
std::vector<std::string> TextureNames(const CMODEL_SLOT& slot) {
  std::vector<std::string> names;
  for (int32_t t = 0; t < slot.TextureCount(); ++t) {
    // The game pads names with spaces.
    std::string name(reinterpret_cast<const char*>(slot.textures[t].name),
                     strnlen(reinterpret_cast<const char*>(slot.textures[t].name), 16));
    // For a name made of blanks alone the search gives npos, and adding 1 wraps it to 0, so the
    // whole string is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

TEST(GeneratedGameFolder, RaceAndNinePartsLoadAsWritten) {
  GameFolderHost host;
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  CDAT_ITEM race;
  race.fileId = 100;  // resolved through the file table
  ASSERT_TRUE(model.slots[0].LoadDat(race, 1));
  EXPECT_EQ(host.texts[5200], "1-27-82.dat");
  EXPECT_EQ(host.texts[3300], "100");
  EXPECT_EQ(model.BoneCount(), 16);
  EXPECT_NEAR(model.centerOffset.y, 0.81f, 1e-5);
  EXPECT_EQ(TextureNames(model.slots[0]),
            (std::vector<std::string>{"hum_pants", "hum_cloth", "hum_face", "hum_skin"}));
  for (int t = 0; t < 4; ++t) EXPECT_NE(model.slots[0].textures[t].texture, nullptr);
  ExpectShapes(model.slots[0],
               {{0, Concat({Repeat(6, {0, 0, 0}), Repeat(6, {1, 0, 0}), Repeat(6, {2, 0, 1})})},
                {1, Concat({Repeat(6, {1, 0, 0}), Repeat(12, {3, 0, 0})})},
                {1, Repeat(19, {0, 0, 0})}},
               "race");
  EXPECT_EQ(model.slots[0].meshes[2].parts[12].TriangleCount(), 0);  // the strip of 0
  EXPECT_EQ(model.slots[0].meshes[2].singleVertices[0].normal, D3DXVECTOR3(0, 0, 0));

  struct Part {
    uint8_t slot;
    const char* file;
    std::vector<MeshShape> shape;
    bool changed;  // LoadSlot's answer in this order
  };
  // The order matters for the last column, since each answer compares with the attributes set by
  // the parts loaded before.
  const std::vector<Part> parts = {
      {1, "0", {{0, {{0, 6, 0}, {0, 3, 0}}}}, false},
      {2, "11", {{0, Repeat(24, {0, 0, 0})}}, false},
      {3, "21", {{0, Repeat(12, {0, 0, 0})}}, true},
      {4, "30", {{1, Repeat(12, {0, 1, 0})}}, false},
      {5, "40", {{1, Repeat(12, {0, 1, 0})}}, false},
      {6, "51", {{1, Repeat(12, {0, 1, 0})}}, false},
      {7, "61", {{0, Repeat(12, {0, 0, 1})}}, true},
      {8, "72", {{0, Repeat(6, {0, 0, 0})}}, false},
      {9, "80", {{0, Repeat(12, {0, 0, 0})}}, false},
  };
  for (const Part& p : parts) {
    CDAT_ITEM item = Item("28", p.file);
    EXPECT_EQ(model.LoadSlot(p.slot, item, 1), p.changed) << p.file;
    const CMODEL_SLOT& slot = model.slots[p.slot];
    EXPECT_EQ(slot.folder, "28");
    EXPECT_EQ(slot.file, p.file);
    EXPECT_EQ(host.texts[5200], std::string("1-28-") + p.file + ".dat");
    EXPECT_EQ(TextureNames(slot), std::vector<std::string>{
                                      p.slot == 1 ? std::string("face_0")
                                                  : "eq_" + std::to_string(p.slot) + "_" + p.file});
    ExpectShapes(slot, p.shape, p.file);
    EXPECT_EQ(model.FindSlotOfItem(item), p.slot);
  }
  // The text follows the latest load, so this is the manifest's id for the slot 9 part.
  EXPECT_EQ(host.texts[3300], "119");
  EXPECT_EQ(model.BoneCount(), 16);  // the bow's skeleton chunk is ignored
  EXPECT_EQ(model.faceHideLevel, 5);
  EXPECT_EQ(model.hideHands, 1);
  EXPECT_EQ(model.hideLowFace, 0);
  EXPECT_EQ(model.hideLegs, 1);
  EXPECT_EQ(model.hideFeet, 0);
  EXPECT_EQ(model.bodyVariant, 2);
  EXPECT_EQ(model.mainWeaponType, 3);
  EXPECT_EQ(model.mainWeaponType2, 2);
  EXPECT_EQ(model.subWeaponFlag, 0);
  EXPECT_EQ(model.subWeaponType, 2);
  EXPECT_EQ(model.slots[5].meshes[0].singleVertices[0].normal, D3DXVECTOR3(0, 0, 0));
}

TEST(GeneratedGameFolder, BrokenDatsLoadSafely) {
  GameFolderHost host;
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  // broken/manifest.txt: name, path "0/<file>.dat", description.
  std::map<std::string, std::string> fileOf;
  std::ifstream manifest(host.root + "/broken/manifest.txt");
  std::string line;
  // A line with name, tab, 0/7.dat and a description maps the name to 7. A search that finds
  // nothing yields npos, and searching on from npos yields npos again, so one check after all
  // three is enough.
  while (std::getline(manifest, line)) {
    const size_t tab = line.find('\t');
    const size_t slash = line.find('/', tab);
    const size_t dot = line.find(".dat", slash);
    if (tab == std::string::npos || slash == std::string::npos || dot == std::string::npos)
      continue;
    fileOf[line.substr(0, tab)] = line.substr(slash + 1, dot - slash - 1);
  }
  // Without this a missing manifest would leave the map empty and the loop over all fixtures would
  // pass without loading anything.
  ASSERT_GE(fileOf.size(), 20u);
  auto load = [&](uint8_t slot, const std::string& name) {
    // Names that are not in the manifest are used as file names, which lets the missing-file check
    // go through the same helper. Testing count first keeps operator[] from adding an empty entry.
    CDAT_ITEM item = Item("0", fileOf.count(name) ? fileOf[name] : name, 100);
    return model.slots[slot].LoadDat(item, 1);
  };
  // Every broken fixture into the model slot and a part slot: nothing read outside (ASan).
  for (const auto& entry : fileOf)
    for (uint8_t slot : {uint8_t(0), uint8_t(4)})
      EXPECT_TRUE(load(slot, entry.first)) << entry.first;

  ASSERT_TRUE(load(4, "texture_bad_sizes"));
  EXPECT_EQ(TextureNames(model.slots[4]), (std::vector<std::string>{"ok16", "ok4096"}));
  ASSERT_TRUE(load(4, "many_textures"));
  EXPECT_EQ(model.slots[4].TextureCount(), 256);
  ASSERT_TRUE(load(4, "texture_after_mesh"));
  ASSERT_GE(model.slots[4].MeshCount(), 1);
  for (int32_t p = 0; p < model.slots[4].meshes[0].PartCount(); ++p)
    EXPECT_EQ(model.slots[4].meshes[0].parts[p].texIndex, 0);
  ASSERT_TRUE(load(4, "exact_end"));
  EXPECT_EQ(model.slots[4].TextureCount(), 1);
  EXPECT_EQ(model.slots[4].MeshCount(), 1);
  ASSERT_TRUE(load(4, "length_zero"));
  EXPECT_EQ(model.slots[4].TextureCount(), 1);
  EXPECT_EQ(model.slots[4].MeshCount(), 0);
  ASSERT_TRUE(load(4, "texture_only"));
  EXPECT_TRUE(model.IsSlotEmpty(4));
  ASSERT_TRUE(load(4, "texture_short_data"));  // short images: names kept, no texture
  ASSERT_EQ(model.slots[4].TextureCount(), 3);
  EXPECT_EQ(model.slots[4].textures[0].texture, nullptr);
  EXPECT_EQ(model.slots[4].textures[1].texture, nullptr);
  EXPECT_NE(model.slots[4].textures[2].texture, nullptr);
  ASSERT_TRUE(load(4, "truncated_mesh"));
  EXPECT_EQ(model.slots[4].TextureCount(), 1);
  EXPECT_EQ(model.slots[4].MeshCount(), 0);
  // Slot 0 has to be loaded before the part, because its load clears every other slot. It also
  // gives the drawing below a valid skeleton.
  ASSERT_TRUE(load(0, "valid_small"));
  EXPECT_EQ(model.BoneCount(), 16);
  ASSERT_TRUE(load(4, "mesh_bad_indices"));  // drawn with every index checked
  // Counts triangles and ignores everything else; a total above zero proves that the damaged mesh
  // really went through the drawing code.
  struct NullTarget : CMODEL_DRAW_TARGET {
    void SetSpecular(bool) override {}
    void SetTexture(IDirect3DTexture8*) override {}
    void DrawTriangleList(const CRENDER_VERTEX*, uint32_t n) override { triangles += n; }
    uint32_t triangles = 0;
  } target;
  model.DrawParts(target);
  EXPECT_GT(target.triangles, 0u);
  ASSERT_TRUE(load(0, "skeleton_bad"));  // records past the chunk: the skeleton is stepped over
  // The 16 bones of the earlier load must not survive a DAT whose own skeleton is unusable.
  EXPECT_EQ(model.BoneCount(), 0);
  ASSERT_TRUE(load(4, "attributes_short"));
  EXPECT_EQ(model.bodyVariant, 0);
  EXPECT_FALSE(load(4, "no_such_file"));
  // Resetting with motions empties the slots as well, so each texture created during the test must
  // be released by now, and none of them twice.
  model.ResetModel(1);
  EXPECT_EQ(host.factory.Live(), 0);
  EXPECT_EQ(host.factory.badReleases, 0);
}
#endif

}  // namespace
