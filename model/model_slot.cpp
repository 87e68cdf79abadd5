// Part slots and the DAT loader: texture, skeleton, mesh and item-attribute chunks. Every count
// and offset read from the file is checked against the chunk before it is used; a chunk whose
// records do not fit is stepped over and everything read before it stays.
#include <cstring>

#include "base/common.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/mesh_records.h"

namespace {

// The parts of other slots that a mesh of this kind hides.
void SetHideFlags(CCHARACTER_MODEL* model, uint8_t slot, uint8_t meshKind) {
  if (model == nullptr) return;
  switch (slot) {
    case SLOT_HEAD:
      // Kinds are combined bit by bit over the meshes of one DAT: kinds 1 and 2 leave level 3.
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

CMESH_PART::CMESH_PART(uint8_t textureIndex, const uint8_t materialBlock[44])
    : texIndex(textureIndex),
      hideClass(materialBlock[13]),
      specular(ReadF32LE(materialBlock + 40) != 0.0f ? 1 : 0) {}

// Turns the file's tagged indices into positions in one combined list, single-bone vertices first
// and two-bone vertices after them. With 100 single and 20 blend vertices, plain index 5 stays 5,
// flagged index 5 becomes 105, and an index out of range becomes 120, one past the last vertex.
void CMESH_PART::IndexCorners(int32_t singleCount, int32_t blendCount) {
  const uint32_t none = static_cast<uint32_t>(singleCount) + static_cast<uint32_t>(blendCount);
  corners.resize(3 * triangles.size());
  for (size_t c = 0; c < corners.size(); ++c) {
    const uint16_t i = triangles[c / 3].indices[c % 3];
    const uint32_t blend = i & 0x7FFFu;
    if ((i & BLEND_VERTEX_FLAG) == 0)
      corners[c] = static_cast<int32_t>(i) < singleCount ? i : none;
    else
      corners[c] = static_cast<int32_t>(blend) < blendCount
                       ? static_cast<uint32_t>(singleCount) + blend
                       : none;
  }
}

void CMESH::IndexCorners() {
  for (CMESH_PART& part : parts) part.IndexCorners(SingleCount(), BlendCount());
}

CMODEL_SLOT::CMODEL_SLOT() { Clear(); }

// Clearing releases textures through the owner, so an attached host must outlive the slot.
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
    // Nulling the pointer keeps a repeated call from releasing the same texture twice.
    entry.texture = nullptr;
  }
}

void CMODEL_SLOT::Clear() {
  romSet = 0;
  folder.clear();
  file.clear();
  // Must run before the vector is cleared, because the entries hold plain pointers and this is
  // where their references are dropped.
  ReleaseTextures();
  textures.clear();
  meshes.clear();
}

void CMODEL_SLOT::IndexCorners() {
  for (CMESH& mesh : meshes) mesh.IndexCorners();
}

// Meshes that have vertices but no parts still count as empty.
bool CMODEL_SLOT::IsEmpty() const {
  for (const CMESH& mesh : meshes)
    if (!mesh.parts.empty()) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Loading

bool CMODEL_SLOT::LoadDat(CDAT_ITEM& item, uint8_t resetMotions) {
  if (owner == nullptr || model == nullptr) return false;
  // An entry with ROM set 0 has no path yet, so the host first tries to find one from its file id.
  if (item.romSet == 0 && !owner->ResolveItemFile(item)) return false;
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  // The file is read before anything is cleared, so a failed read leaves the slot's current
  // content in place.
  if (!ReadItemDat(*owner, item, bytes, size)) return false;

  LoadDatBytes(bytes.empty() ? nullptr : bytes.data(), size, resetMotions);

  // The lookup runs only for an id not yet looked up, and comes before the display below, which
  // shows its result.
  if (item.fileId == CDAT_ITEM::FILE_ID_NOT_LOOKED_UP) owner->ResolveItemFileId(item);
  owner->SetControlText(PANEL_ID_DAT_NAME_LABEL, IntToString(item.romSet, INT_TEXT_SIGNED) + "-" +
                                                     item.folder + "-" + item.file + ".dat");
  owner->SetControlText(PANEL_ID_FILE_ID_DISPLAY, IntToString(item.fileId, INT_TEXT_SIGNED));
  // Stored only now because LoadDatBytes can call Clear, which empties these three fields.
  romSet = item.romSet;
  folder = item.folder;
  file = item.file;
  return true;
}

void CMODEL_SLOT::LoadDatBytes(const uint8_t* bytes, uint32_t size, uint8_t resetMotions) {
  // Only SLOT_MODEL resets through the model and uses resetMotions; any other slot clears just
  // itself.
  if (index == SLOT_MODEL && model != nullptr)
    model->ResetModel(resetMotions);
  else
    Clear();

  // SetHideFlags only ever raises these values, so they go back to zero before the new meshes are
  // read. Otherwise a part hidden by the previous DAT would stay hidden.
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
  // Chunks are handled in file order, which matters for meshes: they look up texture names among
  // the textures loaded so far.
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

  // Runs after the walk, when every skeleton chunk has added its bones.
  if (index == SLOT_MODEL && model != nullptr) model->FinishSkeleton();
  // Needs the finished triangles and vertex counts of all meshes, so it also waits for the end of
  // the walk.
  IndexCorners();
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
  CTEXTURE_HEADER header;
  if (!ReadTextureHeader(chunk, header)) return;
  if (textures.size() >= MAX_SLOT_TEXTURES) return;  // beyond what a part can address

  CTEXTURE_ENTRY entry;
  std::memcpy(entry.name, header.name, sizeof entry.name);
  entry.texture = nullptr;

  CTEXTURE_FACTORY* factory = owner != nullptr ? owner->GetTextureFactory() : nullptr;
  // The image must lie in the chunk; otherwise the entry keeps its name and holds no texture.
  if (header.imageInChunk && factory != nullptr) {
    IDirect3DTexture8* texture = nullptr;
    const uint32_t d3dFormat =
        header.Dxt3() ? TEXTURE_FORMAT_DXT3
                      : (header.Dxt1() ? TEXTURE_FORMAT_DXT1 : TEXTURE_FORMAT_A8R8G8B8);
    if (factory->CreateTexture(header.width, header.height, d3dFormat, &texture) >= 0 &&
        texture != nullptr) {
      uint8_t* bits = nullptr;
      int32_t pitch = 0;
      if (factory->LockLevel0(texture, &bits, &pitch)) {
        // The copy writes rowBytes into each row, so a smaller pitch would make rows overlap. An
        // uncompressed image 256 texels wide needs a pitch of at least 1024.
        const bool fits =
            bits != nullptr && pitch > 0 && static_cast<uint64_t>(pitch) >= header.rowBytes;
        if (fits) ReadTextureImage(chunk, header, bits, pitch);
        // Unlocked whether or not the image was copied, and before the texture is kept or
        // released.
        factory->UnlockLevel0(texture);
        // The entry takes over the reference from CreateTexture; on the other paths it is released
        // here, so none is left without a holder.
        if (fits)
          entry.texture = texture;
        else
          factory->ReleaseTexture(texture);
      } else {
        factory->ReleaseTexture(texture);
      }
    }
  }
  // Added even without a texture, so that parts can still find the name and later textures keep
  // their index.
  textures.push_back(entry);
}

void CMODEL_SLOT::LoadSkeletonChunk(const CDAT_CHUNK& chunk) {
  // These 4 bytes cover the count word at 18; the bone records start right after it, at 20.
  if (model == nullptr || !chunk.Has(16, 4)) return;
  const uint8_t* s = chunk.start;
  const uint32_t count = ReadU16LE(s + 18);
  // A count of 2 needs 60 bytes, offsets 20 to 79. If any record is cut off, no bone of the chunk
  // is added.
  if (!chunk.Has(20, 30u * static_cast<uint64_t>(count))) return;  // records cut off
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = s + 20 + 30u * i;
    CBONE bone;
    bone.parent = r[0];
    // The record holds the parent at byte 0, the quaternion x, y, z, w at 2 to 17 and the
    // translation at 18 to 29; byte 1 is not read.
    const D3DXQUATERNION q(ReadF32LE(r + 2), ReadF32LE(r + 6), ReadF32LE(r + 10),
                           ReadF32LE(r + 14));
    D3DXMATRIX rotation, translation;
    D3DXMatrixRotationQuaternion(&rotation, &q);
    D3DXMatrixTranslation(&translation, ReadF32LE(r + 18), ReadF32LE(r + 22), ReadF32LE(r + 26));
    // D3DX multiplies row vectors from the left, so this rotates first and then moves. The reverse
    // order would rotate the offset too.
    D3DXMatrixMultiply(&bone.localMatrix, &rotation, &translation);
    // Only a starting value: the parent's transform is not applied here.
    bone.worldMatrix = bone.localMatrix;
    model->AddBone(bone);
  }
}

void CMODEL_SLOT::LoadMeshChunk(const CDAT_CHUNK& chunk) {
  CMESH_HEADER header;
  // A refused mesh returns before SetHideFlags, so it hides nothing in other slots.
  if (!ReadMeshHeader(chunk, header)) return;
  CMESH mesh;
  ReadMeshVertices(chunk, header, mesh);
  SetHideFlags(model, index, header.meshKind);
  ReadMeshParts(chunk, header, textures, mesh);
  meshes.push_back(std::move(mesh));
}
