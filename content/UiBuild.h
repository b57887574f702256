#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

// Small builders for widget trees, laid out on the 1080 x 1920 reference.
struct Rect {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position{0, 0};  // anchored position
  engine::Vector2 size{100, 100};  // size delta
  static Rect Stretch() { return Rect{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  static Rect At(engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size) {
    return Rect{anchor, anchor, {0.5f, 0.5f}, pos, size};
  }
};

engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
engine::GameObject* MakeWidget(const std::string& name, engine::Transform* parent, const Rect& r);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const Rect& r,
                         engine::Color color, const std::string& sprite = "");
engine::Text* MakeText(const std::string& name, engine::Transform* parent, const Rect& r,
                       const std::string& text, int fontSize, engine::Color color);

// The screens' palette.
namespace palette {
inline const engine::Color kWhite(1, 1, 1, 1);
inline const engine::Color kInk(0.12f, 0.2f, 0.3f, 1);
inline const engine::Color kPanel(0.1f, 0.3f, 0.45f, 0.92f);
inline const engine::Color kGreen(0.3f, 0.75f, 0.35f, 1);
inline const engine::Color kViolet(0.55f, 0.35f, 0.85f, 1);
inline const engine::Color kRed(0.85f, 0.3f, 0.3f, 1);
}  // namespace palette

// A centred label (white unless told).
engine::Text* Label(const std::string& name, engine::Transform* parent, const Rect& r,
                    const std::string& text, int size, engine::Color color = palette::kWhite);
// An image with a button on it; the image is the button's target graphic.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Rect& r,
                           engine::Color color, const std::string& sprite = "");
// A round countdown's dial over all of `parent`: a dark disc "Back", the white radial
// "Fill" that empties as the time runs out, and the coloured disc `faceName` of
// `faceSize` in the middle. Returns the fill.
engine::Image* MakeDial(engine::Transform* parent, const std::string& faceName, float faceSize,
                        engine::Color face);

}  // namespace content
