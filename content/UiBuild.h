#pragma once

#include <string>

#include "engine/core/GameObject.h"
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

}  // namespace content
