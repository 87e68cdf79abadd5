// Hide rules, skinning of mesh parts into render vertices, and the drawing order.
#include "model/character_model.h"

namespace {

struct VEC4 {
  float x, y, z, w;
};

// Row vector (x, y, z, w) times m.
inline VEC4 Transform(float x, float y, float z, float w, const D3DXMATRIX& m) {
  return VEC4{x * m._11 + y * m._21 + z * m._31 + w * m._41,
              x * m._12 + y * m._22 + z * m._32 + w * m._42,
              x * m._13 + y * m._23 + z * m._33 + w * m._43,
              x * m._14 + y * m._24 + z * m._34 + w * m._44};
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

void CCHARACTER_MODEL::SkinMeshPart(CRENDER_VERTEX* out, const CMESH_PART& part,
                                    uint8_t mirrored, uint8_t wireframe) const {
  const uint32_t color = wireframe != 0 ? WIREFRAME_COLOR : SOLID_COLOR;
  const SKIN_CONTEXT ctx{boneCache, boneCount, centerOffset, mirrored != 0};
  const CTRIANGLE* tri = part.triangleCache;
  for (int32_t t = 0; t < part.triangleCount; ++t, ++tri) {
    for (int k = 0; k < 3; ++k) {
      CRENDER_VERTEX& v = out[3 * t + k];
      v.u = tri->uv[k][0];
      v.v = tri->uv[k][1];
      v.color = color;
      const uint16_t i = tri->indices[k];
      if ((i & BLEND_VERTEX_FLAG) == 0 && i < part.singleVertexCount) {
        SkinSingle(ctx, part.singleVertices[i], v.position, v.normal);
      } else if ((i & BLEND_VERTEX_FLAG) != 0 && (i & 0x7FFF) < part.blendVertexCount) {
        SkinBlend(ctx, part.blendVertices[i & 0x7FFF], v.position, v.normal);
      } else {  // names no vertex of the mesh: collapsed onto the centre
        v.position = ctx.center;
        v.normal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
      }
    }
  }
}

void CCHARACTER_MODEL::SkinMeshVertices(const CMESH& mesh, uint8_t mirrored,
                                        CSKINNED_VERTEX* singles, CSKINNED_VERTEX* blends) const {
  const SKIN_CONTEXT ctx{boneCache, boneCount, centerOffset, mirrored != 0};
  for (int32_t i = 0; i < mesh.singleCount; ++i)
    SkinSingle(ctx, mesh.singleCache[i], singles[i].position, singles[i].normal);
  for (int32_t i = 0; i < mesh.blendCount; ++i)
    SkinBlend(ctx, mesh.blendCache[i], blends[i].position, blends[i].normal);
}

// Draws as SkinMeshPart would skin each part, but every vertex of a mesh is skinned once per
// pass and shared by the triangle corners of all its parts; the vertices handed over are the
// same.
void CCHARACTER_MODEL::DrawParts(CMODEL_DRAW_TARGET& target) {
  AdvanceFrame();
  const bool wireframe = owner != nullptr && owner->IsMenuChecked(MENU_ID_VIEW_WIREFRAME);
  const uint32_t color = wireframe ? WIREFRAME_COLOR : SOLID_COLOR;
  for (uint8_t s = 0; s < MODEL_SLOT_COUNT; ++s) {
    const CMODEL_SLOT& slot = slots[s];
    int remembered = -1;  // no texture set for this slot yet
    for (int32_t m = 0; m < slot.meshCount; ++m) {
      const CMESH& mesh = slot.meshCache[m];
      const size_t perPass = static_cast<size_t>(mesh.singleCount) + mesh.blendCount;
      bool skinned = false;
      for (int32_t p = 0; p < mesh.partCount; ++p) {
        const CMESH_PART& part = mesh.partCache[p];
        if (IsPartHidden(s, part)) continue;
        target.SetSpecular(part.specular != 0);
        if (!wireframe && part.texIndex != remembered) {
          remembered = part.texIndex;
          // A part that names no texture of its slot is drawn untextured.
          IDirect3DTexture8* texture = part.texIndex < slot.textureCount
                                           ? slot.textureCache[part.texIndex].texture
                                           : nullptr;
          target.SetTexture(texture);
        }
        const uint32_t triangles = static_cast<uint32_t>(part.triangleCount);
        const uint32_t passes = mesh.mirror != 0 ? 2 : 1;
        const uint32_t n = passes * triangles;
        if (n == 0) continue;
        if (!skinned) {
          if (skinnedVertices.size() < passes * perPass) skinnedVertices.resize(passes * perPass);
          for (uint32_t pass = 0; pass < passes; ++pass) {
            CSKINNED_VERTEX* base = skinnedVertices.data() + pass * perPass;
            SkinMeshVertices(mesh, static_cast<uint8_t>(pass), base, base + mesh.singleCount);
          }
          skinned = true;
        }
        if (drawVertices.size() < 3u * n) drawVertices.resize(3u * n);
        CRENDER_VERTEX* out = drawVertices.data();
        for (uint32_t pass = 0; pass < passes; ++pass) {
          const CSKINNED_VERTEX* singles = skinnedVertices.data() + pass * perPass;
          const CSKINNED_VERTEX* blends = singles + mesh.singleCount;
          const CTRIANGLE* tri = part.triangleCache;
          for (uint32_t t = 0; t < triangles; ++t, ++tri) {
            for (int k = 0; k < 3; ++k, ++out) {
              const uint16_t i = tri->indices[k];
              out->u = tri->uv[k][0];
              out->v = tri->uv[k][1];
              out->color = color;
              if ((i & BLEND_VERTEX_FLAG) == 0 && i < mesh.singleCount) {
                out->position = singles[i].position;
                out->normal = singles[i].normal;
              } else if ((i & BLEND_VERTEX_FLAG) != 0 && (i & 0x7FFF) < mesh.blendCount) {
                out->position = blends[i & 0x7FFF].position;
                out->normal = blends[i & 0x7FFF].normal;
              } else {
                out->position = centerOffset;
                out->normal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
              }
            }
          }
        }
        target.DrawTriangleList(drawVertices.data(), n);
      }
    }
  }
}
