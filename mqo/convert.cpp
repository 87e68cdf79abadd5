#include "mqo/convert.h"

#include <cmath>
#include <cstring>

#include "base/common.h"
#include "model/mesh_records.h"
#include "mqo/backup.h"
#include "mqo/mqo_export.h"

namespace {

const double UV_TOLERANCE = 0.00002;

// A vertex nearer than this to where it was (in MQO units) has not moved: 50 / N.
double StillDistance(int32_t magnification) { return 50.0 / magnification; }

// Distance of two points, in double precision.
double Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  const double dz = static_cast<double>(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// "1 record", "30 records"; "1 mesh", "2 meshes".
std::string Counted(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "The <what> does not match <against>: <detail>." and the line that the DAT is as it was.
std::string Mismatch(const char* what, const char* against, const std::string& detail) {
  return std::string("The ") + what + " does not match " + against + ": " + detail +
         ".\r\nThe FFXI DAT file was not changed.";
}

const D3DXMATRIX& IdentityMatrix() {
  static const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return identity;
}

// A bone the skeleton does not have counts as the identity, as in the skinning.
const D3DXMATRIX& BoneWorld(const CCHARACTER_MODEL& model, uint16_t bone) {
  const int32_t count = static_cast<int32_t>(model.bones.size());
  return bone < count ? model.bones[bone].worldMatrix : IdentityMatrix();
}

bool IsFinite(const D3DXVECTOR4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// (d / divisor, w 0) times the inverse of the matrix; false for a singular matrix.
bool BoneOffset(const D3DXVECTOR3& d, float divisor, const D3DXMATRIX& world, D3DXVECTOR4& out) {
  D3DXMATRIX inverse;
  if (D3DXMatrixInverse(&inverse, nullptr, &world) == nullptr) return false;
  const D3DXVECTOR4 scaled(d.x / divisor, d.y / divisor, d.z / divisor, 0.0f);
  D3DXVec4Transform(&out, &scaled, &inverse);
  if (!IsFinite(out)) return false;
  out.w = 1.0f;
  return true;
}

// Replaces the stored float when it differs from the wanted value by more than the tolerance.
bool UpdateUv(uint8_t* at, float wanted) {
  const float stored = ReadF32LE(at);
  if (!(std::fabs(static_cast<double>(stored) - static_cast<double>(wanted)) > UV_TOLERANCE))
    return false;
  WriteF32LE(at, wanted);
  return true;
}

// u and v of one corner; the number of the two that were replaced.
uint32_t UpdateUvPair(uint8_t* at, const float wanted[2]) {
  return (UpdateUv(at, wanted[0]) ? 1u : 0u) + (UpdateUv(at + 4, wanted[1]) ? 1u : 0u);
}

// Adds x, y, z of the offset to the float triple at `at` (each `stride` bytes apart). A zero
// component is not added: +0.0 would turn a stored -0.0 into +0.0.
void AddOffset(uint8_t* at, uint32_t stride, const D3DXVECTOR4& offset) {
  const float add[3] = {offset.x, offset.y, offset.z};
  for (int k = 0; k < 3; ++k)
    if (add[k] != 0.0f) WriteF32LE(at + stride * k, ReadF32LE(at + stride * k) + add[k]);
}

bool IsUnit(const D3DXVECTOR4& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

uint32_t SlotMeshTriangles(const CMESH& mesh) {
  uint64_t total = 0;
  for (const CMESH_PART& part : mesh.parts) total += part.triangles.size();
  return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

// The bones in the export's transform for N and T, the centre offset zero, for the life of the
// object; then both as they were.
class CEXPORT_POSE {
 public:
  CEXPORT_POSE(CCHARACTER_MODEL& model, int32_t magnification, int32_t translation)
      : model_(model), center_(model.centerOffset) {
    for (int32_t b = 0; b < model.BoneCount(); ++b) saved_.push_back(model.bones[b].worldMatrix);
    model.centerOffset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    TransformBonesForMqo(model, magnification, translation);
  }
  ~CEXPORT_POSE() {
    for (int32_t b = 0; b < model_.BoneCount() && static_cast<size_t>(b) < saved_.size(); ++b)
      model_.bones[b].worldMatrix = saved_[static_cast<size_t>(b)];
    model_.centerOffset = center_;
  }
  CEXPORT_POSE(const CEXPORT_POSE&) = delete;
  CEXPORT_POSE& operator=(const CEXPORT_POSE&) = delete;

 private:
  CCHARACTER_MODEL& model_;
  D3DXVECTOR3 center_;
  std::vector<D3DXMATRIX> saved_;
};

// The first corner, in the export's order, of one DAT vertex and the point skinned for it.
struct CFIRST_CORNER {
  uint64_t corner = UINT64_MAX;
  D3DXVECTOR3 point{0.0f, 0.0f, 0.0f};
};

}  // namespace

std::string McdBasePath(const std::string& chosenPath) {
  return WithoutTrailing(chosenPath, ".mcd");
}

bool DatMatchesSlot(const uint8_t* dat, uint32_t size, const CMODEL_SLOT& slot) {
  CDAT_CHUNK_WALKER walker(dat, size);
  CDAT_CHUNK chunk;
  size_t mesh = 0;
  while (walker.Next(chunk)) {
    if (chunk.type != CHUNK_TYPE_MESH) continue;
    CMESH_HEADER header;
    if (!ReadMeshHeader(chunk, header)) continue;
    if (mesh >= slot.meshes.size()) return false;
    const CMESH& m = slot.meshes[mesh];
    if (m.singleVertices.size() != header.singleCount ||
        m.blendVertices.size() != header.blendCount ||
        SlotMeshTriangles(m) != MeshCommandTriangles(chunk, header.commandAt))
      return false;
    ++mesh;
  }
  return mesh == slot.meshes.size();
}

std::string DocumentMismatch(const CMQO_DOCUMENT& mqo, const CMCD_FILE& mcd,
                             const CMODEL_SLOT& slot) {
  static const char* const MQO = "MQO file";
  static const char* const OWN_DATA = "its conversion data";
  static const char* const MODEL = "the model";
  const std::vector<uint32_t>& vertexLists = mqo.objectVertexLines;
  const std::vector<uint32_t>& groups = mcd.groups;
  if (vertexLists.size() != groups.size())
    return Mismatch(MQO, OWN_DATA,
                    "it has " + Counted(vertexLists.size(), "vertex list", "vertex lists") +
                        " where the conversion data has " +
                        Counted(groups.size(), "object", "objects"));
  for (size_t j = 0; j < groups.size(); ++j)
    if (vertexLists[j] != groups[j])
      return Mismatch(MQO, OWN_DATA,
                      "object " + std::to_string(j + 1) + " has " +
                          Counted(vertexLists[j], "vertex line", "vertex lines") +
                          " where the conversion data has " +
                          Counted(groups[j], "record", "records"));
  const size_t meshes = slot.meshes.size();
  if (groups.size() != meshes)
    return Mismatch("conversion data", MODEL,
                    "it has " + Counted(groups.size(), "object", "objects") +
                        " where the model part has " + Counted(meshes, "mesh", "meshes"));
  const std::vector<uint32_t>& faceLists = mqo.objectFaceLines;
  if (faceLists.size() != meshes)
    return Mismatch(MQO, MODEL,
                    "it has " + Counted(faceLists.size(), "face list", "face lists") +
                        " where the model part has " + Counted(meshes, "mesh", "meshes"));
  for (size_t j = 0; j < meshes; ++j) {
    const uint32_t triangles = SlotMeshTriangles(slot.meshes[j]);
    if (faceLists[j] != triangles)
      return Mismatch(MQO, MODEL,
                      "object " + std::to_string(j + 1) + " has " +
                          Counted(faceLists[j], "face line", "face lines") +
                          " where the model part has " +
                          Counted(triangles, "triangle", "triangles"));
  }
  return std::string();
}

std::vector<uint8_t> FindRecordsAtExportedPoints(CCHARACTER_MODEL& model, const CMODEL_SLOT& slot,
                                                 int32_t magnification, int32_t translation,
                                                 const std::vector<CMCD_VERTEX>& records) {
  std::vector<uint8_t> unmoved(records.size(), 0);
  if (records.empty()) return unmoved;
  uint64_t singles = 0, blends = 0;
  for (int32_t j = 0; j < slot.MeshCount(); ++j) {
    singles += static_cast<uint64_t>(slot.meshes[j].SingleCount());
    blends += static_cast<uint64_t>(slot.meshes[j].BlendCount());
  }
  std::vector<CFIRST_CORNER> firstSingle(static_cast<size_t>(singles));
  std::vector<CFIRST_CORNER> firstBlend(static_cast<size_t>(blends));
  {
    // Corners as the export skins them: mesh by mesh, part by part, corner A, B, C of each
    // triangle, with the DAT vertex numbers the export gives them.
    const CEXPORT_POSE pose(model, magnification, translation);
    std::vector<CRENDER_VERTEX> render;
    uint64_t corner = 0;
    size_t singleBase = 0, blendBase = 0;
    for (int32_t j = 0; j < slot.MeshCount(); ++j) {
      const CMESH& mesh = slot.meshes[j];
      for (int32_t p = 0; p < mesh.PartCount(); ++p) {
        const CMESH_PART& part = mesh.parts[p];
        if (part.TriangleCount() <= 0) continue;
        render.resize(3 * static_cast<size_t>(part.TriangleCount()));
        model.SkinMeshPart(render.data(), mesh, part, 0, 0);
        for (int32_t t = 0; t < part.TriangleCount(); ++t)
          for (int k = 0; k < 3; ++k, ++corner) {
            const uint16_t index = part.triangles[t].indices[k];
            CFIRST_CORNER* first = nullptr;
            if ((index & BLEND_VERTEX_FLAG) == 0) {
              if (index < mesh.SingleCount()) first = &firstSingle[singleBase + index];
            } else if ((index & 0x7FFFu) < static_cast<uint32_t>(mesh.BlendCount())) {
              first = &firstBlend[blendBase + (index & 0x7FFFu)];
            }
            if (first != nullptr && first->corner == UINT64_MAX) {
              first->corner = corner;
              first->point = render[3 * static_cast<size_t>(t) + k].position;
            }
          }
      }
      singleBase += static_cast<size_t>(mesh.SingleCount());
      blendBase += static_cast<size_t>(mesh.BlendCount());
    }
  }

  const double still = StillDistance(magnification);
  for (size_t r = 0; r < records.size(); ++r) {
    const CFIRST_CORNER* first = nullptr;
    for (const int32_t number : records[r].datVertices) {
      const CFIRST_CORNER* c = nullptr;
      if (number >= 0 && number < 0x8000 && static_cast<size_t>(number) < firstSingle.size())
        c = &firstSingle[static_cast<size_t>(number)];
      else if (number >= 0x8000 && number <= 0xFFFF &&
               static_cast<size_t>(number - 0x8000) < firstBlend.size())
        c = &firstBlend[static_cast<size_t>(number - 0x8000)];
      if (c != nullptr && c->corner != UINT64_MAX &&
          (first == nullptr || c->corner < first->corner))
        first = c;
    }
    if (first == nullptr) continue;
    // The vertex line as the export writes it, read back as the document's lines are read.
    std::string line = MqoVertexLine(first->point.x, first->point.y, first->point.z);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    float xyz[3];
    if (ReadMqoVertexLine(line, xyz) != MQO_VERTEX_READ) continue;
    const double distance =
        Distance(records[r].mqoPosition, MqoVertexToModelScale(xyz, translation));
    if (std::isfinite(distance) && distance < still) unmoved[r] = 1;
  }
  return unmoved;
}

uint32_t ComputeVertexDeltas(const CCHARACTER_MODEL& model, const CMODEL_SLOT& slot,
                             int32_t magnification, const std::vector<CMCD_VERTEX>& records,
                             const std::vector<uint8_t>& unmoved, CVERTEX_OFFSETS& offsets) {
  uint64_t singles = 0, blends = 0;
  for (const CMESH& mesh : slot.meshes) {
    singles += mesh.singleVertices.size();
    blends += mesh.blendVertices.size();
  }
  const D3DXVECTOR4 unit(0.0f, 0.0f, 0.0f, 1.0f);
  offsets.single.assign(static_cast<size_t>(singles), unit);
  offsets.first.assign(static_cast<size_t>(blends), unit);
  offsets.second.assign(static_cast<size_t>(blends), unit);
  const float n = static_cast<float>(magnification);
  const double still = StillDistance(magnification);
  uint32_t moved = 0;

  for (size_t r = 0; r < records.size(); ++r) {
    if (r < unmoved.size() && unmoved[r] != 0) continue;
    const CMCD_VERTEX& record = records[r];
    for (const int32_t number : record.datVertices) {
      // DAT vertex numbers are 16-bit; bit 15 marks a two-bone vertex.
      if (number < 0 || number > 0xFFFF) continue;
      const bool blend = (number & 0x8000) != 0;
      const uint32_t global = static_cast<uint32_t>(number & 0x7FFF);
      uint32_t local = global;
      const CMESH* mesh = nullptr;
      for (const CMESH& m : slot.meshes) {
        const uint32_t count =
            static_cast<uint32_t>(blend ? m.blendVertices.size() : m.singleVertices.size());
        if (local < count) {
          mesh = &m;
          break;
        }
        local -= count;
      }
      if (mesh == nullptr) continue;  // names no vertex of the slot

      D3DXVECTOR4 p;
      if (!blend) {
        const CVERTEX_SINGLE& v = mesh->singleVertices[local];
        const D3DXVECTOR4 in(v.position.x, v.position.y, v.position.z, 1.0f);
        D3DXVec4Transform(&p, &in, &BoneWorld(model, v.bone));
      } else {
        const CVERTEX_BLEND& v = mesh->blendVertices[local];
        D3DXVECTOR4 a, b;
        D3DXVec4Transform(&a, &v.position1, &BoneWorld(model, v.bone1));
        D3DXVec4Transform(&b, &v.position2, &BoneWorld(model, v.bone2));
        p = D3DXVECTOR4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f);
      }
      const D3DXVECTOR3 d(record.mqoPosition.x - n * p.x, record.mqoPosition.y - n * p.y,
                          record.mqoPosition.z - n * p.z);
      const double length = Distance(d, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
      if (!std::isfinite(length) || length < still) continue;

      if (!blend) {
        const CVERTEX_SINGLE& v = mesh->singleVertices[local];
        D3DXVECTOR4 o;
        if (!BoneOffset(d, n, BoneWorld(model, v.bone), o)) continue;
        offsets.single[global] = o;
      } else {
        const CVERTEX_BLEND& v = mesh->blendVertices[local];
        D3DXVECTOR4 o1, o2;
        if (!BoneOffset(d, 2.0f * n, BoneWorld(model, v.bone1), o1) ||
            !BoneOffset(d, 2.0f * n, BoneWorld(model, v.bone2), o2))
          continue;
        offsets.first[global] = o1;
        offsets.second[global] = o2;
      }
      ++moved;
    }
  }
  return moved;
}

void ApplyMqoToDat(std::vector<uint8_t>& dat, const CVERTEX_OFFSETS& offsets,
                   const std::vector<CMQO_FACE_UV>& faces, const std::string& basePath,
                   CDDS_TEXTURE_SOURCE* textures, CDAT_CHANGE_COUNTS& counts) {
  counts = CDAT_CHANGE_COUNTS();
  if (dat.empty() || dat.size() > UINT32_MAX) return;
  uint8_t* const bytes = dat.data();
  CDAT_CHUNK_WALKER walker(bytes, static_cast<uint32_t>(dat.size()));
  CDAT_CHUNK chunk;
  uint32_t texture = 0;
  size_t singleIndex = 0, blendIndex = 0, face = 0;

  while (walker.Next(chunk)) {
    // The walker hands out read-only chunks; this one lies inside our own buffer.
    uint8_t* const s = bytes + chunk.offset;
    if (chunk.type == CHUNK_TYPE_TEXTURE) {
      // The texture entries of the slot are numbered t in base + t + ".dds".
      CTEXTURE_HEADER header;
      if (!ReadTextureHeader(chunk, header)) continue;
      const uint32_t number = texture++;
      if (texture > MAX_SLOT_TEXTURES) continue;  // the slot keeps no more
      const uint32_t width = header.width, height = header.height;
      if (!header.Dxt3() || width % 4 != 0 || height % 4 != 0) continue;
      const uint64_t size = header.rowBytes * header.rows;
      if (!header.imageInChunk || textures == nullptr) continue;
      if (textures->ReadDxt3Blocks(
              basePath + IntToString(static_cast<int32_t>(number), INT_TEXT_SIGNED) + ".dds", width,
              height, s + TEXTURE_BLOCKS_AT, static_cast<uint32_t>(size)))
        ++counts.textures;
      continue;
    }
    if (chunk.type != CHUNK_TYPE_MESH) continue;
    CMESH_HEADER mesh;
    if (!ReadMeshHeader(chunk, mesh)) continue;

    // Vertices at the running indices; vertices beyond the arrays keep their positions.
    uint8_t* v = s + mesh.vertexAt;
    for (uint32_t k = 0; k < mesh.singleCount; ++k, v += mesh.SingleStride()) {
      const size_t i = singleIndex + k;
      if (i >= offsets.single.size() || IsUnit(offsets.single[i])) continue;
      AddOffset(v, 4, offsets.single[i]);
      ++counts.vertices;
    }
    for (uint32_t k = 0; k < mesh.blendCount; ++k, v += mesh.BlendStride()) {
      const size_t i = blendIndex + k;
      if (i >= offsets.first.size() || i >= offsets.second.size()) continue;
      if (IsUnit(offsets.first[i]) && IsUnit(offsets.second[i])) continue;
      // Stored interleaved: x1 x2 y1 y2 z1 z2.
      AddOffset(v, 8, offsets.first[i]);
      AddOffset(v + 4, 8, offsets.second[i]);
      ++counts.vertices;
    }
    singleIndex += mesh.singleCount;
    blendIndex += mesh.blendCount;

    // Texture coordinates, face by face in triangle order. A stored vertex of a strip takes
    // the coordinates of the triangle that brings it in: vertices 0 to 2 those of triangle 0,
    // vertex j + 2 those of triangle j.
    CMESH_COMMAND_WALKER commands(chunk, mesh.commandAt);
    CMESH_COMMAND command;
    while (commands.Next(command)) {
      uint8_t* c = s + command.position;
      const uint32_t n = command.count;
      if (command.code == MESH_COMMAND_TRIANGLES) {
        for (uint32_t j = 0; j < n && face < faces.size(); ++j, ++face)
          for (int k = 0; k < 3; ++k)
            counts.uvs += UpdateUvPair(c + TriangleUvAt(j, k), faces[face].uv + 2 * k);
      } else if (command.code == MESH_COMMAND_STRIP) {
        for (uint32_t j = 0; j < n && face < faces.size(); ++j, ++face)
          for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = StripCorner(j, k);
            if (j == 0 || vertex == j + 2)
              counts.uvs += UpdateUvPair(c + StripUvAt(vertex), faces[face].uv + 2 * k);
          }
      }
    }
  }
}

bool RunMqoConversion(CCHARACTER_MODEL& model, const std::string& chosenPath,
                      CMQO_CONVERT_PLATFORM& platform) {
  CMODEL_HOST* host = model.owner;
  if (host == nullptr) return false;
  const std::string base = McdBasePath(chosenPath);

  // Conversion-data file. A fault in the header is shown at once, one in the records after the
  // slot's reload.
  const std::string mcdPath = base + ".mcd";
  std::vector<char> mcdText;
  const fileio::READ_RESULT mcdResult = platform.ReadTextFile(mcdPath, mcdText);
  if (mcdResult != fileio::READ_RESULT::READ) {
    platform.ShowError(fileio::ReadFailureText(mcdPath, mcdResult));
    return false;
  }
  CMCD_FILE mcd;
  const MQO_READ_RESULT mcdRead = ReadMcdFile(mcdText.data(), mcdText.size(), mcd);
  std::vector<char>().swap(mcdText);
  if (!mcd.headerRead) {
    platform.ShowError(MqoReadMessage(mcdRead.status));
    return false;
  }
  const CMCD_HEADER& header = mcd.header;
  std::vector<CMCD_VERTEX>& records = mcd.records;

  // The slot that shows the DAT, reloaded from the disk, in its bind pose.
  CDAT_ITEM entry;
  entry.romSet = header.romSet;
  entry.folder = header.folder;
  entry.file = header.file;
  entry.fileId = CDAT_ITEM::FILE_ID_NOT_LOOKED_UP;
  const uint8_t slotIndex = model.FindSlotOfItem(entry);
  if (slotIndex >= MODEL_SLOT_COUNT) {
    platform.ShowError(CONVERT_SELECT_MODEL_TEXT);
    return false;
  }
  CMODEL_SLOT& slot = model.slots[slotIndex];
  if (!slot.LoadDat(entry, 0)) {
    platform.ShowError(CONVERT_RELOAD_FAILED_TEXT);
    return false;
  }
  model.frameCount = 0;
  model.tracksPerFrame = 0;
  model.AdvanceFrame();

  if (!mcdRead.ok()) {
    platform.ShowError(MqoReadMessage(mcdRead.status));
    return false;
  }

  // The MQO document.
  const std::string mqoPath = base + ".mqo";
  std::vector<char> mqoText;
  const fileio::READ_RESULT mqoResult = platform.ReadTextFile(mqoPath, mqoText);
  if (mqoResult != fileio::READ_RESULT::READ) {
    platform.ShowError(fileio::ReadFailureText(mqoPath, mqoResult));
    return false;
  }
  CMQO_DOCUMENT document;
  const MQO_READ_RESULT mqoRead =
      ReadMqoFile(mqoText.data(), mqoText.size(), header.translation, records, document);
  std::vector<char>().swap(mqoText);
  if (!mqoRead.ok()) {
    platform.ShowError(MqoReadMessage(mqoRead.status));
    return false;
  }
  // Vertices and faces correspond by position only: anything added or removed would move the
  // wrong vertices, so such a document is refused. The record groups hold every record, so
  // equal counts per object are equal counts over all.
  const std::string mismatch = DocumentMismatch(document, mcd, slot);
  if (!mismatch.empty()) {
    platform.ShowError(mismatch);
    return false;
  }

  // The DAT, read anew, must be the file the slot was loaded from.
  const std::string datPath = host->MakeDatPath(entry);
  std::vector<uint8_t> original;
  uint32_t size = 0;
  if (datPath.empty() || !host->ReadWholeFile(datPath, original, size)) {
    platform.ShowError(CONVERT_DAT_UNREADABLE_TEXT);
    return false;
  }
  if (size < original.size()) original.resize(size);
  if (!DatMatchesSlot(original.empty() ? nullptr : original.data(),
                      static_cast<uint32_t>(original.size()), slot)) {
    platform.ShowError(CONVERT_DAT_MISMATCH_TEXT);
    return false;
  }

  // The changed DAT, in memory. A record whose vertex line is where the export put it moves
  // none of its DAT vertices; the others move each vertex welded into them.
  const std::vector<uint8_t> unmoved =
      FindRecordsAtExportedPoints(model, slot, header.magnification, header.translation, records);
  CVERTEX_OFFSETS offsets;
  ComputeVertexDeltas(model, slot, header.magnification, records, unmoved, offsets);
  std::vector<CMCD_VERTEX>().swap(records);
  std::vector<uint8_t> changed = original;
  CDAT_CHANGE_COUNTS counts;
  ApplyMqoToDat(changed, offsets, document.faces, base, &platform, counts);

  // A complete backup first; without one the DAT is not touched.
  const std::string backupName = MakeBackupFileName(entry.romSet, entry.folder, entry.file);
  std::string failure;
  bool backedUp = false;
  if (backupName.empty())
    failure = "No backup name can be made for the DAT file " + datPath + ".";
  else
    backedUp = platform.BackUpDat(platform.ProgramFolder() + BACKUP_FOLDER_NAME + backupName,
                                  original, failure);
  if (!backedUp) {
    if (!failure.empty()) host->ShowInfo(failure.c_str());
    platform.ShowError(CONVERT_BACKUP_FAILED_TEXT);
    return false;
  }

  const DAT_WRITE_RESULT written = platform.WriteDatFile(datPath, changed, failure);
  if (written != DAT_WRITE_OK) {
    if (!failure.empty()) host->ShowInfo(failure.c_str());
    platform.ShowError(written == DAT_WRITE_UNCHANGED ? CONVERT_WRITE_FAILED_TEXT
                                                      : CONVERT_WRITE_DAMAGED_TEXT);
    return false;
  }
  platform.ShowSuccess(CONVERT_DONE_TEXT);
  model.LoadSlot(slotIndex, entry, 0);
  return true;
}

bool ConvertMqoToDat(CCHARACTER_MODEL& model, CMQO_CONVERT_PLATFORM& platform) {
  std::string chosen;
  if (!platform.ChooseMcdFile(chosen)) return false;
  return RunMqoConversion(model, chosen, platform);
}
