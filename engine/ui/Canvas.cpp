/*
 * Keeps a registry of live canvases, finds the root ones and orders them for drawing, and fits a
 * screen-space root's rect to the screen. Construction registers a canvas and retains the UI
 * system, and destruction undoes both. Awake subscribes to resolution changes, so UpdateRootRect
 * runs again with the scale factor of the new size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ComponentKind.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

int DrawRank(const Canvas* c) {
  switch (c->renderMode) {
    case RenderMode::WorldSpace:
      return 0;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    case RenderMode::ScreenSpaceOverlay:
      return 2;
  }
  return 0;
}
}  // namespace

Canvas::Canvas() {
  Registry().push_back(this);
  UISystem::Retain();
}

Canvas::~Canvas() {
  std::erase(Registry(), this);
  UISystem::Release();
}

const std::vector<Canvas*>& Canvas::all() {
  return Registry();
}

void Canvas::Awake() {
  if (!rectTransform())
    Debug::LogError(Format(
        "Canvas '{0}' has no RectTransform; create it with GameObject::CreateWith<RectTransform>",
        name()));
  Listen(Screen::resolutionChanged(), [this](int, int) { UpdateRootRect(); });
  UpdateRootRect();
}

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1.0f;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ScaleFor(Screen::width(), Screen::height());
  return scaleFactor_;
}

// The new value reaches the rect only at the next UpdateRootRect, and has no effect while an
// enabled CanvasScaler sits beside the canvas.
void Canvas::set_scaleFactor(float value) {
  // The negated test also rejects NaN, which value <= 0 would let through.
  if (!(value > 0.0f))
    throw std::invalid_argument(Format("Canvas::set_scaleFactor: {0} is not positive", value));
  scaleFactor_ = value;
}

RectTransform* Canvas::rectTransform() const {
  return RectTransform::Of(this);
}

bool Canvas::isRootCanvas() const {
  return RootCanvasOf(transform()) == this;
}

Canvas* Canvas::RootCanvasOf(const Transform* t) {
  Canvas* found = nullptr;
  for (; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      // The kind bit proves the type, so the static_cast below is valid.
      if (!(detail::KindOf(c.get()) & detail::kCanvasKind)) continue;
      auto* canvas = static_cast<Canvas*>(c.get());
      if (canvas && canvas->enabled()) {
        // Overwritten on the way up, so the outermost match wins; the break leaves only the
        // component loop.
        found = canvas;
        break;
      }
    }
  }
  return found;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (c->isActiveAndEnabled() && c->rectTransform() && c->isRootCanvas()) out.push_back(c);
  // Rank decides before sortingOrder: an overlay canvas at -5 still follows a camera canvas at
  // 100. The stable sort keeps creation order on ties.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    int ra = DrawRank(a), rb = DrawRank(b);
    return ra != rb ? ra < rb : a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void Canvas::UpdateRootRect() {
  RectTransform* rt = rectTransform();
  if (!rt || !isScreenSpace() || !born_ || !isRootCanvas()) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float s = scaleFactor();
  RectLayout l;
  l.anchorMin = l.anchorMax = Vector2::zero;
  l.pivot = Vector2(0.5f, 0.5f);
  l.anchoredPosition = Vector2(w * 0.5f, h * 0.5f);
  // Dividing by s here cancels the scale below: a 1080 x 1920 screen with s = 2 gives 540 x 960
  // units, still covering every pixel.
  l.sizeDelta = Vector2(w / s, h / s);
  rt->SetLayout(l);
  const Vector3 scale(s, s, 1.0f);
  if (rt->localScale() != scale) rt->set_localScale(scale);
  if (rt->localRotation() != Quaternion::identity) rt->set_localRotation(Quaternion::identity);
}

void Canvas::ForceUpdateCanvases() {
  UISystem::UpdateCanvases();
}

}  // namespace engine
