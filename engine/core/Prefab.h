#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A template ("prefab"): a named builder of a fresh object tree. Instantiate runs the
// builder inside a build scope, so the new components see their fields set before
// Awake and OnEnable run, and names the root "<name>(Clone)".
struct Prefab {
  std::string name;
  std::function<GameObject*(Transform* parent)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
