#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/common.h"
#include "model/character_model.h"
#include "model_fixtures.h"
#include "mqo/mqo_export.h"

namespace {

using modeltest::FakeHost;

class FakeSink : public CMQO_EXPORT_SINK {
 public:
  std::vector<std::string> saved;  // "bmp path" / "dds path"
  std::vector<std::string> brightened;
  std::map<std::string, std::string> files;
  std::vector<std::string> boxes;
  std::vector<std::string> calls;  // every file operation in order: "bmp/dds/brighten/text path"
  std::string failCall;            // the operation that fails, as in `calls`

  std::string Result(const std::string& call) {
    calls.push_back(call);
    return call == failCall ? "cannot write " + call : std::string();
  }
  std::string SaveTexture(IDirect3DTexture8* texture, const std::string& path, bool dds) override {
    EXPECT_NE(texture, nullptr);
    const std::string failure = Result((dds ? "dds " : "bmp ") + path);
    if (failure.empty()) saved.push_back((dds ? "dds " : "bmp ") + path);
    return failure;
  }
  std::string BrightenBitmap(const std::string& path) override {
    const std::string failure = Result("brighten " + path);
    if (failure.empty()) brightened.push_back(path);
    return failure;
  }
  std::string WriteTextFile(const std::string& path, const std::string& text) override {
    const std::string failure = Result("text " + path);
    if (failure.empty()) files[path] = text;
    return failure;
  }
  void ShowSuccess(const std::string& text) override { boxes.push_back(text); }
};

D3DXMATRIX Translation(float x, float y, float z) {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

CVERTEX_SINGLE Single(float x, float y, float z, uint8_t mirrorAxis = 0) {
  CVERTEX_SINGLE s;
  s.position = D3DXVECTOR3(x, y, z);
  s.normal = D3DXVECTOR3(0, 0, 0);
  s.bone = 0;
  s.mirrorBone = 0;
  s.mirrorAxis = mirrorAxis;
  return s;
}

CTRIANGLE Tri(uint16_t a, uint16_t b, uint16_t c, const float uv[6]) {
  CTRIANGLE t;
  t.indices[0] = a;
  t.indices[1] = b;
  t.indices[2] = c;
  for (int k = 0; k < 3; ++k) {
    t.uv[k][0] = uv[2 * k];
    t.uv[k][1] = uv[2 * k + 1];
  }
  return t;
}

const float UV1[6] = {0.5f, 0.25f, 0.125f, 1.0f, 0.0f, 0.75f};
const float UV2[6] = {0.25f, 0.5f, 0.75f, 0.0f, 1.0f, 0.125f};

const char* const HEADER_1000 =
    "Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n\tpos 0.0000 0.0000 5000.0000\n"
    "\tlookat 0.0000 0.0000 0.0000\n\thead 0.0000\n\tpich 0.0000\n\tortho 1\n\tzoom2 1.0000\n"
    "\tamb 0.250 0.250 0.250\n}\n";
const char* const ATTRIBUTES =
    "\tvisible 15\n\tlocking 0\n\tshading 1\n\tfacet 59.5\n\tcolor 0.898 0.498 0.698\n"
    "\tcolor_type 0\n";
const char* const MATERIAL_ROBE0 =
    "\t\"texturerobe0\" col(1.000 1.000 1.000 1.000) dif(1.000) amb(0.250) emi(0.250) "
    "spc(0.000) power(5.00) tex(\"robe0.bmp\")\n";

class MqoExport : public ::testing::Test {
 protected:
  void SetUp() override { model.Initialize(&host); }
  // The bind pose chains bone 0 to itself: a single-part export doubles its translation.
  void AddBone(const D3DXMATRIX& world, const D3DXMATRIX* local = nullptr) {
    CBONE b;
    b.parent = 0;
    b.localMatrix = local != nullptr ? *local : world;
    b.worldMatrix = world;
    model.AddBone(b);
    model.FinishSkeleton();
  }
  // A mesh with the given vertices and one part per triangle list.
  CMESH& AddMesh(uint8_t slot, const std::vector<CVERTEX_SINGLE>& singles,
                 const std::vector<CVERTEX_BLEND>& blends,
                 const std::vector<std::vector<CTRIANGLE>>& parts, uint8_t texIndex = 0) {
    CMODEL_SLOT& s = model.slots[slot];
    s.meshes.emplace_back();
    CMESH& mesh = s.meshes.back();
    mesh.singleVertices = singles;
    mesh.blendVertices = blends;
    const uint8_t material[44] = {};
    for (const auto& tris : parts) {
      mesh.parts.emplace_back(texIndex, material);
      mesh.parts.back().triangles = tris;
    }
    return mesh;
  }
  // Textures with an image (made by the host's texture factory, released by the slot).
  void AddTextures(uint8_t slot, int n) {
    for (int i = 0; i < n; ++i) {
      CTEXTURE_ENTRY entry;
      host.factory.CreateTexture(16, 16, TEXTURE_FORMAT_DXT1, &entry.texture);
      model.slots[slot].textures.push_back(entry);
    }
  }
  void IndexCorners() {
    for (CMODEL_SLOT& s : model.slots) s.IndexCorners();
  }

  FakeHost host;
  CCHARACTER_MODEL model;
  FakeSink sink;
};

// One triangle, exported alone: two single-bone corners and a two-bone one, bone origin at
// y = 1 so T = trunc((1 - 0) / 2 x 1000) = 500.
TEST_F(MqoExport, OneTriangleSinglePart) {
  host.checked.insert(IDM_MQO_LARGE);
  const D3DXMATRIX half = Translation(0, 0.5f, 0);
  AddBone(Translation(5, 5, 5), &half);
  CVERTEX_BLEND blend{};
  blend.position1 = D3DXVECTOR4(0.25f, 0.5f, 0.125f, 0.5f);
  blend.position2 = D3DXVECTOR4(0.25f, 0.5f, 0.125f, 0.5f);
  AddMesh(0, {Single(0.5f, 0.25f, 0.125f), Single(0.25f, -0.5f, 0.375f)}, {blend},
          {{Tri(0, 1, 0x8000, UV1)}});
  AddTextures(0, 1);
  model.slots[0].romSet = 1;
  model.slots[0].folder = "27";
  model.slots[0].file = "82";
  IndexCorners();
  model.frameCount = 40;
  model.tracksPerFrame = 3;
  model.centerOffset = D3DXVECTOR3(7, 8, 9);

  ASSERT_TRUE(RunMqoExport(model, 0, "out/robe", "robe", false, sink));

  const std::string expected =
      std::string(HEADER_1000) + "Material 1 {\n" + MATERIAL_ROBE0 +
      "}\nObject \"sdef:obj00\" {\n" + ATTRIBUTES +
      "\tvertex 3 {\n\t\t-500.0000 -1750.0000 125.0000\n\t\t-250.0000 -1000.0000 375.0000\n"
      "\t\t-500.0000 -2500.0000 250.0000\n\t}\n\tface 1{\n"
      "\t\t3 V(0 1 2) M(0) UV(0.50000 0.25000 0.12500 1.00000 0.00000 0.75000)\n\t}\n}\nEOF";
  EXPECT_EQ(sink.files["out/robe.mqo"], expected);
  EXPECT_EQ(sink.files["out/robe.mcd"],
            "MQOConvertData\n[Ver]\n2.0\n[magni]\n1000\n[translate]\n500\n[datfile]\n1\n27\n82\n"
            "[Vertex]\n0:0,END\n1:1,END\n2:32768,END\n[END]\n");
  EXPECT_EQ(sink.saved, (std::vector<std::string>{"bmp out/robe0.bmp", "dds out/robe0.dds"}));
  EXPECT_TRUE(sink.brightened.empty());
  // Bind pose without motion; the centre offset is back.
  EXPECT_EQ(model.frameCount, 0);
  EXPECT_EQ(model.tracksPerFrame, 0);
  EXPECT_EQ(host.texts[PANEL_ID_FRAME_DISPLAY], "0:0");
  EXPECT_EQ(model.centerOffset.x, 7.0f);
  EXPECT_EQ(model.centerOffset.z, 9.0f);
  // Work total 1 texture + 3 corners: a line after every unit, then the last line and the
  // message.
  const std::string note = "% done\nNote: While saving all input is ignored.";
  const std::vector<std::string> info = {
      "\\Saving MQO: Go!\r\nNote: While saving all input is ignored.",
      "\\Saving MQO: 25% done\r\nNote: While saving all input is ignored.",
      "\\Saving MQO: 50" + note,
      "\\Saving MQO: 75" + note,
      "\\Saving MQO: 100" + note,
      "\\Saving MQO: 100% done",
      "The current model selected\nout/robe.mqo is DAT & MQO compliant."};
  EXPECT_EQ(host.info, info);
  EXPECT_EQ(sink.boxes, std::vector<std::string>{info.back()});
}

// A mirrored mesh in a whole-model export: the mirrored copy follows each part, corners B and
// C exchanged; the bone object comes first. Medium: N 500, T = trunc(1 / 2 x 500) = 250.
TEST_F(MqoExport, MirroredMeshWholeModel) {
  AddBone(Translation(0.75f, 1, 0));
  CMESH& mesh = AddMesh(3,
                        {Single(0.5f, 0.25f, 0.125f, 1), Single(0.25f, -0.5f, 0.375f, 1),
                         Single(0.125f, 0.5f, 0.25f, 1)},
                        {}, {{Tri(0, 1, 2, UV1)}});
  mesh.mirror = 1;
  AddTextures(1, 2);  // an empty slot's textures count too
  AddTextures(3, 1);
  IndexCorners();
  host.checked.insert(IDM_DIM_TEXTURES);

  ASSERT_TRUE(RunMqoExport(model, MQO_EXPORT_WHOLE_MODEL, "robe", "robe", true, sink));

  std::string header = HEADER_1000;
  header.replace(header.find("zoom2 1"), 7, "zoom2 2");
  std::string materials = "Material 3 {\n";
  for (int i = 0; i < 3; ++i) {
    std::string line = MATERIAL_ROBE0;
    const std::string name = "robe" + std::to_string(i);
    line.replace(line.find("robe0"), 5, name);
    line.replace(line.find("robe0"), 5, name);
    materials += line;
  }
  const std::string expected =
      header + materials + "}\nObject \"bone:Bone\" {\n" + ATTRIBUTES +
      "\tvertex 1 {\n\t\t-375.0000 -750.0000 0.0000\n\t}\n\tface 0 {\n\t}\n}\n"
      "Object \"sdef:Body\" {\n" +
      ATTRIBUTES +
      "\tvertex 6 {\n\t\t-625.0000 -875.0000 62.5000\n\t\t-500.0000 -500.0000 187.5000\n"
      "\t\t-437.5000 -1000.0000 125.0000\n\t\t-125.0000 -875.0000 62.5000\n"
      "\t\t-250.0000 -500.0000 187.5000\n\t\t-312.5000 -1000.0000 125.0000\n\t}\n"
      "\tface 2{\n"
      "\t\t3 V(0 1 2) M(2) UV(0.50000 0.25000 0.12500 1.00000 0.00000 0.75000)\n"
      "\t\t3 V(3 5 4) M(2) UV(0.50000 0.25000 0.00000 0.75000 0.12500 1.00000)\n\t}\n}\nEOF";
  EXPECT_EQ(sink.files["robe.mqo"], expected);
  EXPECT_EQ(sink.files.count("robe.mcd"), 0u);
  EXPECT_EQ(sink.saved.size(), 3u);      // bitmaps only
  EXPECT_TRUE(sink.brightened.empty());  // textures dimmed
  EXPECT_EQ(host.info.back(), "The current model selected\nrobe.mqo is MQO compliant.");
  // Work total: 3 textures, 6 corners, 1 bone.
  EXPECT_NE(std::find(host.info.begin(), host.info.end(),
                      "\\Saving MQO:40% done\nNote: While saving all input is ignored."),
            host.info.end());

  // Without "Dim Textures" every bitmap is brightened after it was saved.
  host.checked.clear();
  FakeSink second;
  ASSERT_TRUE(RunMqoExport(model, MQO_EXPORT_WHOLE_MODEL, "robe", "robe", true, second));
  EXPECT_EQ(second.brightened, (std::vector<std::string>{"robe0.bmp", "robe1.bmp", "robe2.bmp"}));
}

// Two meshes of one part slot: names, welding inside an object, record numbers running on and
// DAT vertex numbers offset by the earlier mesh's counts; corners naming no vertex add none.
TEST_F(MqoExport, TwoMeshesOfOnePart) {
  host.checked.insert(IDM_MQO_SMALL);  // N 200, T = trunc(1 / 2 x 200) = 100
  const D3DXMATRIX half = Translation(0, 0.5f, 0);
  AddBone(Translation(5, 5, 5), &half);
  CVERTEX_BLEND blend{};
  blend.position1 = D3DXVECTOR4(0.5f, 0.5f, 0.5f, 1.0f);
  AddTextures(1, 1);
  AddTextures(2, 2);
  AddMesh(2, {Single(0.5f, 0.25f, 0.125f), Single(0.25f, -0.5f, 0.375f)}, {blend},
          {{Tri(0, 1, 0x8000, UV1)}, {Tri(1, 0, 0xFFFF, UV2)}}, 1);
  // Second mesh: its two-bone vertex 1 lies on its single-bone vertex 0 and welds to it.
  AddMesh(2, {Single(0.5f, 0.5f, 0.5f), Single(0.25f, 0.5f, 0.5f)}, {blend, blend},
          {{Tri(1, 0, 0x8001, UV2)}}, 1);
  IndexCorners();

  ASSERT_TRUE(RunMqoExport(model, 2, "a.txt", "a.txt", true, sink));
  const std::string doc = sink.files["a.txt.mqo"];
  const size_t body = doc.find("Object \"sdef:Head\" {\n");
  ASSERT_NE(body, std::string::npos);
  // The corner naming no vertex lies on the (zeroed) centre.
  EXPECT_EQ(doc.substr(body + 21 + std::string(ATTRIBUTES).size()),
            "\tvertex 4 {\n\t\t-100.0000 -350.0000 25.0000\n\t\t-50.0000 -200.0000 75.0000\n"
            "\t\t-100.0000 -400.0000 100.0000\n\t\t0.0000 0.0000 0.0000\n\t}\n\tface 2{\n"
            "\t\t3 V(0 1 2) M(1) UV(0.50000 0.25000 0.12500 1.00000 0.00000 0.75000)\n"
            "\t\t3 V(1 0 3) M(1) UV(0.25000 0.50000 0.75000 0.00000 1.00000 0.12500)\n\t}\n}\n"
            "Object \"sdef:Head2\" {\n" +
                std::string(ATTRIBUTES) +
                "\tvertex 2 {\n\t\t-50.0000 -400.0000 100.0000\n\t\t-100.0000 -400.0000 100.0000\n"
                "\t}\n\tface 1{\n"
                "\t\t3 V(0 1 1) M(1) UV(0.25000 0.50000 0.75000 0.00000 1.00000 0.12500)\n"
                "\t}\n}\nEOF");
  EXPECT_EQ(sink.files["a.txt.mcd"],
            "MQOConvertData\n[Ver]\n2.0\n[magni]\n200\n[translate]\n100\n[datfile]\n0\n\n\n"
            "[Vertex]\n0:0,END\n1:1,END\n2:32768,END\n3:END\n"
            "[Vertex]\n4:3,END\n5:2,32770,END\n[END]\n");
  // Slot 2's textures are numbered from 0 in a single-part export.
  EXPECT_EQ(sink.saved, (std::vector<std::string>{"bmp a.txt0.bmp", "dds a.txt0.dds",
                                                  "bmp a.txt1.bmp", "dds a.txt1.dds"}));
}

TEST_F(MqoExport, EmptyModel) {
  // Nothing loaded: work total 0, no progress line between "Go!" and 100 %; no faces, so no
  // material; a bone object with no vertices.
  ASSERT_TRUE(RunMqoExport(model, MQO_EXPORT_WHOLE_MODEL, "m", "m", false, sink));
  EXPECT_NE(sink.files["m.mqo"].find("Material 0 {\n}\nObject \"bone:Bone\" {\n"),
            std::string::npos);
  EXPECT_NE(sink.files["m.mqo"].find("\tvertex 0 {\n\t}\n\tface 0 {\n\t}\n}\nEOF"),
            std::string::npos);
  ASSERT_EQ(host.info.size(), 3u);
  EXPECT_EQ(host.info[1], "\\Saving MQO: 100% done");
}

// Every file the export writes, failing in turn: the export stops there, its line follows the
// progress lines, nothing after it is attempted, no success is shown and the centre offset is
// back.
TEST_F(MqoExport, FirstFailedFileEndsTheExportWithoutSuccess) {
  AddBone(Translation(0, 0, 0));
  AddMesh(0, {Single(0, 0, 0)}, {}, {{Tri(0, 0, 0, UV1)}});
  AddTextures(0, 2);
  IndexCorners();
  model.centerOffset = D3DXVECTOR3(1, 2, 3);
  const struct {
    uint8_t slot;
    std::vector<std::string> calls;  // the operations of a complete export, in order
  } exports[] = {
      {0, {"bmp m0.bmp", "dds m0.dds", "bmp m1.bmp", "dds m1.dds", "text m.mqo", "text m.mcd"}},
      {MQO_EXPORT_WHOLE_MODEL,
       {"bmp m0.bmp", "brighten m0.bmp", "bmp m1.bmp", "brighten m1.bmp", "text m.mqo"}}};
  for (const auto& e : exports) {
    FakeSink complete;
    ASSERT_TRUE(RunMqoExport(model, e.slot, "m", "m", false, complete));
    ASSERT_EQ(complete.calls, e.calls);
    for (size_t f = 0; f < e.calls.size(); ++f) {
      SCOPED_TRACE(e.calls[f]);
      FakeSink failing;
      failing.failCall = e.calls[f];
      host.info.clear();
      EXPECT_FALSE(RunMqoExport(model, e.slot, "m", "m", false, failing));
      EXPECT_EQ(failing.calls, std::vector<std::string>(e.calls.begin(), e.calls.begin() + f + 1));
      ASSERT_FALSE(host.info.empty());
      EXPECT_EQ(host.info.back(), "cannot write " + e.calls[f]);
      for (const std::string& line : host.info)
        EXPECT_EQ(line.find("compliant"), std::string::npos);
      EXPECT_TRUE(failing.boxes.empty());
      EXPECT_EQ(model.centerOffset.y, 2.0f);
    }
  }
}

// Faces must name a written material: a slot without textures takes one plain material after
// the texture materials; the other slots keep theirs.
TEST_F(MqoExport, FacesOfASlotWithoutTexturesTakeThePlainMaterial) {
  AddBone(Translation(0, 0, 0));
  AddMesh(0, {Single(0, 0, 0)}, {}, {{Tri(0, 0, 0, UV1)}});
  IndexCorners();
  const std::string plain =
      "\t\"plain\" col(1.000 1.000 1.000 1.000) dif(1.000) amb(0.250) emi(0.250) spc(0.000) "
      "power(5.00)\n";
  ASSERT_TRUE(RunMqoExport(model, 0, "robe", "robe", false, sink));
  std::string doc = sink.files["robe.mqo"];
  EXPECT_NE(doc.find("Material 1 {\n" + plain + "}\n"), std::string::npos);
  EXPECT_NE(doc.find(") M(0) UV("), std::string::npos);

  // Slot 1 without textures between slots 0 and 2 with one each: without the plain material
  // its faces would take slot 2's texture.
  AddMesh(1, {Single(0, 0, 0)}, {}, {{Tri(0, 0, 0, UV1)}});
  AddMesh(2, {Single(0, 0, 0)}, {}, {{Tri(0, 0, 0, UV2)}});
  AddTextures(0, 1);
  AddTextures(2, 1);
  IndexCorners();
  ASSERT_TRUE(RunMqoExport(model, MQO_EXPORT_WHOLE_MODEL, "robe", "robe", true, sink));
  doc = sink.files["robe.mqo"];
  std::string materials = "Material 3 {\n" + std::string(MATERIAL_ROBE0);
  std::string second = MATERIAL_ROBE0;
  second.replace(second.find("robe0"), 5, "robe1");
  second.replace(second.find("robe0"), 5, "robe1");
  materials += second + plain + "}\n";
  EXPECT_NE(doc.find(materials), std::string::npos);
  std::vector<std::string> faces;
  for (size_t at = doc.find(" M("); at != std::string::npos; at = doc.find(" M(", at + 1))
    faces.push_back(doc.substr(at + 1, doc.find(')', at) - at));
  EXPECT_EQ(faces, (std::vector<std::string>{"M(0)", "M(2)", "M(1)"}));

  // Every slot with textures: no plain material.
  AddTextures(1, 1);
  IndexCorners();
  ASSERT_TRUE(RunMqoExport(model, MQO_EXPORT_WHOLE_MODEL, "robe", "robe", true, sink));
  EXPECT_NE(sink.files["robe.mqo"].find("Material 3 {\n"), std::string::npos);
  EXPECT_EQ(sink.files["robe.mqo"].find("plain"), std::string::npos);
}

TEST(MqoExportSteps, MagnificationTranslationAndNames) {
  FakeHost host;
  EXPECT_EQ(GetMqoMagnification(&host), 500);
  host.checked = {IDM_MQO_SMALL};
  EXPECT_EQ(GetMqoMagnification(&host), 200);
  host.checked = {IDM_MQO_LARGE, IDM_MQO_SMALL};
  EXPECT_EQ(GetMqoMagnification(&host), 1000);

  const struct {
    std::vector<float> ys;
    int32_t n;
    int32_t t;
  } cases[] = {{{-1.75f, 0.25f, -0.5f}, 500, 500},
               {{-3.0f, -1.5f}, 1000, 1000},
               {{0.5f, 2.0f}, 200, 200},
               {{}, 1000, -500},
               {{0.3f}, 1000, 150}};
  for (const auto& c : cases) {
    CCHARACTER_MODEL model;
    for (float y : c.ys) {
      CBONE b{};
      b.worldMatrix = Translation(0, y, 0);
      model.AddBone(b);
    }
    model.FinishSkeleton();
    EXPECT_EQ(ComputeMqoTranslation(model, c.n), c.t) << c.ys.size();
  }

  EXPECT_EQ(MakeMqoObjectName(3, 2, true), "sdef:Body3");
  EXPECT_EQ(MakeMqoObjectName(0, 0, true), "sdef:unknown");
  EXPECT_EQ(MakeMqoObjectName(9, 1, true), "sdef:Range2");
  EXPECT_EQ(MakeMqoObjectName(4, 10, false), "sdef:obj10");
  EXPECT_EQ(MakeMqoObjectName(4, 0, false), "sdef:obj00");
}

// Only a trailing, lower-case ".mqo" is cut: base + ".mqo" is the chosen file.
TEST(MqoExportSteps, SavePathLosesOnlyATrailingMqo) {
  const struct {
    const char* chosen;
    const char* base;
  } cases[] = {{"C:\\Model\\robe.mqo", "C:\\Model\\robe"},
               {"robe.mqo", "robe"},
               {"BODY.MQO", "BODY.MQO"},
               {"BODY.MQO.mqo", "BODY.MQO"},
               {"a.txt", "a.txt"},
               {"a.txt.mqo", "a.txt"},
               {"C:\\Model\\x.mqo.d\\robe.mqo", "C:\\Model\\x.mqo.d\\robe"},
               {"C:\\x.mqo\\robe", "C:\\x.mqo\\robe"},
               {"robe.mqo.mqo", "robe.mqo"},
               {"robe.mqox", "robe.mqox"},
               {".mqo", ""},
               {"mqo", "mqo"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CutBeforeMqoExtension(c.chosen), c.base) << c.chosen;
}

TEST(MqoExportSteps, WeldingTolerance) {
  // 0.00009 model units apart welds at every magnification, 0.00011 does not.
  for (int32_t n : {1000, 500, 200}) {
    const float tol = float(n) / 10000.0f;
    const float f = float(n);
    std::vector<uint32_t> numbers;
    EXPECT_EQ(WeldPoints({{f * 0.3f, 1, 2}, {f * 0.30009f, 1, 2}}, tol, numbers), 1u) << n;
    EXPECT_EQ(WeldPoints({{1, f * 0.3f, 2}, {1, f * 0.30011f, 2}}, tol, numbers), 2u) << n;
  }
  // A point takes the number of the first earlier point within reach, welded or not: C is
  // out of A's reach but within B's, which welded to A.
  std::vector<uint32_t> numbers;
  const std::vector<D3DXVECTOR3> chain = {{0, 0, 0},     {5, 5, 5},    {0.08f, 0, 0},
                                          {0.16f, 0, 0}, {0.3f, 0, 0}, {5.05f, 5, 5},
                                          {NAN, 0, 0},   {NAN, 0, 0},  {0, 0, 0.0999f}};
  EXPECT_EQ(WeldPoints(chain, 0.1f, numbers), 5u);
  EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 0, 0, 2, 1, 3, 4, 0}));
}

// The rule itself, comparing every point with each earlier one.
uint32_t WeldByRule(const std::vector<D3DXVECTOR3>& points, float tolerance,
                    std::vector<uint32_t>& numbers) {
  const double tol = tolerance;
  numbers.assign(points.size(), 0);
  uint32_t next = 0;
  for (size_t v = 0; v < points.size(); ++v) {
    size_t w = 0;
    for (; w < v; ++w) {
      if (std::fabs(double(points[v].x) - points[w].x) < tol &&
          std::fabs(double(points[v].y) - points[w].y) < tol &&
          std::fabs(double(points[v].z) - points[w].z) < tol)
        break;
    }
    numbers[v] = w < v ? numbers[w] : next++;
  }
  return next;
}

// Point sets that trouble a grid: clusters just out of reach of each other, a dense blob,
// points exactly the tolerance apart, repeats, signed zeros, non-finite points, huge values.
std::vector<std::vector<D3DXVECTOR3>> AwkwardPointSets(float tol) {
  uint32_t seed = 77;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto unit = [&] { return float(next() % 100000) / 100000.0f; };
  std::vector<std::vector<D3DXVECTOR3>> sets(7);
  for (int i = 0; i < 1500; ++i) {
    // Two repeated spots 1.5 tolerances apart, with jitter below a tenth.
    const float x = (i % 2) * 1.5f * tol + unit() * 0.1f * tol;
    sets[0].emplace_back(x, 0.0f, unit() * 0.1f * tol);
    sets[1].emplace_back(unit() * 3 * tol, unit() * 3 * tol, unit() * 3 * tol);  // dense blob
    // A lattice whose spacing is the tolerance itself, in some order.
    const int k = int(next() % 1000);
    sets[2].emplace_back(float(k % 10) * tol, float(k / 10 % 10) * tol, float(k / 100) * tol);
    sets[3].emplace_back(float(next() % 7), float(next() % 5), 0.0f);   // repeats
    sets[4].emplace_back(unit() * 1000, unit() * 1000, unit() * 1000);  // spread out
  }
  const float inf = std::numeric_limits<float>::infinity();
  sets[5] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {NAN, 0, 0},          {NAN, 0, 0},
             {inf, 0, 0},        {inf, 0, 0},          {1e30f, 1e30f, 0},    {1e30f, 1e30f, 0},
             {tol, 0, 0},        {0, tol, 0},          {tol * 0.999f, 0, 0}, {-tol, -tol, -tol}};
  // Points an exact tolerance (in double) away, and just inside.
  const double t = tol;
  for (int i = 0; i < 50; ++i) {
    const float base = float(i) * 0.37f;
    sets[6].emplace_back(base, 0.0f, 0.0f);
    sets[6].emplace_back(float(double(base) + t), 0.0f, 0.0f);
    sets[6].emplace_back(std::nextafter(float(double(base) + t), 0.0f), 0.0f, 0.0f);
  }
  return sets;
}

TEST(MqoExportSteps, WeldMatchesTheRuleOnAwkwardPoints) {
  for (float tol : {0.1f, 0.05f, 0.02f}) {
    for (const std::vector<D3DXVECTOR3>& points : AwkwardPointSets(tol)) {
      std::vector<uint32_t> want, got;
      const uint32_t distinctWant = WeldByRule(points, tol, want);
      EXPECT_EQ(WeldPoints(points, tol, got), distinctWant) << tol;
      EXPECT_EQ(got, want) << tol;
    }
  }
  std::vector<uint32_t> numbers;
  EXPECT_EQ(WeldPoints({{0, 0, 0}, {0, 0, 0}}, 0.0f, numbers), 2u);  // nothing is below 0
  EXPECT_EQ(WeldPoints({{0, 0, 0}, {0, 0, 0}}, NAN, numbers), 2u);
  EXPECT_EQ(WeldPoints({}, 0.1f, numbers), 0u);
}

// Corners welded by vertex give what welding every corner's point gives.
TEST(MqoExportSteps, CornersWeldedByVertexMatchTheirPoints) {
  for (float tol : {0.1f, 0.0f}) {
    for (const std::vector<D3DXVECTOR3>& vertices : AwkwardPointSets(0.1f)) {
      uint32_t seed = 9;
      std::vector<uint32_t> cornerVertex(3 * vertices.size());
      std::vector<D3DXVECTOR3> cornerPoints;
      for (uint32_t& c : cornerVertex) {
        seed = seed * 1664525u + 1013904223u;
        c = (seed >> 8) % uint32_t(vertices.size());
        cornerPoints.push_back(vertices[c]);
      }
      std::vector<uint32_t> want, got;
      const uint32_t distinct = WeldByRule(cornerPoints, tol, want);
      EXPECT_EQ(WeldCorners(vertices, cornerVertex, tol, got), distinct);
      EXPECT_EQ(got, want);
    }
  }
}

}  // namespace

#ifdef KESTRUNE_GAMEDATA_DIR
#include <fstream>
#include <iterator>

namespace {

// The generated demo models: a single-part and a whole-model export of each read back with the
// conversion's readers; counts and DAT vertex numbers must match the slot.
class DemoHost : public FakeHost {
 public:
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                     uint32_t& size) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    size = uint32_t(bytes.size());
    return true;
  }
  std::string MakeDatPath(const CDAT_ITEM& item) override {
    return std::string(KESTRUNE_GAMEDATA_DIR) + "/game/" + (item.romSet == 2 ? "ROM2/" : "ROM/") +
           item.folder + "/" + item.file + ".dat";
  }
};

TEST(MqoExportDemo, ExportsReadBackWithMatchingCountsAndVertexNumbers) {
  const struct {
    const char* folder;
    const char* file;
  } models[] = {{"10", "0"}, {"10", "2"}, {"27", "82"}};
  for (const auto& m : models) {
    SCOPED_TRACE(std::string(m.folder) + "/" + m.file);
    DemoHost host;
    CCHARACTER_MODEL model;
    model.Initialize(&host);
    model.LoadSlot(0, modeltest::Item(m.folder, m.file), 1);
    const CMODEL_SLOT& slot = model.slots[0];
    ASSERT_FALSE(slot.IsEmpty());
    FakeSink sink;
    ASSERT_TRUE(RunMqoExport(model, 0, "d", "d", false, sink));
    const std::string& mqo = sink.files["d.mqo"];
    const std::string& mcd = sink.files["d.mcd"];
    CMCD_FILE read;
    MQO_READ_RESULT r = ReadMcdFile(mcd.data(), mcd.size(), read);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(read.header.folder, m.folder);
    std::vector<CMCD_VERTEX>& records = read.records;
    CMQO_DOCUMENT document;
    r = ReadMqoFile(mqo.data(), mqo.size(), read.header.translation, records, document);
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_EQ(document.vertexLines, records.size());
    // One object and one record group per mesh, of as many vertex lines as records.
    EXPECT_EQ(document.objectVertexLines, read.groups);
    EXPECT_EQ(read.groups.size(), slot.meshes.size());
    const std::vector<CMQO_FACE_UV>& faces = document.faces;
    int32_t triangles = 0, singles = 0, blends = 0, mirrored = 0;
    for (int32_t j = 0; j < slot.MeshCount(); ++j) {
      const CMESH& mesh = slot.meshes[j];
      for (int32_t p = 0; p < mesh.PartCount(); ++p) {
        triangles += mesh.parts[p].TriangleCount();
        if (mesh.mirror) mirrored += mesh.parts[p].TriangleCount();
      }
      singles += mesh.SingleCount();
      blends += mesh.BlendCount();
    }
    EXPECT_EQ(faces.size(), size_t(triangles));
    // Every DAT vertex number names a vertex of the slot and belongs to one record only.
    std::set<int32_t> named;
    for (const CMCD_VERTEX& rec : records)
      for (int32_t n : rec.datVertices) {
        EXPECT_TRUE(n < 32768 ? n < singles : n - 32768 < blends) << n;
        EXPECT_TRUE(named.insert(n).second) << "in two records: " << n;
      }
    EXPECT_FALSE(named.empty());

    FakeSink whole;
    ASSERT_TRUE(RunMqoExport(model, MQO_EXPORT_WHOLE_MODEL, "w", "w", true, whole));
    const std::string& doc = whole.files["w.mqo"];
    std::vector<CMCD_VERTEX> none;
    CMQO_DOCUMENT wholeDocument;
    r = ReadMqoFile(doc.data(), doc.size(), 0, none, wholeDocument);
    ASSERT_TRUE(r.ok()) << r.detail;
    // Bone object lines have no "UV(": the faces are the triangles and their mirrored copies.
    EXPECT_EQ(wholeDocument.faces.size(), size_t(triangles + mirrored));
  }
}

}  // namespace
#endif
