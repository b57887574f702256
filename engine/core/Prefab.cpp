/*
 * Builds a live object tree from a template. Both Instantiate overloads go through one helper,
 * which runs the builder with a BuildScope open, then parents, names and places the root while
 * that scope still lasts.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"

namespace engine {

namespace {
GameObject* Build(const Prefab& prefab, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
  if (!prefab.build) {
    Debug::LogError(Format("Instantiate: the template '{0}' has no builder", prefab.name));
    return nullptr;
  }
  BuildScope scope;
  GameObject* go = prefab.build(parent);
  if (!go) return nullptr;
  // A builder may ignore the parent it was handed, so the root is attached here, ahead of any
  // placement.
  if (go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
  go->set_name(prefab.name + "(Clone)");
  if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
  return go;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return Build(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Build(prefab, parent, &position, &rotation);
}

}  // namespace engine
