#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The nearest hit of a ray query.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;  // unit surface normal at the point, facing the ray's origin side
  float distance = 0.0f;

  Rigidbody* rigidbody() const;  // the collider's attached rigidbody, if any
  Transform* transform() const;  // that rigidbody's transform, else the collider's
};

}  // namespace engine
