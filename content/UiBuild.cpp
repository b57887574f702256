/*
 * Builds UI widget trees in code, each builder resting on a simpler one: MakeWidget creates the
 * object and its layout, MakeImage and MakeText add a graphic to it, and buttons, labels and dials
 * are made from those. The canvas is created without a parent; other widgets go under the
 * Transform passed in. No state is kept between calls, and callers adjust the result through the
 * returned pointer.
 */
#include "content/UiBuild.h"

namespace content {

using namespace engine;

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = sortingOrder;
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->matchWidthOrHeight = 0.5f;
  return go;
}

GameObject* MakeWidget(const std::string& name, Transform* parent, const Rect& r) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  // The cast holds because CreateWith above made the object with a RectTransform.
  auto* rt = static_cast<RectTransform*>(go->transform());
  RectLayout layout;
  layout.anchorMin = r.anchorMin;
  layout.anchorMax = r.anchorMax;
  layout.pivot = r.pivot;
  layout.anchoredPosition = r.position;
  layout.sizeDelta = r.size;
  rt->SetLayout(layout);
  return go;
}

Image* MakeImage(const std::string& name, Transform* parent, const Rect& r, Color color,
                 const std::string& sprite) {
  GameObject* go = MakeWidget(name, parent, r);
  auto* img = go->AddComponent<Image>();
  img->color = color;
  // Every panel of the game is a rounded box with a soft shadow.
  const std::string shape = sprite.empty() && color == palette::kPanel ? "panel" : sprite;
  // A sprite name given by the caller wins over the panel shape; with no name and another colour,
  // the sprite is left unset.
  if (!shape.empty()) {
    auto s = std::make_shared<Sprite>();
    s->name = shape;
    img->sprite = s;
  }
  return img;
}

Text* MakeText(const std::string& name, Transform* parent, const Rect& r, const std::string& text,
               int fontSize, Color color) {
  GameObject* go = MakeWidget(name, parent, r);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  // Text takes no pointer hits, so a caption laid over a button does not block it.
  t->raycastTarget = false;
  return t;
}

Text* Label(const std::string& name, Transform* parent, const Rect& r, const std::string& text,
            int size, Color color) {
  Text* t = MakeText(name, parent, r, text, size, color);
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

Button* MakeButton(const std::string& name, Transform* parent, const Rect& r, Color color,
                   const std::string& sprite) {
  // A button without an icon is a rounded, raised key of its colour.
  const bool plain = sprite.empty() && color.a > 0.0f;
  // Passing "button" by name keeps MakeImage from giving a kPanel button the panel shape. With
  // alpha 0 and no sprite, the empty name goes through and no shape is set.
  Image* img = MakeImage(name, parent, r, color, plain ? "button" : sprite);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic = img;
  return b;
}

Image* MakeDial(Transform* parent, const std::string& faceName, float faceSize, Color face) {
  MakeImage("Back", parent, Rect::Stretch(), Color(0, 0, 0, 0.45f), "circle")->raycastTarget =
      false;
  Image* fill = MakeImage("Fill", parent, Rect::Stretch(), Color::white, "circle");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->raycastTarget = false;
  // The face keeps its size while the discs stretch: in a parent 200 wide, a face of 150 leaves a
  // ring of 25 showing.
  MakeImage(faceName, parent, Rect::At({0.5f, 0.5f}, {0, 0}, {faceSize, faceSize}), face, "circle")
      ->raycastTarget = false;
  // The fill amount is not set here; the caller drives it through this pointer.
  return fill;
}

}  // namespace content
