// Part slots and the DAT loader: texture, skeleton, mesh and item-attribute chunks. Every count
// and offset read from the file is checked against the chunk before it is used; a chunk whose
// records do not fit is stepped over and everything read before it stays.
#include <cstring>

#include "app/common.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/mesh_commands.h"

namespace {

const uint32_t DAT_FORMAT_DXT3 = 0x44585433u;  // bytes 33 54 58 44
const uint32_t DAT_FORMAT_DXT1 = 0x44585431u;  // bytes 31 54 58 44

// Chunk offset of a mesh block given in 16-bit words from chunk offset 16.
uint64_t MeshBlock(uint32_t wordOffset) { return 16u + 2u * static_cast<uint64_t>(wordOffset); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

CMESH_PART::CMESH_PART(uint8_t textureIndex, const uint8_t materialBlock[44])
    : texIndex(textureIndex),
      hideClass(materialBlock[13]),
      specular(ReadF32LE(materialBlock + 40) != 0.0f ? 1 : 0) {}

void CMESH_PART::CacheArrays(const CVERTEX_SINGLE* singles, int32_t singleCount,
                             const CVERTEX_BLEND* blends, int32_t blendCount) {
  singleVertices = singles;
  blendVertices = blends;
  singleVertexCount = singleCount;
  blendVertexCount = blendCount;
  triangleCache = triangles.empty() ? nullptr : triangles.data();
  triangleCount = static_cast<int32_t>(triangles.size());
  const uint32_t none = static_cast<uint32_t>(singleCount) + static_cast<uint32_t>(blendCount);
  corners.resize(3 * triangles.size());
  for (size_t c = 0; c < corners.size(); ++c) {
    const uint16_t i = triangles[c / 3].indices[c % 3];
    const uint32_t blend = i & 0x7FFFu;
    if ((i & BLEND_VERTEX_FLAG) == 0)
      corners[c] = static_cast<int32_t>(i) < singleCount ? i : none;
    else
      corners[c] = static_cast<int32_t>(blend) < blendCount ? static_cast<uint32_t>(singleCount) + blend : none;
  }
  cornerCache = corners.empty() ? nullptr : corners.data();
}

void CMESH::CacheArrays() {
  singleCache = singleVertices.empty() ? nullptr : singleVertices.data();
  singleCount = static_cast<int32_t>(singleVertices.size());
  blendCache = blendVertices.empty() ? nullptr : blendVertices.data();
  blendCount = static_cast<int32_t>(blendVertices.size());
  partCache = parts.empty() ? nullptr : parts.data();
  partCount = static_cast<int32_t>(parts.size());
  for (CMESH_PART& part : parts) part.CacheArrays(singleCache, singleCount, blendCache, blendCount);
}

CMODEL_SLOT::CMODEL_SLOT() { Clear(); }

CMODEL_SLOT::~CMODEL_SLOT() { Clear(); }

void CMODEL_SLOT::Attach(CMODEL_HOST* newOwner, uint8_t newIndex, CCHARACTER_MODEL* newModel) {
  owner = newOwner;
  index = newIndex;
  model = newModel;
}

void CMODEL_SLOT::ReleaseTextures() {
  CTEXTURE_FACTORY* factory = owner != nullptr ? owner->GetTextureFactory() : nullptr;
  for (CTEXTURE_ENTRY& entry : textures) {
    if (entry.texture != nullptr && factory != nullptr) factory->ReleaseTexture(entry.texture);
    entry.texture = nullptr;
  }
}

void CMODEL_SLOT::Clear() {
  romSet = 0;
  folder.clear();
  file.clear();
  ReleaseTextures();
  textures.clear();
  meshes.clear();
  textureCache = nullptr;
  textureCount = 0;
  meshCache = nullptr;
  meshCount = 0;
}

void CMODEL_SLOT::RefreshCaches() {
  textureCache = textures.empty() ? nullptr : textures.data();
  textureCount = static_cast<int32_t>(textures.size());
  meshCache = meshes.empty() ? nullptr : meshes.data();
  meshCount = static_cast<int32_t>(meshes.size());
  for (CMESH& mesh : meshes) mesh.CacheArrays();
}

bool CMODEL_SLOT::IsEmpty() const {
  for (const CMESH& mesh : meshes)
    if (!mesh.parts.empty()) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CMODEL_SLOT::LoadDat(CDAT_ITEM& item, uint8_t resetMotions) {
  if (owner == nullptr || model == nullptr) return false;
  if (item.romSet == 0 && !owner->ResolveItemFile(item)) return false;
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  if (!ReadItemDat(*owner, item, bytes, size)) return false;

  LoadDatBytes(bytes.empty() ? nullptr : bytes.data(), size, resetMotions);

  if (item.fileId == CDAT_ITEM::FILE_ID_NOT_LOOKED_UP) owner->ResolveItemFileId(item);
  owner->SetControlText(CONTROL_ID_DAT_NAME_LABEL,
                        IntToString(item.romSet, 0) + "-" + item.folder + "-" + item.file + ".dat");
  owner->SetControlText(CONTROL_ID_FILE_ID_DISPLAY, IntToString(item.fileId, 0));
  romSet = item.romSet;
  folder = item.folder;
  file = item.file;
  return true;
}

void CMODEL_SLOT::LoadDatBytes(const uint8_t* bytes, uint32_t size, uint8_t resetMotions) {
  if (index == SLOT_MODEL && model != nullptr)
    model->ResetModel(resetMotions);
  else
    Clear();

  if (model != nullptr) {
    switch (index) {
      case SLOT_HEAD:
        model->faceHideLevel = 0;
        break;
      case SLOT_BODY:
        model->hideHands = 0;
        model->hideLowFace = 0;
        break;
      case SLOT_LEGS:
        model->hideFeet = 0;
        break;
      case SLOT_FEET:
        model->hideLegs = 0;
        break;
      default:
        break;
    }
  }

  CDAT_CHUNK_WALKER walker(bytes, size);
  CDAT_CHUNK chunk;
  while (walker.Next(chunk)) {
    switch (chunk.type) {
      case CHUNK_TYPE_ITEM_ATTRIBUTES:
        LoadItemAttributes(chunk);
        break;
      case CHUNK_TYPE_TEXTURE:
        LoadTextureChunk(chunk);
        break;
      case CHUNK_TYPE_SKELETON:
        if (index == SLOT_MODEL) LoadSkeletonChunk(chunk);
        break;
      case CHUNK_TYPE_MESH:
        LoadMeshChunk(chunk);
        break;
      default:
        break;
    }
  }

  if (index == SLOT_MODEL && model != nullptr) model->FinishSkeleton();
  RefreshCaches();
}

void CMODEL_SLOT::LoadItemAttributes(const CDAT_CHUNK& chunk) {
  if (model == nullptr || !chunk.Has(16, 10)) return;  // bytes 19 to 25 must be there
  const uint8_t* s = chunk.start;
  switch (index) {
    case SLOT_MAIN:
      model->mainWeaponType = s[19];
      model->mainWeaponType2 = s[22];
      break;
    case SLOT_SUB:
      model->subWeaponFlag = s[21];
      model->subWeaponType = s[19];
      break;
    case SLOT_BODY:
      model->bodyVariant = s[25];
      break;
    default:
      break;
  }
}

void CMODEL_SLOT::LoadTextureChunk(const CDAT_CHUNK& chunk) {
  if (!chunk.Has(0, 77)) return;  // name, size and format word
  if (textures.size() >= MAX_SLOT_TEXTURES) return;  // beyond what a part can address
  const uint8_t* s = chunk.start;
  const uint32_t width = ReadU32LE(s + 37);
  const uint32_t height = ReadU32LE(s + 41);
  if (width < 16 || width > 4096 || height < 16 || height > 4096) return;

  CTEXTURE_ENTRY entry;
  std::memcpy(entry.name, s + 17, sizeof entry.name);
  entry.texture = nullptr;

  CTEXTURE_FACTORY* factory = owner != nullptr ? owner->GetTextureFactory() : nullptr;
  const uint32_t format = ReadU32LE(s + 73);
  const bool dxt3 = format == DAT_FORMAT_DXT3;
  const bool dxt1 = format == DAT_FORMAT_DXT1;

  // The image must lie in the chunk; otherwise the entry keeps its name and holds no texture.
  uint64_t rowBytes = 0;  // bytes of one row of the level as we write it
  uint32_t rows = 0;
  bool imageInChunk = false;
  if (dxt3 || dxt1) {
    rowBytes = static_cast<uint64_t>(width / 4) * (dxt3 ? 16u : 8u);
    rows = height / 4;
    imageInChunk = chunk.Has(85, rowBytes * rows);
  } else {
    rowBytes = static_cast<uint64_t>(width) * 4u;
    rows = height;
    imageInChunk = chunk.Has(73, 1024u + static_cast<uint64_t>(width) * height);
  }

  if (imageInChunk && factory != nullptr) {
    IDirect3DTexture8* texture = nullptr;
    const uint32_t d3dFormat =
        dxt3 ? TEXTURE_FORMAT_DXT3 : (dxt1 ? TEXTURE_FORMAT_DXT1 : TEXTURE_FORMAT_A8R8G8B8);
    if (factory->CreateTexture(width, height, d3dFormat, &texture) >= 0 && texture != nullptr) {
      uint8_t* bits = nullptr;
      int32_t pitch = 0;
      if (factory->LockLevel0(texture, &bits, &pitch)) {
        const bool fits = bits != nullptr && pitch > 0 && static_cast<uint64_t>(pitch) >= rowBytes;
        if (fits) {
          if (dxt3 || dxt1) {
            const uint8_t* src = s + 85;
            for (uint32_t r = 0; r < rows; ++r)
              std::memcpy(bits + static_cast<size_t>(pitch) * r, src + rowBytes * r,
                          static_cast<size_t>(rowBytes));
          } else {
            const uint8_t* palette = s + 73;
            const uint8_t* indices = s + 1097;
            // Stored rows run from the bottom of the image up.
            for (uint32_t y = 0; y < height; ++y) {
              uint8_t* dst = bits + static_cast<size_t>(pitch) * (height - 1 - y);
              const uint8_t* row = indices + static_cast<size_t>(y) * width;
              for (uint32_t x = 0; x < width; ++x)
                std::memcpy(dst + 4u * x, palette + 4u * row[x], 4);  // 0xAARRGGBB, LE
            }
          }
        }
        factory->UnlockLevel0(texture);
        if (fits)
          entry.texture = texture;
        else
          factory->ReleaseTexture(texture);
      } else {
        factory->ReleaseTexture(texture);
      }
    }
  }
  textures.push_back(entry);
}

void CMODEL_SLOT::LoadSkeletonChunk(const CDAT_CHUNK& chunk) {
  if (model == nullptr || !chunk.Has(16, 4)) return;
  const uint8_t* s = chunk.start;
  const uint32_t count = ReadU16LE(s + 18);
  if (!chunk.Has(20, 30u * static_cast<uint64_t>(count))) return;  // records cut off
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = s + 20 + 30u * i;
    CBONE bone;
    bone.parent = r[0];
    const D3DXQUATERNION q(ReadF32LE(r + 2), ReadF32LE(r + 6), ReadF32LE(r + 10),
                           ReadF32LE(r + 14));
    D3DXMATRIX rotation, translation;
    D3DXMatrixRotationQuaternion(&rotation, &q);
    D3DXMatrixTranslation(&translation, ReadF32LE(r + 18), ReadF32LE(r + 22), ReadF32LE(r + 26));
    D3DXMatrixMultiply(&bone.localMatrix, &rotation, &translation);
    bone.worldMatrix = bone.localMatrix;
    model->AddBone(bone);
  }
}

void CMODEL_SLOT::LoadMeshChunk(const CDAT_CHUNK& chunk) {
  if (!chunk.Has(0, 50)) return;  // header through the vertex-data offset
  const uint8_t* s = chunk.start;
  const uint8_t flags = s[18];
  const uint8_t meshKind = s[19];
  const bool boneTable = (flags & 0x80) != 0;
  const bool normals = (flags & 0x7F) == 0;
  const uint64_t commandAt = MeshBlock(ReadU32LE(s + 22));
  const uint64_t boneTableAt = MeshBlock(ReadU32LE(s + 28));
  const uint64_t countsAt = MeshBlock(ReadU32LE(s + 34));
  const uint64_t boneWordsAt = MeshBlock(ReadU32LE(s + 40));
  const uint64_t vertexAt = MeshBlock(ReadU32LE(s + 46));

  if (!chunk.Has(countsAt, 4)) return;
  const uint32_t ns = ReadU16LE(s + countsAt);
  const uint32_t nb = ReadU16LE(s + countsAt + 2);
  // Tagged 16-bit indices cannot address more.
  if (ns > MAX_SINGLE_VERTICES || nb > MAX_BLEND_VERTICES) return;
  const uint64_t singleStride = normals ? 24 : 12;
  const uint64_t blendStride = normals ? 56 : 32;
  if (!chunk.Has(boneWordsAt, 4u * static_cast<uint64_t>(ns + nb))) return;
  if (!chunk.Has(vertexAt, singleStride * ns + blendStride * nb)) return;

  // A 7-bit bone number, through the bone table when the mesh has one.
  bool bonesOk = true;
  auto mapBone = [&](uint32_t number) -> uint16_t {
    if (!boneTable) return static_cast<uint16_t>(number);
    const uint64_t at = boneTableAt + 2u * number;
    if (!chunk.Has(at, 2)) {
      bonesOk = false;
      return 0;
    }
    return ReadU16LE(s + at);
  };
  struct DecodedWord {
    uint16_t bone, mirrorBone;
    uint8_t axis;
  };
  auto decode = [&](uint32_t wordIndex) -> DecodedWord {
    const uint16_t w = ReadU16LE(s + boneWordsAt + 2u * wordIndex);
    DecodedWord d;
    d.bone = mapBone(w & 0x7Fu);
    d.mirrorBone = mapBone((w >> 7) & 0x7Fu);
    d.axis = static_cast<uint8_t>(w >> 14);
    return d;
  };

  CMESH mesh;
  mesh.mirror = ReadU16LE(s + 20) != 0 ? 1 : 0;
  mesh.singleVertices.resize(ns);
  mesh.blendVertices.resize(nb);
  const uint8_t* v = s + vertexAt;
  for (uint32_t k = 0; k < ns; ++k, v += singleStride) {
    CVERTEX_SINGLE& out = mesh.singleVertices[k];
    out.position = D3DXVECTOR3(ReadF32LE(v), ReadF32LE(v + 4), ReadF32LE(v + 8));
    out.normal = normals ? D3DXVECTOR3(ReadF32LE(v + 12), ReadF32LE(v + 16), ReadF32LE(v + 20))
                         : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const DecodedWord d = decode(2u * k);
    out.bone = d.bone;
    out.mirrorBone = d.mirrorBone;
    out.mirrorAxis = d.axis;
  }
  for (uint32_t k = 0; k < nb; ++k, v += blendStride) {
    CVERTEX_BLEND& out = mesh.blendVertices[k];
    float f[14] = {};
    for (int i = 0; i < (normals ? 14 : 8); ++i) f[i] = ReadF32LE(v + 4 * i);
    // Stored interleaved: x1 x2 y1 y2 z1 z2 w1 w2, then n1x n2x n1y n2y n1z n2z.
    out.position1 = D3DXVECTOR4(f[0], f[2], f[4], f[6]);
    out.position2 = D3DXVECTOR4(f[1], f[3], f[5], f[7]);
    out.normal1 = D3DXVECTOR3(f[8], f[10], f[12]);
    out.normal2 = D3DXVECTOR3(f[9], f[11], f[13]);
    const DecodedWord d1 = decode(2u * (ns + k));
    const DecodedWord d2 = decode(2u * (ns + k) + 1u);
    out.bone1 = d1.bone;
    out.bone2 = d2.bone;
    out.mirrorBone1 = d1.mirrorBone;
    out.mirrorBone2 = d2.mirrorBone;
    out.mirrorAxis1 = d1.axis;
    out.mirrorAxis2 = d2.axis;
  }
  if (!bonesOk) return;  // a bone-table entry outside the chunk

  if (model != nullptr) {
    switch (index) {
      case SLOT_HEAD:
        if (meshKind < 10) model->faceHideLevel |= meshKind;
        break;
      case SLOT_BODY:
        if (meshKind == 4) model->hideLowFace = 1;
        if (meshKind == 18) model->hideHands = 1;
        break;
      case SLOT_LEGS:
        if (meshKind >= 34) model->hideFeet = 1;
        break;
      case SLOT_FEET:
        if (meshKind >= 50) model->hideLegs = 1;
        break;
      default:
        break;
    }
  }

  // A DAT index to a tagged triangle index; one that names no vertex of the mesh is marked.
  auto convert = [&](uint32_t i) -> uint16_t {
    if (i < ns) return static_cast<uint16_t>(i);
    if (i - ns < nb) return static_cast<uint16_t>((i - ns) | BLEND_VERTEX_FLAG);
    return INVALID_VERTEX_INDEX;
  };

  uint8_t textureIndex = 0;
  uint8_t material[44] = {};
  CMESH_COMMAND_WALKER walker(chunk, commandAt);
  CMESH_COMMAND command;
  while (walker.Next(command)) {
    const uint8_t* c = command.head;
    const uint32_t n = command.count;
    if (IsMaterialCommand(command.code)) {
      std::memcpy(material, c + 2, 44);
    } else if (IsTextureCommand(command.code)) {
      const size_t limit = textures.size() < MAX_SLOT_TEXTURES ? textures.size() : MAX_SLOT_TEXTURES;
      for (size_t t = 0; t < limit; ++t) {
        if (std::memcmp(textures[t].name, c + 2, 16) == 0) {
          textureIndex = static_cast<uint8_t>(t);
          break;
        }
      }
    } else if (command.code == MESH_COMMAND_TRIANGLES) {
      CMESH_PART part(textureIndex, material);
      part.triangles.resize(n);
      for (uint32_t j = 0; j < n; ++j) {
        const uint8_t* r = c + 4 + 30u * j;
        CTRIANGLE& tri = part.triangles[j];
        for (int k = 0; k < 3; ++k) {
          tri.indices[k] = convert(ReadU16LE(r + 2 * k));
          tri.uv[k][0] = ReadF32LE(r + 6 + 8 * k);
          tri.uv[k][1] = ReadF32LE(r + 10 + 8 * k);
        }
      }
      mesh.parts.push_back(std::move(part));
    } else if (command.code == MESH_COMMAND_STRIP) {
      CMESH_PART part(textureIndex, material);
      if (n > 0) {
        // Strip vertices: the three of the first record, then one per further record.
        std::vector<uint16_t> index(n + 2);
        std::vector<float> uv(2u * (n + 2));
        const uint8_t* r = c + 4;
        for (int k = 0; k < 3; ++k) {
          index[k] = convert(ReadU16LE(r + 2 * k));
          uv[2 * k] = ReadF32LE(r + 6 + 8 * k);
          uv[2 * k + 1] = ReadF32LE(r + 10 + 8 * k);
        }
        for (uint32_t j = 3; j < n + 2; ++j) {
          const uint8_t* e = r + 30 + 10u * (j - 3);
          index[j] = convert(ReadU16LE(e));
          uv[2 * j] = ReadF32LE(e + 2);
          uv[2 * j + 1] = ReadF32LE(e + 6);
        }
        part.triangles.resize(n);
        for (uint32_t j = 0; j < n; ++j) {
          const uint32_t corner[3] = {j, (j & 1) ? j + 2 : j + 1, (j & 1) ? j + 1 : j + 2};
          CTRIANGLE& tri = part.triangles[j];
          for (int k = 0; k < 3; ++k) {
            tri.indices[k] = index[corner[k]];
            tri.uv[k][0] = uv[2 * corner[k]];
            tri.uv[k][1] = uv[2 * corner[k] + 1];
          }
        }
      }
      mesh.parts.push_back(std::move(part));
    }
    // The two skipped record kinds make nothing.
  }
  meshes.push_back(std::move(mesh));
}
