#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two solid colliders touch, as seen by the receiving side.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;           // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact. Valid for
// the duration of the call; copy what you keep.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigidbody, if it has one
  // The other rigidbody's object and transform, or the other collider's when it has
  // no rigidbody.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // The other body's velocity minus this one's before the step that made the contact.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty for OnCollisionExit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace engine
