// The character being shown: ten part slots skinned against one skeleton, the motion list, the
// key table of the motion being played and its playback state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx/d3dx8.h"
#include "model/dat_item.h"
#include "model/model_host.h"

struct IDirect3DDevice8;
class CCHARACTER_MODEL;
struct CDAT_CHUNK;

static const uint8_t MODEL_SLOT_COUNT = 10;
// Slot order: 0 race or NPC model (holds the skeleton), then the nine parts.
enum : uint8_t {
  SLOT_MODEL = 0,
  SLOT_FACE = 1,
  SLOT_HEAD = 2,
  SLOT_BODY = 3,
  SLOT_HANDS = 4,
  SLOT_LEGS = 5,
  SLOT_FEET = 6,
  SLOT_MAIN = 7,
  SLOT_SUB = 8,
  SLOT_RANGED = 9,
};

// Bit 15 of a triangle index: the index names a two-bone vertex.
static const uint16_t BLEND_VERTEX_FLAG = 0x8000;
// Stored for a triangle corner whose index in the DAT names no vertex of its mesh. The loader
// keeps at most 32767 two-bone vertices per mesh, so this never names a real vertex.
static const uint16_t INVALID_VERTEX_INDEX = 0xFFFF;
// Limits of a mesh the 16-bit tagged indices can address.
static const uint32_t MAX_SINGLE_VERTICES = 32768;
static const uint32_t MAX_BLEND_VERTICES = 32767;
// The 8-bit texture index of a part addresses at most this many textures per slot.
static const uint32_t MAX_SLOT_TEXTURES = 256;

static const uint32_t WIREFRAME_COLOR = 0xFF00FF00u;
static const uint32_t SOLID_COLOR = 0xFFFFFFFFu;

struct CTEXTURE_ENTRY {
  uint8_t name[16];                      // compared byte for byte by the mesh texture commands
  IDirect3DTexture8* texture = nullptr;  // owned by the slot; null when creation failed
};

struct CVERTEX_SINGLE {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;  // 0 when the mesh stores no normals
  uint16_t bone;
  uint16_t mirrorBone;
  uint8_t mirrorAxis;  // 1 x, 2 y, 3 z, anything else none
};

struct CVERTEX_BLEND {
  D3DXVECTOR4 position1;  // x, y, z, weight
  D3DXVECTOR4 position2;
  D3DXVECTOR3 normal1;
  D3DXVECTOR3 normal2;
  uint16_t bone1;
  uint16_t bone2;
  uint16_t mirrorBone1;
  uint16_t mirrorBone2;
  uint8_t mirrorAxis1;
  uint8_t mirrorAxis2;
};

struct CTRIANGLE {
  uint16_t indices[3];  // bit 15 clear: single-bone vertex; set: two-bone vertex (bits 0-14)
  float uv[3][2];
};

class CMESH_PART {
 public:
  // Hide class from byte 13 of the material block, specular from the float at byte 40.
  CMESH_PART(uint8_t textureIndex, const uint8_t materialBlock[44]);

  int32_t TriangleCount() const { return static_cast<int32_t>(triangles.size()); }
  // Fills corners from the triangles, for a mesh of the given vertex counts.
  void IndexCorners(int32_t singleCount, int32_t blendCount);

  uint8_t texIndex;
  uint8_t hideClass;
  uint8_t specular;
  std::vector<CTRIANGLE> triangles;
  // Per triangle corner, in triangle order, its vertex in the mesh's skinned vertices (see
  // CSKINNED_VERTEX): single-bone vertex i at i, two-bone vertex j at single count + j, and a
  // corner that names no vertex at single count + blend count. Filled by CMESH::IndexCorners.
  std::vector<uint32_t> corners;
};

class CMESH {
 public:
  int32_t SingleCount() const { return static_cast<int32_t>(singleVertices.size()); }
  int32_t BlendCount() const { return static_cast<int32_t>(blendVertices.size()); }
  int32_t PartCount() const { return static_cast<int32_t>(parts.size()); }
  // Indexes every part's corners against this mesh's vertices; done once its vertices and
  // triangles are read.
  void IndexCorners();

  uint8_t mirror = 0;  // drawn a second time through the mirror bones and axes
  std::vector<CVERTEX_SINGLE> singleVertices;
  std::vector<CVERTEX_BLEND> blendVertices;
  std::vector<CMESH_PART> parts;
};

struct CBONE {
  uint16_t parent;  // 0 also for the root
  D3DXMATRIX localMatrix;
  D3DXMATRIX worldMatrix;  // bind pose after loading, the current pose after every frame
};

struct CMOTION_ENTRY {
  uint8_t category;
  // The chunk's four letters and the running number in at least four digits ("%s%04d");
  // room for a running number of up to ten digits.
  char name[16];
  uint16_t tracks;
  uint16_t frames;
  float speed;
  uint8_t romSet;
  std::string folder;
  std::string file;
  int32_t trackOffset;  // byte offset of the first track record in the DAT
};

struct CMOTION_KEY {
  uint16_t bone;
  D3DXQUATERNION rotation;
  D3DXVECTOR3 translation;
  D3DXVECTOR3 scale;
};

// One playable combination of motions offered in the motion list.
class CMOTION_GROUP {
 public:
  uint8_t category = 0;
  std::string name;
  std::vector<int32_t> motionIndices;  // into the sorted motion list; [-1] for "None"
};

// A motion chunk of a weapon-skill DAT while its sequence is built.
struct CMOTION_CHUNK {
  char name[8];
  int32_t trackOffset;
  uint32_t position;  // where the name's prefix lies in the "main" chunk; 0xFFFFFFFF if absent
  uint16_t frames;
  uint16_t tracks;
  float speed;
};

// qsort comparators.
int CompareMotionNames(const void* a, const void* b);   // CMOTION_ENTRY
int CompareMotionChunks(const void* a, const void* b);  // CMOTION_CHUNK

struct CRENDER_VERTEX {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  uint32_t color;
  float u;
  float v;
};
static_assert(sizeof(CRENDER_VERTEX) == 36, "vertex stride handed to Direct3D");

// One vertex of a mesh skinned for one pass, laid out as the first 28 bytes of CRENDER_VERTEX:
// a corner is copied from it whole, and its texture coordinates added.
struct CSKINNED_VERTEX {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  uint32_t color;
  uint32_t unused;
};
static_assert(sizeof(CSKINNED_VERTEX) == 32, "two 16-byte halves");

// What the drawing hands to the device, so the drawing order is the same with or without one.
class CMODEL_DRAW_TARGET {
 public:
  virtual ~CMODEL_DRAW_TARGET() = default;
  virtual void SetSpecular(bool enable) = 0;
  virtual void SetTexture(IDirect3DTexture8* texture) = 0;  // stage 0; null = untextured
  virtual void DrawTriangleList(const CRENDER_VERTEX* vertices, uint32_t triangleCount) = 0;
};

class CMODEL_SLOT {
 public:
  CMODEL_SLOT();
  ~CMODEL_SLOT();
  CMODEL_SLOT(const CMODEL_SLOT&) = delete;
  CMODEL_SLOT& operator=(const CMODEL_SLOT&) = delete;

  void Attach(CMODEL_HOST* newOwner, uint8_t newIndex, CCHARACTER_MODEL* newModel);
  // Releases the held textures and empties the slot.
  void Clear();
  // Indexes the corners of every mesh (CMESH::IndexCorners); done at the end of a load.
  void IndexCorners();
  int32_t TextureCount() const { return static_cast<int32_t>(textures.size()); }
  int32_t MeshCount() const { return static_cast<int32_t>(meshes.size()); }
  // True unless some mesh has at least one part.
  bool IsEmpty() const;
  // Reads the item's DAT into this slot; false (slot unchanged) when it cannot be found or read.
  bool LoadDat(CDAT_ITEM& item, uint8_t resetMotions);
  // Parses an already read DAT into this slot (the part of LoadDat after the file read).
  void LoadDatBytes(const uint8_t* bytes, uint32_t size, uint8_t resetMotions);

  CMODEL_HOST* owner = nullptr;
  CCHARACTER_MODEL* model = nullptr;
  uint8_t index = 0;
  uint8_t romSet = 0;  // 0: nothing loaded
  std::string folder;
  std::string file;
  std::vector<CTEXTURE_ENTRY> textures;
  std::vector<CMESH> meshes;

 private:
  void LoadTextureChunk(const CDAT_CHUNK& chunk);
  void LoadSkeletonChunk(const CDAT_CHUNK& chunk);
  void LoadMeshChunk(const CDAT_CHUNK& chunk);
  void LoadItemAttributes(const CDAT_CHUNK& chunk);
  void ReleaseTextures();
};

class CCHARACTER_MODEL {
 public:
  CCHARACTER_MODEL();
  ~CCHARACTER_MODEL();
  CCHARACTER_MODEL(const CCHARACTER_MODEL&) = delete;
  CCHARACTER_MODEL& operator=(const CCHARACTER_MODEL&) = delete;

  // Records and slots.
  void Initialize(CMODEL_HOST* newOwner);
  void ResetModel(uint8_t withMotions);
  uint8_t FindSlotOfItem(const CDAT_ITEM& item) const;  // 10 when no slot holds it
  bool IsSlotEmpty(uint8_t slot) const;
  void AddBone(const CBONE& bone);
  void FinishSkeleton();
  // True when bodyVariant, mainWeaponType or subWeaponFlag changed with the load.
  bool LoadSlot(uint8_t slot, const CDAT_ITEM& item, uint8_t resetMotions);

  // Frame advance and pose.
  void AdvanceFrame();
  void ComputePose();
  void StepFrame(int32_t n);
  std::string GetFrameDisplayText() const;  // "frame:last frame"
  // The state "no motion": empty key table, frame count, tracks per frame and speed 0.
  void SetNoMotion();
  int32_t BoneCount() const { return static_cast<int32_t>(bones.size()); }
  // The motion list holds at most MOTION_LIST_LIMIT (65535) motions.
  uint16_t MotionCount() const { return static_cast<uint16_t>(motions.size()); }

  // Hide rules, skinning and drawing.
  bool IsPartHidden(uint8_t slot, const CMESH_PART& part) const;
  // The corners of one part of the mesh, skinned: 3 x its triangle count vertices into out.
  void SkinMeshPart(CRENDER_VERTEX* out, const CMESH& mesh, const CMESH_PART& part,
                    uint8_t mirrored, uint8_t wireframe) const;
  // Every vertex of a mesh skinned once for one pass, into out[0] .. out[single + blend
  // count]: the single-bone vertices, the two-bone vertices, then the point of a corner that
  // names no vertex (the centre offset, normal 0). Each holds exactly what SkinMeshPart gives
  // the corners of that vertex, with the given colour.
  void SkinMeshVertices(const CMESH& mesh, uint8_t mirrored, uint32_t color,
                        CSKINNED_VERTEX* out) const;
  // Advances the motion and draws every visible part; Draw hands the device to DrawParts.
  void Draw(IDirect3DDevice8* device);
  void DrawParts(CMODEL_DRAW_TARGET& target);

  // Motion list, groups, combination and weapon-skill sequences.
  bool BuildMotionList(const CDAT_ITEM& item, uint8_t byRace);
  void AddMotionDat(std::vector<CDAT_ITEM>& list, int32_t n);
  void BuildMotionGroups(std::vector<CMOTION_GROUP>& groups);
  bool CombineMotions(const std::vector<int32_t>& indices);
  bool LoadMotionSequence(const CDAT_ITEM& item);

  CMODEL_HOST* owner = nullptr;
  CMODEL_SLOT slots[MODEL_SLOT_COUNT];
  std::vector<CBONE> bones;
  std::vector<CMOTION_ENTRY> motions;  // empty after a failed build
  uint8_t motionsSorted = 0;
  std::vector<CMOTION_KEY> keys;  // frame-major: tracksPerFrame x frame + track
  int32_t tracksPerFrame = 0;
  float motionSpeed = 0.0f;
  float currentFrame = 0.0f;
  int32_t frameCount = 0;
  D3DXVECTOR3 centerOffset;
  uint8_t mainWeaponType = 0;
  uint8_t mainWeaponType2 = 0;
  uint8_t subWeaponFlag = 0;
  uint8_t subWeaponType = 0;
  uint8_t bodyVariant = 0;
  uint16_t faceHideLevel = 0;
  uint8_t hideHands = 0;
  uint8_t hideFeet = 0;
  uint8_t hideLegs = 0;
  uint8_t hideLowFace = 0;
  uint8_t paused = 0;

 private:
  std::vector<CRENDER_VERTEX> drawVertices;      // reused by DrawParts from part to part
  std::vector<CSKINNED_VERTEX> skinnedVertices;  // per mesh: plain pass, then mirrored pass
};
