#include "engine/render/Frustum.h"

namespace engine {

namespace {
// Plane a*x + b*y + c*z + d >= 0 with its normal made unit length.
Plane MakePlane(const Vector4& row) {
  Vector3 n(row.x, row.y, row.z);
  float length = n.magnitude();
  Plane p;
  if (length > 0.0f) {
    p.normal = n / length;
    p.distance = row.w / length;
  } else {
    p.normal = Vector3::up;
    p.distance = row.w;  // degenerate: a whole-space or empty half-space
  }
  return p;
}
}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  f.planes[0] = MakePlane(r3 + r0);
  f.planes[1] = MakePlane(r3 - r0);
  f.planes[2] = MakePlane(r3 + r1);
  f.planes[3] = MakePlane(r3 - r1);
  f.planes[4] = MakePlane(r3 + r2);
  f.planes[5] = MakePlane(r3 - r2);
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  const Vector3 lo = box.min(), hi = box.max();
  for (const Plane& p : planes) {
    // The corner furthest along the inward normal: if even it is outside, all are.
    Vector3 far(p.normal.x >= 0 ? hi.x : lo.x, p.normal.y >= 0 ? hi.y : lo.y,
                p.normal.z >= 0 ? hi.z : lo.z);
    if (p.GetDistanceToPoint(far) < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(const Vector3& point) const {
  for (const Plane& p : planes)
    if (p.GetDistanceToPoint(point) < 0.0f) return false;
  return true;
}

}  // namespace engine
