#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
// Visits the components of type T the finds see, in world order, until `visit`
// returns false. Only the classes that are T's are walked (see Registry).
template <typename T, typename Visit>
void VisitObjectsOfType(bool includeInactive, Visit&& visit, bool firstOnly = false) {
  std::vector<Component*> hits;
  Registry::Collect(ClassesOf<T>(), includeInactive, std::is_base_of_v<Behaviour, T>, firstOnly,
                    hits);
  for (Component* c : hits) {
    T* t;
    if constexpr (std::is_base_of_v<Component, T>)
      t = static_cast<T*>(c);
    else
      t = dynamic_cast<T*>(c);
    if (!visit(t)) return;
  }
}
}  // namespace detail

// The first component of type T on an active object (or any object with
// includeInactive), searching every loaded scene, including the one of objects
// that survive scene loads. Objects destroyed this frame (and their children) are
// already gone for the finds, as for GameObject::Find: a level that replaces another
// in the middle of a frame finds its own parts, not the old level's.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::VisitObjectsOfType<T>(
      includeInactive,
      [&](T* t) {
        found = t;
        return false;
      },
      true);
  return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  detail::VisitObjectsOfType<T>(includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace engine
