/*
 * Implements 4x4 matrix access, products, inversion and the builders for transforms and
 * projections. Element (r, c) lives at m[4 * c + r], and vectors are columns multiplied on the
 * right, so translation sits in the last column. Determinant and inverse share one set of 2x2
 * minors computed in double. TRS and LookAt both start from Rotate and then fill in the rest.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

#include "engine/math/detail/FixedPrecision.h"

namespace engine {

namespace {
void CheckIndex(int index) {
  if (index < 0 || index > 3) throw std::out_of_range("Matrix4x4 row/column must be 0..3");
}
}  // namespace

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index);
  const float* c = m + 4 * index;
  return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index);
  // A row is spread over the four columns, 4 floats apart: row 1 reads m[1], m[5], m[9] and m[13].
  return {m[index], m[index + 4], m[index + 8], m[index + 12]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  CheckIndex(index);
  for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  CheckIndex(index);
  for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  // w = 1 makes the translation column take part.
  Vector4 v = *this * Vector4(p, 1.0f);
  // The perspective divide. With a last row of 0, 0, 0, 1, w stays 1 and the divide changes
  // nothing.
  float invW = 1.0f / v.w;
  return {v.x * invW, v.y * invW, v.z * invW};
}

// Applied to a column vector, a * b acts with b first and then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
      out(r, c) = sum;
    }
  return out;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Compares column by column, so any tolerance is that of the Vector4 comparison, applied to each
// column separately.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  return true;
}

namespace {

// The 2x2 minors of the top two rows (s) and bottom two rows (c), shared by the
// determinant and the adjugate (Laplace expansion by complementary minors).
struct Minors {
  // Indices 0 to 5 stand for column pairs 01, 02, 03, 12, 13 and 23, in both arrays.
  double s[6];
  double c[6];
};

Minors ComputeMinors(const Matrix4x4& a) {
  // The product of two floats is exact in double, so only the subtraction in each minor can round.
  auto e = [&a](int r, int col) { return static_cast<double>(a(r, col)); };
  Minors n;
  n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  return n;
}

double Determinant(const Minors& n) {
  // Each s[i] is paired with c[5 - i], which covers the other two columns: s[1] uses columns 0 and
  // 2, c[4] uses 1 and 3. The signs follow from the column order and must stay with their pairs.
  return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
         n.s[5] * n.c[0];
}

}  // namespace

float Matrix4x4::determinant() const {
  return static_cast<float>(Determinant(ComputeMinors(*this)));
}

Matrix4x4 Matrix4x4::inverse() const {
  Minors n = ComputeMinors(*this);
  double det = Determinant(n);
  // A singular matrix, such as a scale with a zero component, yields zero instead of an exception.
  // The test is exact, so a nearly singular matrix is still inverted.
  if (det == 0.0) return zero;
  double k = 1.0 / det;
  auto e = [this](int r, int col) { return static_cast<double>((*this)(r, col)); };
  const double* s = n.s;
  const double* c = n.c;
  double inv[4][4];  // [row][column]
  // The adjugate over the determinant: the first two columns of the result use the bottom-row
  // minors c, the last two the top-row minors s. For Scale(2, 4, 5), e(1, 1) is 4, c[5] is 5 and
  // det is 40, so this entry is 20 / 40 = 0.5.
  inv[0][0] = (e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]) * k;
  inv[0][1] = (-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]) * k;
  inv[0][2] = (e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]) * k;
  inv[0][3] = (-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]) * k;
  inv[1][0] = (-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]) * k;
  inv[1][1] = (e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]) * k;
  inv[1][2] = (-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]) * k;
  inv[1][3] = (e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]) * k;
  inv[2][0] = (e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]) * k;
  inv[2][1] = (-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]) * k;
  inv[2][2] = (e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]) * k;
  inv[2][3] = (-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]) * k;
  inv[3][0] = (-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]) * k;
  inv[3][1] = (e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]) * k;
  inv[3][2] = (-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]) * k;
  inv[3][3] = (e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]) * k;
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) out(r, col) = static_cast<float>(inv[r][col]);
  return out;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  Matrix4x4 out = Rotate(rotation);
  // Scaling the columns equals Rotate * Scale, so scale acts along the local axes before rotation.
  // Scaling the rows would apply it after. With no rotation, scale 2 and position (1, 0, 0), the
  // point (1, 0, 0) lands on (3, 0, 0).
  for (int r = 0; r < 3; ++r) {
    out(r, 0) *= scale.x;
    out(r, 1) *= scale.y;
    out(r, 2) *= scale.z;
  }
  out(0, 3) = position.x;
  out(1, 3) = position.y;
  out(2, 3) = position.z;
  return out;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
  Matrix4x4 out = identity;
  // The last column is multiplied by w, so points with w = 1 move and directions with w = 0 do
  // not.
  out(0, 3) = offset.x;
  out(1, 3) = offset.y;
  out(2, 3) = offset.z;
  return out;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // The images of the three axes are the columns; for a unit q this is the usual
  // quaternion-to-matrix expansion.
  Vector3 x = q * Vector3::right;
  Vector3 y = q * Vector3::up;
  Vector3 z = q * Vector3::forward;
  return {Vector4(x, 0.0f), Vector4(y, 0.0f), Vector4(z, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f)};
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
  // Sets only the diagonal, so it depends on a default-constructed matrix being all zeros, as
  // Perspective does.
  Matrix4x4 out;
  out(0, 0) = scale.x;
  out(1, 1) = scale.y;
  out(2, 2) = scale.z;
  out(3, 3) = 1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // Written as a negated range so that NaN is rejected as well.
  if (!(fov > 0.0f && fov < 180.0f))
    throw std::invalid_argument("Matrix4x4::Perspective: fov must be in (0, 180) degrees");
  if (!(aspect > 0.0f)) throw std::invalid_argument("Matrix4x4::Perspective: aspect must be > 0");
  if (zNear == zFar) throw std::invalid_argument("Matrix4x4::Perspective: near equals far");
  // fov is the full vertical angle: 90 degrees gives tan(45) = 1 and f = 1. Only the x scale is
  // divided by aspect.
  float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  float depth = zNear - zFar;
  Matrix4x4 out;
  out(0, 0) = f / aspect;
  out(1, 1) = f;
  // The camera looks down -z, and depth maps to -1 at near and 1 at far. With near 1 and far 3 the
  // two entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
  out(2, 2) = (zFar + zNear) / depth;
  out(2, 3) = 2.0f * zFar * zNear / depth;
  // Puts -z into w, so the later divide shrinks things with distance.
  out(3, 2) = -1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  if (left == right || bottom == top || zNear == zFar)
    throw std::invalid_argument("Matrix4x4::Ortho: opposite planes must differ");
  Matrix4x4 out = identity;
  out(0, 0) = 2.0f / (right - left);
  out(1, 1) = 2.0f / (top - bottom);
  out(2, 2) = -2.0f / (zFar - zNear);
  // Centres the range: left 0 and right 10 give scale 0.2 and offset -1, taking 0 to -1 and 10 to
  // 1.
  out(0, 3) = -(right + left) / (right - left);
  out(1, 3) = -(top + bottom) / (top - bottom);
  out(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return out;
}

// The result takes local space to world, with the local origin landing on from. It is not a
// world-to-camera matrix.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  Matrix4x4 out = Rotate(Quaternion::LookRotation(to - from, up));
  out(0, 3) = from.x;
  out(1, 3) = from.y;
  out(2, 3) = from.z;
  return out;
}

glm::mat4 Matrix4x4::ToGlm() const {
  glm::mat4 out;
  // glm indexes by column and then row, the reverse of operator() here.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c][r] = (*this)(r, c);
  return out;
}

Matrix4x4 Matrix4x4::FromGlm(const glm::mat4& matrix) {
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out(r, c) = matrix[c][r];
  return out;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& matrix) {
  detail::FixedPrecision fixed(os, 5);
  // Prints row by row although storage is by column, and the last row also ends with a newline.
  for (int r = 0; r < 4; ++r) {
    os << matrix(r, 0) << '\t' << matrix(r, 1) << '\t' << matrix(r, 2) << '\t' << matrix(r, 3)
       << '\n';
  }
  return os;
}

}  // namespace engine
