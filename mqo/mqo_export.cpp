#include "mqo/mqo_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/common.h"

namespace {

const char* const NOTE_CRLF = "% done\r\nNote: While saving all input is ignored.";
const char* const NOTE_LF = "% done\nNote: While saving all input is ignored.";

const char* const PC_OBJECT_NAMES[MODEL_SLOT_COUNT] = {
    "sdef:unknown", "sdef:Face", "sdef:Head",    "sdef:Body",    "sdef:Hand",
    "sdef:Leg",     "sdef:Foot", "sdef:Rweapon", "sdef:Lweapon", "sdef:Range"};

// Progress of the export: a line in the Information box at every multiple of the step.
class CPROGRESS {
 public:
  CPROGRESS(CMODEL_HOST* host, int64_t total) : host_(host), total_(total) {
    step_ = total / 100;
    if (step_ == 0) step_ = 1;
  }
  // Counts n units; after each unit that lands on a multiple of the step the box is replaced
  // by prefix + p + note.
  void Add(int64_t n, const char* prefix, const char* note) {
    for (int64_t i = 0; i < n; ++i) {
      ++count_;
      if (count_ % step_ == 0) Show(prefix, note);
    }
  }
  int64_t Percent() const { return total_ == 0 ? 100 : count_ * 100 / total_; }
  void Show(const char* prefix, const char* note) {
    if (host_ != nullptr) {
      const std::string text = prefix +
                               IntToString(static_cast<int32_t>(Percent()), INT_TEXT_SIGNED) +
                               (note != nullptr ? note : "");
      host_->ShowInfo(text.c_str());
    }
  }

 private:
  CMODEL_HOST* host_;
  int64_t total_;
  int64_t step_;
  int64_t count_ = 0;
};

// Restores the centre offset on every way out.
class CCENTER_GUARD {
 public:
  explicit CCENTER_GUARD(CCHARACTER_MODEL& model) : model_(model), saved_(model.centerOffset) {
    model_.centerOffset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  }
  ~CCENTER_GUARD() { model_.centerOffset = saved_; }

 private:
  CCHARACTER_MODEL& model_;
  D3DXVECTOR3 saved_;
};

int64_t CountExportWork(const CCHARACTER_MODEL& model, uint8_t first, uint8_t end, bool whole) {
  int64_t total = 0;
  for (uint8_t s = first; s < end; ++s) {
    const CMODEL_SLOT& slot = model.slots[s];
    total += slot.TextureCount();
    if (model.IsSlotEmpty(s)) continue;
    for (int32_t m = 0; m < slot.MeshCount(); ++m) {
      const CMESH& mesh = slot.meshes[m];
      int64_t triangles = 0;
      for (int32_t p = 0; p < mesh.PartCount(); ++p) triangles += mesh.parts[p].TriangleCount();
      total += 3 * triangles * (whole && mesh.mirror != 0 ? 2 : 1);
    }
  }
  if (whole) total += model.BoneCount();
  return total;
}

// Texture files of the exported slots; firstTexture gets each slot's first texture number and
// count the number of textures. False at the first file that is not written, whose line is then
// in the Information box.
bool SaveExportTextures(const CCHARACTER_MODEL& model, uint8_t first, uint8_t end, bool whole,
                        const std::string& basePath, CMQO_EXPORT_SINK& sink, CPROGRESS& progress,
                        std::vector<int32_t>& firstTexture, int32_t& count) {
  CMODEL_HOST* host = model.owner;
  const bool brighten = whole && !(host != nullptr && host->IsMenuChecked(IDM_DIM_TEXTURES));
  int32_t k = 0;
  firstTexture.assign(MODEL_SLOT_COUNT, 0);
  count = 0;
  for (uint8_t s = first; s < end; ++s) {
    const CMODEL_SLOT& slot = model.slots[s];
    firstTexture[s] = k;
    for (int32_t t = 0; t < slot.TextureCount(); ++t) {
      const std::string base = basePath + IntToString(k, INT_TEXT_SIGNED);
      // A texture whose image could not be loaded has no file; its number stays taken.
      IDirect3DTexture8* texture = slot.textures[t].texture;
      std::string failure;
      if (texture != nullptr) failure = sink.SaveTexture(texture, base + ".bmp", false);
      if (texture != nullptr && failure.empty() && !whole)
        failure = sink.SaveTexture(texture, base + ".dds", true);
      if (texture != nullptr && failure.empty() && brighten)
        failure = sink.BrightenBitmap(base + ".bmp");
      if (!failure.empty()) {
        if (host != nullptr) host->ShowInfo(failure.c_str());
        return false;
      }
      ++k;
      progress.Add(1, "\\Saving MQO: ", NOTE_CRLF);
    }
  }
  count = k;
  return true;
}

// True when a part with faces in an exported slot names no texture of its slot: the slot has
// none (a part's texture index always names one of its slot's textures when there are any).
bool NeedsPlainMaterial(const CCHARACTER_MODEL& model, uint8_t first, uint8_t end) {
  for (uint8_t s = first; s < end; ++s) {
    const CMODEL_SLOT& slot = model.slots[s];
    if (slot.TextureCount() > 0 || slot.IsEmpty()) continue;
    for (int32_t m = 0; m < slot.MeshCount(); ++m)
      for (int32_t p = 0; p < slot.meshes[m].PartCount(); ++p)
        if (slot.meshes[m].parts[p].TriangleCount() > 0) return true;
  }
  return false;
}

// The texture materials and, when some faces name no texture, the plain material after them.
void WriteMqoMaterials(std::string& doc, int32_t count, const std::string& baseTitle, bool plain) {
  doc += IntToString(count + (plain ? 1 : 0), INT_TEXT_SIGNED) + " {\n";
  for (int32_t i = 0; i < count; ++i) doc += MqoMaterialLine(baseTitle, i);
  if (plain) doc += MQO_PLAIN_MATERIAL_LINE;
}

void WriteObjectStart(std::string& doc, const std::string& name, uint32_t vertices) {
  doc += "Object \"";
  doc += name;
  doc += "\" {\n";
  doc += MQO_OBJECT_ATTRIBUTES;
  doc += "\tvertex ";
  AppendInt(doc, static_cast<int32_t>(vertices), INT_TEXT_UNSIGNED);
  doc += " {\n";
}

void WriteBoneObject(std::string& doc, const CCHARACTER_MODEL& model, float tolerance,
                     CPROGRESS& progress) {
  const int32_t count = model.BoneCount();
  std::vector<D3DXVECTOR3> points;
  points.reserve(static_cast<size_t>(count));
  for (int32_t b = 0; b < count; ++b) {
    const D3DXMATRIX& w = model.bones[b].worldMatrix;
    points.emplace_back(w._41, w._42, w._43);
  }
  std::vector<uint32_t> numbers;
  const uint32_t distinct = WeldPoints(points, tolerance, numbers);
  progress.Add(count, "\\Saving MQO:", NOTE_LF);
  doc += "}\n";
  WriteObjectStart(doc, "bone:Bone", distinct);
  uint32_t written = 0;
  for (int32_t b = 0; b < count; ++b) {
    if (numbers[b] < written) continue;
    AppendMqoVertexLine(doc, -points[b].x, points[b].y, points[b].z);
    ++written;
  }
  doc += "\t}\n";
  doc += "\tface ";
  AppendInt(doc, count > 0 ? count - 1 : 0, INT_TEXT_SIGNED);
  doc += " {\n";
  for (int32_t c = 1; c < count; ++c) {
    const uint16_t parent = model.bones[c].parent;
    // A parent outside the skeleton joins the bone to itself.
    const uint32_t p = parent < count ? numbers[parent] : numbers[c];
    doc += "\t\t2 V(";
    AppendInt(doc, static_cast<int32_t>(p), INT_TEXT_UNSIGNED);
    doc += ' ';
    AppendInt(doc, static_cast<int32_t>(numbers[c]), INT_TEXT_UNSIGNED);
    doc += ")\n";
  }
  doc += "\t}\n}\n";
}

// DAT vertex number of a triangle index; false for an index that names no vertex of the mesh.
bool DatVertexNumber(const CMESH& mesh, uint16_t index, int32_t singleBase, int32_t blendBase,
                     int32_t& number) {
  if ((index & BLEND_VERTEX_FLAG) == 0) {
    if (index >= mesh.SingleCount()) return false;
    number = index + singleBase;
  } else {
    if ((index & 0x7FFF) >= mesh.BlendCount()) return false;
    number = index + blendBase;
  }
  return true;
}

// One mesh object and, for a single-part export, its records. Every vertex is skinned and
// welded once; its corners, part by part (plain, then mirrored), share its point.
void WriteMeshObject(std::string& doc, std::string* mcd, CCHARACTER_MODEL& model, const CMESH& mesh,
                     const std::string& name, bool mirrored, float tolerance, int32_t firstTexture,
                     int32_t singleBase, int32_t blendBase, int32_t& recordNumber,
                     CPROGRESS& progress) {
  const size_t passes = mirrored ? 2 : 1;
  const size_t perPass = static_cast<size_t>(mesh.SingleCount()) + mesh.BlendCount() + 1;
  std::vector<CSKINNED_VERTEX> skinned(passes * perPass);
  for (size_t pass = 0; pass < passes; ++pass)
    model.SkinMeshVertices(mesh, static_cast<uint8_t>(pass), SOLID_COLOR, &skinned[pass * perPass]);
  std::vector<D3DXVECTOR3> vertexPoints(skinned.size());
  for (size_t i = 0; i < skinned.size(); ++i) vertexPoints[i] = skinned[i].position;
  std::vector<uint32_t> cornerVertex;
  for (int32_t p = 0; p < mesh.PartCount(); ++p) {
    const CMESH_PART& part = mesh.parts[p];
    const size_t n = 3 * static_cast<size_t>(part.TriangleCount());
    for (size_t pass = 0; pass < passes; ++pass)
      for (size_t c = 0; c < n; ++c)
        cornerVertex.push_back(static_cast<uint32_t>(pass * perPass) + part.corners[c]);
  }
  const size_t corners = cornerVertex.size();
  std::vector<uint32_t> numbers;
  const uint32_t distinct = WeldCorners(vertexPoints, cornerVertex, tolerance, numbers);
  progress.Add(static_cast<int64_t>(corners), "\\Saving MQO: ", NOTE_LF);

  // About 40 characters per vertex line and 100 per face line.
  doc.reserve(doc.size() + 40 * static_cast<size_t>(distinct) + 100 * (corners / 3) + 256);
  WriteObjectStart(doc, name, distinct);
  uint32_t written = 0;
  for (size_t i = 0; i < corners; ++i) {
    if (numbers[i] < written) continue;
    const D3DXVECTOR3& point = vertexPoints[cornerVertex[i]];
    AppendMqoVertexLine(doc, point.x, point.y, point.z);
    ++written;
  }
  doc += "\t}\n";

  if (mcd != nullptr) {
    std::vector<CMCD_VERTEX> records(distinct);
    size_t at = 0;
    for (int32_t p = 0; p < mesh.PartCount(); ++p) {
      const CMESH_PART& part = mesh.parts[p];
      for (int32_t t = 0; t < part.TriangleCount(); ++t)
        for (int k = 0; k < 3; ++k, ++at) {
          int32_t number;
          if (DatVertexNumber(mesh, part.triangles[t].indices[k], singleBase, blendBase, number))
            records[numbers[at]].datVertices.insert(number);
        }
      if (mirrored) at += 3 * static_cast<size_t>(part.TriangleCount());
    }
    *mcd += MCD_VERTEX_LINE;
    *mcd += "\n";
    for (const CMCD_VERTEX& r : records) AppendMcdRecordLine(*mcd, recordNumber++, r.datVertices);
  }

  doc += "\tface ";
  AppendInt(doc, static_cast<int32_t>(corners / 3), INT_TEXT_SIGNED);
  doc += "{\n";
  size_t at = 0;
  for (int32_t p = 0; p < mesh.PartCount(); ++p) {
    const CMESH_PART& part = mesh.parts[p];
    const int32_t material = part.texIndex + firstTexture;
    const size_t n = 3 * static_cast<size_t>(part.TriangleCount());
    for (int32_t t = 0; t < part.TriangleCount(); ++t) {
      const size_t c = at + 3 * static_cast<size_t>(t);
      AppendMqoFaceLine(doc, numbers[c], numbers[c + 1], numbers[c + 2], material,
                        part.triangles[t].uv);
    }
    at += n;
    if (mirrored) {
      for (int32_t t = 0; t < part.TriangleCount(); ++t) {
        const size_t c = at + 3 * static_cast<size_t>(t);
        const float(&uv)[3][2] = part.triangles[t].uv;
        const float swapped[3][2] = {
            {uv[0][0], uv[0][1]}, {uv[2][0], uv[2][1]}, {uv[1][0], uv[1][1]}};
        AppendMqoFaceLine(doc, numbers[c], numbers[c + 2], numbers[c + 1], material, swapped);
      }
      at += n;
    }
  }
  doc += "\t}\n}\n";
}

// A weld candidate: a distinct finite position and the first index at which it occurs.
struct CWELD_POINT {
  float x, y, z;
  uint32_t first;
};

struct CPOSITION_KEY {
  uint32_t x, y, z;  // the bits of the three floats
  bool operator==(const CPOSITION_KEY& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CPOSITION_HASH {
  size_t operator()(const CPOSITION_KEY& k) const {
    uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) ^ k.y * 0xC2B2AE3D27D4EB4Full;
    h ^= (h >> 31) ^ k.z * 0x165667B19E3779F9ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }
};
CPOSITION_KEY KeyOf(const D3DXVECTOR3& p) {
  CPOSITION_KEY k;
  std::memcpy(&k.x, &p.x, 4);
  std::memcpy(&k.y, &p.y, 4);
  std::memcpy(&k.z, &p.z, 4);
  return k;
}

// A k-d tree over the weld candidates that finds, for a position, the lowest first index of
// the candidates within the tolerance on all three axes (|difference| strictly below it, the
// differences in double precision). Every test is that very comparison: a box of candidates
// lies wholly within reach when its two corners do, as a difference grows with the coordinate;
// the search skips boxes out of reach and subtrees whose lowest index cannot improve on the
// best so far, so no input makes it quadratic.
class CWELD_TREE {
 public:
  CWELD_TREE(const std::vector<CWELD_POINT>& points, double tolerance)
      : points_(points), tol_(tolerance) {
    if (points_.empty()) return;
    nodes_.reserve(2 * points_.size() / LEAF_SIZE + 2);
    Build(0, static_cast<uint32_t>(points_.size()));
  }

  // For every candidate, the lowest first index within its reach (its own at most), stored at
  // reach[its first index]. The candidates are searched in the tree's order, neighbours one
  // after the other, which keeps the search in the cache.
  void FirstWithinReach(std::vector<uint32_t>& reach) const {
    for (const CWELD_POINT& q : points_) {
      uint32_t best = q.first;
      Search(0, q, best);
      reach[q.first] = best;
    }
  }

 private:
  static const uint32_t LEAF_SIZE = 8;
  struct NODE {
    float low[3], high[3];
    uint32_t first;  // lowest first index below
    uint32_t begin, end;
    uint32_t left, right;  // 0: a leaf (the root is never a child)
  };

  static float Axis(const CWELD_POINT& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }
  // The difference test of one axis: |c - q| < tolerance.
  bool Near(float c, float q) const {
    return std::fabs(static_cast<double>(c) - static_cast<double>(q)) < tol_;
  }

  uint32_t Build(uint32_t begin, uint32_t end) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(NODE{});
    NODE node{};
    node.begin = begin;
    node.end = end;
    node.first = UINT32_MAX;
    for (int a = 0; a < 3; ++a) {
      node.low[a] = Axis(points_[begin], a);
      node.high[a] = node.low[a];
    }
    for (uint32_t i = begin; i < end; ++i) {
      const CWELD_POINT& p = points_[i];
      node.first = std::min(node.first, p.first);
      for (int a = 0; a < 3; ++a) {
        node.low[a] = std::min(node.low[a], Axis(p, a));
        node.high[a] = std::max(node.high[a], Axis(p, a));
      }
    }
    if (end - begin > LEAF_SIZE) {
      int axis = 0;
      double widest = -1.0;
      for (int a = 0; a < 3; ++a) {
        const double width = static_cast<double>(node.high[a]) - static_cast<double>(node.low[a]);
        if (width > widest) {
          widest = width;
          axis = a;
        }
      }
      const uint32_t middle = begin + (end - begin) / 2;
      std::nth_element(points_.begin() + begin, points_.begin() + middle, points_.begin() + end,
                       [axis](const CWELD_POINT& a, const CWELD_POINT& b) {
                         return Axis(a, axis) < Axis(b, axis);
                       });
      node.left = Build(begin, middle);
      node.right = Build(middle, end);
    }
    nodes_[index] = node;
    return index;
  }

  void Search(uint32_t index, const CWELD_POINT& q, uint32_t& best) const {
    const NODE& node = nodes_[index];
    if (node.first >= best) return;
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      const double qa = Axis(q, a);
      const double low = static_cast<double>(node.low[a]) - qa;
      const double high = static_cast<double>(node.high[a]) - qa;
      if (low >= tol_ || high <= -tol_) return;  // every candidate out of reach on this axis
      inside = inside && std::fabs(low) < tol_ && std::fabs(high) < tol_;
    }
    if (inside) {
      best = node.first;
      return;
    }
    if (node.left == 0) {
      for (uint32_t i = node.begin; i < node.end; ++i) {
        const CWELD_POINT& p = points_[i];
        if (p.first < best && Near(p.x, q.x) && Near(p.y, q.y) && Near(p.z, q.z)) best = p.first;
      }
      return;
    }
    // The side with the lower index first: it prunes more of the other.
    const bool leftFirst = nodes_[node.left].first <= nodes_[node.right].first;
    Search(leftFirst ? node.left : node.right, q, best);
    Search(leftFirst ? node.right : node.left, q, best);
  }

  std::vector<CWELD_POINT> points_;
  std::vector<NODE> nodes_;
  double tol_;
};

}  // namespace

std::string CutBeforeMqoExtension(const std::string& text) { return WithoutTrailing(text, ".mqo"); }

int32_t GetMqoMagnification(CMODEL_HOST* host) {
  if (host == nullptr) return 500;
  if (host->IsMenuChecked(IDM_MQO_LARGE)) return 1000;
  if (host->IsMenuChecked(IDM_MQO_SMALL)) return 200;
  return 500;
}

int32_t ComputeMqoTranslation(const CCHARACTER_MODEL& model, int32_t magnification) {
  float lowest = 0.0f;
  float highest = -1.0f;
  for (int32_t b = 0; b < model.BoneCount(); ++b) {
    const float y = model.bones[b].worldMatrix._42;
    if (y < lowest) lowest = y;
    if (y > highest) highest = y;
  }
  const float t = (highest - lowest) / 2.0f * static_cast<float>(magnification);
  if (!std::isfinite(t) || std::fabs(t) >= 2147483520.0f) return 0;
  return static_cast<int32_t>(t);
}

void TransformBonesForMqo(CCHARACTER_MODEL& model, int32_t magnification, int32_t translation) {
  const float n = static_cast<float>(magnification);
  const D3DXVECTOR3 scaling(n, n, n);
  const D3DXVECTOR3 shift(0.0f, static_cast<float>(translation), 0.0f);
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, nullptr, nullptr, &scaling, nullptr, nullptr, &shift);
  for (int32_t b = 0; b < model.BoneCount(); ++b) {
    D3DXMATRIX& w = model.bones[b].worldMatrix;
    D3DXMatrixMultiply(&w, &w, &m);
    D3DXMatrixMultiply(&w, &w, &REFLECT_Y);
  }
}

uint32_t WeldPoints(const std::vector<D3DXVECTOR3>& points, float tolerance,
                    std::vector<uint32_t>& numbers) {
  numbers.assign(points.size(), 0);
  const double tol = static_cast<double>(tolerance);
  uint32_t next = 0;
  if (!(tol > 0.0)) {  // nothing is strictly closer than that
    for (uint32_t& n : numbers) n = next++;
    return next;
  }
  // Distinct positions: a later point at the same position takes the number of the first one,
  // since the first point within reach of it is that one or a point within reach of both.
  std::vector<CWELD_POINT> distinct;
  std::vector<uint32_t> entryOf(points.size(), UINT32_MAX);
  std::unordered_map<CPOSITION_KEY, uint32_t, CPOSITION_HASH> seen;
  seen.reserve(points.size());
  for (size_t v = 0; v < points.size(); ++v) {
    const D3DXVECTOR3& p = points[v];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    const auto found = seen.emplace(KeyOf(p), static_cast<uint32_t>(distinct.size()));
    if (found.second) distinct.push_back({p.x, p.y, p.z, static_cast<uint32_t>(v)});
    entryOf[v] = found.first->second;
  }
  // The first point within reach does not depend on the numbers: all are found first.
  std::vector<uint32_t> reach(points.size(), UINT32_MAX);
  CWELD_TREE(distinct, tol).FirstWithinReach(reach);
  for (size_t v = 0; v < points.size(); ++v) {
    const uint32_t e = entryOf[v];
    if (e == UINT32_MAX) {  // a non-finite point never welds
      numbers[v] = next++;
    } else if (distinct[e].first != v) {  // a later point at the same position
      numbers[v] = numbers[distinct[e].first];
    } else {
      numbers[v] = reach[v] < v ? numbers[reach[v]] : next++;
    }
  }
  return next;
}

uint32_t WeldCorners(const std::vector<D3DXVECTOR3>& vertexPoints,
                     const std::vector<uint32_t>& cornerVertex, float tolerance,
                     std::vector<uint32_t>& numbers) {
  // Each vertex is welded once, at its first corner: its later corners are the same point.
  // A vertex that cannot weld with itself (not finite, or no tolerance) is welded at each.
  const double tol = static_cast<double>(tolerance);
  std::vector<D3DXVECTOR3> firsts;
  std::vector<uint32_t> firstOf(vertexPoints.size(), UINT32_MAX);
  std::vector<uint32_t> slot(cornerVertex.size());
  for (size_t c = 0; c < cornerVertex.size(); ++c) {
    const uint32_t v = cornerVertex[c];
    const D3DXVECTOR3& p = vertexPoints[v];
    const bool self = tol > 0.0 && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!self || firstOf[v] == UINT32_MAX) {
      firstOf[v] = static_cast<uint32_t>(firsts.size());
      firsts.push_back(p);
    }
    slot[c] = firstOf[v];
  }
  std::vector<uint32_t> firstNumbers;
  const uint32_t distinct = WeldPoints(firsts, tolerance, firstNumbers);
  numbers.resize(cornerVertex.size());
  for (size_t c = 0; c < cornerVertex.size(); ++c) numbers[c] = firstNumbers[slot[c]];
  return distinct;
}

std::string MakeMqoObjectName(uint8_t slot, int32_t mesh, bool faceListEnabled) {
  if (faceListEnabled) {
    std::string name = PC_OBJECT_NAMES[slot < MODEL_SLOT_COUNT ? slot : 0];
    if (mesh >= 1) name += IntToString(mesh + 1, INT_TEXT_SIGNED);
    return name;
  }
  std::string digits = IntToString(mesh, INT_TEXT_SIGNED);
  if (mesh >= 0 && mesh < 10) digits = "0" + digits;
  return "sdef:obj" + digits;
}

bool RunMqoExport(CCHARACTER_MODEL& model, uint8_t slot, const std::string& basePath,
                  const std::string& baseTitle, bool faceListEnabled, CMQO_EXPORT_SINK& sink) {
  if (slot > MQO_EXPORT_WHOLE_MODEL) return true;
  const bool whole = slot == MQO_EXPORT_WHOLE_MODEL;
  const uint8_t first = whole ? 0 : slot;
  const uint8_t end = whole ? MODEL_SLOT_COUNT : static_cast<uint8_t>(slot + 1);
  CMODEL_HOST* host = model.owner;

  if (!whole) {
    model.frameCount = 0;
    model.tracksPerFrame = 0;
    model.AdvanceFrame();
  }
  CPROGRESS progress(host, CountExportWork(model, first, end, whole));
  if (host != nullptr)
    host->ShowInfo("\\Saving MQO: Go!\r\nNote: While saving all input is ignored.");
  const int32_t n = GetMqoMagnification(host);

  std::string doc = MqoHeaderText(n);
  std::vector<int32_t> firstTexture;
  int32_t textures = 0;
  if (!SaveExportTextures(model, first, end, whole, basePath, sink, progress, firstTexture,
                          textures))
    return false;
  // The faces of a slot without textures take the plain material, number `textures`.
  WriteMqoMaterials(doc, textures, baseTitle, NeedsPlainMaterial(model, first, end));

  CCENTER_GUARD center(model);
  const int32_t t = ComputeMqoTranslation(model, n);
  TransformBonesForMqo(model, n, t);
  const float tolerance = static_cast<float>(n) / 10000.0f;

  std::string mcd;
  if (whole) {
    WriteBoneObject(doc, model, tolerance, progress);
  } else {
    doc += "}\n";
    const CMODEL_SLOT& s = model.slots[slot];
    mcd = McdHeaderText(n, t, s.romSet, s.folder, s.file);
  }

  for (uint8_t s = first; s < end; ++s) {
    const CMODEL_SLOT& part = model.slots[s];
    if (part.IsEmpty()) continue;
    int32_t singleBase = 0, blendBase = 0, record = 0;
    const int32_t materialBase = part.TextureCount() > 0 ? firstTexture[s] : textures;
    for (int32_t j = 0; j < part.MeshCount(); ++j) {
      const CMESH& mesh = part.meshes[j];
      WriteMeshObject(doc, whole ? nullptr : &mcd, model, mesh,
                      MakeMqoObjectName(s, j, faceListEnabled), whole && mesh.mirror != 0,
                      tolerance, materialBase, singleBase, blendBase, record, progress);
      singleBase += mesh.SingleCount();
      blendBase += mesh.BlendCount();
    }
  }

  doc += "EOF";
  std::string failure = sink.WriteTextFile(basePath + ".mqo", doc);
  if (failure.empty() && !whole) {
    mcd += MCD_END_LINE;
    mcd += "\n";
    failure = sink.WriteTextFile(basePath + ".mcd", mcd);
  }
  if (!failure.empty()) {
    if (host != nullptr) host->ShowInfo(failure.c_str());
    return false;
  }
  progress.Show("\\Saving MQO: ", "% done");
  const std::string message = "The current model selected\n" + basePath + ".mqo" + " is" +
                              (whole ? "" : " DAT &") + " MQO compliant.";
  if (host != nullptr) host->ShowInfo(message.c_str());
  sink.ShowSuccess(message);
  return true;
}
