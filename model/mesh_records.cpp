/*
 * Turns texture chunks into images and mesh chunks into vertex arrays and triangle parts. Each
 * kind is read in two steps: a header reader checks offsets and sizes against the chunk and
 * records them, then the readers of the contents rely on that header without repeating the checks,
 * so they must only be given an accepted one. Triangle commands are bounded separately, by
 * CMESH_COMMAND_WALKER, which only hands out commands whose body lies in the chunk. The vertex
 * counts in the mesh header also decide how triangle indices are tagged.
 */
#include "model/mesh_records.h"

#include <cstring>

#include "model/character_model.h"

namespace {

// Chunk offset of a mesh block given in 16-bit words from chunk offset 16.
uint64_t MeshBlock(uint32_t wordOffset) { return 16u + 2u * static_cast<uint64_t>(wordOffset); }

// Whether the bone-table entries of both bone numbers of bone word `wordIndex` lie in the chunk.
bool BoneWordInTable(const CDAT_CHUNK& chunk, const CMESH_HEADER& header, uint32_t wordIndex) {
  // The word itself is read unchecked, so ReadMeshHeader must have checked the bone-word block
  // before calling this.
  const uint16_t w = ReadU16LE(chunk.start + header.boneWordsAt + 2u * wordIndex);
  return chunk.Has(header.boneTableAt + 2u * (w & 0x7Fu), 2) &&
         chunk.Has(header.boneTableAt + 2u * ((w >> 7) & 0x7Fu), 2);
}

// A 7-bit bone number, through the bone table when the mesh has one.
uint16_t MapBone(const CDAT_CHUNK& chunk, const CMESH_HEADER& header, uint32_t number) {
  if (!header.boneTable) return static_cast<uint16_t>(number);
  return ReadU16LE(chunk.start + header.boneTableAt + 2u * number);
}

// One unpacked bone word, with both bones already mapped through the bone table if there is one.
struct CBONE_WORD {
  uint16_t bone, mirrorBone;
  uint8_t axis;
};

CBONE_WORD ReadBoneWord(const CDAT_CHUNK& chunk, const CMESH_HEADER& header, uint32_t wordIndex) {
  // For example 0x4283 splits into bone 3, mirror bone 5 and axis 1. The table reads in MapBone
  // are unchecked and rely on BoneWordInTable having passed for this word.
  const uint16_t w = ReadU16LE(chunk.start + header.boneWordsAt + 2u * wordIndex);
  CBONE_WORD d;
  d.bone = MapBone(chunk, header, w & 0x7Fu);
  d.mirrorBone = MapBone(chunk, header, (w >> 7) & 0x7Fu);
  d.axis = static_cast<uint8_t>(w >> 14);
  return d;
}

// A DAT index to a tagged triangle index; one that names no vertex of the mesh is marked.
uint16_t TriangleIndex(const CMESH_HEADER& header, uint32_t i) {
  // DAT indices number the single-bone vertices first and the two-bone ones after them. With 100
  // single and 20 blend vertices, 99 stays 99, 105 becomes 5 with the blend flag and 120 is
  // invalid. The subtraction below cannot wrap, as i is at least singleCount by then.
  if (i < header.singleCount) return static_cast<uint16_t>(i);
  if (i - header.singleCount < header.blendCount)
    return static_cast<uint16_t>((i - header.singleCount) | BLEND_VERTEX_FLAG);
  return INVALID_VERTEX_INDEX;
}

void ReadTriangleList(const CMESH_COMMAND& command, const CMESH_HEADER& header, CMESH_PART& part) {
  const uint8_t* c = command.head;
  part.triangles.resize(command.count);
  for (uint32_t j = 0; j < command.count; ++j) {
    CTRIANGLE& tri = part.triangles[j];
    for (int k = 0; k < 3; ++k) {
      tri.indices[k] = TriangleIndex(header, ReadU16LE(c + TriangleIndexAt(j, k)));
      tri.uv[k][0] = ReadF32LE(c + TriangleUvAt(j, k));
      tri.uv[k][1] = ReadF32LE(c + TriangleUvAt(j, k) + 4);
    }
  }
}

void ReadStrip(const CMESH_COMMAND& command, const CMESH_HEADER& header, CMESH_PART& part) {
  const uint32_t n = command.count;
  // The part stays without triangles, but the caller still adds it to the mesh.
  if (n == 0) return;
  const uint8_t* c = command.head;
  // The strip's vertices, then its triangles.
  std::vector<uint16_t> index(n + 2);
  std::vector<float> uv(2u * (n + 2));
  // n triangles share n + 2 vertices. For n = 3 these are 0..4, and the last record ends at 4 + 50
  // bytes, just where the body size checked by the walker ends.
  for (uint32_t v = 0; v < n + 2; ++v) {
    index[v] = TriangleIndex(header, ReadU16LE(c + StripIndexAt(v)));
    uv[2 * v] = ReadF32LE(c + StripUvAt(v));
    uv[2 * v + 1] = ReadF32LE(c + StripUvAt(v) + 4);
  }
  part.triangles.resize(n);
  for (uint32_t j = 0; j < n; ++j) {
    CTRIANGLE& tri = part.triangles[j];
    for (int k = 0; k < 3; ++k) {
      // Triangle 0 takes vertices 0, 1, 2 and triangle 1 takes 1, 3, 2.
      const uint32_t v = StripCorner(j, k);
      tri.indices[k] = index[v];
      tri.uv[k][0] = uv[2 * v];
      tri.uv[k][1] = uv[2 * v + 1];
    }
  }
}

}  // namespace

bool ReadTextureHeader(const CDAT_CHUNK& chunk, CTEXTURE_HEADER& header) {
  if (!chunk.Has(0, 77)) return false;  // name, size and format word
  const uint8_t* s = chunk.start;
  const uint32_t width = ReadU32LE(s + 37);
  const uint32_t height = ReadU32LE(s + 41);
  if (width < TEXTURE_MIN_SIDE || width > TEXTURE_MAX_SIDE || height < TEXTURE_MIN_SIDE ||
      height > TEXTURE_MAX_SIDE)
    return false;
  // Reset only after the sides are accepted, so a refused chunk leaves the caller's header as it
  // was.
  header = CTEXTURE_HEADER();
  header.name = s + 17;
  header.width = width;
  header.height = height;
  header.format = ReadU32LE(s + 73);
  if (header.Dxt3() || header.Dxt1()) {
    // A block covers 4 x 4 texels in 16 bytes for DXT3 and 8 for DXT1: a 256 x 128 DXT1 image has
    // 32 rows of 64 * 8 = 512 bytes.
    header.rowBytes = static_cast<uint64_t>(width / 4) * (header.Dxt3() ? 16u : 8u);
    header.rows = height / 4;
    header.imageInChunk = chunk.Has(TEXTURE_BLOCKS_AT, header.rowBytes * header.rows);
  } else {
    // The row size is that of the expanded 4-byte texels, while the chunk check counts the stored
    // form: a 64 x 32 image has rows of 256 bytes but needs 1024 + 2048 bytes in the chunk.
    header.rowBytes = static_cast<uint64_t>(width) * 4u;
    header.rows = height;
    header.imageInChunk =
        chunk.Has(TEXTURE_PALETTE_AT, 1024u + static_cast<uint64_t>(width) * height);
  }
  return true;
}

void ReadTextureImage(const CDAT_CHUNK& chunk, const CTEXTURE_HEADER& header, uint8_t* bits,
                      int32_t pitch) {
  const uint8_t* s = chunk.start;
  if (header.Dxt3() || header.Dxt1()) {
    const uint8_t* src = s + TEXTURE_BLOCKS_AT;
    // Copied row by row because the target's pitch may be larger than a stored row.
    for (uint32_t r = 0; r < header.rows; ++r)
      std::memcpy(bits + static_cast<size_t>(pitch) * r, src + header.rowBytes * r,
                  static_cast<size_t>(header.rowBytes));
    return;
  }
  const uint32_t width = header.width;
  const uint32_t height = header.height;
  const uint8_t* palette = s + TEXTURE_PALETTE_AT;
  const uint8_t* indices = s + TEXTURE_INDICES_AT;
  // Stored rows run from the bottom of the image up.
  for (uint32_t y = 0; y < height; ++y) {
    // With height 64, stored row 0 goes to target row 63.
    uint8_t* dst = bits + static_cast<size_t>(pitch) * (height - 1 - y);
    const uint8_t* row = indices + static_cast<size_t>(y) * width;
    // An index byte is at most 255, so the lookup cannot leave the 1024-byte palette.
    for (uint32_t x = 0; x < width; ++x)
      std::memcpy(dst + 4u * x, palette + 4u * row[x], 4);  // 0xAARRGGBB, LE
  }
}

bool ReadMeshHeader(const CDAT_CHUNK& chunk, CMESH_HEADER& header) {
  header = CMESH_HEADER();
  if (!chunk.Has(0, 50)) return false;  // header through the vertex-data offset
  const uint8_t* s = chunk.start;
  const uint8_t flags = s[18];
  header.meshKind = s[19];
  header.mirror = ReadU16LE(s + 20) != 0;
  header.boneTable = (flags & 0x80) != 0;
  header.normals = (flags & 0x7F) == 0;
  // The command offset is not checked here: if it lies outside the chunk, the walker ends at once
  // and the mesh is accepted but gets no parts.
  header.commandAt = MeshBlock(ReadU32LE(s + 22));
  header.boneTableAt = MeshBlock(ReadU32LE(s + 28));
  const uint64_t countsAt = MeshBlock(ReadU32LE(s + 34));
  header.boneWordsAt = MeshBlock(ReadU32LE(s + 40));
  header.vertexAt = MeshBlock(ReadU32LE(s + 46));

  if (!chunk.Has(countsAt, 4)) return false;
  const uint32_t ns = ReadU16LE(s + countsAt);
  const uint32_t nb = ReadU16LE(s + countsAt + 2);
  // Tagged 16-bit indices cannot address more.
  if (ns > MAX_SINGLE_VERTICES || nb > MAX_BLEND_VERTICES) return false;
  // Two 16-bit words per vertex, for both kinds: 10 single and 4 blend vertices need 56 bytes.
  if (!chunk.Has(header.boneWordsAt, 4u * static_cast<uint64_t>(ns + nb))) return false;
  // Both vertex kinds lie in one run: 10 single and 4 blend vertices with normals need 10 * 24 + 4
  // * 56 = 464 bytes.
  if (!chunk.Has(header.vertexAt, static_cast<uint64_t>(header.SingleStride()) * ns +
                                      static_cast<uint64_t>(header.BlendStride()) * nb))
    return false;
  if (header.boneTable) {
    // Only the first word of a single-bone vertex is checked, since ReadMeshVertices never reads
    // its second.
    for (uint32_t k = 0; k < ns; ++k)
      if (!BoneWordInTable(chunk, header, 2u * k)) return false;
    for (uint32_t k = 0; k < nb; ++k)
      if (!BoneWordInTable(chunk, header, 2u * (ns + k)) ||
          !BoneWordInTable(chunk, header, 2u * (ns + k) + 1u))
        return false;
  }
  // Set last, so a refused mesh keeps both counts at 0 even though other fields may be filled.
  header.singleCount = ns;
  header.blendCount = nb;
  return true;
}

void ReadMeshVertices(const CDAT_CHUNK& chunk, const CMESH_HEADER& header, CMESH& mesh) {
  const uint32_t ns = header.singleCount;
  const uint32_t nb = header.blendCount;
  const bool normals = header.normals;
  mesh.mirror = header.mirror ? 1 : 0;
  mesh.singleVertices.resize(ns);
  mesh.blendVertices.resize(nb);
  // This pointer runs on from the single-bone loop into the two-bone loop, so the two must stay in
  // this order.
  const uint8_t* v = chunk.start + header.vertexAt;
  for (uint32_t k = 0; k < ns; ++k, v += header.SingleStride()) {
    CVERTEX_SINGLE& out = mesh.singleVertices[k];
    out.position = D3DXVECTOR3(ReadF32LE(v), ReadF32LE(v + 4), ReadF32LE(v + 8));
    out.normal = normals ? D3DXVECTOR3(ReadF32LE(v + 12), ReadF32LE(v + 16), ReadF32LE(v + 20))
                         : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const CBONE_WORD d = ReadBoneWord(chunk, header, 2u * k);
    out.bone = d.bone;
    out.mirrorBone = d.mirrorBone;
    out.mirrorAxis = d.axis;
  }
  for (uint32_t k = 0; k < nb; ++k, v += header.BlendStride()) {
    CVERTEX_BLEND& out = mesh.blendVertices[k];
    // Without normals only 8 floats are stored; the other 6 stay 0 and give zero normals.
    float f[14] = {};
    for (int i = 0; i < (normals ? 14 : 8); ++i) f[i] = ReadF32LE(v + 4 * i);
    // The values of the two bones alternate, so the even ones belong to the first bone and the odd
    // ones to the second.
    out.position1 = D3DXVECTOR4(f[0], f[2], f[4], f[6]);
    out.position2 = D3DXVECTOR4(f[1], f[3], f[5], f[7]);
    out.normal1 = D3DXVECTOR3(f[8], f[10], f[12]);
    out.normal2 = D3DXVECTOR3(f[9], f[11], f[13]);
    // Blend words follow the two words of every single-bone vertex: with 10 of those, blend vertex
    // 0 has words 20 and 21.
    const CBONE_WORD d1 = ReadBoneWord(chunk, header, 2u * (ns + k));
    const CBONE_WORD d2 = ReadBoneWord(chunk, header, 2u * (ns + k) + 1u);
    out.bone1 = d1.bone;
    out.bone2 = d2.bone;
    out.mirrorBone1 = d1.mirrorBone;
    out.mirrorBone2 = d2.mirrorBone;
    out.mirrorAxis1 = d1.axis;
    out.mirrorAxis2 = d2.axis;
  }
}

uint32_t MeshCommandTriangles(const CDAT_CHUNK& chunk, uint64_t commandAt) {
  uint32_t triangles = 0;
  CMESH_COMMAND_WALKER walker(chunk, commandAt);
  CMESH_COMMAND command;
  // A strip's count is its number of triangles, not of vertices, so both kinds add their count
  // directly and an empty strip adds 0.
  while (walker.Next(command))
    if (command.code == MESH_COMMAND_TRIANGLES || command.code == MESH_COMMAND_STRIP)
      triangles += command.count;
  return triangles;
}

void ReadMeshParts(const CDAT_CHUNK& chunk, const CMESH_HEADER& header,
                   const std::vector<CTEXTURE_ENTRY>& textures, CMESH& mesh) {
  // Texture 0 and an all-zero material hold until a command replaces them, and each stays in force
  // for the parts that follow. New parts are appended to those already in the mesh.
  uint8_t textureIndex = 0;
  uint8_t material[44] = {};
  CMESH_COMMAND_WALKER walker(chunk, header.commandAt);
  CMESH_COMMAND command;
  while (walker.Next(command)) {
    const uint8_t* c = command.head;
    if (IsMaterialCommand(command.code)) {
      std::memcpy(material, c + 2, 44);
    } else if (IsTextureCommand(command.code)) {
      const size_t limit =
          textures.size() < MAX_SLOT_TEXTURES ? textures.size() : MAX_SLOT_TEXTURES;
      for (size_t t = 0; t < limit; ++t) {
        // All 16 bytes are compared, with no terminator expected, and the first of several equal
        // names wins.
        if (std::memcmp(textures[t].name, c + 2, 16) == 0) {
          textureIndex = static_cast<uint8_t>(t);
          break;
        }
      }
    } else if (command.code == MESH_COMMAND_TRIANGLES) {
      CMESH_PART part(textureIndex, material);
      ReadTriangleList(command, header, part);
      mesh.parts.push_back(std::move(part));
    } else if (command.code == MESH_COMMAND_STRIP) {
      CMESH_PART part(textureIndex, material);
      ReadStrip(command, header, part);
      mesh.parts.push_back(std::move(part));
    }
    // The two skipped record kinds make nothing.
  }
}
