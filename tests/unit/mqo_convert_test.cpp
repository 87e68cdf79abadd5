#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/common.h"
#include "fileio/whole_file.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/mesh_records.h"
#include "model_fixtures.h"
#include "mqo/convert.h"
#include "mqo/mqo_export.h"
#include "mqo/mqo_files.h"
#include "mqo_convert_fixtures.h"

namespace {

using namespace modeltest;
using converttest::BASE;
using converttest::FakePlatform;

class ExportSink : public CMQO_EXPORT_SINK {
 public:
  std::map<std::string, std::string> files;
  std::string SaveTexture(IDirect3DTexture8*, const std::string&, bool) override { return ""; }
  std::string BrightenBitmap(const std::string&) override { return ""; }
  std::string WriteTextFile(const std::string& path, const std::string& text) override {
    files[path] = text;
    return "";
  }
  void ShowSuccess(const std::string&) override {}
};

// A host whose n-th read fails or returns other bytes (the DAT changed behind the program).
class FlakyHost : public FakeHost {
 public:
  int reads = 0;
  int failAt = 0;
  int swapAt = 0;
  Bytes swapped;
  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                     uint32_t& size) override {
    ++reads;
    if (reads == failAt) return false;
    if (reads == swapAt) {
      bytes = swapped;
      size = uint32_t(bytes.size());
      return true;
    }
    return FakeHost::ReadWholeFile(path, bytes, size);
  }
};

const float Q_ID[4] = {0, 0, 0, 1};
const float Q_Z90[4] = {0, 0, 0.70710678f, 0.70710678f};

SingleDesc S(float x, float y, float z, uint16_t bone) {
  return SingleDesc{{x, y, z}, {0, 0, 1}, BoneWord(bone, bone, 0)};
}
BlendDesc B(float x1, float y1, float z1, float w1, float x2, float y2, float z2, float w2) {
  return BlendDesc{{x1, y1, z1, w1}, {x2, y2, z2, w2},  {0, 1, 0},
                   {1, 0, 0},        BoneWord(0, 0, 0), BoneWord(1, 1, 0)};
}

// Race-like DAT: two textures (DXT3, DXT1), two bones (the second turned about z), a mesh with
// normals holding singles and blends in a list and a strip, and a mesh without normals.
Bytes MakeDat() {
  MeshDesc m1;
  m1.singles = {S(0.1f, 0.2f, 0.3f, 0), S(0.4f, -0.5f, 0.6f, 1), S(-0.7f, 0.8f, 0.9f, 0)};
  m1.blends = {B(0.2f, 0.1f, 0, 0.5f, 0.3f, 0.2f, 0.1f, 0.5f),
               B(-0.2f, 0.3f, 0.4f, 0.6f, 0.1f, -0.1f, 0.2f, 0.4f)};
  m1.commands.Material(0, 0)
      .List({{{0, 1, 3}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
             {{1, 2, 4}, {0.7f, 0.8f, 0.9f, 0.15f, 0.25f, 0.35f}}})
      .Strip({{0, 0.11f, 0.12f}, {2, 0.21f, 0.22f}, {3, 0.31f, 0.32f}, {4, 0.41f, 0.42f}}, 2)
      .End();
  MeshDesc m2;
  m2.flags = 1;  // no normals
  m2.singles = {S(1.1f, 1.2f, 1.3f, 1), S(1.4f, 1.5f, -1.6f, 0)};
  m2.blends = {B(0.6f, 0.7f, 0.8f, 0.3f, 0.9f, 1.0f, 1.1f, 0.7f)};
  m2.commands.List({{{0, 1, 2}, {0.05f, 0.95f, 0.45f, 0.55f, 0.65f, 0.75f}}}).End();
  return Join({TextureChunk("dxt3", 16, 16, DXT3_WORD, Bytes(16 * 16, 0x11)),
               TextureChunk("dxt1", 16, 16, DXT1_WORD, Bytes(8 * 16, 0x22)),
               SkeletonChunk({{0, {Q_ID[0], Q_ID[1], Q_ID[2], Q_ID[3]}, {0, 1, 0}},
                              {0, {Q_Z90[0], Q_Z90[1], Q_Z90[2], Q_Z90[3]}, {0.5f, 0, 0}}}),
               MeshChunk(m1), MeshChunk(m2)});
}

std::vector<std::string> Lines(const std::string& text) {
  return SplitTextLines(text.data(), text.size());
}
std::string JoinLines(const std::vector<std::string>& lines, const char* last = "") {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += lines[i] + (i + 1 < lines.size() ? "\n" : last);
  return s;
}

// Indices of the vertex lines of a document, counted over all objects.
std::vector<size_t> VertexLineIndices(const std::vector<std::string>& lines) {
  std::vector<size_t> out;
  bool in = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!in) {
      in = lines[i].find("\tvertex ") != std::string::npos;
      continue;
    }
    if (lines[i].find("\t}") != std::string::npos) {
      in = false;
      continue;
    }
    out.push_back(i);
  }
  return out;
}

// The UV part of face line `face` (counted over the document) replaced.
std::string WithFaceUv(const std::string& mqo, size_t face, const std::string& uv) {
  std::vector<std::string> lines = Lines(mqo);
  size_t seen = 0;
  for (std::string& l : lines)
    if (l.find("UV(") != std::string::npos && seen++ == face)
      l = l.substr(0, l.find("UV(") + 3) + uv + ")";
  EXPECT_GT(seen, face);
  return JoinLines(lines);
}

// The six numbers of the UV part of face line `face`.
std::vector<std::string> FaceUv(const std::string& mqo, size_t face) {
  size_t seen = 0;
  for (const std::string& l : Lines(mqo)) {
    const size_t at = l.find("UV(");
    if (at == std::string::npos || seen++ != face) continue;
    std::vector<std::string> numbers(1);
    for (size_t i = at + 3; i < l.size() && l[i] != ')'; ++i)
      if (l[i] == ' ')
        numbers.emplace_back();
      else
        numbers.back() += l[i];
    return numbers;
  }
  return {};
}

void ReadVertex(const std::string& line, float v[3]) {
  ASSERT_EQ(std::sscanf(line.c_str(), "\t\t%f %f %f", &v[0], &v[1], &v[2]), 3) << line;
}

class MqoConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    model.Initialize(&host);
    host.AddDat("27", "82", MakeDat());
    ASSERT_FALSE(model.LoadSlot(0, Item("27", "82"), 1));
    ASSERT_EQ(model.slots[0].meshes.size(), 2u);
    ASSERT_EQ(model.slots[0].textures.size(), 2u);
    Export();
    original = host.files[DatPath()];
    // The model plays a motion state that the conversion must drop.
    model.frameCount = 40;
    model.tracksPerFrame = 2;
  }
  void Export() {
    ExportSink sink;
    ASSERT_TRUE(RunMqoExport(model, 0, BASE, "robe", false, sink));
    mqo = sink.files[std::string(BASE) + ".mqo"];
    mcd = sink.files[std::string(BASE) + ".mcd"];
    ASSERT_FALSE(mqo.empty());
    ASSERT_FALSE(mcd.empty());
  }
  static std::string DatPath() { return FakeHost::Path(1, "27", "82"); }
  bool Convert() {
    platform.SetDocuments(mcd, mqo);
    return ConvertMqoToDat(model, platform);
  }
  // Byte offsets in the DAT that differ from the original.
  std::vector<size_t> ChangedBytes() {
    const Bytes& now = host.files[DatPath()];
    EXPECT_EQ(now.size(), original.size());
    std::vector<size_t> out;
    for (size_t i = 0; i < now.size() && i < original.size(); ++i)
      if (now[i] != original[i]) out.push_back(i);
    return out;
  }
  void MoveVertexLine(size_t r, float dx, float dy, float dz) {
    std::vector<std::string> lines = Lines(mqo);
    const std::vector<size_t> at = VertexLineIndices(lines);
    ASSERT_LT(r, at.size());
    float v[3];
    ReadVertex(lines[at[r]], v);
    lines[at[r]] = "\t\t" + FloatToString(v[0] + dx, 4) + " " + FloatToString(v[1] + dy, 4) + " " +
                   FloatToString(v[2] + dz, 4);
    mqo = JoinLines(lines);
  }
  void SetFaceUv(size_t face, const std::string& uv) { mqo = WithFaceUv(mqo, face, uv); }
  // The DAT that converting these texts gives, the original DAT on "disk" before.
  Bytes ConvertedDat(const std::string& mcdText, const std::string& mqoText) {
    host.files[DatPath()] = original;
    platform.errors.clear();
    platform.SetDocuments(mcdText, mqoText);
    EXPECT_TRUE(ConvertMqoToDat(model, platform))
        << (platform.errors.empty() ? "" : platform.errors[0]);
    return host.files[DatPath()];
  }

  FlakyHost host;
  CCHARACTER_MODEL model;
  FakePlatform platform{host};
  std::string mqo, mcd;
  Bytes original;
};

TEST_F(MqoConvert, UnchangedExportRewritesTheSameBytesAfterOneBackup) {
  ASSERT_TRUE(Convert()) << (platform.errors.empty() ? "" : platform.errors[0]);
  EXPECT_TRUE(platform.errors.empty());
  EXPECT_EQ(platform.successes, std::vector<std::string>{"Conversion is done."});
  EXPECT_EQ(platform.writes, 1);
  EXPECT_TRUE(ChangedBytes().empty());
  ASSERT_EQ(platform.backups.size(), 1u);
  EXPECT_EQ(platform.backups.begin()->first, "prog/Backup\\1@27@82.dat");
  EXPECT_EQ(platform.backups.begin()->second, original);
  // Only the texture numbers the loader counts are asked for.
  EXPECT_EQ(platform.ddsAsked, std::vector<std::string>{std::string(BASE) + "0.dds"});
  // Bind pose without motion.
  EXPECT_EQ(model.frameCount, 0);
  EXPECT_EQ(model.tracksPerFrame, 0);

  // A second conversion keeps the first backup.
  ASSERT_TRUE(Convert());
  EXPECT_EQ(platform.backups.size(), 1u);
  EXPECT_EQ(platform.writes, 2);
}

TEST_F(MqoConvert, MovedVertexReachesTheDatAndExportsBackWhereItWasPut) {
  // Record r of every kind: a vertex of mesh 0 welded from a single and a blend, and one of
  // mesh 1. Moves are in MQO units at N = 500.
  const std::vector<std::string> lines = Lines(mqo);
  const std::vector<size_t> at = VertexLineIndices(lines);
  ASSERT_GE(at.size(), 6u);
  const struct {
    size_t record;
    float d[3];
  } moves[] = {{0, {12.5f, 0, 0}}, {3, {0, -20, 7}}, {at.size() - 1, {3, 4, -5}}};
  for (const auto& m : moves) MoveVertexLine(m.record, m.d[0], m.d[1], m.d[2]);
  const std::vector<std::string> edited = Lines(mqo);

  ASSERT_TRUE(Convert()) << (platform.errors.empty() ? "" : platform.errors[0]);

  // Only stored positions changed: every changed byte lies in the x, y, z floats of a vertex
  // record (not in normals or weights).
  CDAT_CHUNK_WALKER walker(host.files[DatPath()].data(), uint32_t(original.size()));
  CDAT_CHUNK chunk;
  std::vector<std::pair<size_t, size_t>> positions;  // [from, to) of position floats
  while (walker.Next(chunk)) {
    CMESH_HEADER layout;
    if (chunk.type != CHUNK_TYPE_MESH || !ReadMeshHeader(chunk, layout)) continue;
    size_t v = chunk.offset + size_t(layout.vertexAt);
    for (uint32_t k = 0; k < layout.singleCount; ++k, v += layout.normals ? 24 : 12)
      positions.push_back({v, v + 12});
    for (uint32_t k = 0; k < layout.blendCount; ++k, v += layout.normals ? 56 : 32)
      positions.push_back({v, v + 24});
  }
  const std::vector<size_t> changed = ChangedBytes();
  EXPECT_FALSE(changed.empty());
  for (size_t i : changed) {
    bool inside = false;
    for (auto& p : positions) inside = inside || (i >= p.first && i < p.second);
    EXPECT_TRUE(inside) << "byte " << i;
  }

  // Exported again, every vertex line is where the edit put it.
  Export();
  const std::vector<std::string> again = Lines(mqo);
  const std::vector<size_t> at2 = VertexLineIndices(again);
  ASSERT_EQ(at2.size(), at.size());
  for (size_t r = 0; r < at.size(); ++r) {
    float want[3], got[3];
    ReadVertex(edited[at[r]], want);
    ReadVertex(again[at2[r]], got);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 0.002f) << "record " << r;
  }
}

// Lines the readers pass over count nowhere: vertex lines without two blanks after their
// third character, face lines without "UV(", record lines without ":" and lines after "[END]".
TEST_F(MqoConvert, LinesPassedOverAreNotCounted) {
  std::vector<std::string> lines = Lines(mqo);
  const std::vector<size_t> at = VertexLineIndices(lines);
  ASSERT_GE(at.size(), 2u);
  size_t firstFace = 0;
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i].find("UV(") != std::string::npos) firstFace = i;
  ASSERT_GT(firstFace, at[1]);
  lines.insert(lines.begin() + long(firstFace), "\t\t3 V(0 1 2) M(0)");
  for (const char* passed : {"\t\tbroken", "\t\t1 2", "\t 1 2", "  12", "", "\t"})
    lines.insert(lines.begin() + long(at[1]), passed);
  mqo = JoinLines(lines);
  std::vector<std::string> records = Lines(mcd);
  ASSERT_EQ(records.back(), "[END]");
  records.insert(records.begin() + 13, "no colon");
  records.insert(records.begin() + 13, "");
  records.push_back("0:1,END");
  records.push_back("[Vertex]");
  mcd = JoinLines(records, "\n");

  ASSERT_TRUE(Convert()) << (platform.errors.empty() ? "" : platform.errors[0]);
  EXPECT_TRUE(platform.errors.empty());
  EXPECT_TRUE(ChangedBytes().empty());
}

TEST_F(MqoConvert, MovesBelowTheThresholdAndUvsWithinTheToleranceChangeNothing) {
  // 50 / N = 0.1 MQO units at N = 500.
  MoveVertexLine(1, 0.06f, 0, 0.06f);
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(ChangedBytes().empty());
}

TEST_F(MqoConvert, ChangedUvsReplaceOnlyTheirCoordinates) {
  // Face 0 (list), face 3 (second triangle of the strip: odd, takes u1 v1) and face 4 (mesh 1).
  std::vector<std::string> lines = Lines(mqo);
  std::vector<size_t> faceLines;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("UV(") != std::string::npos) faceLines.push_back(i);
  ASSERT_EQ(faceLines.size(), 5u);
  SetFaceUv(0, "0.50000 0.20000 0.30000 0.40000 0.50000 0.60000");  // u0 0.1 -> 0.5
  SetFaceUv(3, "0.00000 0.00000 0.90000 0.80000 0.00000 0.00000");  // strip vertex 3
  SetFaceUv(4, "0.05001 0.95000 0.45000 0.55000 0.65000 0.75000");  // within 0.00002
  ASSERT_TRUE(Convert());
  const Bytes& now = host.files[DatPath()];
  const std::vector<size_t> changed = ChangedBytes();
  // The three replaced values, found by scanning for them where the originals were.
  int replaced = 0;
  for (size_t i = 0; i + 4 <= now.size(); ++i) {
    const float a = ReadF32LE(&original[i]), b = ReadF32LE(&now[i]);
    if (a == 0.1f && b == 0.5f) ++replaced;
    if (a == 0.41f && b == 0.9f) ++replaced;
    if (a == 0.42f && b == 0.8f) ++replaced;
  }
  EXPECT_EQ(replaced, 3);
  // Only those three floats changed (strip vertices 0 to 2 came with face 2 unchanged).
  EXPECT_LE(changed.size(), 12u);
}

// The export's document as another editor saves it: every leading tab written as blanks
// (Blender's MQO add-on writes 4 spaces, 8 before vertex and face lines), "face N {" with a
// blank as Metasequoia writes it, lines ended by LF or by a lone CR, the conversion data with
// the same line ends. Each converts to the very bytes of the export's own files (tabs, CR LF),
// unedited, with moved vertices and with changed texture coordinates.
TEST_F(MqoConvert, OtherEditorsBlanksAndLineEndsConvertAlike) {
  const struct {
    const char* name;
    const char* indent;  // for each leading tab
    const char* end;     // line end
    bool faceBlank;      // "face N {" for "face N{"
  } styles[] = {
      {"4 spaces, LF", "    ", "\n", false},
      {"4 spaces, CR", "    ", "\r", false},
      {"4 spaces, CR LF", "    ", "\r\n", false},
      {"tabs, LF", "\t", "\n", false},
      {"tabs, CR", "\t", "\r", false},
      {"face N {, CR LF", "\t", "\r\n", true},
      {"blank and tab, LF", " \t", "\n", true},
  };
  // The export's text (LF in memory) in a style; the last line keeps its end or its lack of one.
  auto restyle = [](const std::string& text, const char* indent, const char* end, bool faceBlank) {
    const std::vector<std::string> lines = Lines(text);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      const size_t tabs = line.find_first_not_of('\t');
      if (tabs != std::string::npos && tabs > 0) {
        std::string blanks;
        for (size_t t = 0; t < tabs; ++t) blanks += indent;
        line = blanks + line.substr(tabs);
      }
      if (faceBlank && line.find("face ") != std::string::npos && line.back() == '{' &&
          line[line.size() - 2] != ' ')
        line.insert(line.size() - 1, " ");
      out += line;
      if (i + 1 < lines.size() || text.back() == '\n') out += end;
    }
    return out;
  };
  const std::string exported = mqo;
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"unedited", [] {}},
      {"moved vertices",
       [&] {
         MoveVertexLine(0, 12.5f, 0, 0);
         MoveVertexLine(3, 0, -20, 7);
         MoveVertexLine(VertexLineIndices(Lines(mqo)).size() - 1, 3, 4, -5);
       }},
      {"changed texture coordinates",
       [&] {
         SetFaceUv(0, "0.50000 0.20000 0.30000 0.40000 0.50000 0.60000");
         SetFaceUv(2, "0.61000 0.62000 0.63000 0.64000 0.65000 0.66000");
         SetFaceUv(3, "0.00000 0.00000 0.90000 0.80000 0.00000 0.00000");
         SetFaceUv(4, "0.75000 0.95000 0.45000 0.55000 0.65000 0.25000");
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    mqo = exported;
    e.edit();
    const Bytes reference = ConvertedDat(fileio::TextModeBytes(mcd), fileio::TextModeBytes(mqo));
    EXPECT_EQ(reference == original, std::string(e.name) == "unedited");
    for (const auto& style : styles) {
      SCOPED_TRACE(style.name);
      const std::string styled = restyle(mqo, style.indent, style.end, style.faceBlank);
      ASSERT_EQ(styled.find('\t') == std::string::npos, std::string(style.indent) == "    ");
      EXPECT_TRUE(ConvertedDat(restyle(mcd, "", style.end, false), styled) == reference);
    }
  }
}

TEST_F(MqoConvert, DdsImagesReplaceOnlyDxt3BlockData) {
  const Bytes blocks(16 * 16, 0x5A);
  platform.dds[std::string(BASE) + "0.dds"] = blocks;
  platform.dds[std::string(BASE) + "1.dds"] = Bytes(8 * 16, 0x66);  // DXT1 chunk: never asked
  ASSERT_TRUE(Convert());
  const std::vector<size_t> changed = ChangedBytes();
  ASSERT_EQ(changed.size(), blocks.size());
  EXPECT_EQ(changed.front(), 85u);
  EXPECT_EQ(changed.back(), 85u + blocks.size() - 1);
}

// Every refusal shows its message, writes nothing and makes no backup.
TEST_F(MqoConvert, RefusalsWriteNothing) {
  const std::string mcdText = mcd, mqoText = mqo;
  auto replaceLine = [](const std::string& text, size_t index, const std::string& with) {
    std::vector<std::string> l = Lines(text);
    if (index < l.size()) l[index] = with;
    return JoinLines(l, "\n");
  };
  auto dropLine = [](const std::string& text, size_t index) {
    std::vector<std::string> l = Lines(text);
    l.erase(l.begin() + long(index));
    return JoinLines(l, "\n");
  };
  // Moves line `from` to stand before line `before` (indices of the unchanged text).
  auto moveLine = [](const std::string& text, size_t from, size_t before) {
    std::vector<std::string> l = Lines(text);
    const std::string moved = l[from];
    l.insert(l.begin() + long(before), moved);
    l.erase(l.begin() + long(from < before ? from : from + 1));
    return JoinLines(l, "\n");
  };
  const std::vector<size_t> vertexLines = VertexLineIndices(Lines(mqoText));
  size_t firstFace = 0;
  // Lines that start an object's vertex and face lists, the face lines, the record groups.
  std::vector<size_t> vertexLists, faceLists, faceLines, groupLines;
  {
    const std::vector<std::string> l = Lines(mqoText);
    for (size_t i = 0; i < l.size(); ++i) {
      if (l[i].find("UV(") != std::string::npos) faceLines.push_back(i);
      if (l[i].find("\tvertex ") != std::string::npos) vertexLists.push_back(i);
      if (l[i].find("\tface ") != std::string::npos) faceLists.push_back(i);
    }
    firstFace = faceLines.at(0);
    const std::vector<std::string> m = Lines(mcdText);
    for (size_t i = 0; i < m.size(); ++i)
      if (m[i] == "[Vertex]") groupLines.push_back(i);
  }
  // Two objects (one per mesh) and two record groups.
  ASSERT_EQ(vertexLists.size(), 2u);
  ASSERT_EQ(faceLists.size(), 2u);
  ASSERT_EQ(groupLines.size(), 2u);
  size_t lastVertexOfFirst = 0;
  for (size_t i : vertexLines)
    if (i < vertexLists[1]) lastVertexOfFirst = i;
  // The refusals of a document that does not fit: the first difference, and the DAT as it was.
  auto differs = [](const std::string& what) {
    return "The " + what + ".\r\nThe FFXI DAT file was not changed.";
  };
  const std::string wrongRecords = differs(
      "MQO file does not match its conversion data: object 1 has 4 vertex lines where the "
      "conversion data has 5 records");
  const std::string extraLine = differs(
      "MQO file does not match its conversion data: object 1 has 6 vertex lines where the "
      "conversion data has 5 records");
  const std::string lessRecords = differs(
      "MQO file does not match its conversion data: object 1 has 5 vertex lines where the "
      "conversion data has 4 records");
  const struct {
    const char* name;
    std::string mcd, mqo;
    std::string message;
  } cases[] = {
      {"wrong first line", replaceLine(mcdText, 0, "MQOConvertDat"), mqoText,
       "The file is the wrong type."},
      {"version 3.0", replaceLine(mcdText, 2, "3.0"), mqoText,
       "The file version is not recognized."},
      {"truncated header", mcdText.substr(0, 40), mqoText, "The file is the wrong type."},
      {"no [Vertex] line", replaceLine(mcdText, 11, "[Vertx]"), mqoText,
       "The file is the wrong type."},
      {"bad vertex number", replaceLine(mcdText, 12, "0:1x,END"), mqoText,
       "The file is the wrong type."},
      {"DAT not shown", replaceLine(mcdText, 10, "83"), mqoText,
       "Please select a model to be converted."},
      // An empty slot's export: no model can ever be converted from it, so it is a bad header.
      {"ROM set 0", replaceLine(mcdText, 8, "0"), mqoText, "The file is the wrong type."},
      {"vertex line removed", mcdText, dropLine(mqoText, vertexLines[2]), wrongRecords},
      {"vertex line added", mcdText,
       replaceLine(mqoText, vertexLines[1],
                   Lines(mqoText)[vertexLines[1]] + "\n" + Lines(mqoText)[vertexLines[1]]),
       extraLine},
      {"record removed", dropLine(mcdText, 13), mqoText, lessRecords},
      {"face removed", mcdText, dropLine(mqoText, firstFace),
       differs("MQO file does not match the model: object 1 has 3 face lines where the model "
               "part has 4 triangles")},
      {"unreadable coordinate", mcdText, replaceLine(mqoText, vertexLines[0], "\t\t1.0 abc 2.0"),
       "The file is the wrong type."},
      {"truncated MQO", mcdText, mqoText.substr(0, mqoText.size() / 2),
       differs("MQO file does not match its conversion data: it has 1 vertex list where the "
               "conversion data has 2 objects")},
      {"no MQO", mcdText, std::string(), "The file Model/robe.mqo could not be found."},
      // Once read as magnification 7: the model scaled about 71 times.
      {"magnification 7", replaceLine(mcdText, 4, "7"), mqoText, "The file is the wrong type."},
      // Once read as 0, or wrapped beyond 32 bits.
      {"lone minus", mcdText, replaceLine(mqoText, vertexLines[0], "\t\t- 1.0 2.0"),
       "The file is the wrong type."},
      {"lone point", mcdText, replaceLine(mqoText, vertexLines[1], "\t\t1.0 . 2.0"),
       "The file is the wrong type."},
      {"integer part beyond 32 bits", mcdText,
       replaceLine(mqoText, vertexLines[0], "\t\t4294967296.5 1.0 2.0"),
       "The file is the wrong type."},
      {"DAT vertex number beyond 32 bits", replaceLine(mcdText, 12, "0:4294967297,END"), mqoText,
       "The file is the wrong type."},
      // As many vertex lines, faces and records as before, but not in the same objects.
      {"vertex line moved to the next object", mcdText,
       moveLine(mqoText, lastVertexOfFirst, vertexLists[1] + 1), wrongRecords},
      {"face moved to the first object", mcdText,
       moveLine(mqoText, faceLines.back(), faceLists[0] + 1),
       differs("MQO file does not match the model: object 1 has 5 face lines where the model "
               "part has 4 triangles")},
      {"face of the last object removed", mcdText, dropLine(mqoText, faceLines.back()),
       differs("MQO file does not match the model: object 2 has 0 face lines where the model "
               "part has 1 triangle")},
      {"record moved to the next group", moveLine(mcdText, groupLines[1] - 1, groupLines[1] + 1),
       mqoText, lessRecords},
      {"empty record group added", replaceLine(mcdText, groupLines[1], "[Vertex]\n[Vertex]"),
       mqoText,
       differs("MQO file does not match its conversion data: it has 2 vertex lists where the "
               "conversion data has 3 objects")},
      {"empty object added to both", replaceLine(mcdText, groupLines[1], "[Vertex]\n[Vertex]"),
       replaceLine(mqoText, vertexLists[1], "\tvertex 0 {\n\t}\n" + Lines(mqoText)[vertexLists[1]]),
       differs("conversion data does not match the model: it has 3 objects where the model part "
               "has 2 meshes")},
      {"face list added", mcdText,
       replaceLine(mqoText, faceLists[1], "\tface 0{\n\t}\n" + Lines(mqoText)[faceLists[1]]),
       differs("MQO file does not match the model: it has 3 face lists where the model part has "
               "2 meshes")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform.errors.clear();
    mcd = c.mcd;
    mqo = c.mqo;
    platform.texts.clear();
    if (!c.mqo.empty()) platform.texts[std::string(BASE) + ".mqo"] = c.mqo;
    platform.texts[std::string(BASE) + ".mcd"] = c.mcd;
    EXPECT_FALSE(ConvertMqoToDat(model, platform));
    EXPECT_EQ(platform.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(platform.writes, 0);
    EXPECT_TRUE(platform.backups.empty());
    EXPECT_EQ(host.files[DatPath()], original);
  }
}

// A conversion-data file or MQO document that cannot be read is told by the reader's cause,
// the conversion-data file before anything is reloaded; only a missing file "could not be
// found".
TEST_F(MqoConvert, UnreadableFilesAreToldByTheirCause) {
  const std::string mcdPath = std::string(BASE) + ".mcd", mqoPath = std::string(BASE) + ".mqo";
  const struct {
    std::string path;
    fileio::READ_RESULT result;
  } cases[] = {
      {mcdPath, fileio::READ_RESULT::MISSING},   {mcdPath, fileio::READ_RESULT::CANNOT_OPEN},
      {mcdPath, fileio::READ_RESULT::TOO_LARGE}, {mcdPath, fileio::READ_RESULT::OUT_OF_MEMORY},
      {mqoPath, fileio::READ_RESULT::MISSING},   {mqoPath, fileio::READ_RESULT::CANNOT_OPEN},
      {mqoPath, fileio::READ_RESULT::TOO_LARGE}, {mqoPath, fileio::READ_RESULT::OUT_OF_MEMORY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(int(c.result)));
    platform.errors.clear();
    platform.readFailures = {{c.path, c.result}};
    host.FakeHost::reads.clear();
    EXPECT_FALSE(Convert());
    std::string expected = fileio::ReadFailureText(c.path, c.result);
    if (c.result == fileio::READ_RESULT::MISSING)
      expected = "The file " + c.path + " could not be found.";
    if (c.result == fileio::READ_RESULT::TOO_LARGE)
      expected = "The file " + c.path + " is too large to be read.";
    EXPECT_EQ(platform.errors, std::vector<std::string>{expected});
    // The slot is reloaded after the conversion-data file was read, before the document.
    EXPECT_EQ(host.FakeHost::reads.empty(), c.path == mcdPath);
    EXPECT_EQ(platform.writes, 0);
    EXPECT_TRUE(platform.backups.empty());
    EXPECT_EQ(host.files[DatPath()], original);
  }
}

TEST_F(MqoConvert, FailuresAroundTheWrite) {
  // Cancelled dialog: false, no message.
  platform.chosen.clear();
  EXPECT_FALSE(Convert());
  EXPECT_TRUE(platform.errors.empty());
  platform.chosen = std::string(BASE) + ".mcd";

  MoveVertexLine(0, 30, 0, 0);
  const struct {
    bool failBackup;
    DAT_WRITE_RESULT write;
    const char* message;
    int writes;
  } cases[] = {
      {true, DAT_WRITE_OK, CONVERT_BACKUP_FAILED_TEXT, 0},
      {false, DAT_WRITE_UNCHANGED, CONVERT_WRITE_FAILED_TEXT, 1},
      {false, DAT_WRITE_DAMAGED,
       "There is a possibility that the contents of the FFXI DAT file was corrupted.", 1},
  };
  for (const auto& c : cases) {
    platform.errors.clear();
    platform.writes = 0;
    platform.failBackup = c.failBackup;
    platform.writeResult = c.write;
    EXPECT_FALSE(Convert());
    EXPECT_EQ(platform.errors, std::vector<std::string>{c.message});
    EXPECT_EQ(platform.writes, c.writes);
    EXPECT_TRUE(platform.successes.empty());
  }

  // The DAT cannot be read after the reload, or reads as another file: nothing is written.
  const struct {
    int failAt, swapAt;
    const char* message;
  } reads[] = {{2, 0, CONVERT_DAT_UNREADABLE_TEXT}, {0, 2, CONVERT_DAT_MISMATCH_TEXT}};
  platform.failBackup = false;
  platform.writeResult = DAT_WRITE_OK;
  for (const auto& r : reads) {
    platform.errors.clear();
    platform.writes = 0;
    platform.backups.clear();
    host.reads = 0;
    host.failAt = r.failAt;
    host.swapAt = r.swapAt;
    host.swapped = Bytes(original.begin(), original.end() - 16);  // last mesh chunk cut
    EXPECT_FALSE(Convert());
    EXPECT_EQ(platform.errors, std::vector<std::string>{r.message});
    EXPECT_EQ(platform.writes, 0);
    EXPECT_TRUE(platform.backups.empty());
  }
  host.failAt = host.swapAt = 0;

  // The DAT cannot be read again after the reload (it went away).
  platform.errors.clear();
  platform.failBackup = false;
  platform.writeResult = DAT_WRITE_OK;
  host.files.erase(DatPath());
  EXPECT_FALSE(Convert());
  EXPECT_EQ(platform.errors, std::vector<std::string>{"Error"});

  // A DAT whose folder text no backup name can hold is not converted: its backup could never
  // be restored. (A ROM set a backup cannot name is refused with the header.)
  platform.errors.clear();
  platform.writes = 0;
  host.files[FakeHost::Path(1, "27a", "82")] = original;
  model.LoadSlot(0, Item("27a", "82"), 1);
  Export();
  EXPECT_NE(mcd.find("[datfile]\n1\n27a\n82\n"), std::string::npos);
  EXPECT_FALSE(Convert());
  EXPECT_EQ(platform.errors, std::vector<std::string>{CONVERT_BACKUP_FAILED_TEXT});
  EXPECT_EQ(platform.writes, 0);
  EXPECT_EQ(host.info.back(), "No backup name can be made for the DAT file 1/27a/82.dat.");
}

// Only the ROM sets a backup can name are converted; any other number on the ROM-set line is
// refused with the header, before the slot is reloaded, also one whose low 8 bits name the
// shown DAT's ROM set 1 (257, -255, 513, 65537). The empty slot's 0 can never be converted.
TEST_F(MqoConvert, RomSetsWithoutABackupNameAreRefusedWithTheHeader) {
  const struct {
    const char* line;
    bool converts;
  } cases[] = {{"0", false},   {"1", true},     {"2", true},    {"100", true},
               {"3", false},   {"7", false},    {"255", false}, {"256", false},
               {"257", false}, {"-255", false}, {"513", false}, {"65537", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const uint8_t romSet = c.converts ? uint8_t(std::stoi(c.line)) : 1;
    host.files[FakeHost::Path(romSet, "27", "82")] = original;
    ASSERT_FALSE(model.LoadSlot(0, Item("27", "82", romSet), 1));
    Export();
    std::vector<std::string> lines = Lines(mcd);
    ASSERT_EQ(lines[8], std::to_string(romSet));
    lines[8] = c.line;
    mcd = JoinLines(lines, "\n");
    platform.errors.clear();
    platform.successes.clear();
    platform.backups.clear();
    platform.writes = 0;
    host.FakeHost::reads.clear();
    EXPECT_EQ(Convert(), c.converts);
    if (c.converts) {
      EXPECT_TRUE(platform.errors.empty());
      EXPECT_EQ(platform.writes, 1);
      ASSERT_EQ(platform.backups.size(), 1u);
      EXPECT_EQ(platform.backups.begin()->first,
                std::string("prog/Backup\\") + c.line + "@27@82.dat");
    } else {
      EXPECT_EQ(platform.errors, std::vector<std::string>{"The file is the wrong type."});
      EXPECT_TRUE(host.FakeHost::reads.empty()) << "nothing reloaded";
      EXPECT_EQ(platform.writes, 0);
      EXPECT_TRUE(platform.backups.empty());
      EXPECT_EQ(host.files[FakeHost::Path(1, "27", "82")], original);
    }
  }
}

// A DAT that no longer matches the slot is refused; every cut of a DAT is walked without
// touching a byte past its end (the sanitizers watch).
TEST(MqoConvertDat, MismatchAndTruncation) {
  FakeHost host;
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  const Bytes dat = MakeDat();
  host.AddDat("27", "82", dat);
  model.LoadSlot(0, Item("27", "82"), 1);
  const CMODEL_SLOT& slot = model.slots[0];
  EXPECT_TRUE(DatMatchesSlot(dat.data(), uint32_t(dat.size()), slot));
  EXPECT_FALSE(DatMatchesSlot(dat.data(), uint32_t(dat.size() - 16), slot));  // mesh 2 cut off

  CVERTEX_OFFSETS offsets;
  offsets.single.assign(100, D3DXVECTOR4(1, 2, 3, 1));
  offsets.first.assign(100, D3DXVECTOR4(1, 2, 3, 1));
  offsets.second.assign(100, D3DXVECTOR4(1, 2, 3, 1));
  std::vector<CMQO_FACE_UV> faces(50);
  for (auto& f : faces)
    for (float& u : f.uv) u = 9.0f;
  for (size_t cut = 0; cut <= dat.size(); ++cut) {
    // Exactly `cut` bytes in their own allocation, so a read or write past them is caught.
    std::vector<uint8_t> part(dat.begin(), dat.begin() + long(cut));
    part.shrink_to_fit();
    CDAT_CHANGE_COUNTS counts;
    ApplyMqoToDat(part, offsets, faces, "x", nullptr, counts);
    DatMatchesSlot(part.empty() ? nullptr : part.data(), uint32_t(part.size()), slot);
  }
  // Offsets shorter than the DAT's vertices leave the rest in place.
  CVERTEX_OFFSETS none;
  std::vector<uint8_t> copy = dat;
  CDAT_CHANGE_COUNTS counts;
  ApplyMqoToDat(copy, none, {}, "x", nullptr, counts);
  EXPECT_EQ(copy, dat);
  EXPECT_EQ(counts.vertices + counts.uvs + counts.textures, 0u);
}

TEST(MqoConvertText, BasePath) {
  const struct {
    const char* chosen;
    const char* base;
  } paths[] = {{"C:\\m\\robe.mcd", "C:\\m\\robe"}, {"C:\\a.mcd\\robe.mcd", "C:\\a.mcd\\robe"},
               {"robe.mcd.mcd", "robe.mcd"},       {"robe.mcd.txt", "robe.mcd.txt"},
               {"robe.MCD", "robe.MCD"},           {"robe", "robe"}};
  for (const auto& p : paths) EXPECT_EQ(McdBasePath(p.chosen), p.base) << p.chosen;
}

// ---------------------------------------------------------------------------------------------
// One mesh on one bone

// A slot of one bone at the origin and one mesh, exported as a single part at magnification N.
class OneMeshSlot {
 public:
  OneMeshSlot(int32_t magnification, const MeshDesc& mesh) {
    if (magnification == 1000) host.checked.insert(IDM_MQO_LARGE);
    if (magnification == 200) host.checked.insert(IDM_MQO_SMALL);
    dat = Join(
        {SkeletonChunk({{0, {Q_ID[0], Q_ID[1], Q_ID[2], Q_ID[3]}, {0, 0, 0}}}), MeshChunk(mesh)});
    host.AddDat("27", "82", dat);
    model.Initialize(&host);
    model.LoadSlot(0, Item("27", "82"), 1);
    ExportSink sink;
    EXPECT_TRUE(RunMqoExport(model, 0, BASE, "robe", false, sink));
    mqo = sink.files[std::string(BASE) + ".mqo"];
    mcd = sink.files[std::string(BASE) + ".mcd"];
  }
  // Moves vertex line r by (dx, dy, dz) MQO units and converts.
  bool Convert(size_t r = 0, float dx = 0, float dy = 0, float dz = 0) {
    std::vector<std::string> lines = Lines(mqo);
    const std::vector<size_t> at = VertexLineIndices(lines);
    if (r >= at.size()) return false;
    float v[3];
    ReadVertex(lines[at[r]], v);
    if (dx != 0 || dy != 0 || dz != 0)
      lines[at[r]] = "\t\t" + FloatToString(v[0] + dx, 4) + " " + FloatToString(v[1] + dy, 4) +
                     " " + FloatToString(v[2] + dz, 4);
    platform.SetDocuments(mcd, JoinLines(lines));
    return ConvertMqoToDat(model, platform);
  }
  Bytes Now() { return host.files[FakeHost::Path(1, "27", "82")]; }
  // The bones in the bind pose with no motion, as the conversion puts them after the reload.
  void BindPose() {
    model.frameCount = 0;
    model.tracksPerFrame = 0;
    model.AdvanceFrame();
  }
  // Stored position of single vertex k of the (one) mesh in the DAT on "disk".
  D3DXVECTOR3 Stored(int k) {
    const Bytes now = Now();
    CDAT_CHUNK_WALKER walker(now.data(), uint32_t(now.size()));
    CDAT_CHUNK chunk;
    CMESH_HEADER layout;
    while (walker.Next(chunk))
      if (chunk.type == CHUNK_TYPE_MESH && ReadMeshHeader(chunk, layout)) break;
    const uint8_t* p = chunk.start + layout.vertexAt + (layout.normals ? 24 : 12) * k;
    return D3DXVECTOR3(ReadF32LE(p), ReadF32LE(p + 4), ReadF32LE(p + 8));
  }

  FakeHost host;
  CCHARACTER_MODEL model;
  FakePlatform platform{host};
  Bytes dat;
  std::string mqo, mcd;
};

// Single vertices 0 and 1 `gap` apart (model units), 2 and 3 far away; triangles (0 1 2) and
// (2 1 3), so record 0 holds DAT vertices 0 and 1 when the gap is below the weld tolerance.
MeshDesc WeldMesh(const float gap[3], float x0, float y0) {
  MeshDesc m;
  m.singles = {S(x0, y0, 0.3f, 0), S(x0 + gap[0], y0 + gap[1], 0.3f + gap[2], 0),
               S(0.5f, 0.6f, 0.7f, 0), S(-0.4f, 0.1f, 0.9f, 0)};
  m.commands
      .List({{{0, 1, 2}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
             {{2, 1, 3}, {0.7f, 0.8f, 0.9f, 0.15f, 0.25f, 0.35f}}})
      .End();
  return m;
}

class WeldFixture : public OneMeshSlot {
 public:
  WeldFixture(int32_t magnification, const float gap[3], float x0 = 0.1f, float y0 = 0.2f)
      : OneMeshSlot(magnification, WeldMesh(gap, x0, y0)) {}
};

// At N = 1000 the weld tolerance (0.1 per axis) reaches past the 50 / N = 0.05 below which a
// vertex stays: a record is compared with the point the export wrote for it, so an unedited
// round trip leaves welded vertices where they are, and a moved record moves all of them.
TEST(MqoConvertWeld, NearWeldedVerticesAtEveryMagnification) {
  const struct {
    int32_t n;
    float gap[3];  // model units; N x gap per axis is below the weld tolerance N / 10000
  } cases[] = {
      {1000, {0.00009f, 0.00009f, 0.00009f}},  // 0.156 MQO units apart: beyond 50 / N
      {1000, {-0.00009f, 0.0f, 0.00008f}},
      {1000, {0.00004f, 0.0f, 0.0f}},  // 0.04: within 50 / N
      {500, {0.00009f, 0.00009f, 0.00009f}},
      {500, {0.0f, -0.00009f, 0.0f}},
      {200, {0.00009f, 0.00009f, 0.00009f}},
      {200, {0.00009f, 0.0f, -0.00009f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("N " + std::to_string(c.n) + " gap " + std::to_string(c.gap[0]) + " " +
                 std::to_string(c.gap[1]) + " " + std::to_string(c.gap[2]));
    const float threshold = 50.0f / float(c.n);
    {
      WeldFixture f(c.n, c.gap);
      ASSERT_NE(f.mcd.find("\n0:0,1,END\n"), std::string::npos) << "vertices 0 and 1 welded";
      ASSERT_TRUE(f.Convert()) << (f.platform.errors.empty() ? "" : f.platform.errors[0]);
      EXPECT_TRUE(f.Now() == f.dat);
    }
    {
      // Moved by less than 50 / N from the written point: nothing moves.
      WeldFixture f(c.n, c.gap);
      ASSERT_TRUE(f.Convert(0, 0.8f * threshold, 0, 0));
      EXPECT_TRUE(f.Now() == f.dat);
    }
    {
      // Moved well beyond: both welded vertices go to the record's new point.
      WeldFixture f(c.n, c.gap);
      ASSERT_TRUE(f.Convert(0, 0, 4.0f * threshold, 0));
      float v[3];
      ReadVertex(Lines(f.mqo)[VertexLineIndices(Lines(f.mqo))[0]], v);
      const D3DXVECTOR3 want(-v[0] / c.n, -(v[1] + 4.0f * threshold) / c.n, v[2] / c.n);
      for (int k = 0; k < 2; ++k) {
        const D3DXVECTOR3 got = f.Stored(k);
        EXPECT_NEAR(got.x, want.x, 2e-7f) << k;
        EXPECT_NEAR(got.y, want.y, 2e-7f) << k;
        EXPECT_NEAR(got.z, want.z, 2e-7f) << k;
      }
      EXPECT_EQ(f.Stored(2), D3DXVECTOR3(0.5f, 0.6f, 0.7f));
    }
  }
}

// A component whose offset is zero keeps its stored bits: -0.0 stays -0.0.
TEST(MqoConvertWeld, ZeroOffsetKeepsNegativeZero) {
  const float none[3] = {0.3f, 0.3f, 0.3f};
  WeldFixture f(500, none, -0.0f, -0.0f);
  ASSERT_TRUE(std::signbit(f.Stored(0).x) && std::signbit(f.Stored(0).y));
  ASSERT_TRUE(f.Convert(0, 0, 0, 5.0f));  // z only: 0.01 model units
  const D3DXVECTOR3 got = f.Stored(0);
  EXPECT_TRUE(std::signbit(got.x) && got.x == 0.0f);
  EXPECT_TRUE(std::signbit(got.y) && got.y == 0.0f);
  EXPECT_NEAR(got.z, 0.31f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Whether a vertex has moved: 50 / N MQO units

// Directions of a move: along an axis and on a diagonal (the distance counts, not an axis).
const float DIRECTIONS[][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0.48f, -0.6f, 0.64f}};
// Distances of a move in units of 50 / N.
const double JUST_INSIDE = 0.99, JUST_OUTSIDE = 1.01;

std::string MoveName(int32_t n, double factor, const float dir[3]) {
  return "N " + std::to_string(n) + ", " + std::to_string(factor) + " x 50 / N towards " +
         std::to_string(dir[0]) + " " + std::to_string(dir[1]) + " " + std::to_string(dir[2]);
}

// A record whose vertex line lies just inside 50 / N of the point the export wrote for it is
// kept still; just outside, it is not. Records left alone stay still.
TEST(MqoConvertStill, RecordKeptStillJustInside50OverN) {
  const float apart[3] = {0.3f, 0.3f, 0.3f};
  for (int32_t n : {200, 500, 1000}) {
    WeldFixture f(n, apart);
    f.BindPose();
    CMCD_FILE mcd;
    ASSERT_TRUE(ReadMcdFile(f.mcd.data(), f.mcd.size(), mcd).ok());
    CMQO_DOCUMENT document;
    ASSERT_TRUE(
        ReadMqoFile(f.mqo.data(), f.mqo.size(), mcd.header.translation, mcd.records, document)
            .ok());
    ASSERT_EQ(mcd.records.size(), 4u);  // nothing welded
    for (double factor : {JUST_INSIDE, JUST_OUTSIDE})
      for (const float* dir : DIRECTIONS) {
        SCOPED_TRACE(MoveName(n, factor, dir));
        std::vector<CMCD_VERTEX> records = mcd.records;
        const double d = factor * 50.0 / n;
        records[0].mqoPosition +=
            D3DXVECTOR3(float(d * dir[0]), float(d * dir[1]), float(d * dir[2]));
        const uint8_t still = factor < 1.0 ? 1 : 0;
        EXPECT_EQ(FindRecordsAtExportedPoints(f.model, f.model.slots[0], n, mcd.header.translation,
                                              records),
                  (std::vector<uint8_t>{still, 1, 1, 1}));
      }
  }
}

// A DAT vertex just inside 50 / N of N times its bind-pose position takes no offset; just
// outside, it takes the move divided by N (its bone is the identity).
TEST(MqoConvertStill, VertexMovesJustOutside50OverN) {
  const float apart[3] = {0.3f, 0.3f, 0.3f};
  const D3DXVECTOR3 bindPose(0.1f, 0.2f, 0.3f);  // single vertex 0 of the weld mesh
  for (int32_t n : {200, 500, 1000}) {
    WeldFixture f(n, apart);
    f.BindPose();
    for (double factor : {JUST_INSIDE, JUST_OUTSIDE})
      for (const float* dir : DIRECTIONS) {
        SCOPED_TRACE(MoveName(n, factor, dir));
        const double d = factor * 50.0 / n;
        const D3DXVECTOR3 move(float(d * dir[0]), float(d * dir[1]), float(d * dir[2]));
        std::vector<CMCD_VERTEX> records(1);
        records[0].datVertices = {0};
        records[0].mqoPosition = bindPose * float(n) + move;
        CVERTEX_OFFSETS offsets;
        const uint32_t moved =
            ComputeVertexDeltas(f.model, f.model.slots[0], n, records, {}, offsets);
        ASSERT_EQ(offsets.single.size(), 4u);
        if (factor < 1.0) {
          EXPECT_EQ(moved, 0u);
          EXPECT_EQ(offsets.single[0], D3DXVECTOR4(0, 0, 0, 1));
        } else {
          EXPECT_EQ(moved, 1u);
          EXPECT_NEAR(offsets.single[0].x, move.x / float(n), 1e-7);
          EXPECT_NEAR(offsets.single[0].y, move.y / float(n), 1e-7);
          EXPECT_NEAR(offsets.single[0].z, move.z / float(n), 1e-7);
        }
        for (int k = 1; k < 4; ++k) EXPECT_EQ(offsets.single[k], D3DXVECTOR4(0, 0, 0, 1)) << k;
      }
  }
}

// ---------------------------------------------------------------------------------------------
// Texture coordinates of a strip

// Its first triangle brings in strip vertices 0 to 2, each later triangle j one vertex, j + 2:
// its third corner when j is even, its second when j is odd. A changed coordinate of a face
// reaches the strip vertex its corner brings in and nothing else; one of a corner that an
// earlier triangle brought in changes nothing.
TEST(MqoConvertStrip, UvEditReachesTheVertexItsTriangleBringsIn) {
  const float uv[5][2] = {
      {0.11f, 0.12f}, {0.21f, 0.22f}, {0.31f, 0.32f}, {0.41f, 0.42f}, {0.51f, 0.52f}};
  MeshDesc m;
  m.singles = {S(0.1f, 0.1f, 0.1f, 0), S(0.2f, -0.1f, 0.1f, 0), S(0.3f, 0.2f, 0.0f, 0),
               S(0.4f, -0.2f, 0.1f, 0), S(0.5f, 0.3f, 0.2f, 0)};
  std::vector<Commands::StripVertex> strip;
  for (uint16_t v = 0; v < 5; ++v) strip.push_back({v, uv[v][0], uv[v][1]});
  m.commands.Strip(strip, 3).End();
  OneMeshSlot f(500, m);
  // clang-format off
  const struct {
    size_t face;
    size_t number;  // of the six in "UV(": u, v of corner A, then B, then C
    int vertex;     // the strip vertex it reaches, -1 for none
  } cases[] = {
      // Triangle 0 (strip vertices 0 1 2): every corner.
      {0, 0, 0}, {0, 1, 0}, {0, 2, 1}, {0, 3, 1}, {0, 4, 2}, {0, 5, 2},
      // Triangle 1, odd (1 3 2): its second corner brings in vertex 3.
      {1, 2, 3}, {1, 3, 3}, {1, 0, -1}, {1, 1, -1}, {1, 4, -1}, {1, 5, -1},
      // Triangle 2, even (2 3 4): its third corner brings in vertex 4.
      {2, 4, 4}, {2, 5, 4}, {2, 0, -1}, {2, 1, -1}, {2, 2, -1}, {2, 3, -1},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE("face " + std::to_string(c.face) + " number " + std::to_string(c.number));
    std::vector<std::string> numbers = FaceUv(f.mqo, c.face);
    ASSERT_EQ(numbers.size(), 6u);
    numbers[c.number] = "0.87500";
    std::string edited;
    for (size_t k = 0; k < 6; ++k) edited += (k > 0 ? " " : "") + numbers[k];
    f.host.files[FakeHost::Path(1, "27", "82")] = f.dat;
    f.platform.SetDocuments(f.mcd, WithFaceUv(f.mqo, c.face, edited));
    ASSERT_TRUE(ConvertMqoToDat(f.model, f.platform))
        << (f.platform.errors.empty() ? "" : f.platform.errors[0]);
    const Bytes now = f.Now();
    ASSERT_EQ(now.size(), f.dat.size());
    size_t changed = 0, replaced = 0;
    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != f.dat[i] ? 1 : 0;
    if (c.vertex >= 0)
      for (size_t i = 0; i + 4 <= now.size(); ++i)
        if (ReadF32LE(&f.dat[i]) == uv[c.vertex][c.number % 2] && ReadF32LE(&now[i]) == 0.875f)
          ++replaced;
    EXPECT_EQ(replaced, c.vertex >= 0 ? 1u : 0u);
    EXPECT_LE(changed, c.vertex >= 0 ? 4u : 0u);
  }
}

}  // namespace

#ifdef KESTRUNE_GAMEDATA_DIR
#include <fstream>
#include <iterator>

namespace {

Bytes DemoFile(const std::string& relative) {
  std::ifstream in(std::string(KESTRUNE_GAMEDATA_DIR) + "/game/" + relative, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every demo model, exported as a single part and converted back unedited at each
// magnification, gives its DAT byte for byte.
TEST(MqoConvertDemo, UnchangedRoundTripIsByteIdenticalAtEveryMagnification) {
  const struct {
    uint8_t romSet;
    const char* folder;
    const char* file;
    uint8_t slot;  // parts are shown on the race in slot 0
  } models[] = {
      {1, "27", "82", 0}, {1, "10", "0", 0},  {1, "10", "2", 0},  {1, "10", "3", 0},
      {1, "10", "4", 0},  {2, "1", "0", 0},   {2, "1", "1", 0},   {1, "28", "0", 1},
      {1, "28", "1", 1},  {1, "28", "10", 2}, {1, "28", "11", 2}, {1, "28", "20", 3},
      {1, "28", "21", 3}, {1, "28", "22", 3}, {1, "28", "30", 4}, {1, "28", "40", 5},
      {1, "28", "41", 5}, {1, "28", "50", 6}, {1, "28", "51", 6}, {1, "28", "60", 7},
      {1, "28", "61", 7}, {1, "28", "62", 7}, {1, "28", "70", 8}, {1, "28", "71", 8},
      {1, "28", "72", 8}, {1, "28", "80", 9},
  };
  for (int32_t n : {1000, 500, 200}) {
    for (const auto& m : models) {
      SCOPED_TRACE("N " + std::to_string(n) + " " + std::to_string(m.romSet) + "/" + m.folder +
                   "/" + m.file);
      FakeHost host;
      if (n == 1000) host.checked.insert(IDM_MQO_LARGE);
      if (n == 200) host.checked.insert(IDM_MQO_SMALL);
      const std::string path = FakeHost::Path(m.romSet, m.folder, m.file);
      host.files[path] = DemoFile((m.romSet == 2 ? "ROM2/" : "ROM/") + std::string(m.folder) + "/" +
                                  m.file + ".dat");
      host.files[FakeHost::Path(1, "27", "82")] = DemoFile("ROM/27/82.dat");
      const Bytes original = host.files[path];
      ASSERT_FALSE(original.empty());
      CCHARACTER_MODEL model;
      model.Initialize(&host);
      model.LoadSlot(0, Item("27", "82"), 1);
      if (m.slot != 0) model.LoadSlot(m.slot, Item(m.folder, m.file, m.romSet), 0);
      if (m.slot == 0) model.LoadSlot(0, Item(m.folder, m.file, m.romSet), 1);
      ASSERT_FALSE(model.slots[m.slot].IsEmpty());
      ExportSink sink;
      ASSERT_TRUE(RunMqoExport(model, m.slot, BASE, "robe", false, sink));
      FakePlatform platform(host);
      platform.texts = sink.files;
      ASSERT_TRUE(ConvertMqoToDat(model, platform))
          << (platform.errors.empty() ? "" : platform.errors[0]);
      EXPECT_EQ(platform.writes, 1);
      EXPECT_TRUE(host.files[path] == original);
    }
  }
}

}  // namespace
#endif
