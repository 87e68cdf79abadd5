// Hide rules, skinning of mesh parts into render vertices, and the drawing order.
#include "model/character_model.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct VEC4 {
  float x, y, z, w;
};

// Row vector (x, y, z, w) times m.
inline VEC4 Transform(float x, float y, float z, float w, const D3DXMATRIX& m) {
  return VEC4{
      x * m._11 + y * m._21 + z * m._31 + w * m._41, x * m._12 + y * m._22 + z * m._32 + w * m._42,
      x * m._13 + y * m._23 + z * m._33 + w * m._43, x * m._14 + y * m._24 + z * m._34 + w * m._44};
}

// The reflection R(axis) applied to a row vector before the bone matrix: v R W = v (R W).
inline void Reflect(uint8_t axis, float& x, float& y, float& z) {
  switch (axis) {
    case 1:
      x = -x;
      break;
    case 2:
      y = -y;
      break;
    case 3:
      z = -z;
      break;
    default:
      break;
  }
}

const D3DXMATRIX& IdentityMatrix() {
  static const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return identity;
}

// The bone matrices and centre offset one skinning pass reads.
struct SKIN_CONTEXT {
  const CBONE* bones;
  int32_t boneCount;
  D3DXVECTOR3 center;
  bool mirrored;

  // A bone the skeleton does not have (equipment over another skeleton or none) counts as the
  // identity.
  const D3DXMATRIX& World(uint16_t b) const {
    return b < boneCount ? bones[b].worldMatrix : IdentityMatrix();
  }
};

inline void SkinSingle(const SKIN_CONTEXT& ctx, const CVERTEX_SINGLE& s, D3DXVECTOR3& position,
                       D3DXVECTOR3& normal) {
  float px = s.position.x, py = s.position.y, pz = s.position.z;
  float nx = s.normal.x, ny = s.normal.y, nz = s.normal.z;
  uint16_t b = s.bone;
  if (ctx.mirrored) {
    Reflect(s.mirrorAxis, px, py, pz);
    Reflect(s.mirrorAxis, nx, ny, nz);
    b = s.mirrorBone;
  }
  const D3DXMATRIX& m = ctx.World(b);
  const VEC4 n = Transform(nx, ny, nz, 0.0f, m);
  const VEC4 p = Transform(px, py, pz, 1.0f, m);
  normal = D3DXVECTOR3(-n.x, n.y, n.z);
  position = D3DXVECTOR3(-p.x + ctx.center.x, p.y + ctx.center.y, p.z + ctx.center.z);
}

inline void SkinBlend(const SKIN_CONTEXT& ctx, const CVERTEX_BLEND& d, D3DXVECTOR3& position,
                      D3DXVECTOR3& normal) {
  float p1x = d.position1.x, p1y = d.position1.y, p1z = d.position1.z;
  float p2x = d.position2.x, p2y = d.position2.y, p2z = d.position2.z;
  float n1x = d.normal1.x, n1y = d.normal1.y, n1z = d.normal1.z;
  float n2x = d.normal2.x, n2y = d.normal2.y, n2z = d.normal2.z;
  uint16_t b1 = d.bone1, b2 = d.bone2;
  if (ctx.mirrored) {
    Reflect(d.mirrorAxis1, p1x, p1y, p1z);
    Reflect(d.mirrorAxis1, n1x, n1y, n1z);
    Reflect(d.mirrorAxis2, p2x, p2y, p2z);
    Reflect(d.mirrorAxis2, n2x, n2y, n2z);
    b1 = d.mirrorBone1;
    b2 = d.mirrorBone2;
  }
  const float w1 = d.position1.w, w2 = d.position2.w;
  const D3DXMATRIX& m1 = ctx.World(b1);
  const D3DXMATRIX& m2 = ctx.World(b2);
  const VEC4 a = Transform(n1x, n1y, n1z, 0.0f, m1);
  const VEC4 e = Transform(n2x, n2y, n2z, 0.0f, m2);
  normal = D3DXVECTOR3(-(a.x * w1 + e.x * w2), a.y * w1 + e.y * w2, a.z * w1 + e.z * w2);
  // The weight enters as the fourth component; the sums are not scaled again.
  const VEC4 q1 = Transform(p1x, p1y, p1z, w1, m1);
  const VEC4 q2 = Transform(p2x, p2y, p2z, w2, m2);
  position = D3DXVECTOR3(-(q1.x + q2.x) + ctx.center.x, q1.y + q2.y + ctx.center.y,
                         q1.z + q2.z + ctx.center.z);
}

}  // namespace

bool CCHARACTER_MODEL::IsPartHidden(uint8_t slot, const CMESH_PART& part) const {
  if (part.hideClass == 0) return false;
  switch (slot) {
    case SLOT_FACE:
      return part.hideClass < faceHideLevel || (hideLowFace != 0 && part.hideClass < 4);
    case SLOT_HANDS:
      return hideHands != 0;
    case SLOT_LEGS:
      return hideLegs != 0;
    case SLOT_FEET:
      return hideFeet != 0;
    default:
      return false;
  }
}

void CCHARACTER_MODEL::SkinMeshPart(CRENDER_VERTEX* out, const CMESH& mesh, const CMESH_PART& part,
                                    uint8_t mirrored, uint8_t wireframe) const {
  const uint32_t color = wireframe != 0 ? WIREFRAME_COLOR : SOLID_COLOR;
  const SKIN_CONTEXT ctx{bones.data(), BoneCount(), centerOffset, mirrored != 0};
  const CVERTEX_SINGLE* const singles = mesh.singleVertices.data();
  const CVERTEX_BLEND* const blends = mesh.blendVertices.data();
  const int32_t singleCount = mesh.SingleCount();
  const int32_t blendCount = mesh.BlendCount();
  const CTRIANGLE* tri = part.triangles.data();
  const int32_t triangles = part.TriangleCount();
  for (int32_t t = 0; t < triangles; ++t, ++tri) {
    for (int k = 0; k < 3; ++k) {
      CRENDER_VERTEX& v = out[3 * t + k];
      v.u = tri->uv[k][0];
      v.v = tri->uv[k][1];
      v.color = color;
      const uint16_t i = tri->indices[k];
      if ((i & BLEND_VERTEX_FLAG) == 0 && i < singleCount) {
        SkinSingle(ctx, singles[i], v.position, v.normal);
      } else if ((i & BLEND_VERTEX_FLAG) != 0 && (i & 0x7FFF) < blendCount) {
        SkinBlend(ctx, blends[i & 0x7FFF], v.position, v.normal);
      } else {  // names no vertex of the mesh: collapsed onto the centre
        v.position = ctx.center;
        v.normal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
      }
    }
  }
}

namespace {

#if defined(__SSE2__)

// The rows of a bone's matrix, and 0 times its last row: a normal's fourth component 0 enters
// the sum as 0 x _4j, as in SkinSingle and SkinBlend, so that every sign of zero (and a NaN
// from an infinite element) comes out the same.
struct BONE_ROWS {
  __m128 r0, r1, r2, r3, zero3;
};

// The matrices of a pass, indexed by bone; a bone the skeleton does not have reads the
// identity in the last entry. The rows lie on 16 bytes in storage of floats: 32-bit Windows
// allocates on 8 bytes only, whatever the type asks.
class CBONE_TABLE {
 public:
  CBONE_TABLE(const CBONE* bones, int32_t count)
      : storage_((static_cast<size_t>(count) + 1) * sizeof(BONE_ROWS) / sizeof(float) + 4),
        last_(count) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(storage_.data());
    rows_ = reinterpret_cast<BONE_ROWS*>((at + 15) & ~static_cast<uintptr_t>(15));
    for (int32_t b = 0; b <= count; ++b) {
      const D3DXMATRIX& m = b < count ? bones[b].worldMatrix : IdentityMatrix();
      BONE_ROWS& r = rows_[b];
      r.r0 = _mm_loadu_ps(&m._11);
      r.r1 = _mm_loadu_ps(&m._21);
      r.r2 = _mm_loadu_ps(&m._31);
      r.r3 = _mm_loadu_ps(&m._41);
      r.zero3 = _mm_mul_ps(_mm_setzero_ps(), r.r3);
    }
  }
  const BONE_ROWS& operator[](uint16_t b) const { return rows_[b < last_ ? b : last_]; }

 private:
  std::vector<float> storage_;
  BONE_ROWS* rows_;
  int32_t last_;
};

// x r0 + y r1 + z r2, summed in that order per column as Transform does.
inline __m128 Rows3(const BONE_ROWS& m, float x, float y, float z) {
  __m128 acc = _mm_mul_ps(_mm_set1_ps(x), m.r0);
  acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(y), m.r1));
  return _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(z), m.r2));
}

// Reflection of one component for a mirror axis code, as Reflect.
inline void ReflectCopy(uint8_t axis, const float* in, float out[3]) {
  out[0] = in[0];
  out[1] = in[1];
  out[2] = in[2];
  if (axis >= 1 && axis <= 3) out[axis - 1] = -out[axis - 1];
}

// (position x negated + centre, normal x negated, colour) into the two halves of a vertex.
// The x of the position is the centre minus x, as the compiler evaluates -x + c.
inline void StoreSkinned(__m128 p, __m128 n, __m128 center, __m128 color, CSKINNED_VERTEX& out) {
  const __m128 flipX = _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, static_cast<int>(0x80000000u)));
  p = _mm_move_ss(_mm_add_ps(p, center), _mm_sub_ps(center, p));
  n = _mm_xor_ps(n, flipX);
  const __m128 pzn = _mm_shuffle_ps(p, n, _MM_SHUFFLE(0, 0, 2, 2));         // pz pz nx nx
  const __m128 low = _mm_shuffle_ps(p, pzn, _MM_SHUFFLE(2, 0, 1, 0));       // px py pz nx
  const __m128 nyz = _mm_shuffle_ps(n, n, _MM_SHUFFLE(3, 3, 2, 1));         // ny nz . .
  const __m128 high = _mm_shuffle_ps(nyz, color, _MM_SHUFFLE(3, 2, 1, 0));  // ny nz color 0
  _mm_storeu_ps(&out.position.x, low);
  _mm_storeu_ps(&out.normal.y, high);
}

#endif

}  // namespace

void CCHARACTER_MODEL::SkinMeshVertices(const CMESH& mesh, uint8_t mirrored, uint32_t color,
                                        CSKINNED_VERTEX* out) const {
  const bool mirror = mirrored != 0;
  const int32_t singles = mesh.SingleCount();
  const int32_t blends = mesh.BlendCount();
  const CVERTEX_SINGLE* const single = mesh.singleVertices.data();
  const CVERTEX_BLEND* const blend = mesh.blendVertices.data();
#if defined(__SSE2__)
  const CBONE_TABLE table(bones.data(), BoneCount());
  const __m128 center = _mm_setr_ps(centerOffset.x, centerOffset.y, centerOffset.z, 0.0f);
  const __m128 colorLane = _mm_castsi128_ps(_mm_set_epi32(0, static_cast<int>(color), 0, 0));
  for (int32_t i = 0; i < singles; ++i) {
    const CVERTEX_SINGLE& v = single[i];
    float p[3], n[3];
    ReflectCopy(mirror ? v.mirrorAxis : 0, &v.position.x, p);
    ReflectCopy(mirror ? v.mirrorAxis : 0, &v.normal.x, n);
    const BONE_ROWS& m = table[mirror ? v.mirrorBone : v.bone];
    const __m128 pos = _mm_add_ps(Rows3(m, p[0], p[1], p[2]), m.r3);  // w = 1: 1 x _4j is _4j
    const __m128 nrm = _mm_add_ps(Rows3(m, n[0], n[1], n[2]), m.zero3);
    StoreSkinned(pos, nrm, center, colorLane, out[i]);
  }
  for (int32_t i = 0; i < blends; ++i) {
    const CVERTEX_BLEND& v = blend[i];
    float p1[3], p2[3], n1[3], n2[3];
    ReflectCopy(mirror ? v.mirrorAxis1 : 0, &v.position1.x, p1);
    ReflectCopy(mirror ? v.mirrorAxis1 : 0, &v.normal1.x, n1);
    ReflectCopy(mirror ? v.mirrorAxis2 : 0, &v.position2.x, p2);
    ReflectCopy(mirror ? v.mirrorAxis2 : 0, &v.normal2.x, n2);
    const BONE_ROWS& m1 = table[mirror ? v.mirrorBone1 : v.bone1];
    const BONE_ROWS& m2 = table[mirror ? v.mirrorBone2 : v.bone2];
    const __m128 w1 = _mm_set1_ps(v.position1.w);
    const __m128 w2 = _mm_set1_ps(v.position2.w);
    const __m128 a = _mm_mul_ps(_mm_add_ps(Rows3(m1, n1[0], n1[1], n1[2]), m1.zero3), w1);
    const __m128 e = _mm_mul_ps(_mm_add_ps(Rows3(m2, n2[0], n2[1], n2[2]), m2.zero3), w2);
    const __m128 q1 = _mm_add_ps(Rows3(m1, p1[0], p1[1], p1[2]), _mm_mul_ps(w1, m1.r3));
    const __m128 q2 = _mm_add_ps(Rows3(m2, p2[0], p2[1], p2[2]), _mm_mul_ps(w2, m2.r3));
    StoreSkinned(_mm_add_ps(q1, q2), _mm_add_ps(a, e), center, colorLane, out[singles + i]);
  }
#else
  const SKIN_CONTEXT ctx{bones.data(), BoneCount(), centerOffset, mirror};
  for (int32_t i = 0; i < singles; ++i) {
    SkinSingle(ctx, single[i], out[i].position, out[i].normal);
    out[i].color = color;
    out[i].unused = 0;
  }
  for (int32_t i = 0; i < blends; ++i) {
    CSKINNED_VERTEX& o = out[singles + i];
    SkinBlend(ctx, blend[i], o.position, o.normal);
    o.color = color;
    o.unused = 0;
  }
#endif
  // A corner that names no vertex: collapsed onto the centre.
  CSKINNED_VERTEX& none = out[singles + blends];
  none.position = centerOffset;
  none.normal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  none.color = color;
  none.unused = 0;
}

namespace {

// The corners of a part from its pass's skinned vertices: no branch per corner, the 28 bytes
// of position, normal and colour copied whole and the texture coordinates added.
void GatherCorners(const CSKINNED_VERTEX* skinned, const CMESH_PART& part, CRENDER_VERTEX* out) {
  const uint32_t* corner = part.corners.data();
  const CTRIANGLE* tri = part.triangles.data();
  const int32_t triangles = part.TriangleCount();
  for (int32_t t = 0; t < triangles; ++t, ++tri) {
    for (int k = 0; k < 3; ++k, ++out, ++corner) {
      const CSKINNED_VERTEX& s = skinned[*corner];
#if defined(__SSE2__)
      float* o = &out->position.x;
      _mm_storeu_ps(o, _mm_loadu_ps(&s.position.x));
      _mm_storeu_ps(o + 4, _mm_loadu_ps(&s.normal.y));  // its last lane is overwritten by u
      _mm_storel_pi(reinterpret_cast<__m64*>(o + 7),
                    _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(tri->uv[k])));
#else
      std::memcpy(out, &s, 28);
      out->u = tri->uv[k][0];
      out->v = tri->uv[k][1];
#endif
    }
  }
}

}  // namespace

// Draws as SkinMeshPart would skin each part, but every vertex of a mesh is skinned once per
// pass and shared by the triangle corners of all its parts; the vertices handed over are the
// same.
void CCHARACTER_MODEL::DrawParts(CMODEL_DRAW_TARGET& target) {
  AdvanceFrame();
  const bool wireframe = owner != nullptr && owner->IsMenuChecked(IDM_WIREFRAME);
  const uint32_t color = wireframe ? WIREFRAME_COLOR : SOLID_COLOR;
  for (uint8_t s = 0; s < MODEL_SLOT_COUNT; ++s) {
    const CMODEL_SLOT& slot = slots[s];
    int remembered = -1;  // no texture set for this slot yet
    for (const CMESH& mesh : slot.meshes) {
      const size_t perPass = mesh.singleVertices.size() + mesh.blendVertices.size() + 1;
      bool skinned = false;
      for (const CMESH_PART& part : mesh.parts) {
        if (IsPartHidden(s, part)) continue;
        target.SetSpecular(part.specular != 0);
        if (!wireframe && part.texIndex != remembered) {
          remembered = part.texIndex;
          // A part that names no texture of its slot is drawn untextured.
          IDirect3DTexture8* texture =
              part.texIndex < slot.TextureCount() ? slot.textures[part.texIndex].texture : nullptr;
          target.SetTexture(texture);
        }
        const uint32_t triangles = static_cast<uint32_t>(part.triangles.size());
        const uint32_t passes = mesh.mirror != 0 ? 2 : 1;
        const uint32_t n = passes * triangles;
        if (n == 0) continue;
        if (!skinned) {
          if (skinnedVertices.size() < passes * perPass) skinnedVertices.resize(passes * perPass);
          for (uint32_t pass = 0; pass < passes; ++pass)
            SkinMeshVertices(mesh, static_cast<uint8_t>(pass), color,
                             skinnedVertices.data() + pass * perPass);
          skinned = true;
        }
        if (drawVertices.size() < 3u * n) drawVertices.resize(3u * n);
        for (uint32_t pass = 0; pass < passes; ++pass)
          GatherCorners(skinnedVertices.data() + pass * perPass, part,
                        drawVertices.data() + 3u * pass * triangles);
        target.DrawTriangleList(drawVertices.data(), n);
      }
    }
  }
}
