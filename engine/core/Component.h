#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;
namespace detail {
class Registry;
std::uint8_t KindOf(const Component* c);
}  // namespace detail

// Something attached to a game object. Its name and tag are the object's.
class Component : public Object {
 public:
  ~Component() override;
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }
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

  // When it joined its object, relative to every other component (the finds' order).
  uint64_t registryOrder() const { return order_; }

 protected:
  friend class GameObject;
  friend class World;
  friend class detail::Registry;
  friend std::uint8_t detail::KindOf(const Component* c);
  void DestroyNow() override;
  // Engine-side hooks (not the game's lifecycle messages): the owning object became
  // active or inactive in the hierarchy, or the component is about to be freed.
  virtual void OnActivation(bool active) { (void)active; }
  virtual void OnComponentDestroy() {}
  // A behaviour that listens for visibility messages joined (true) or left (false) the
  // object, which had none (or now has none) before.
  virtual void OnVisibilityListeners(bool any) { (void)any; }

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, kept here: asked for all the time
  // False while the build scope that made it is still open: it gets no messages yet.
  bool born_ = false;

 private:
  // Its place among the components of its concrete class (see detail::Registry).
  int32_t classIndex_ = -1;
  uint32_t classSlot_ = 0;
  uint64_t order_ = 0;
  // The UI's kind bits of its dynamic type, kept by detail::KindOf; -1 until asked.
  mutable int16_t kindBits_ = -1;
};

}  // namespace engine
