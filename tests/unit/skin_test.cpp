/*
 * Checks how CCHARACTER_MODEL skins mesh vertices, hides parts and hands triangles to a draw
 * target. The Skin fixture builds four bones and a small mesh whose results can be worked out by
 * hand, and SkinPart runs one part through SkinMeshPart. The drawing tests pass a recording
 * CMODEL_DRAW_TARGET to DrawParts and compare its calls or vertices with what is expected. The
 * last test fills a larger model with pseudo-random numbers and holds DrawParts and
 * SkinMeshVertices to the output of SkinMeshPart. Corners have to be indexed after the triangles
 * are set and before the model is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/common.h"
#include "model/character_model.h"
#include "model_fixtures.h"

namespace {

using modeltest::FakeHost;

// Rotation of 90 degrees about z (x -> y, y -> -x) followed by a translation.
D3DXMATRIX QuarterZThen(float x, float y, float z) {
  // Vectors are rows multiplied from the left, so the translation sits in the fourth row: (1, 2,
  // 3) becomes (-2 + x, 1 + y, 3 + z).
  return D3DXMATRIX(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}
D3DXMATRIX Translation(float x, float y, float z) {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

void ExpectVec(const D3DXVECTOR3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-5) << what;
  EXPECT_NEAR(v.y, y, 1e-5) << what;
  EXPECT_NEAR(v.z, z, 1e-5) << what;
}

// Gives each corner its own texture coordinates, so a mix-up of corners shows: corner 2 has u =
// 0.2 and v = 0.8.
CTRIANGLE Triangle(uint16_t a, uint16_t b, uint16_t c) {
  CTRIANGLE t;
  t.indices[0] = a;
  t.indices[1] = b;
  t.indices[2] = c;
  for (int k = 0; k < 3; ++k) {
    t.uv[k][0] = 0.1f * k;
    t.uv[k][1] = 1.0f - 0.1f * k;
  }
  return t;
}

class Skin : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Initialize(&host);
    // Bone 0 is the identity, so for its children the local and world matrices are the same. Bones
    // 1 and 3 turn and move, bone 2 only moves; a vertex sent through the wrong bone therefore
    // lands elsewhere.
    const D3DXMATRIX worlds[] = {Translation(0, 0, 0), QuarterZThen(1, 2, 3), Translation(10, 0, 0),
                                 QuarterZThen(0, 10, 0)};
    for (const D3DXMATRIX& w : worlds) {
      CBONE b;
      b.parent = 0;
      b.localMatrix = w;
      // SkinPart does not pose the skeleton, so the tests that use it alone depend on the world
      // matrix given here.
      b.worldMatrix = w;
      model.AddBone(b);
    }
    model.FinishSkeleton();
    // Added after x is negated, so a skinned (-1, 3, 6) ends at (1 + 0.5, 3 + 1, 6 - 2). Three
    // different values reveal swapped components.
    model.centerOffset = D3DXVECTOR3(0.5f, 1.0f, -2.0f);

    CVERTEX_SINGLE s;
    s.position = D3DXVECTOR3(1, 2, 3);
    s.normal = D3DXVECTOR3(0, 1, 0);
    s.bone = 1;
    s.mirrorBone = 3;
    s.mirrorAxis = 0;
    mesh.singleVertices.assign(4, s);
    // Vertex i gets axis code i, which lets a test choose the axis by choosing the vertex index.
    for (uint8_t axis = 0; axis < 4; ++axis) mesh.singleVertices[axis].mirrorAxis = axis;
    CVERTEX_BLEND b;
    // The fourth component is the bone's weight. It scales the bone's translation only; x, y and z
    // are used as they stand, while the normals below are multiplied by the weight.
    b.position1 = D3DXVECTOR4(1, 2, 3, 0.25f);
    b.position2 = D3DXVECTOR4(4, 5, 6, 0.75f);
    b.normal1 = D3DXVECTOR3(1, 0, 0);
    b.normal2 = D3DXVECTOR3(0, 1, 0);
    b.bone1 = 2;
    b.bone2 = 1;
    b.mirrorBone1 = 3;
    b.mirrorBone2 = 2;
    b.mirrorAxis1 = 1;
    b.mirrorAxis2 = 3;
    mesh.blendVertices.assign(1, b);
  }
  // Skins one part made of the given triangles of the fixture mesh.
  std::vector<CRENDER_VERTEX> SkinPart(const std::vector<CTRIANGLE>& tris, uint8_t mirrored,
                                       uint8_t wireframe = 0) {
    const uint8_t material[44] = {};
    // Works on a copy, so the fixture mesh keeps its own parts and a test can call this several
    // times or change vertices between calls.
    CMESH m = mesh;
    m.parts.assign(1, CMESH_PART(0, material));
    m.parts[0].triangles = tris;
    m.IndexCorners();
    // SkinMeshPart writes through a plain pointer, so the buffer must already hold three vertices
    // per triangle.
    std::vector<CRENDER_VERTEX> out(3 * tris.size());
    model.SkinMeshPart(out.data(), m, m.parts[0], mirrored, wireframe);
    return out;
  }
  FakeHost host;
  CCHARACTER_MODEL model;
  CMESH mesh;
};

TEST_F(Skin, SingleBoneVertex) {
  // (1, 2, 3) turned to (-2, 1, 3), moved to (-1, 3, 6); x negated, centre added.
  auto out = SkinPart({Triangle(0, 0, 0)}, 0);
  ExpectVec(out[0].position, 1.5f, 4.0f, 4.0f, "position");
  ExpectVec(out[0].normal, 1.0f, 0.0f, 0.0f, "normal (0, 1, 0) turned to (-1, 0, 0)");
  EXPECT_EQ(out[0].color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(out[2].u, 0.2f);
  EXPECT_FLOAT_EQ(out[2].v, 0.8f);
  // The wireframe argument replaces opaque white with opaque green.
  EXPECT_EQ(SkinPart({Triangle(0, 0, 0)}, 0, 1)[1].color, 0xFF00FF00u);
}

TEST_F(Skin, TwoBoneWeights) {
  // p1 = (1, 2, 3, 0.25) moved by 0.25 x (10, 0, 0) = (3.5, 2, 3);
  // p2 = (4, 5, 6, 0.75) through bone 1 = (-5 + 0.75, 4 + 1.5, 6 + 2.25) = (-4.25, 5.5, 8.25).
  auto out = SkinPart({Triangle(BLEND_VERTEX_FLAG, 0, 0)}, 0);
  // The two bones' results add up to (-0.75, 7.5, 11.25); x is negated once, on the sum, and then
  // the centre is added.
  ExpectVec(out[0].position, 0.75f + 0.5f, 7.5f + 1.0f, 11.25f - 2.0f, "position");
  // Normals: 0.25 x (1, 0, 0) + 0.75 x (-1, 0, 0) = (-0.5, 0, 0), x negated.
  ExpectVec(out[0].normal, 0.5f, 0.0f, 0.0f, "normal");
}

TEST_F(Skin, MirroredPassThroughEachAxis) {
  // Mirror bone 3: a quarter turn, then (0, 10, 0). Position (1, 2, 3) reflected first.
  struct Case {
    uint8_t axis;
    const D3DXMATRIX* reflect;
    float x, y, z;  // skinned, before the centre
  };
  // The x column already holds the negated value. A turn takes (x, y) to (-y, x), so reflecting x
  // changes the skinned y (11 to 9), and reflecting y changes the sign of the skinned x.
  const Case cases[] = {
      {0, nullptr, 2, 11, 3},      // no reflection: (-2, 11, 3), x negated
      {1, &REFLECT_X, 2, 9, 3},    // (-1, 2, 3) -> (-2, 9, 3)
      {2, &REFLECT_Y, -2, 11, 3},  // (1, -2, 3) -> (2, 11, 3)
      {3, &REFLECT_Z, 2, 11, -3},  // (1, 2, -3) -> (-2, 11, -3)
  };
  for (const Case& c : cases) {
    // With the mirrored argument set, the vertex goes through mirrorBone 3 and its mirrorAxis;
    // bone 1 plays no part.
    auto out = SkinPart({Triangle(c.axis, c.axis, c.axis)}, 1);
    ExpectVec(out[0].position, c.x + 0.5f, c.y + 1.0f, c.z - 2.0f, "mirrored position");
    // The same through the shared reflection constants: R x W applied to the vertex.
    D3DXMATRIX m = model.bones[3].worldMatrix;
    // The reflection is the left factor because row vectors meet it first: the vertex is reflected
    // in its own space and then moved by the bone. The other order would reflect the bone's
    // translation too.
    if (c.reflect != nullptr) D3DXMatrixMultiply(&m, c.reflect, &model.bones[3].worldMatrix);
    D3DXVECTOR4 p, in(1, 2, 3, 1);
    D3DXVec4Transform(&p, &in, &m);
    EXPECT_NEAR(-p.x, c.x, 1e-5);
    EXPECT_NEAR(p.y, c.y, 1e-5);
  }
  // Two-bone vertex: first weight through bone 3 with x reflected, second through bone 2 with z
  // reflected: (-1, 2, 3, .25) -> (-2, -1 + 2.5, 3) ; (4, 5, -6, .75) -> (4 + 7.5, 5, -6).
  auto out = SkinPart({Triangle(BLEND_VERTEX_FLAG, 0, 0)}, 1);
  ExpectVec(out[0].position, -(-2 + 11.5f) + 0.5f, 1.5f + 5 + 1.0f, 3 - 6 - 2.0f, "blend");
}

TEST_F(Skin, IndicesAndBonesOutsideTheirArrays) {
  mesh.singleVertices[0].bone = 77;  // no such bone: identity
  // Corner 1 names single vertex 9 of 4, corner 2 the invalid index and corner 3 blend vertex 5 of
  // 1. BLEND_VERTEX_FLAG combined with an index selects from blendVertices.
  auto out =
      SkinPart({Triangle(0, 9, INVALID_VERTEX_INDEX), Triangle(BLEND_VERTEX_FLAG | 5, 0, 0)}, 0);
  ExpectVec(out[0].position, -1 + 0.5f, 2 + 1.0f, 3 - 2.0f, "unknown bone");
  for (int k : {1, 2, 3}) {
    // The position counts as zero before the centre is added, so the corner still gets defined
    // values and the triangle keeps its three corners.
    ExpectVec(out[k].position, 0.5f, 1.0f, -2.0f, "no such vertex: centre");
    ExpectVec(out[k].normal, 0, 0, 0, "no such vertex: no normal");
  }
}

TEST_F(Skin, HideRules) {
  struct Case {
    uint8_t slot, hideClass;
    uint16_t faceLevel;
    uint8_t lowFace, hands, legs, feet;
    bool hidden;
  };
  // In slot 1, class 2 is hidden at face level 3 but not at level 2, and hideLowFace hides class 2
  // but not class 5. Slots 4, 5 and 6 answer to hands, legs and feet in that order, each ignoring
  // the other switches. Class 0 stays visible in every row that has it, and slots 0 and 3 ignore
  // all the switches.
  const Case cases[] = {
      {1, 2, 3, 0, 0, 0, 0, true},  {1, 2, 2, 0, 0, 0, 0, false}, {1, 2, 0, 1, 0, 0, 0, true},
      {1, 5, 5, 1, 0, 0, 0, false}, {1, 0, 9, 1, 0, 0, 0, false}, {4, 1, 0, 0, 1, 0, 0, true},
      {4, 0, 0, 0, 1, 0, 0, false}, {5, 1, 0, 0, 0, 1, 0, true},  {6, 1, 0, 0, 0, 0, 1, true},
      {5, 1, 0, 0, 1, 0, 1, false}, {3, 1, 9, 1, 1, 1, 1, false}, {0, 1, 9, 1, 1, 1, 1, false},
  };
  const uint8_t material[44] = {};
  for (const Case& c : cases) {
    CMESH_PART part(0, material);
    part.hideClass = c.hideClass;
    // Every switch is written for each case, so nothing carries over from the row before.
    model.faceHideLevel = c.faceLevel;
    model.hideLowFace = c.lowFace;
    model.hideHands = c.hands;
    model.hideLegs = c.legs;
    model.hideFeet = c.feet;
    // The casts print the uint8_t values as numbers instead of characters.
    EXPECT_EQ(model.IsPartHidden(c.slot, part), c.hidden)
        << int(c.slot) << " class " << int(c.hideClass);
  }
}

// Turns the device calls into strings, so their order and arguments can be compared as one list.
class Recorder : public CMODEL_DRAW_TARGET {
 public:
  std::vector<std::string> calls;
  // Vertices of the latest draw only; each call replaces them.
  std::vector<CRENDER_VERTEX> last;
  void SetSpecular(bool enable) override { calls.push_back(enable ? "spec1" : "spec0"); }
  void SetTexture(IDirect3DTexture8* texture) override {
    // The pointer is written as a number and never followed, which lets the tests use made-up
    // texture addresses. No texture gives "tex0".
    calls.push_back("tex" + std::to_string(reinterpret_cast<uintptr_t>(texture)));
  }
  void DrawTriangleList(const CRENDER_VERTEX* v, uint32_t n) override {
    calls.push_back("draw" + std::to_string(n));
    // The count is in triangles, so three times as many vertices are copied. The copy stays
    // readable after DrawParts has returned.
    last.assign(v, v + 3 * n);
  }
};

TEST_F(Skin, DrawOrderTexturesAndMirroring) {
  uint8_t material[44] = {};
  auto addPart = [&](uint8_t slot, uint8_t tex, uint8_t hideClass, float specular, bool mirror) {
    // Writes the specular float into bytes 40 to 43 of the material; byte 13 below takes the hide
    // class. The buffer is shared by all calls, and each call sets both fields again.
    std::memcpy(material + 40, &specular, 4);
    material[13] = hideClass;
    CMESH m = mesh;
    m.mirror = mirror ? 1 : 0;
    m.parts.assign(1, CMESH_PART(tex, material));
    m.parts[0].triangles = {Triangle(0, 1, 2)};
    model.slots[slot].meshes.push_back(m);
  };
  for (uint8_t s : {0, 4}) {
    model.slots[s].textures.resize(2);
    model.slots[s].textures[0].texture = reinterpret_cast<IDirect3DTexture8*>(uintptr_t(16));
    model.slots[s].textures[1].texture = reinterpret_cast<IDirect3DTexture8*>(uintptr_t(32));
  }
  addPart(0, 1, 0, 1.0f, false);
  addPart(0, 1, 0, 0.0f, true);   // same texture: no second call; drawn plain then mirrored
  addPart(0, 7, 0, 0.0f, false);  // no such texture: untextured
  addPart(4, 1, 3, 0.0f, false);  // hidden while hideHands is set
  addPart(4, 1, 0, 0.0f, false);  // next slot sets its texture again
  // Runs after the last mesh is added, since DrawParts needs the corners indexed.
  for (CMODEL_SLOT& slot : model.slots) slot.IndexCorners();
  model.hideHands = 1;

  Recorder solid;
  model.DrawParts(solid);
  // Specular is set for each drawn part, even when unchanged, but the texture only when it differs
  // from the one before. The mirrored mesh sends both copies in one list, hence "draw2". The
  // hidden part makes no call at all, not even for specular.
  const std::vector<std::string> expected = {"spec1", "tex32", "draw1", "spec0", "draw2", "spec0",
                                             "tex0",  "draw1", "spec0", "tex32", "draw1"};
  EXPECT_EQ(solid.calls, expected);

  // In wireframe no texture is set. With hideHands cleared the fifth part appears too, so there
  // are five draws.
  host.checked.insert(IDM_WIREFRAME);
  model.hideHands = 0;
  Recorder wire;
  model.DrawParts(wire);
  const std::vector<std::string> wireExpected = {"spec1", "draw1", "spec0", "draw2", "spec0",
                                                 "draw1", "spec0", "draw1", "spec0", "draw1"};
  EXPECT_EQ(wire.calls, wireExpected);
  for (const CRENDER_VERTEX& v : wire.last) EXPECT_EQ(v.color, WIREFRAME_COLOR);
}

// Drawing skins each mesh vertex once and shares it between corners; what it hands over must
// be exactly what SkinMeshPart gives for the part, plain copy first, then the mirrored one.
TEST_F(Skin, DrawnPartsMatchSkinMeshPart) {
  mesh.mirror = 1;
  uint8_t material[44] = {};
  const std::vector<CTRIANGLE> tris = {Triangle(0, 1, 2), Triangle(3, BLEND_VERTEX_FLAG, 9),
                                       Triangle(INVALID_VERTEX_INDEX, 0x8007, 3)};
  mesh.parts.assign(1, CMESH_PART(0, material));
  mesh.parts[0].triangles = tris;
  model.slots[2].meshes.push_back(mesh);
  model.slots[2].IndexCorners();
  Recorder r;
  model.DrawParts(r);
  // Three triangles of three corners, once plain and once mirrored.
  ASSERT_EQ(r.last.size(), 18u);
  // Draw posed the bones: with no motion every parent-0 bone is chained to bone 0 (identity).
  const auto plain = SkinPart(tris, 0);
  const auto mirrored = SkinPart(tris, 1);
  // The plain copy fills vertices 0 to 8 and the mirrored one 9 to 17.
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(0, std::memcmp(&r.last[i], &plain[i], sizeof(CRENDER_VERTEX))) << i;
    EXPECT_EQ(0, std::memcmp(&r.last[9 + i], &mirrored[i], sizeof(CRENDER_VERTEX))) << i;
  }
}

}  // namespace

namespace {

// The first `words` 32-bit words are equal, a NaN counting as equal to any NaN: poses of
// infinite elements make NaNs, whose sign follows the order in which the compiler gives the
// operands of an addition.
bool SameBytes(const void* a, const void* b, int words) {
  for (int i = 0; i < words; ++i) {
    float x, y;
    std::memcpy(&x, static_cast<const char*>(a) + 4 * i, 4);
    std::memcpy(&y, static_cast<const char*>(b) + 4 * i, 4);
    // Compares bits, because == would take 0.0 and -0.0 as equal and a NaN as different from
    // itself.
    if (std::memcmp(&x, &y, 4) != 0 && !(std::isnan(x) && std::isnan(y))) return false;
  }
  return true;
}

// Every list handed to the device, kept.
class AllDraws : public CMODEL_DRAW_TARGET {
 public:
  std::vector<std::vector<CRENDER_VERTEX>> lists;
  void SetSpecular(bool) override {}
  void SetTexture(IDirect3DTexture8*) override {}
  void DrawTriangleList(const CRENDER_VERTEX* v, uint32_t n) override {
    lists.emplace_back(v, v + 3 * n);
  }
};

// A model of awkward numbers: poses with signed zeros and very large and small elements,
// weights of 0, negative and above 1, every mirror axis code, bones beyond the skeleton and
// corners that name no vertex. What the drawing hands over is, byte for byte, what the plain
// per-corner loop gives, in both passes and both colours; and the skinned vertices the export
// reads are the corners' values. With moderate numbers no NaN arises and every byte is equal.
void CheckDrawnEqualsThePlainLoop(bool extreme) {
  FakeHost host;
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  // A fixed seed gives the same sequence of numbers in every run, so a failure can be repeated.
  // The unsigned multiplication wraps at 32 bits by definition.
  uint32_t seed = 2024;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto value = [&]() {
    const uint32_t r = next();
    switch (r % 9) {
      case 0:
        return 0.0f;
      case 1:
        return -0.0f;
      case 2:
        return 1.0f;
      case 3:
        // An int32 reaches about 2.1e9, so this gives at most about 2e-21 in the extreme run and
        // 2e-3 in the moderate one.
        return static_cast<float>(static_cast<int32_t>(next())) * (extreme ? 1e-30f : 1e-12f);
      case 4:
        // Up to about 2e29 in the extreme run, where the product of two such values overflows to
        // infinity and infinities of opposite sign add to NaN. The moderate run stays near 2000.
        return static_cast<float>(static_cast<int32_t>(next())) * (extreme ? 1e20f : 1e-6f);
      default:
        return static_cast<float>(static_cast<int32_t>(next()) % 20000) / 997.0f;
    }
  };
  const int bones = 12;
  for (int b = 0; b < bones; ++b) {
    CBONE bone;
    // A parent has a lower index than its child, so the chain ends at bone 0. Bone 0 is its own
    // parent, which also avoids a remainder by zero.
    bone.parent = static_cast<uint16_t>(b == 0 ? 0 : next() % b);
    float* m = &bone.localMatrix._11;
    // Every fifth element lies on the diagonal and is 1. About a third of the others get a value,
    // the fourth column included, so the poses need not be plain rotations and moves.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : (next() % 3 == 0 ? value() : 0.0f);
    bone.worldMatrix = bone.localMatrix;
    model.AddBone(bone);
  }
  model.FinishSkeleton();
  // Adding -0.0 leaves every number as it is, including -0.0, so a wrong sign of zero in y
  // survives to the comparison.
  model.centerOffset = D3DXVECTOR3(0.25f, -0.0f, 3.0f);
  const uint8_t material[44] = {};
  for (uint8_t s = 0; s < 3; ++s) {
    for (int j = 0; j < 2; ++j) {
      CMESH mesh;
      mesh.mirror = static_cast<uint8_t>((s + j) % 2);
      mesh.singleVertices.resize(300);
      for (CVERTEX_SINGLE& v : mesh.singleVertices) {
        // The order in which the arguments are evaluated is up to the compiler, so the model can
        // differ between compilers. Both sides of the comparison read the same model, so this does
        // no harm.
        v.position = D3DXVECTOR3(value(), value(), value());
        v.normal = D3DXVECTOR3(value(), value(), value());
        // Gives 0 to 13 for bones 0 to 11, so some vertices name a bone that does not exist. The
        // axis code likewise runs to 4, one past the z axis.
        v.bone = static_cast<uint16_t>(next() % (bones + 2));
        v.mirrorBone = static_cast<uint16_t>(next() % (bones + 2));
        v.mirrorAxis = static_cast<uint8_t>(next() % 5);
      }
      mesh.blendVertices.resize(150);
      for (CVERTEX_BLEND& v : mesh.blendVertices) {
        const float w[] = {0.0f, -0.5f, 0.25f, 1.5f, 0.75f};
        v.position1 = D3DXVECTOR4(value(), value(), value(), w[next() % 5]);
        v.position2 = D3DXVECTOR4(value(), value(), value(), w[next() % 5]);
        v.normal1 = D3DXVECTOR3(value(), value(), value());
        v.normal2 = D3DXVECTOR3(value(), value(), value());
        v.bone1 = static_cast<uint16_t>(next() % (bones + 2));
        v.bone2 = static_cast<uint16_t>(next() % (bones + 2));
        v.mirrorBone1 = static_cast<uint16_t>(next() % (bones + 2));
        v.mirrorBone2 = static_cast<uint16_t>(next() % (bones + 2));
        v.mirrorAxis1 = static_cast<uint8_t>(next() % 5);
        v.mirrorAxis2 = static_cast<uint8_t>(next() % 5);
      }
      for (int p = 0; p < 3; ++p) {
        CMESH_PART part(0, material);
        part.triangles.resize(200);
        for (CTRIANGLE& t : part.triangles)
          for (int k = 0; k < 3; ++k) {
            // Below 300 a single vertex, below 460 a blend index of 0 to 159 for 150 vertices, so
            // 150 to 159 name nothing. The last ten values give the invalid index when odd and
            // 305, past the single vertices, when even.
            const uint32_t r = next() % 470;
            t.indices[k] = r < 300   ? static_cast<uint16_t>(r)
                           : r < 460 ? static_cast<uint16_t>((r - 300) | BLEND_VERTEX_FLAG)
                                     : static_cast<uint16_t>(r % 2 ? INVALID_VERTEX_INDEX : 305);
            t.uv[k][0] = value();
            t.uv[k][1] = value();
          }
        mesh.parts.push_back(std::move(part));
      }
      model.slots[s].meshes.push_back(std::move(mesh));
    }
    model.slots[s].IndexCorners();
  }
  for (bool wire : {false, true}) {
    if (wire) host.checked.insert(IDM_WIREFRAME);
    AllDraws draws;
    model.DrawParts(draws);
    // Counts through the draws in slot, mesh and part order: DrawParts has to hand over exactly
    // one list per part, in that order.
    size_t list = 0;
    for (uint8_t s = 0; s < 3; ++s)
      for (const CMESH& mesh : model.slots[s].meshes) {
        // One entry for each single and blend vertex and one more for corners that name no vertex:
        // 300 + 150 + 1 = 451.
        std::vector<CSKINNED_VERTEX> skinned(mesh.singleVertices.size() +
                                             mesh.blendVertices.size() + 1);
        for (const CMESH_PART& part : mesh.parts) {
          ASSERT_LT(list, draws.lists.size());
          const std::vector<CRENDER_VERTEX>& got = draws.lists[list++];
          const size_t n = 3 * part.triangles.size();
          ASSERT_EQ(got.size(), n * (mesh.mirror ? 2 : 1));
          // Pass 1 is the mirrored copy. It starts n vertices into the same list, so 200 triangles
          // give 600 vertices, or 1200 when mirrored.
          for (uint8_t pass = 0; pass < (mesh.mirror ? 2 : 1); ++pass) {
            std::vector<CRENDER_VERTEX> want(n);
            model.SkinMeshPart(want.data(), mesh, part, pass, wire ? 1 : 0);
            for (size_t c = 0; c < n; ++c)
              ASSERT_TRUE(extreme ? SameBytes(&got[pass * n + c], &want[c], 9)
                                  : std::memcmp(&got[pass * n + c], &want[c], 36) == 0)
                  << "slot " << int(s) << " pass " << int(pass) << (wire ? " wireframe" : "");
            model.SkinMeshVertices(mesh, pass, wire ? WIREFRAME_COLOR : SOLID_COLOR,
                                   skinned.data());
            // part.corners leads from a corner to its shared skinned vertex. Only the first 28 of
            // 36 bytes are compared: position, normal and colour. The texture coordinates belong
            // to the corner, not to the shared vertex.
            for (size_t c = 0; c < n; ++c)
              ASSERT_TRUE(extreme ? SameBytes(&skinned[part.corners[c]], &want[c], 7)
                                  : std::memcmp(&skinned[part.corners[c]], &want[c], 28) == 0)
                  << c;
          }
        }
      }
    // Fails if DrawParts made more draws than there are parts.
    EXPECT_EQ(list, draws.lists.size());
  }
}

// The moderate run demands equal bytes; the extreme one accepts any NaN for a NaN. A failed ASSERT
// leaves only the helper, so the second run still takes place.
TEST(SkinBytes, DrawnAndSkinnedVerticesEqualThePlainLoop) {
  CheckDrawnEqualsThePlainLoop(false);
  CheckDrawnEqualsThePlainLoop(true);
}

}  // namespace
