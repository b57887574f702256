#pragma once

#include <array>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

// The six planes of a view volume, normals pointing inwards, in the order left,
// right, bottom, top, near, far.
struct Frustum {
  std::array<Plane, 6> planes;

  // From a world-to-clip matrix (projection * view) with OpenGL clip space, where
  // inside means -w <= x, y, z <= w.
  static Frustum FromMatrix(const Matrix4x4& worldToClip);

  // Conservative box test: false only when the box lies wholly outside one plane, so
  // a box near a corner may pass while outside. Boxes touching a plane pass.
  bool Intersects(const Bounds& box) const;
  bool Contains(const Vector3& point) const;
};

}  // namespace engine
