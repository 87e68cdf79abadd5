// D3DX 8 math operations, computed from the documented formulas.
#include "d3dx/d3dx8.h"

#include <cmath>

namespace {

// Computes matrices, vector transforms and quaternion interpolation for row vectors: translation
// sits in the fourth row, and in a product the left factor acts first. Matrix products all go
// through D3DXMatrixMultiply, which the operators call, and D3DXMatrixTransformation chains such
// products from small helpers that return matrices by value. Inputs are copied, or results held in
// locals, before pOut is written, so an output may share storage with an input. The public
// functions return pOut, except that the inverse returns null when there is none.
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays zero rather than turning into NaN.
D3DXVECTOR3 Normalize(const D3DXVECTOR3& v) {
  float len = std::sqrt(Dot(v, v));
  // The negated test also catches a NaN length, which a plain comparison with zero would let
  // through to the division.
  if (!(len > 0.0f)) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  return v / len;
}

D3DXMATRIX Scaling(const D3DXVECTOR3& s) {
  D3DXMATRIX m;
  m._11 = s.x;
  m._22 = s.y;
  m._33 = s.z;
  // The constructor zeroes the matrix, so this 1 is needed to keep w, and with it any later
  // translation.
  m._44 = 1.0f;
  return m;
}

D3DXMATRIX Translation(const D3DXVECTOR3& t) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, t.x, t.y, t.z);
  return m;
}

D3DXMATRIX Rotation(const D3DXQUATERNION& q) {
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &q);
  return m;
}

// Rotation matrices are orthonormal for unit quaternions: the inverse is the transpose.
// A general inverse keeps the formula right for non-unit ones too.
D3DXMATRIX InverseOrIdentity(const D3DXMATRIX& m) {
  D3DXMATRIX inv;
  // A failed inverse leaves inv at the constructor's zeros, which would collapse the whole
  // product; identity drops just this one factor.
  if (!D3DXMatrixInverse(&inv, nullptr, &m)) D3DXMatrixIdentity(&inv);
  return inv;
}

}  // namespace

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& b) const {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, this, &b);
  return r;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) {
  // The output is also the left input here, which works because the multiply finishes all sixteen
  // sums before it stores any.
  D3DXMatrixMultiply(this, this, &b);
  return *this;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
  float r[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] +
                pM1->m[i][2] * pM2->m[2][j] + pM1->m[i][3] * pM2->m[3][j];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pOut->m[i][j] = r[i][j];
  return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM) {
  // Cofactor expansion in double precision, via 2x2 sub-determinants.
  double a[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) a[i][j] = pM->m[i][j];

  // The s values are 2x2 determinants of rows 0 and 1, the c values those of rows 2 and 3. Indices
  // 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23.
  double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

  // Each s is paired with the c of the two remaining columns, so the indices add up to 5. For a
  // diagonal of 2, 3, 4, 1 only s0 = 6 and c5 = 4 count, giving 24.
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Stored before the singular test, so the caller gets the determinant even when null is
  // returned.
  if (pDeterminant) *pDeterminant = static_cast<float>(det);
  // Only an exact zero or a non-finite value is refused; a nearly singular matrix is still
  // inverted, with large entries.
  if (det == 0.0 || !std::isfinite(det)) return nullptr;
  double k = 1.0 / det;

  double r[4][4];
  // Transposed cofactors over the determinant: result columns 0 and 1 use the c values, columns 2
  // and 3 the s values. In the diagonal example this entry is 3 * 4 / 24 = 0.5, the inverse of 2.
  r[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
  r[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
  r[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
  r[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
  r[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
  r[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
  r[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
  r[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
  r[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
  r[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
  r[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
  r[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
  r[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
  r[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
  r[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
  r[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;

  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pOut->m[i][j] = static_cast<float>(r[i][j]);
  return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z) {
  D3DXMatrixIdentity(pOut);
  pOut->_41 = x;
  pOut->_42 = y;
  pOut->_43 = z;
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(pOut);
  // A positive quarter turn takes +y to +z, as the second row becomes (0, 0, 1).
  pOut->_22 = c;
  pOut->_23 = s;
  pOut->_32 = -s;
  pOut->_33 = c;
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(pOut);
  pOut->_11 = c;
  // The sine signs are swapped compared with the X and Z rotations, so that a positive quarter
  // turn takes +z to +x.
  pOut->_13 = -s;
  pOut->_31 = s;
  pOut->_33 = c;
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* pOut, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  D3DXMatrixIdentity(pOut);
  // A positive quarter turn takes +x to +y.
  pOut->_11 = c;
  pOut->_12 = s;
  pOut->_21 = -s;
  pOut->_22 = c;
  return pOut;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ) {
  float x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
  D3DXMatrixIdentity(pOut);
  // For a quarter turn about z, z and w are both about 0.7071: _11 becomes 0 and _12 becomes 1,
  // matching D3DXMatrixRotationZ. An all-zero quaternion yields the identity.
  pOut->_11 = 1.0f - 2.0f * (y * y + z * z);
  pOut->_12 = 2.0f * (x * y + z * w);
  pOut->_13 = 2.0f * (x * z - y * w);
  pOut->_21 = 2.0f * (x * y - z * w);
  pOut->_22 = 1.0f - 2.0f * (x * x + z * z);
  pOut->_23 = 2.0f * (y * z + x * w);
  pOut->_31 = 2.0f * (x * z + y * w);
  pOut->_32 = 2.0f * (y * z - x * w);
  pOut->_33 = 1.0f - 2.0f * (x * x + y * y);
  return pOut;
}

D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* pOut, const D3DXVECTOR3* pScalingCenter,
                                     const D3DXQUATERNION* pScalingRotation,
                                     const D3DXVECTOR3* pScaling,
                                     const D3DXVECTOR3* pRotationCenter,
                                     const D3DXQUATERNION* pRotation,
                                     const D3DXVECTOR3* pTranslation) {
  const D3DXVECTOR3 zero(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 sc = pScalingCenter ? *pScalingCenter : zero;
  const D3DXVECTOR3 rc = pRotationCenter ? *pRotationCenter : zero;
  const D3DXVECTOR3 t = pTranslation ? *pTranslation : zero;

  // Factors are appended on the right, so they act in the order written. This one brings the
  // scaling centre to the origin.
  D3DXMATRIX result = Translation(-sc);
  if (pScalingRotation) {
    D3DXMATRIX msr = Rotation(*pScalingRotation);
    // Turns the scaling axes onto the coordinate axes; multiplying by msr afterwards turns them
    // back. Without pScaling the two cancel.
    result *= InverseOrIdentity(msr);
    if (pScaling) result *= Scaling(*pScaling);
    result *= msr;
  } else if (pScaling) {
    result *= Scaling(*pScaling);
  }
  result *= Translation(sc);
  // Rotation needs its own centre at the origin. With centre (1, 0, 0) and a half turn about z,
  // (2, 0, 0) goes to (1, 0, 0), then (-1, 0, 0), then (0, 0, 0).
  result *= Translation(-rc);
  if (pRotation) result *= Rotation(*pRotation);
  result *= Translation(rc);
  // Applied last, so the translation is neither scaled nor rotated.
  result *= Translation(t);
  *pOut = result;
  return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float aspect, float zn,
                                       float zf) {
  // A 90 degree vertical angle gives a scale of 1; an aspect of 4/3 then makes xScale 0.75. The
  // aspect must not be zero.
  float yScale = 1.0f / std::tan(fovy / 2.0f);
  float xScale = yScale / aspect;
  D3DXMATRIX m;
  m._11 = xScale;
  m._22 = yScale;
  // Together with _43 this maps depth zn to 0 and zf to 1 after the division by w. With 1 and 101,
  // _33 is 1.01 and _43 is -1.01. The two planes must differ.
  m._33 = zf / (zf - zn);
  // Copies view-space z into w, which makes distant points shrink; _44 stays zero from the
  // constructor.
  m._34 = 1.0f;
  m._43 = -zn * zf / (zf - zn);
  *pOut = m;
  return pOut;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
  D3DXVECTOR3 zaxis = Normalize(*pAt - *pEye);
  // If pUp is parallel to the view direction the cross product is zero, so the x and y axes both
  // come out zero and the matrix is singular.
  D3DXVECTOR3 xaxis = Normalize(Cross(*pUp, zaxis));
  D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
  D3DXMATRIX m;
  // The axes go into columns, the transpose of the camera's own rotation, which takes world
  // directions into view space.
  m._11 = xaxis.x;
  m._12 = yaxis.x;
  m._13 = zaxis.x;
  m._14 = 0.0f;
  m._21 = xaxis.y;
  m._22 = yaxis.y;
  m._23 = zaxis.y;
  m._24 = 0.0f;
  m._31 = xaxis.z;
  m._32 = yaxis.z;
  m._33 = zaxis.z;
  m._34 = 0.0f;
  // Moves the eye to the origin: an eye at (0, 0, -5) looking at the origin gives _43 = 5, so the
  // origin ends up 5 units ahead.
  m._41 = -Dot(xaxis, *pEye);
  m._42 = -Dot(yaxis, *pEye);
  m._43 = -Dot(zaxis, *pEye);
  m._44 = 1.0f;
  *pOut = m;
  return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                                    const D3DXMATRIX* pM) {
  const D3DXMATRIX& m = *pM;
  float x = pV->x, y = pV->y, z = pV->z;
  float ox = x * m._11 + y * m._21 + z * m._31 + m._41;
  float oy = x * m._12 + y * m._22 + z * m._32 + m._42;
  float oz = x * m._13 + y * m._23 + z * m._33 + m._43;
  float ow = x * m._14 + y * m._24 + z * m._34 + m._44;
  // A point mapped to w = 0 has no projection; keep it finite.
  if (ow != 0.0f) {
    ox /= ow;
    oy /= ow;
    oz /= ow;
  }
  pOut->x = ox;
  pOut->y = oy;
  pOut->z = oz;
  return pOut;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* pOut, const D3DXVECTOR4* pV, const D3DXMATRIX* pM) {
  const D3DXMATRIX& m = *pM;
  float x = pV->x, y = pV->y, z = pV->z, w = pV->w;
  // There is no division by w here, and the input w scales the translation row, so a vector with w
  // = 0 is not translated.
  D3DXVECTOR4 r(
      x * m._11 + y * m._21 + z * m._31 + w * m._41, x * m._12 + y * m._22 + z * m._32 + w * m._42,
      x * m._13 + y * m._23 + z * m._33 + w * m._43, x * m._14 + y * m._24 + z * m._34 + w * m._44);
  *pOut = r;
  return pOut;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                    const D3DXQUATERNION* pQ2, float t) {
  D3DXQUATERNION a = *pQ1;
  D3DXQUATERNION b = *pQ2;
  float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Take the shorter arc: q and -q are the same rotation.
  if (cosTheta < 0.0f) {
    cosTheta = -cosTheta;
    b = D3DXQUATERNION(-b.x, -b.y, -b.z, -b.w);
  }
  // The end points return exact copies without trigonometry. The sign flip has already happened,
  // so t = 1 may give the negated second quaternion.
  if (t == 0.0f) {
    *pOut = a;
    return pOut;
  }
  if (t == 1.0f) {
    *pOut = b;
    return pOut;
  }
  float k0, k1;
  if (cosTheta > 0.9999f) {
    // Nearly equal: sin(theta) is too small to divide by; interpolate linearly.
    k0 = 1.0f - t;
    k1 = t;
  } else {
    // Cosines above 0.9999, including those rounded past 1, took the linear branch, so for unit
    // inputs acos stays in its domain and the sine is not zero.
    double theta = std::acos(static_cast<double>(cosTheta));
    double sinTheta = std::sin(theta);
    // At t = 0.5 and theta = 90 degrees both weights are about 0.7071, which keeps the result at
    // unit length.
    k0 = static_cast<float>(std::sin((1.0 - t) * theta) / sinTheta);
    k1 = static_cast<float>(std::sin(t * theta) / sinTheta);
  }
  pOut->x = k0 * a.x + k1 * b.x;
  pOut->y = k0 * a.y + k1 * b.y;
  pOut->z = k0 * a.z + k1 * b.z;
  pOut->w = k0 * a.w + k1 * b.w;
  return pOut;
}
