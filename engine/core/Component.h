#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. Its name and tag are the object's.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  void set_name(std::string n) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  friend class GameObject;
  friend class World;
  void DestroyNow() override;
  // Engine-side hooks (not the game's lifecycle messages): the owning object became
  // active or inactive in the hierarchy, or the component is about to be freed.
  virtual void OnActivation(bool active) { (void)active; }
  virtual void OnComponentDestroy() {}

  GameObject* gameObject_ = nullptr;
  // False while the build scope that made it is still open: it gets no messages yet.
  bool born_ = false;
};

}  // namespace engine
