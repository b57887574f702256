/*
 * Flattens the canvas hierarchies into one list of graphics in draw order and derives the draw
 * list and pointer hits from it. Collect starts a depth-first walk at each root canvas; the walk
 * hands group alpha, raycast blocking and the clip rect down to the children and appends an entry
 * per graphic. CollectDrawList drops what would not show, while RaycastAll reads its list
 * backwards to report the topmost hit first. Every call walks afresh, so nothing is cached.
 */
#include "engine/ui/UIGraphics.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// What a subtree inherits from above. It is passed by value, so changes made for one object reach
// its descendants but not its siblings.
struct WalkState {
  float alpha = 1.0f;
  bool blocks = true;
  std::optional<Rect> clip;
  bool raycastOnly = false;  // only the graphics a pointer can hit: the others are skipped
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
  float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
  // Rects that do not meet collapse to zero size instead of going negative: 0..10 and 20..30 give
  // x0 = 20 and x1 = 10, raised to 20.
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

void Walk(Canvas* canvas, Transform* t, WalkState state, std::vector<UIGraphicEntry>& out) {
  GameObject* go = t->gameObject();
  // Returning here drops the whole subtree, not just this object.
  if (!go->activeInHierarchy()) return;
  // The kind bits say exactly what each component is: no cast needs to ask again.
  auto* rt = RectTransform::Of(t);
  // Groups and masks are handled in a pass of their own, so they affect graphics on the same
  // object whatever the component order.
  for (auto& c : go->components()) {
    const uint8_t kind = detail::KindOf(c.get());
    if (!(kind & (detail::kCanvasGroupKind | detail::kRectMaskKind))) continue;
    auto* g = kind & detail::kCanvasGroupKind ? static_cast<CanvasGroup*>(c.get()) : nullptr;
    auto* m = kind & detail::kRectMaskKind ? static_cast<RectMask2D*>(c.get()) : nullptr;
    if (g && g->enabled()) {
      // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group ignoring its
      // parents restarts at 0.5.
      state.alpha = g->ignoreParentGroups ? g->alpha() : state.alpha * g->alpha();
      state.blocks = g->ignoreParentGroups ? g->blocksRaycasts : state.blocks && g->blocksRaycasts;
    } else if (m && m->enabled() && rt && canvas->isScreenSpace()) {
      Rect r = RectTransformUtility::WorldRectOf(rt);
      state.clip = state.clip ? Intersect(*state.clip, r) : r;
    }
  }
  if (rt) {
    for (auto& c : go->components()) {
      if (!(detail::KindOf(c.get()) & detail::kGraphicKind)) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (!g->isActiveAndEnabled()) continue;
      if (state.raycastOnly && !(g->raycastTarget && state.blocks)) continue;
      UIGraphicEntry e;
      e.graphic = g;
      e.canvas = canvas;
      // The entry's own index in the list, so a later entry, drawn on top, has the larger depth.
      e.depth = static_cast<int>(out.size());
      e.worldCorners = rt->GetWorldCorners();
      e.screenRect = RectTransformUtility::WorldRectOf(rt);
      e.color = g->color * g->tint();
      e.color.a *= state.alpha;
      e.groupAlpha = state.alpha;
      e.clipped = state.clip.has_value();
      if (state.clip) e.clipRect = *state.clip;
      e.raycastable = g->raycastTarget && state.blocks;
      out.push_back(e);
    }
  }
  // Children follow their parent's graphics and so draw over them.
  for (Transform* child : t->children()) Walk(canvas, child, state, out);
}

}  // namespace

namespace {

std::vector<UIGraphicEntry> Collect(bool raycastOnly) {
  std::vector<UIGraphicEntry> out;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    // A pointer hits screen-space canvases only.
    if (raycastOnly && !canvas->isScreenSpace()) continue;
    // Groups above the canvas still count (a group on a parent of a world canvas).
    WalkState start;
    start.raycastOnly = raycastOnly;
    Transform* root = canvas->transform();
    if (Transform* p = root->parent()) {
      start.alpha = CanvasGroup::AlphaAt(p);
      start.blocks = CanvasGroup::BlocksRaycastsAt(p);
    }
    Walk(canvas, root, start, out);
  }
  return out;
}

}  // namespace

std::vector<UIGraphicEntry> UIGraphics::CollectAll() {
  return Collect(false);
}

std::vector<UIGraphicEntry> UIGraphics::CollectDrawList() {
  std::vector<UIGraphicEntry> out;
  for (UIGraphicEntry& e : CollectAll()) {
    if (e.color.a <= 0.0f) continue;
    if (e.screenRect.width <= 0.0f || e.screenRect.height <= 0.0f) continue;
    if (e.clipped && !e.clipRect.Overlaps(e.screenRect)) continue;
    // Renumbered so depths stay equal to indexes after entries were dropped.
    e.depth = static_cast<int>(out.size());
    out.push_back(e);
  }
  return out;
}

std::vector<RaycastResult> UIGraphics::RaycastAll(Vector2 p) {
  std::vector<RaycastResult> hits;
  // In the draw order of everything a pointer can hit: the depths keep that order.
  const std::vector<UIGraphicEntry> all = Collect(true);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (!it->raycastable || !it->canvas->isScreenSpace()) continue;
    // A masked-out part of a graphic takes no hits, even where its own rect contains the point.
    if (it->clipped && !it->clipRect.Contains(p)) continue;
    if (!it->graphic->Raycast(p)) continue;
    RaycastResult r;
    r.gameObject = it->graphic->gameObject();
    r.graphic = it->graphic;
    r.canvas = it->canvas;
    r.screenPosition = p;
    RectTransformUtility::ScreenPointToWorldPointInRectangle(it->graphic->rectTransform(), p,
                                                             r.worldPosition);
    // Counted among hittable graphics only, so it can differ from the depth of the same graphic in
    // CollectAll or CollectDrawList.
    r.depth = it->depth;
    r.sortingOrder = it->canvas->sortingOrder;
    hits.push_back(r);
  }
  return hits;
}

}  // namespace engine
