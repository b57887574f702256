/*
 * Builds the shared parts of the offers in the world: a small canvas with a panel over an owner,
 * and the buttons along that panel's foot. The caller fills in the texts and adds the listeners.
 */
#include "content/Popups.h"

#include "engine/ui/CanvasGroup.h"
#include "game/util/Popup.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// A panel 560 canvas units wide comes out 560 * 0.012 = 6.72 world units wide.
constexpr float kPopupScale = 0.012f;  // world units per canvas unit
}

// Sets no rotation of its own; a caller that wants the popup to face some way turns the returned
// panel's parent, the canvas.
GameObject* MakeWorldPopup(Transform* owner, Vector2 size, float height, Color accent) {
  GameObject* canvasGo = GameObject::CreateWith<RectTransform>("PopupCanvas", owner);
  auto* canvas = canvasGo->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  auto* crt = static_cast<RectTransform*>(canvasGo->transform());
  crt->set_sizeDelta(size);
  crt->set_localPosition({0, height, 0});
  crt->set_localScale(Vector3::one * kPopupScale);

  GameObject* panel = MakeWidget("Popup", crt, Rect::Stretch());
  panel->AddComponent<CanvasGroup>();
  panel->AddComponent<game::Popup>();
  MakeImage("Background", panel->transform(), Rect::Stretch(), kPanel);
  MakeImage("Accent", panel->transform(), Rect::At({0.5f, 1}, {0, -12}, {size.x, 24}), accent);
  return panel;
}

Button* PopupButton(const char* name, Transform* panel, float x, Color c, const char* icon,
                    const std::string& text, float textX, float width, float textWidth) {
  Button* b = MakeButton(name, panel, Rect::At({0.5f, 0}, {x, 90}, {width, 120}), c);
  if (icon)
    MakeImage("Icon", b->transform(), Rect::At({0, 0.5f}, {45, 0}, {60, 60}), kWhite, icon)
        ->raycastTarget = false;
  Label("Text", b->transform(), Rect::At({0.5f, 0.5f}, {textX, 0}, {textWidth, 100}), text, 48);
  return b;
}

}  // namespace content
