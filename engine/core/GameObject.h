/*
 * Defines the node of the scene tree: it owns its components, the Transform among them, and
 * carries a name, tag, layer and active state. AddComponent constructs the component, stores it
 * through Adopt and only then starts it with RegisterNewComponent, so its first messages already
 * see a linked object. The lookup templates test components by dynamic_cast and move up or down
 * the tree through transforms. The Component templates at the end forward to the owning object and
 * sit here because they need the complete GameObject type.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // Makes a new object under `parent` (or a root of the active scene).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // Same, with a Transform subclass (RectTransform for widgets) as its transform.
  template <typename TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  ~GameObject() override;
  // Overridden because the name census must follow each rename.
  void set_name(std::string n) override;

  Transform* transform() const { return transform_; }
  Scene* scene() const;

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  // The object's own switch; activeInHierarchy() also needs every ancestor to be on. A child left
  // on under a parent that is off reads true here and false there.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // The constructor puts the Transform in first; later components are appended in the order they
  // are added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finds see active objects only. A name with '/' is a path from a root object.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Called by the engine when the object's parent or activity may have changed.
  void RefreshActiveInHierarchy();

  // Fires after the layer changes (physics re-files the colliders).
  static Event<GameObject*>& OnLayerChanged();

  // Whether a behaviour on it overrides OnBecameVisible or OnBecameInvisible.
  bool hasVisibilityListeners() const { return visibilityListeners_ > 0; }

  // Creation order among every object ever made (the finds' order).
  uint64_t worldOrder() const { return worldOrder_; }

 private:
  friend class World;
  friend class detail::Registry;
  friend class Transform;
  friend class Scene;
  friend class Component;
  GameObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
  void DestroyNow() override;
  void Adopt(std::unique_ptr<Component> component);
  void RegisterNewComponent(Component* c, uint8_t phases);

  // Owns the components. Messages may append to it while it is being walked, so loops that send
  // messages go by index, not by iterator.
  std::vector<std::unique_ptr<Component>> components_;
  // Not a second owner: it points at the Transform held in components_.
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;  // only meaningful for roots; children report their root's
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached value of activeSelf_ combined with the parent's activeInHierarchy_;
  // RefreshActiveInHierarchy must run after either input changes.
  bool activeInHierarchy_ = true;
  std::size_t worldIndex_ = 0;
  uint64_t worldOrder_ = 0;
  uint32_t tagSlot_ = 0;  // place in the registry's list of its tag
  // Number of behaviours here registered with the kVisibility phase.
  uint32_t visibilityListeners_ = 0;
  void CountVisibilityListener(int delta);
};

// ---- templates -------------------------------------------------------------------

template <typename TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TTransform>);
  return new GameObject(std::move(name), std::make_unique<TTransform>(), parent);
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>,
                "a game object has exactly one Transform; use GameObject::CreateWith<T>");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  uint8_t phases = 0;
  // Only behaviours have phases; `if constexpr` keeps PhasesOf from being instantiated for other
  // components, which register with 0.
  if constexpr (std::is_base_of_v<Behaviour, T>) phases = PhasesOf<T>();
  Adopt(std::move(owned));
  RegisterNewComponent(raw, phases);
  return raw;
}

// The dynamic_cast lets T be a base class or an interface that is not itself a Component; the
// first match in list order wins.
template <typename T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Stopping here loses nothing, since no descendant of an inactive object can be active in the
  // hierarchy.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* self = GetComponent<T>()) return self;
  // The Registry route needs a static_cast from Component, so an interface type goes straight to
  // the recursive walk. When FirstBelow returns true its answer is final, even if `below` is still
  // null.
  if constexpr (std::is_base_of_v<Component, T>) {
    Component* below = nullptr;
    if (detail::Registry::FirstBelow(detail::ClassesOf<T>(), this, includeInactive, below))
      return static_cast<T*>(below);
  }
  // Depth first: with children A and B, the whole subtree of A is searched before B.
  for (int i = 0; i < transform_->childCount(); ++i) {
    if (T* found =
            transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
      return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  // Own components come first, then each child's subtree in order. Whether a behaviour is enabled
  // plays no part, only the activity of its object.
  for (T* c : GetComponents<T>()) out.push_back(c);
  for (int i = 0; i < transform_->childCount(); ++i) {
    auto more = transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    // Skips inactive objects but keeps climbing: under an inactive parent with an active
    // grandparent, the search begins at the grandparent.
    if (!t->gameObject()->activeInHierarchy()) continue;
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

// Needs gameObject_, which Adopt sets after construction, so a component's constructor must not
// call these lookups.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
// The search starts at the component's own object, so asking for its own type can return the
// caller as well.
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
