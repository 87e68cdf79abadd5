// D3DX math checked against values worked out by hand from the D3DX conventions
// (row vectors on the left, left-handed, radians).
#include "d3dx/d3dx8.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kTol = 1e-5f;
const float kHalfPi = 1.57079637f;
const float kRootHalf = 0.70710678f;

D3DXVECTOR3 Apply(const D3DXMATRIX& m, const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  D3DXVec3TransformCoord(&r, &v, &m);
  return r;
}

void ExpectVec(const D3DXVECTOR3& got, float x, float y, float z, float tol = kTol) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
  EXPECT_NEAR(got.z, z, tol);
}

void ExpectMatrix(const D3DXMATRIX& got, const float (&want)[16], float tol = kTol) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(got.m[i / 4][i % 4], want[i], tol) << "element _" << (i / 4 + 1) << (i % 4 + 1);
}

D3DXQUATERNION AxisZ(float angle) {
  return D3DXQUATERNION(0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2));
}

}  // namespace

TEST(D3dxMath, LayoutMatchesDirect3D) {
  static_assert(sizeof(D3DXMATRIX) == 64, "16 floats");
  static_assert(sizeof(D3DXVECTOR3) == 12, "3 floats");
  static_assert(sizeof(D3DXVECTOR4) == 16 && sizeof(D3DXQUATERNION) == 16, "4 floats");
  D3DXMATRIX m;
  m._23 = 7.0f;
  m(3, 1) = 9.0f;
  EXPECT_EQ(m.m[1][2], 7.0f);
  EXPECT_EQ(m._42, 9.0f);
}

TEST(D3dxMath, AxisRotationsAreLeftHanded) {
  struct Case {
    D3DXMATRIX* (*rotate)(D3DXMATRIX*, float);
    D3DXVECTOR3 in;
    float x, y, z;
  } cases[] = {
      {D3DXMatrixRotationY, D3DXVECTOR3(1, 0, 0), 0, 0, -1},
      {D3DXMatrixRotationY, D3DXVECTOR3(0, 0, 1), 1, 0, 0},
      {D3DXMatrixRotationX, D3DXVECTOR3(0, 1, 0), 0, 0, 1},
      {D3DXMatrixRotationX, D3DXVECTOR3(0, 0, 1), 0, -1, 0},
      {D3DXMatrixRotationZ, D3DXVECTOR3(1, 0, 0), 0, 1, 0},
      {D3DXMatrixRotationZ, D3DXVECTOR3(0, 1, 0), -1, 0, 0},
  };
  for (const Case& c : cases) {
    D3DXMATRIX m;
    c.rotate(&m, kHalfPi);
    ExpectVec(Apply(m, c.in), c.x, c.y, c.z);
  }
}

TEST(D3dxMath, MultiplyAppliesLeftOperandFirst) {
  D3DXMATRIX t, r, m;
  D3DXMatrixTranslation(&t, 1, 0, 0);
  D3DXMatrixRotationZ(&r, kHalfPi);
  D3DXMatrixMultiply(&m, &t, &r);  // translate, then rotate
  ExpectVec(Apply(m, D3DXVECTOR3(1, 0, 0)), 0, 2, 0);
  ExpectVec(Apply(t * r, D3DXVECTOR3(1, 0, 0)), 0, 2, 0);
  // The output may alias an input.
  D3DXMatrixMultiply(&t, &t, &r);
  ExpectVec(Apply(t, D3DXVECTOR3(1, 0, 0)), 0, 2, 0);
  D3DXMatrixMultiply(&r, &r, &r);  // two quarter turns
  ExpectVec(Apply(r, D3DXVECTOR3(1, 0, 0)), -1, 0, 0);
}

TEST(D3dxMath, LookAtFromPositiveZWithDownUp) {
  D3DXVECTOR3 eye(0, 0, 4), at(0, 0, 0), up(0, -1, 0);
  D3DXMATRIX v;
  ASSERT_EQ(D3DXMatrixLookAtLH(&v, &eye, &at, &up), &v);
  const float want[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 4, 1};
  ExpectMatrix(v, want);
  // +x is screen right, -y screen up, the origin lies 4 units ahead.
  ExpectVec(Apply(v, D3DXVECTOR3(1, -2, 0)), 1, 2, 4);
}

TEST(D3dxMath, LookAtDegenerateStaysFinite) {
  D3DXVECTOR3 eye(0, 0, 4), up(0, -1, 0);
  D3DXMATRIX v;
  D3DXMatrixLookAtLH(&v, &eye, &eye, &up);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(v.m[i / 4][i % 4]));
}

TEST(D3dxMath, PerspectiveFovEntries) {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 4, 4.0f / 3.0f, 1.0f, 100.0f);
  // cot(pi/8) = 1 + sqrt(2); 100 / 99.
  const float ys = 2.41421356f, xs = ys * 0.75f, q = 1.01010101f;
  const float want[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -q, 0};
  ExpectMatrix(p, want);
  // The near plane maps to depth 0, the far plane to 1.
  EXPECT_NEAR(Apply(p, D3DXVECTOR3(0, 0, 1)).z, 0.0f, kTol);
  EXPECT_NEAR(Apply(p, D3DXVECTOR3(0, 0, 100)).z, 1.0f, kTol);
}

TEST(D3dxMath, RotationQuaternionUsesFormulaUnnormalised) {
  D3DXMATRIX m;
  D3DXQUATERNION q(1, 2, 3, 4);
  D3DXMatrixRotationQuaternion(&m, &q);
  const float want[16] = {-25, 28, -10, 0, -20, -19, 20, 0, 22, 4, -9, 0, 0, 0, 0, 1};
  ExpectMatrix(m, want);

  D3DXQUATERNION zero(0, 0, 0, 0);
  D3DXMatrixRotationQuaternion(&m, &zero);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrix(m, identity, 0.0f);

  // A unit quaternion about z agrees with the axis rotation.
  D3DXQUATERNION qz = AxisZ(kHalfPi);
  D3DXMatrixRotationQuaternion(&m, &qz);
  ExpectVec(Apply(m, D3DXVECTOR3(1, 0, 0)), 0, 1, 0);
}

TEST(D3dxMath, TransformationScalesAlongRotatedAxes) {
  // Scaling (2, 1, 1) in a frame turned 45 degrees about z: the x axis of that
  // frame is (1, 1, 0)/sqrt(2), so (1, 1, 0) doubles and (1, -1, 0) stays.
  D3DXQUATERNION qs = AxisZ(D3DX_PI / 4);
  D3DXVECTOR3 s(2, 1, 1);
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, nullptr, &qs, &s, nullptr, nullptr, nullptr);
  ExpectVec(Apply(m, D3DXVECTOR3(1, 1, 0)), 2, 2, 0);
  ExpectVec(Apply(m, D3DXVECTOR3(1, -1, 0)), 1, -1, 0);
  ExpectVec(Apply(m, D3DXVECTOR3(0, 0, 3)), 0, 0, 3);

  // With centres, a rotation and a translation: about c = (1, 0, 0) scale as
  // above, rotate 45 degrees about z, then move by (0, 0, 5).
  D3DXVECTOR3 c(1, 0, 0), t(0, 0, 5);
  D3DXMatrixTransformation(&m, &c, &qs, &s, &c, &qs, &t);
  // (2, 1, 0): offset (1, 1, 0) -> (2, 2, 0) -> rotated (0, 2*sqrt(2), 0).
  ExpectVec(Apply(m, D3DXVECTOR3(2, 1, 0)), 1, 2.82842712f, 5);
  // (2, -1, 0): offset (1, -1, 0) unscaled -> rotated (sqrt(2), 0, 0).
  ExpectVec(Apply(m, D3DXVECTOR3(2, -1, 0)), 2.41421356f, 0, 5);
  ExpectVec(Apply(m, c), 1, 0, 5);
}

TEST(D3dxMath, TransformationNullInputsAndPlainScaling) {
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrix(m, identity, 0.0f);

  D3DXVECTOR3 s(2, 3, 4), t(0, 10, 0);
  D3DXMatrixTransformation(&m, nullptr, nullptr, &s, nullptr, nullptr, &t);
  const float want[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 10, 0, 1};
  ExpectMatrix(m, want);
}

TEST(D3dxMath, InverseOfGeneralAffine) {
  // Linear part maps e1 -> (2, 0, 0), e2 -> (1, 0, 3), e3 -> (0, -4, 0); moves by (5, 6, 7).
  D3DXMATRIX m(2, 0, 0, 0, 1, 0, 3, 0, 0, -4, 0, 0, 5, 6, 7, 1);
  D3DXMATRIX inv;
  float det = 0;
  ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
  EXPECT_NEAR(det, 24.0f, kTol);
  // Inverse: (1,0,0) -> e1/2; (0,0,1) -> (e2 - e1/2)/3; (0,1,0) -> -e3/4;
  // translation -(5, 6, 7) * A^-1.
  const float want[16] = {
      0.5f,      0,    0, 0, 0, 0, -0.25f, 0, -1.0f / 6, 1.0f / 3, 0, 0, -2.5f + 7.0f / 6,
      -7.0f / 3, 1.5f, 1};
  ExpectMatrix(inv, want);
  ExpectVec(Apply(inv, Apply(m, D3DXVECTOR3(3, -2, 8))), 3, -2, 8, 1e-4f);
}

TEST(D3dxMath, InverseOfSingularReturnsNullAndLeavesOutput) {
  D3DXMATRIX m(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  D3DXMATRIX out(m);
  out._11 = 42;
  float det = 1;
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &m), nullptr);
  EXPECT_EQ(det, 0.0f);
  EXPECT_EQ(out._11, 42.0f);
  D3DXMATRIX zero;
  EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &zero), nullptr);
}

TEST(D3dxMath, VectorTransforms) {
  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 10, 20, 30);
  D3DXVECTOR4 v(1, 2, 3, 1), r;
  D3DXVec4Transform(&r, &v, &t);
  EXPECT_EQ(r, D3DXVECTOR4(11, 22, 33, 1));
  D3DXVECTOR4 dir(1, 2, 3, 0);
  D3DXVec4Transform(&dir, &dir, &t);  // in place; w = 0 ignores the translation
  EXPECT_EQ(dir, D3DXVECTOR4(1, 2, 3, 0));

  // TransformCoord divides by w.
  D3DXMATRIX h;
  D3DXMatrixIdentity(&h);
  h._44 = 2;
  ExpectVec(Apply(h, D3DXVECTOR3(2, 4, 6)), 1, 2, 3);
}

TEST(D3dxMath, SlerpMidpointAndShorterArc) {
  D3DXQUATERNION a(0, 0, 0, 1), b = AxisZ(kHalfPi), r;
  const float s = 0.38268343f, c = 0.92387953f;  // sin and cos of pi/8
  D3DXQuaternionSlerp(&r, &a, &b, 0.5f);
  EXPECT_NEAR(r.z, s, kTol);
  EXPECT_NEAR(r.w, c, kTol);
  // The same rotation given as -b still goes the short way.
  D3DXQUATERNION nb(-b.x, -b.y, -b.z, -b.w);
  D3DXQuaternionSlerp(&r, &a, &nb, 0.5f);
  EXPECT_NEAR(r.x, 0, kTol);
  EXPECT_NEAR(r.z, s, kTol);
  EXPECT_NEAR(r.w, c, kTol);
  D3DXQuaternionSlerp(&r, &a, &b, 0.25f);
  EXPECT_NEAR(r.z, std::sin(D3DX_PI / 16), kTol);
}

TEST(D3dxMath, SlerpExactAtEnds) {
  D3DXQUATERNION a = AxisZ(0.3f), b(0.1f, 0.7f, -0.2f, 0.67823300f), r;
  D3DXQuaternionSlerp(&r, &a, &b, 0.0f);
  EXPECT_EQ(r, a);
  D3DXQuaternionSlerp(&r, &a, &b, 1.0f);
  EXPECT_EQ(r, b);
  // At t = 1 across the long way, the result is the same rotation as b.
  D3DXQUATERNION nb(-b.x, -b.y, -b.z, -b.w);
  D3DXQuaternionSlerp(&r, &a, &nb, 1.0f);
  EXPECT_EQ(r, b);
}

TEST(D3dxMath, SlerpNeverNaN) {
  const float tiny = 1e-7f;
  struct Case {
    D3DXQUATERNION a, b;
  } cases[] = {
      {D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, 0, 0, 1)},
      {D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, 0, tiny, 1)},
      {D3DXQUATERNION(0, 0, 0, 1), D3DXQUATERNION(0, 0, 0, -1)},
      {D3DXQUATERNION(0, 0, 0, 2), D3DXQUATERNION(0, 0, 0, 2)},
      {D3DXQUATERNION(0, 0, 0, 0), D3DXQUATERNION(0, 0, 0, 0)},
      {AxisZ(1.0f), AxisZ(1.0f + 1e-4f)},
  };
  for (const Case& c : cases) {
    for (float t : {0.0f, 0.001f, 0.5f, 0.999f, 1.0f}) {
      D3DXQUATERNION r;
      D3DXQuaternionSlerp(&r, &c.a, &c.b, t);
      EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) &&
                  std::isfinite(r.w));
      // Nearly equal inputs give a result between them.
      if (c.a.w == 1 && c.b.w == 1) {
        EXPECT_NEAR(r.w, 1.0f, 1e-6f);
        EXPECT_NEAR(r.z, t * c.b.z, 1e-7f);
      }
    }
  }
}
