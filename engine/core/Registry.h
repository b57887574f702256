#pragma once

#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class GameObject;

namespace detail {

// The live components filed under their concrete class, and the tagged objects under
// their tag, kept as components are added and freed and as tags change. The finds
// walk only the classes (or the one tag) they ask for instead of the whole world.
class Registry {
 public:
  // A component joins once its object holds it (its concrete class is known then) and
  // leaves when it is freed.
  static void AddComponent(Component* c);
  static void RemoveComponent(Component* c);

  // One class's components, in no particular order.
  static std::size_t ClassCount();
  // A member of class `index`, or null while it has none.
  static Component* SampleOf(std::size_t index);

  // The components of the given classes that the finds see (objects not destroyed
  // this frame; active ones unless includeInactive; enabled behaviours only when
  // enabledOnly), in world order: objects in creation order, then each object's
  // components in order. With firstOnly, at most the first of them.
  static void Collect(const std::vector<uint32_t>& classes, bool includeInactive, bool enabledOnly,
                      bool firstOnly, std::vector<Component*>& out);

  // The first component of the given classes below `root` (not on root itself), in the
  // order a depth-first walk of root's children meets them (inactive objects only with
  // includeInactive). False, with nothing looked at, when the classes have more than a
  // handful of members in the world: a walk of the tree is the better search then.
  static bool FirstBelow(const std::vector<uint32_t>& classes, const GameObject* root,
                         bool includeInactive, Component*& out);

  // Tags: "Untagged" is not filed (the finds walk the world for it).
  static void Retag(GameObject* go, std::string_view from, std::string_view to);
  static void RemoveObject(GameObject* go);
  // The active objects with the tag in creation order (skipping those destroyed this
  // frame when skipDestroyed); with firstOnly at most the first.
  static void Tagged(std::string_view tag, bool skipDestroyed, bool firstOnly,
                     std::vector<GameObject*>& out);
};

// The classes of the registry whose components are T's, as indices; extended as new
// classes appear.
template <typename T>
const std::vector<uint32_t>& ClassesOf() {
  static std::vector<uint32_t> matching;
  static std::vector<uint32_t> unknown;  // classes that had no member to ask yet
  static std::size_t seen = 0;
  const std::size_t n = Registry::ClassCount();
  for (; seen < n; ++seen) unknown.push_back(static_cast<uint32_t>(seen));
  if (unknown.empty()) return matching;
  std::size_t keep = 0;
  for (uint32_t i : unknown) {
    Component* sample = Registry::SampleOf(i);
    if (!sample) {
      unknown[keep++] = i;
      continue;
    }
    if (dynamic_cast<T*>(sample)) matching.push_back(i);
  }
  unknown.resize(keep);
  return matching;
}

}  // namespace detail
}  // namespace engine
