/*
 * Walks a transform tree from the top, running an active object's layout controllers before
 * visiting its children, so controllers further down work from the rects set above them.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Visit(Transform* t) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  std::vector<ILayoutController*> controllers;
  for (auto& c : go->components()) {
    // The kind bits rule out other components before any dynamic_cast is made.
    const uint8_t kind = detail::KindOf(c.get());
    if (!(kind & detail::kLayoutControllerKind)) continue;
    auto* lc = dynamic_cast<ILayoutController*>(c.get());
    if (!lc) continue;
    if (kind & detail::kBehaviourKind)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
    controllers.push_back(lc);
  }
  // Stability keeps component order among controllers of equal priority.
  std::stable_sort(controllers.begin(), controllers.end(),
                   [](auto* a, auto* b) { return a->layoutPriority() < b->layoutPriority(); });
  for (ILayoutController* lc : controllers) lc->ApplyLayout();
  for (Transform* child : t->children()) Visit(child);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (root) Visit(root);
}

}  // namespace engine
