/*
 * Resolves slash-separated paths to objects, builds such paths, and feeds taps to a widget.
 */
#include "engine/ui/WidgetPath.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

GameObject* FindUIObject(std::string_view path, bool includeInactive) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "A/B/C" gives root "A" and rest "B/C"; "A/" leaves rest empty, which selects the root itself.
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (GameObject* go : World::Get().allGameObjects()) {
    if (!go || go->IsDestroyPending() || go->transform()->parent() || go->name() != rootName)
      continue;
    Transform* found = rest.empty() ? go->transform() : go->transform()->Find(rest);
    // Find's one result per root is tested; if it fails, the search goes on to the next root.
    if (!found || found->gameObject()->IsDestroyPending()) continue;
    if (!includeInactive && !found->gameObject()->activeInHierarchy()) continue;
    return found->gameObject();
  }
  return nullptr;
}

std::string PathOf(const Transform* t) {
  std::vector<const Transform*> chain;
  // Collected leaf first, hence the reverse walk below; null gives an empty string.
  for (; t; t = t->parent()) chain.push_back(t);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->gameObject()->name();
  }
  return out;
}

void FeedTap(const RectTransform* widget) {
  // Computed before feeding, so a throw here leaves no press without its release.
  const Vector2 p = ScreenPointOf(widget);
  InputFeed::PointerDown(p);
  InputFeed::PointerUp(p);
}

}  // namespace engine
