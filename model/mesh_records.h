// The records of a DAT's texture and mesh chunks. The slot loader and the MQO-to-DAT conversion
// both read them through these functions, so the conversion accepts exactly what the loader
// accepts. Every offset and count is checked against the chunk before anything is read.
#pragma once

#include <cstdint>
#include <vector>

#include "model/dat_chunks.h"
#include "model/mesh_commands.h"

class CMESH;
class CMESH_PART;
struct CTEXTURE_ENTRY;

// ---------------------------------------------------------------------------------------------
// Texture chunk: 16-byte name at chunk offset 17, width and height at 37 and 41, the format word
// at 73. DXT1 and DXT3 images are blocks from offset 85; any other word means a 256-colour
// palette of 0xAARRGGBB words at 73 (1024 bytes), then one index byte per texel from 1097, the
// stored rows running from the bottom of the image up.

static const uint32_t DAT_FORMAT_DXT3 = 0x44585433u;  // bytes 33 54 58 44
static const uint32_t DAT_FORMAT_DXT1 = 0x44585431u;  // bytes 31 54 58 44
static const uint32_t TEXTURE_MIN_SIDE = 16;
static const uint32_t TEXTURE_MAX_SIDE = 4096;
static const uint32_t TEXTURE_BLOCKS_AT = 85;
static const uint32_t TEXTURE_PALETTE_AT = 73;
static const uint32_t TEXTURE_INDICES_AT = 1097;

struct CTEXTURE_HEADER {
  const uint8_t* name = nullptr;  // the 16 name bytes, inside the chunk
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;  // the format word
  // The image as the loader copies it into texture level 0: `rows` rows of `rowBytes` each
  // (block rows of 4 texels for DXT, texel rows of 4 bytes otherwise).
  uint64_t rowBytes = 0;
  uint32_t rows = 0;
  bool imageInChunk = false;  // the blocks, or the palette and every index, lie in the chunk

  bool Dxt3() const { return format == DAT_FORMAT_DXT3; }
  bool Dxt1() const { return format == DAT_FORMAT_DXT1; }
};

// True when the chunk holds the 77 bytes through the format word and both sides are
// TEXTURE_MIN_SIDE .. TEXTURE_MAX_SIDE: the loader then makes a texture entry of the chunk,
// with its name even when the image does not lie in the chunk. False changes nothing else.
bool ReadTextureHeader(const CDAT_CHUNK& chunk, CTEXTURE_HEADER& header);

// Copies the image of a texture whose image lies in the chunk into a level of `header.rows`
// rows `pitch` bytes apart (pitch at least header.rowBytes): DXT blocks as stored, a palette
// image as 0xAARRGGBB texels, top row first.
void ReadTextureImage(const CDAT_CHUNK& chunk, const CTEXTURE_HEADER& header, uint8_t* bits,
                      int32_t pitch);

// ---------------------------------------------------------------------------------------------
// Mesh chunk header: flags at byte 18 (bit 7: the mesh has a bone table; low 7 bits 0: vertices
// store normals), the mesh kind at 19, the mirror word at 20, and five block offsets in 16-bit
// words from chunk offset 16: command list at 22, bone table at 28, the two vertex counts at 34,
// the bone words at 40 and the vertex data at 46. Single-bone vertices come first (x y z, then
// nx ny nz with normals), then the two-bone vertices (x1 x2 y1 y2 z1 z2 w1 w2, then n1x n2x n1y
// n2y n1z n2z with normals). Bone words: two per vertex (the second unused for a single-bone
// vertex); bits 0-6 the bone, 7-13 the mirror bone, 14-15 the mirror axis. With a bone table a
// 7-bit bone number is the index of a 16-bit entry of the table.

struct CMESH_HEADER {
  uint8_t meshKind = 0;  // the kind of part the mesh is, which hides parts of other slots
  bool mirror = false;
  bool boneTable = false;
  bool normals = false;
  uint64_t commandAt = 0;  // chunk offsets of the blocks
  uint64_t boneTableAt = 0;
  uint64_t boneWordsAt = 0;
  uint64_t vertexAt = 0;
  uint32_t singleCount = 0;  // at most MAX_SINGLE_VERTICES
  uint32_t blendCount = 0;   // at most MAX_BLEND_VERTICES

  uint32_t SingleStride() const { return normals ? 24 : 12; }
  uint32_t BlendStride() const { return normals ? 56 : 32; }
};

// True when the loader makes a mesh of the chunk: the header through the vertex-data offset and
// the counts lie in the chunk, the counts are within the limits of the tagged 16-bit indices,
// every bone word and vertex lies in the chunk, and with a bone table every entry that a bone
// word's bone or mirror bone addresses lies in the chunk too. Otherwise the mesh is stepped over.
bool ReadMeshHeader(const CDAT_CHUNK& chunk, CMESH_HEADER& header);

// The vertex arrays and the mirror flag of an accepted mesh, bones through the bone table.
void ReadMeshVertices(const CDAT_CHUNK& chunk, const CMESH_HEADER& header, CMESH& mesh);

// ---------------------------------------------------------------------------------------------
// Triangle records of the command list (offsets from the command's head). A triangle list holds
// `count` 30-byte records: three index words, then u and v of each corner. A strip holds one such
// record for its vertices 0..2, then one 10-byte record (index word, u, v) per further vertex;
// triangle j of the strip has the vertices StripCorner(j, 0..2). A strip of count 0 makes no
// triangle.

static const uint32_t TRIANGLE_RECORD_SIZE = 30;
static const uint32_t STRIP_RECORD_SIZE = 10;

inline uint64_t TriangleIndexAt(uint32_t triangle, int corner) {
  return 4u + TRIANGLE_RECORD_SIZE * static_cast<uint64_t>(triangle) + 2u * corner;
}
inline uint64_t TriangleUvAt(uint32_t triangle, int corner) {
  return 4u + TRIANGLE_RECORD_SIZE * static_cast<uint64_t>(triangle) + 6u + 8u * corner;
}
inline uint64_t StripIndexAt(uint32_t vertex) {
  return vertex < 3
             ? 4u + 2u * vertex
             : 4u + TRIANGLE_RECORD_SIZE + STRIP_RECORD_SIZE * static_cast<uint64_t>(vertex - 3);
}
inline uint64_t StripUvAt(uint32_t vertex) {
  return vertex < 3 ? 4u + 6u + 8u * vertex : StripIndexAt(vertex) + 2u;
}
// Corner order keeps every triangle of the strip facing the same way.
inline uint32_t StripCorner(uint32_t triangle, int corner) {
  const bool odd = (triangle & 1) != 0;
  const uint32_t vertex[3] = {triangle, odd ? triangle + 2 : triangle + 1,
                              odd ? triangle + 1 : triangle + 2};
  return vertex[corner];
}

// Triangles of the lists and strips of a command list, as many as ReadMeshParts makes.
uint32_t MeshCommandTriangles(const CDAT_CHUNK& chunk, uint64_t commandAt);

// The parts of an accepted mesh, one per triangle list or strip, each with the material and
// texture in force (a texture command names one of the slot's first MAX_SLOT_TEXTURES textures
// by its 16 name bytes; an unknown name keeps the index in force). A corner whose index names
// no vertex of the mesh gets INVALID_VERTEX_INDEX.
void ReadMeshParts(const CDAT_CHUNK& chunk, const CMESH_HEADER& header,
                   const std::vector<CTEXTURE_ENTRY>& textures, CMESH& mesh);
