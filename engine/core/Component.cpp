/*
 * Forwards name and tag to the owning game object and carries out a component's removal.
 * DestroyNow runs the hook, updates the visibility count, then takes the component out of the
 * object's list, whose unique_ptr owns it.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
  detail::Registry::RemoveComponent(this);
}

const std::string& Component::name() const {
  return gameObject_->name();
}
void Component::set_name(std::string n) {
  gameObject_->set_name(std::move(n));
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::DestroyNow() {
  if (dynamic_cast<Transform*>(this)) {
    Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead.");
    return;
  }
  OnComponentDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(this); b && (b->phases() & Behaviour::kVisibility))
    gameObject_->CountVisibilityListener(-1);
  auto& list = gameObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // Ownership moves to a local first, so the list has already dropped the entry when the
      // destructor runs. Nothing may touch this component afterwards.
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      return;  // `doomed` frees this component here
    }
  }
}

}  // namespace engine
