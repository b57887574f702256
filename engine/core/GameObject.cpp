/*
 * Builds game objects, keeps their active state in step with the tree above them, and finds them
 * by name or tag. The constructor takes ownership of the Transform, registers with the World and
 * Registry, and links into the parent or the active scene. Later components are owned through
 * Adopt, then started by RegisterNewComponent, while activity changes travel down the tree through
 * RefreshActiveInHierarchy. Construction, renaming and destruction all update one shared name
 * census, which Find relies on to reject unknown names early.
 */
#include "engine/core/GameObject.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Event<GameObject*>& GameObject::OnLayerChanged() {
  static Event<GameObject*> event;
  return event;
}

namespace {
// How many game objects carry each name, so that a find by a name nobody has answers at
// once instead of walking the world.
struct NameHash {
  using is_transparent = void;
  // Hashes by string_view, so Find can probe with a slice of its path without building a string.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, int, NameHash, std::equal_to<>>& NameCensus() {
  // Allocated once and not deleted, so objects destroyed during static teardown can still lower
  // their counts.
  static auto* census = new std::unordered_map<std::string, int, NameHash, std::equal_to<>>();
  return *census;
}
void CountName(const std::string& name, int by) {
  auto& census = NameCensus();
  auto it = census.find(name);
  if (it == census.end()) {
    if (by > 0) census.emplace(name, by);
    return;
  }
  it->second += by;
  // Entries at zero are erased so that presence in the map means a live object: two objects named
  // A count 2, and the second destruction removes A.
  if (it->second <= 0) census.erase(it);
}
}  // namespace

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return new GameObject(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
  name_ = std::move(name);
  CountName(name_, 1);
  transform_ = transform.get();
  transform_->gameObject_ = this;
  transform_->Component::transform_ = transform_;
  // The Transform does not pass through RegisterNewComponent, so it is marked born here; otherwise
  // RefreshActiveInHierarchy would skip it.
  transform_->born_ = true;
  components_.push_back(std::move(transform));
  World::Get().RegisterGameObject(this);
  detail::Registry::AddComponent(transform_);
  if (parent) {
    transform_->parent_ = parent;
    parent->children_.push_back(transform_);
    transform_->MarkDirty();
  } else {
    Scene* scene = SceneManager::GetActiveScene();
    if (scene) scene->AddRoot(this);
  }
  activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy();
}

GameObject::~GameObject() {
  CountName(name_, -1);
  // Members are destroyed after this body, so the object's components and tag still exist during
  // the call.
  detail::Registry::RemoveObject(this);
}

void GameObject::set_name(std::string n) {
  if (n == name_) return;
  CountName(name_, -1);
  name_ = std::move(n);
  CountName(name_, 1);
}

void GameObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  // Must come before the move, because it needs both the old tag and the new one.
  detail::Registry::Retag(this, tag_, tag);
  tag_ = std::move(tag);
}

Scene* GameObject::scene() const {
  const Transform* t = transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject()->scene_;
}

void GameObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("A layer must be between 0 and 31.");
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  OnLayerChanged().Invoke(this);
}

void GameObject::Adopt(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->transform_ = transform_;
  Component* c = component.get();
  components_.push_back(std::move(component));
  detail::Registry::AddComponent(c);
}

void GameObject::RegisterNewComponent(Component* c, uint8_t phases) {
  World& world = World::Get();
  auto* b = dynamic_cast<Behaviour*>(c);
  if (b) {
    b->phases_ = phases;
    world.RegisterBehaviour(b);
    if (phases & Behaviour::kVisibility) CountVisibilityListener(+1);
  }
  // Inside a build scope the birth is left to the World, and no activation or awake runs here.
  if (world.InBuildScope()) {
    world.DeferBirth(c);
    return;
  }
  c->born_ = true;
  // On an inactive object the component is born but stays silent; RefreshActiveInHierarchy wakes
  // it when the object becomes active.
  if (!activeInHierarchy_) return;
  c->OnActivation(true);
  if (b) {
    b->RunAwake();
    // RunAwake may have disabled the behaviour, switched the object off or detached the behaviour,
    // so all three are checked again.
    if (b->enabled() && activeInHierarchy_ && b->gameObject_ == this) b->RunEnable();
  }
}

void GameObject::CountVisibilityListener(int delta) {
  const bool before = visibilityListeners_ > 0;
  visibilityListeners_ = static_cast<uint32_t>(static_cast<int>(visibilityListeners_) + delta);
  const bool now = visibilityListeners_ > 0;
  // Components hear only of a change between none and some: 0 to 1 notifies them, 1 to 2 does not.
  if (before == now) return;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnVisibilityListeners(now);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* p = transform_->parent();
  bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    World& world = World::Get();
    // Index loop: a message may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->born_) continue;
      auto* b = dynamic_cast<Behaviour*>(c);
      if (now) {
        c->OnActivation(true);
        if (b) {
          if (!b->awoken_) b->RunAwake();
          if (b->enabled_ && activeInHierarchy_) b->RunEnable();
        }
      } else {
        // Reverses the activation order: the behaviour is disabled and its routines stopped before
        // OnActivation(false), whereas switching on calls OnActivation(true) first.
        if (b) {
          b->RunDisable();
          world.StopRoutinesOf(b);
        }
        c->OnActivation(false);
      }
      if (activeInHierarchy_ != now) return;  // a message flipped us again; it handled the rest
    }
  }
  // Children follow. By index, without a copy (pooled objects toggle often): a
  // message that reparents a child shortens the list, which the bound check sees.
  for (std::size_t i = 0; i < transform_->children_.size(); ++i) {
    Transform* child = transform_->children_[i];
    child->gameObject()->RefreshActiveInHierarchy();
  }
}

void GameObject::DestroyNow() {
  World::Get().DestroyImmediate(this);
}

// Resolves the path below `t`; an inactive match counts as none, so Find goes on to the next
// candidate.
static GameObject* FindInChildren(Transform* t, std::string_view path) {
  Transform* found = t->Find(path);
  if (found && found->gameObject()->activeInHierarchy()) return found->gameObject();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  std::string_view first = name;
  std::string_view rest;
  bool rooted = false;
  if (!name.empty() && name.front() == '/') {
    rooted = true;
    name.remove_prefix(1);
    first = name;
  }
  auto slash = name.find('/');
  if (slash != std::string_view::npos) {
    first = name.substr(0, slash);
    // "A/B/C" gives first "A" and rest "B/C". Without a leading slash, A may sit at any depth;
    // with one, the loop accepts only an A that has no parent.
    rest = name.substr(slash + 1);
  }
  // The census also counts inactive objects, so a miss settles the search but a hit only means the
  // walk is worth doing.
  if (!NameCensus().contains(first)) return nullptr;
  for (GameObject* go : World::Get().allGameObjects()) {
    if (!go || go->IsDestroyPending() || !go->activeInHierarchy_) continue;
    if (slash == std::string_view::npos) {
      if (go->name() == name) return go;
      continue;
    }
    if (go->name() != first) continue;
    if (rooted && go->transform_->parent()) continue;
    if (GameObject* hit = FindInChildren(go->transform_, rest)) return hit;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // Objects start out as "Untagged", so that tag is answered by walking the world, and other tags
  // by the Registry.
  if (tag != "Untagged") {
    std::vector<GameObject*> hit;
    detail::Registry::Tagged(tag, false, true, hit);
    return hit.empty() ? nullptr : hit.front();
  }
  for (GameObject* go : World::Get().allGameObjects()) {
    if (go && go->activeInHierarchy_ && go->tag_ == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (tag != "Untagged") {
    detail::Registry::Tagged(tag, true, false, out);
    return out;
  }
  for (GameObject* go : World::Get().allGameObjects()) {
    if (go && !go->IsDestroyPending() && go->activeInHierarchy_ && go->tag_ == tag)
      out.push_back(go);
  }
  return out;
}

}  // namespace engine
