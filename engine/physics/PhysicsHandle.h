#pragma once

#include <cstdint>
#include <limits>

namespace engine {

class Collider;
class Rigidbody;

namespace detail {

// What one Bullet collision object stands for; the object's user pointer points
// here. The pair filter decides from these fields alone, so they are kept current
// whenever a collider or body changes its layer, kind or owner.
struct PhysicsHandle {
  enum class Kind : uint8_t {
    Static,       // a collider without a rigidbody (solid or trigger)
    BodyTrigger,  // a trigger collider riding on a rigidbody
    Body,         // a rigidbody with its solid colliders as one shape
  };
  Kind kind = Kind::Static;
  bool trigger = false;       // no contact response
  bool dynamic = false;       // Body only: simulated, not kinematic
  bool detect = true;         // the owning body's detectCollisions
  uint32_t layers = 0;        // one bit per layer of the colliders it stands for
  uint32_t collidesWith = 0;  // layers that any of those layers may touch
  // Body only: the cap on the solver's push out of penetration (units/s).
  float maxDepenetration = std::numeric_limits<float>::infinity();
  Rigidbody* body = nullptr;     // Body, BodyTrigger
  Collider* collider = nullptr;  // Static, BodyTrigger
};

}  // namespace detail
}  // namespace engine
