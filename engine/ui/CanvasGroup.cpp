/*
 * Combines the settings of nested groups by walking from a transform up through its parents,
 * multiplying alphas and and-ing the two flags.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Calls fn for each enabled group from t upwards until one ignores its parents.
template <typename F>
void ForGroups(const Transform* t, F&& fn) {
  for (; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      fn(*g);
      // Tested after fn, so a group that cuts off its parents still counts itself: 0.5 under 0.4
      // gives 0.5, not 0.2.
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

void CanvasGroup::set_alpha(float a) {
  alpha_ = Mathf::Clamp01(a);
}

float CanvasGroup::AlphaAt(const Transform* t) {
  // Stays 1 when no enabled group is met.
  float a = 1.0f;
  ForGroups(t, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
  bool ok = true;
  ForGroups(t, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform* t) {
  bool ok = true;
  ForGroups(t, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
