/*
 * Indexes live components by concrete class and objects by tag, so that searches visit only the
 * relevant lists. Each member stores its own position in its list, which lets removal swap the
 * last entry into the gap without searching. That scrambles the lists, so the queries restore a
 * stable order from creation order or tree position. A class keeps its index for good, even when
 * its list empties.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

namespace {

constexpr std::string_view kUntagged = "Untagged";

struct State {
  std::unordered_map<std::type_index, uint32_t> classOf;
  std::vector<std::vector<Component*>> classes;
  std::map<std::string, std::vector<GameObject*>, std::less<>> tags;
  uint64_t nextOrder = 1;
};

// Never freed: components may outlive static destruction at exit.
State& S() {
  static auto* state = new State();
  return *state;
}

}  // namespace

void Registry::AddComponent(Component* c) {
  State& s = S();
  // A negative classIndex_ means "not filed", so adding twice or removing twice does nothing.
  if (c->classIndex_ >= 0) return;
  auto [it, fresh] =
      s.classOf.try_emplace(std::type_index(typeid(*c)), static_cast<uint32_t>(s.classes.size()));
  if (fresh) s.classes.emplace_back();
  std::vector<Component*>& members = s.classes[it->second];
  c->classIndex_ = static_cast<int32_t>(it->second);
  c->classSlot_ = static_cast<uint32_t>(members.size());
  c->order_ = s.nextOrder++;
  members.push_back(c);
}

void Registry::RemoveComponent(Component* c) {
  if (c->classIndex_ < 0) return;
  std::vector<Component*>& members = S().classes[static_cast<std::size_t>(c->classIndex_)];
  Component* last = members.back();
  // With members [p, q, r], removing p leaves [r, q] and r now records slot 0. If the component is
  // itself the last, both assignments change nothing and the pop removes it.
  members[c->classSlot_] = last;
  last->classSlot_ = c->classSlot_;
  members.pop_back();
  c->classIndex_ = -1;
}

std::size_t Registry::ClassCount() {
  return S().classes.size();
}

Component* Registry::SampleOf(std::size_t index) {
  const std::vector<Component*>& members = S().classes[index];
  return members.empty() ? nullptr : members.front();
}

namespace {
// World order of two components: their objects' creation order, then the order they
// joined the object (an object's components keep the order they were added in).
struct WorldOrder {
  bool operator()(const Component* a, const Component* b) const {
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    if (ga != gb) return ga->worldOrder() < gb->worldOrder();
    return a->registryOrder() < b->registryOrder();
  }
};
}  // namespace

void Registry::Collect(const std::vector<uint32_t>& classes, bool includeInactive, bool enabledOnly,
                       bool firstOnly, std::vector<Component*>& out) {
  State& s = S();
  // Results are appended, so only the part from here on is sorted and the caller's earlier entries
  // stay put.
  const std::size_t from = out.size();
  Component* best = nullptr;
  WorldOrder before;
  for (uint32_t k : classes) {
    for (Component* c : s.classes[k]) {
      const GameObject* go = c->gameObject();
      if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
      // The cast is unchecked: a caller asking for enabledOnly must pass only classes derived from
      // Behaviour.
      if (enabledOnly && !includeInactive && !static_cast<Behaviour*>(c)->enabled()) continue;
      if (firstOnly) {
        if (!best || before(c, best)) best = c;
      } else {
        out.push_back(c);
      }
    }
  }
  if (firstOnly) {
    if (best) out.push_back(best);
    return;
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), before);
}

namespace {
// The child indices from `root` down to `go`; false when go is not below root.
bool PathFrom(const GameObject* root, const GameObject* go, std::vector<std::size_t>& path) {
  path.clear();
  const Transform* stop = root->transform();
  // Climbs from `go` to `root`, noting the child index at each level, and reverses the list
  // afterwards. The second child of root's first child gives [0, 1]. Running out of parents means
  // another tree; an empty path means `go` is root itself.
  for (const Transform* t = go->transform(); t != stop; t = t->parent()) {
    const Transform* p = t->parent();
    if (!p) return false;
    const auto& kids = p->children();
    path.push_back(static_cast<std::size_t>(std::find(kids.begin(), kids.end(), t) - kids.begin()));
  }
  std::reverse(path.begin(), path.end());
  return !path.empty();
}
}  // namespace

bool Registry::FirstBelow(const std::vector<uint32_t>& classes, const GameObject* root,
                          bool includeInactive, Component*& out) {
  constexpr std::size_t kFew = 16;
  State& s = S();
  std::size_t members = 0;
  for (uint32_t k : classes) members += s.classes[k].size();
  out = nullptr;
  // Each candidate costs a climb towards root, so this is tried only for up to 16 members. False
  // tells the caller to search the tree itself, while true with a null `out` means nothing was
  // found.
  if (members > kFew) return false;
  std::vector<std::size_t> best, path;
  for (uint32_t k : classes) {
    for (Component* c : s.classes[k]) {
      const GameObject* go = c->gameObject();
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (!PathFrom(root, go, path)) continue;
      // Pre-order: the smaller child index at the first difference; an object before
      // those below it; on one object, the component added first.
      if (!out || path < best || (path == best && c->registryOrder() < out->registryOrder())) {
        out = c;
        best = path;
      }
    }
  }
  return true;
}

// `from` must be the tag the object is filed under, because tagSlot_ is an index into that tag's
// list; with another tag it would overwrite some other object's entry.
void Registry::Retag(GameObject* go, std::string_view from, std::string_view to) {
  State& s = S();
  if (from != kUntagged) {
    if (auto it = s.tags.find(from); it != s.tags.end()) {
      std::vector<GameObject*>& list = it->second;
      GameObject* last = list.back();
      list[go->tagSlot_] = last;
      last->tagSlot_ = go->tagSlot_;
      list.pop_back();
    }
  }
  if (to != kUntagged) {
    auto it = s.tags.find(to);
    // The transparent comparator lets the lookup use a string_view; a std::string key is made only
    // when the tag has no list yet. Emptied lists stay in the map.
    if (it == s.tags.end()) it = s.tags.emplace(std::string(to), std::vector<GameObject*>{}).first;
    go->tagSlot_ = static_cast<uint32_t>(it->second.size());
    it->second.push_back(go);
  }
}

// Must run while the object still holds its tag, which tells which list to take it out of.
void Registry::RemoveObject(GameObject* go) {
  Retag(go, go->tag(), kUntagged);
}

void Registry::Tagged(std::string_view tag, bool skipDestroyed, bool firstOnly,
                      std::vector<GameObject*>& out) {
  State& s = S();
  auto it = s.tags.find(tag);
  if (it == s.tags.end()) return;
  const std::size_t from = out.size();
  GameObject* best = nullptr;
  for (GameObject* go : it->second) {
    if (!go->activeInHierarchy() || (skipDestroyed && go->IsDestroyPending())) continue;
    if (firstOnly) {
      if (!best || go->worldOrder() < best->worldOrder()) best = go;
    } else {
      out.push_back(go);
    }
  }
  if (firstOnly) {
    if (best) out.push_back(best);
    return;
  }
  std::sort(
      out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
      [](const GameObject* a, const GameObject* b) { return a->worldOrder() < b->worldOrder(); });
}

}  // namespace engine::detail
