// DAT files built in memory from the chunk formats (meshes, textures, bones, motions), and the
// one fake application host of the model, motion and export tests, their fuzz targets and
// benchmarks, with a texture factory that keeps texture levels in memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/character_model.h"
#include "model/model_host.h"

namespace modeltest {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void PutF32(Bytes& b, size_t at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(b, at, v);
}
inline void AppendU16(Bytes& b, uint16_t v) { PutU16(b, b.size(), v); }
inline void AppendF32(Bytes& b, float f) { PutF32(b, b.size(), f); }

// Chunk bytes: header (name, type and length word) then `content`, which holds the chunk from
// offset 16 on; padded to a multiple of 16.
inline Bytes Chunk(uint8_t type, const Bytes& content, const char* name = "test") {
  size_t length = (16 + content.size() + 15) / 16 * 16;
  Bytes c(length, 0);
  std::memcpy(c.data(), name, strnlen(name, 4));
  PutU32(c, 4, uint32_t(type) | uint32_t(length / 16) << 7);
  if (!content.empty()) std::memcpy(c.data() + 16, content.data(), content.size());
  return c;
}

inline Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline void Name16(uint8_t out[16], const char* name) {
  std::memset(out, 0, 16);
  std::memcpy(out, name, strnlen(name, 16));
}

const uint32_t DXT1_WORD = 0x44585431u;
const uint32_t DXT3_WORD = 0x44585433u;

// Texture chunk with block data (DXT1/DXT3 word) or, for any other word, palette + indices.
inline Bytes TextureChunk(const char* name, uint32_t width, uint32_t height, uint32_t formatWord,
                          const Bytes& image) {
  Bytes c(85 - 16, 0);  // content offset = chunk offset - 16
  uint8_t n[16];
  Name16(n, name);
  std::memcpy(c.data() + 1, n, 16);
  PutU32(c, 37 - 16, width);
  PutU32(c, 41 - 16, height);
  if (formatWord == DXT1_WORD || formatWord == DXT3_WORD) {
    PutU32(c, 73 - 16, formatWord);
    c.insert(c.end(), image.begin(), image.end());
  } else {
    c.resize(73 - 16);
    c.insert(c.end(), image.begin(), image.end());  // palette (1024 bytes) then indices
  }
  return Chunk(0x20, c, "tex ");
}

// Paletted image bytes: palette entry i = 0xFF000000 | i, then the index rows as given.
inline Bytes PaletteImage(uint32_t width, uint32_t height) {
  Bytes b;
  for (uint32_t i = 0; i < 256; ++i) PutU32(b, b.size(), 0xFF000000u | (i * 0x010203u));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) b.push_back(uint8_t(y * 7 + x));
  return b;
}

struct BoneDesc {
  uint8_t parent;
  float q[4];
  float t[3];
};

inline Bytes SkeletonChunk(const std::vector<BoneDesc>& bones, int countOverride = -1) {
  Bytes c(4, 0);
  PutU16(c, 2, uint16_t(countOverride >= 0 ? countOverride : int(bones.size())));
  for (const BoneDesc& b : bones) {
    c.push_back(b.parent);
    c.push_back(0);
    for (float f : b.q) AppendF32(c, f);
    for (float f : b.t) AppendF32(c, f);
  }
  return Chunk(0x29, c, "bone");
}

struct SingleDesc {
  float p[3];
  float n[3];
  uint16_t word;  // bone | mirrorBone << 7 | axis << 14
};
struct BlendDesc {
  float p1[4];  // x, y, z, weight
  float p2[4];
  float n1[3];
  float n2[3];
  uint16_t word1, word2;
};

inline uint16_t BoneWord(uint16_t bone, uint16_t mirrorBone, uint16_t axis) {
  return uint16_t(bone | mirrorBone << 7 | axis << 14);
}

// Mesh command list helpers.
struct Commands {
  Bytes b;
  Commands& Material(uint8_t hideClass, float specular) {
    AppendU16(b, 0x8010);
    Bytes block(44, 0);  // counted from the n word
    block[13] = hideClass;
    PutF32(block, 40, specular);
    b.insert(b.end(), block.begin(), block.end());
    return *this;
  }
  Commands& Texture(const char* name) {
    AppendU16(b, 0x8000);
    uint8_t n[16];
    Name16(n, name);
    b.insert(b.end(), n, n + 16);
    return *this;
  }
  struct Tri {
    uint16_t i[3];
    float uv[6];
  };
  Commands& List(const std::vector<Tri>& tris) {
    AppendU16(b, 0x0054);
    AppendU16(b, uint16_t(tris.size()));
    for (const Tri& t : tris) {
      for (uint16_t i : t.i) AppendU16(b, i);
      for (float f : t.uv) AppendF32(b, f);
    }
    return *this;
  }
  // Strip of n triangles over strip vertices given as (index, u, v).
  struct StripVertex {
    uint16_t i;
    float u, v;
  };
  Commands& Strip(const std::vector<StripVertex>& sv, uint16_t n) {
    AppendU16(b, 0x5453);
    AppendU16(b, n);
    for (int k = 0; k < 3; ++k) AppendU16(b, sv[k].i);
    for (int k = 0; k < 3; ++k) {
      AppendF32(b, sv[k].u);
      AppendF32(b, sv[k].v);
    }
    for (size_t j = 3; j < sv.size(); ++j) {
      AppendU16(b, sv[j].i);
      AppendF32(b, sv[j].u);
      AppendF32(b, sv[j].v);
    }
    return *this;
  }
  Commands& Raw(const Bytes& raw) {
    b.insert(b.end(), raw.begin(), raw.end());
    return *this;
  }
  Commands& End() {
    AppendU16(b, 0xFFFF);
    AppendU16(b, 0);
    return *this;
  }
};

struct MeshDesc {
  uint8_t flags = 0;  // bit 7 bone table, bits 0-6 non-zero = no normals
  uint8_t kind = 0;
  uint16_t mirror = 0;
  std::vector<uint16_t> boneTable;
  std::vector<SingleDesc> singles;
  std::vector<BlendDesc> blends;
  Commands commands;
};

inline void AlignWord(Bytes& c) {
  if (c.size() % 2) c.push_back(0);
}

inline Bytes MeshChunk(const MeshDesc& m) {
  const bool normals = (m.flags & 0x7F) == 0;
  Bytes c(34, 0);  // content: chunk offsets 16..49 are the header
  c[2] = m.flags;
  c[3] = m.kind;
  PutU16(c, 4, m.mirror);
  auto here = [&c]() { return uint32_t(c.size() / 2); };  // words from chunk offset 16
  PutU32(c, 18, here());                                  // vertex counts
  AppendU16(c, uint16_t(m.singles.size()));
  AppendU16(c, uint16_t(m.blends.size()));
  PutU32(c, 12, here());  // bone table
  for (uint16_t e : m.boneTable) AppendU16(c, e);
  PutU32(c, 24, here());  // bone words
  for (const SingleDesc& s : m.singles) {
    AppendU16(c, s.word);
    AppendU16(c, 0);
  }
  for (const BlendDesc& s : m.blends) {
    AppendU16(c, s.word1);
    AppendU16(c, s.word2);
  }
  PutU32(c, 30, here());  // vertex data
  for (const SingleDesc& s : m.singles) {
    for (float f : s.p) AppendF32(c, f);
    if (normals)
      for (float f : s.n) AppendF32(c, f);
  }
  for (const BlendDesc& s : m.blends) {
    for (int k = 0; k < 4; ++k) {
      AppendF32(c, s.p1[k]);
      AppendF32(c, s.p2[k]);
    }
    if (normals)
      for (int k = 0; k < 3; ++k) {
        AppendF32(c, s.n1[k]);
        AppendF32(c, s.n2[k]);
      }
  }
  PutU32(c, 6, here());  // command list
  c.insert(c.end(), m.commands.b.begin(), m.commands.b.end());
  return Chunk(0x2A, c, "mesh");
}

// A quad from -0.5 to 0.5 in x and y on z = 0, facing -z, over four vertices of bone 0, its two
// triangles textured with `texture`.
inline MeshDesc QuadMesh(const char* texture) {
  MeshDesc mesh;
  const uint16_t bone0 = BoneWord(0, 0, 0);
  mesh.singles = {SingleDesc{{-0.5f, -0.5f, 0}, {0, 0, -1}, bone0},
                  SingleDesc{{0.5f, -0.5f, 0}, {0, 0, -1}, bone0},
                  SingleDesc{{-0.5f, 0.5f, 0}, {0, 0, -1}, bone0},
                  SingleDesc{{0.5f, 0.5f, 0}, {0, 0, -1}, bone0}};
  mesh.commands.Texture(texture)
      .List({{{0, 1, 2}, {0, 0, 1, 0, 0, 1}}, {{1, 3, 2}, {1, 0, 1, 1, 0, 1}}})
      .End();
  return mesh;
}

// Item attribute chunk with the bytes at chunk offsets 19, 21, 22 and 25.
inline Bytes ItemChunk(uint8_t at19, uint8_t at21, uint8_t at22, uint8_t at25) {
  Bytes c(16, 0);
  c[19 - 16] = at19;
  c[21 - 16] = at21;
  c[22 - 16] = at22;
  c[25 - 16] = at25;
  return Chunk(0x45, c, "item");
}

// One motion track record: value indices and constants of rotation x y z w, translation, scale.
struct Track {
  uint32_t bone = 0;
  int32_t index[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  float constant[10] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1};
};

// A motion chunk (type 0x2B) with its track records and value floats.
inline Bytes MotionChunk(const char* name, uint16_t frames, float speed,
                         const std::vector<Track>& tracks, const std::vector<float>& values = {}) {
  Bytes body(10 + 84 * tracks.size() + 4 * values.size(), 0);
  // body offset = chunk offset - 16
  PutU16(body, 2, uint16_t(tracks.size()));
  PutU16(body, 4, frames);
  PutF32(body, 6, speed);
  static const int indexWords[10] = {1, 2, 3, 4, 9, 10, 11, 15, 16, 17};
  static const int constantWords[10] = {5, 6, 7, 8, 12, 13, 14, 18, 19, 20};
  for (size_t t = 0; t < tracks.size(); ++t) {
    const size_t rec = 10 + 84 * t;
    PutU32(body, rec, tracks[t].bone);
    for (int c = 0; c < 10; ++c) {
      PutU32(body, rec + 4 * indexWords[c], uint32_t(tracks[t].index[c]));
      PutF32(body, rec + 4 * constantWords[c], tracks[t].constant[c]);
    }
  }
  for (size_t v = 0; v < values.size(); ++v)
    PutF32(body, 10 + 84 * tracks.size() + 4 * v, values[v]);
  return Chunk(0x2B, body, name);
}

// A motion chunk whose tracks are all constant (bone = track number).
inline Bytes SimpleMotion(const char* name, uint16_t frames, uint16_t trackCount,
                          float speed = 1.0f) {
  std::vector<Track> tracks(trackCount);
  for (uint16_t t = 0; t < trackCount; ++t) tracks[t].bone = t;
  return MotionChunk(name, frames, speed, tracks);
}

// Texture levels in memory; the handle is the record's address.
class FakeTextureFactory : public CTEXTURE_FACTORY {
 public:
  struct Texture {
    uint32_t width, height, format;
    int32_t pitch;
    Bytes bits;
    int locks = 0, unlocks = 0;
  };
  bool failCreate = false;
  bool failLock = false;
  int32_t pitchExtra = 0;  // added to the tight row pitch (negative: too small)
  uint64_t maxTexels = 0;  // larger textures fail to be created; 0 = no limit
  std::vector<std::unique_ptr<Texture>> all;

  int32_t CreateTexture(uint32_t width, uint32_t height, uint32_t format,
                        IDirect3DTexture8** texture) override {
    *texture = nullptr;
    if (failCreate || (maxTexels != 0 && uint64_t(width) * height > maxTexels)) return -1;
    auto t = std::make_unique<Texture>();
    t->width = width;
    t->height = height;
    t->format = format;
    uint32_t rows = height;
    int32_t row = int32_t(width * 4);
    if (format == TEXTURE_FORMAT_DXT1 || format == TEXTURE_FORMAT_DXT3) {
      rows = (height + 3) / 4;
      row = int32_t((width + 3) / 4 * (format == TEXTURE_FORMAT_DXT1 ? 8 : 16));
    }
    t->pitch = row + pitchExtra;
    t->bits.assign(size_t(row + (pitchExtra > 0 ? pitchExtra : 0)) * rows, 0xCD);
    *texture = reinterpret_cast<IDirect3DTexture8*>(t.get());
    all.push_back(std::move(t));
    return 0;
  }
  bool LockLevel0(IDirect3DTexture8* texture, uint8_t** bits, int32_t* pitch) override {
    Texture* t = Find(texture);
    if (t == nullptr || failLock) return false;
    ++t->locks;
    *bits = t->bits.data();
    *pitch = t->pitch;
    return true;
  }
  void UnlockLevel0(IDirect3DTexture8* texture) override {
    if (Texture* t = Find(texture)) ++t->unlocks;
  }
  // A released texture is forgotten; releasing an unknown handle is counted as a fault.
  void ReleaseTexture(IDirect3DTexture8* texture) override {
    for (size_t i = 0; i < all.size(); ++i)
      if (reinterpret_cast<IDirect3DTexture8*>(all[i].get()) == texture) {
        all.erase(all.begin() + long(i));
        return;
      }
    ++badReleases;
  }
  Texture* Find(IDirect3DTexture8* texture) {
    for (auto& t : all)
      if (reinterpret_cast<IDirect3DTexture8*>(t.get()) == texture) return t.get();
    return nullptr;
  }
  int Live() const { return int(all.size()); }
  int badReleases = 0;
};

// The application's services over an in-memory file set; DAT paths are
// "romSet/folder/file.dat". Hosts over real files override ReadWholeFile and MakeDatPath.
class FakeHost : public CMODEL_HOST {
 public:
  std::map<std::string, Bytes> files;  // by DAT path
  std::vector<std::string> reads;      // every path asked for, in order
  struct Resolved {
    uint8_t romSet;
    std::string folder, file;
  };
  std::map<int32_t, Resolved> fileIds;
  std::map<int, std::string> texts;
  std::vector<std::string> info;
  std::set<unsigned> checked;
  float msPerFrame = 40.0f;
  float speedFactor = 1.0f;
  bool noFactory = false;
  FakeTextureFactory factory;
  CTEXTURE_FACTORY* device = nullptr;  // when set, textures go there instead of to `factory`

  static std::string Path(uint8_t romSet, const std::string& folder, const std::string& file) {
    return std::to_string(romSet) + "/" + folder + "/" + file + ".dat";
  }
  // Stores a DAT under ROM set 1 and the given numbers.
  void AddDat(const std::string& folder, const std::string& file, const Bytes& bytes) {
    files[Path(1, folder, file)] = bytes;
  }

  bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                     uint32_t& size) override {
    reads.push_back(path);
    auto it = files.find(path);
    if (it == files.end()) {
      info.push_back("The file " + path + " could not be found.");
      return false;
    }
    bytes = it->second;
    size = uint32_t(bytes.size());
    return true;
  }
  std::string MakeDatPath(const CDAT_ITEM& item) override {
    if (item.romSet == 0) return "";
    return Path(item.romSet, item.folder, item.file);
  }
  bool ResolveItemFile(CDAT_ITEM& item) override {
    auto it = fileIds.find(item.fileId);
    if (it == fileIds.end()) {
      item.romSet = 1;
      return false;
    }
    item.romSet = it->second.romSet;
    item.folder = it->second.folder;
    item.file = it->second.file;
    return true;
  }
  void ResolveItemFileId(CDAT_ITEM& item) override {
    item.fileId = -1;
    for (auto& e : fileIds)
      if (e.second.romSet == item.romSet && e.second.folder == item.folder &&
          e.second.file == item.file)
        item.fileId = e.first;
  }
  void ShowInfo(const char* text) override { info.push_back(text ? text : "<help>"); }
  void SetControlText(int controlId, const std::string& text) override { texts[controlId] = text; }
  bool IsMenuChecked(unsigned commandId) override { return checked.count(commandId) != 0; }
  int GetControlValue(int) override { return 0; }
  float GetMsPerFrame() override { return msPerFrame; }
  float GetMotionSpeedFactor() override { return speedFactor; }
  CTEXTURE_FACTORY* GetTextureFactory() override {
    if (noFactory) return nullptr;
    return device != nullptr ? device : &factory;
  }
};

inline CDAT_ITEM Item(const std::string& folder, const std::string& file, uint8_t romSet = 1) {
  CDAT_ITEM item;
  item.romSet = romSet;
  item.folder = folder;
  item.file = file;
  return item;
}

}  // namespace modeltest
