#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// The first component of type T on an active object (or any object with
// includeInactive), searching every loaded scene, including the one of objects
// that survive scene loads. Objects destroyed this frame (and their children) are
// already gone for the finds, as for GameObject::Find: a level that replaces another
// in the middle of a frame finds its own parts, not the old level's.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : World::Get().allGameObjects()) {
    if (!go || go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (auto& c : go->components()) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
          if (!includeInactive && !t->enabled()) continue;
        }
        return t;
      }
    }
  }
  return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : World::Get().allGameObjects()) {
    if (!go || go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (auto& c : go->components()) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        if constexpr (std::is_base_of_v<Behaviour, T>) {
          if (!includeInactive && !t->enabled()) continue;
        }
        out.push_back(t);
      }
    }
  }
  return out;
}

}  // namespace engine
