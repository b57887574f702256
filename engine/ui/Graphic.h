#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas, and what pointer raycasts hit. The object must have a
// RectTransform (GameObject::CreateWith<RectTransform>); without one it is neither
// drawn nor hit, and Awake logs an error.
class Graphic : public Behaviour {
 public:
  Color color = Color::white;
  bool raycastTarget = true;  // default true: pointer events can land on it

  // Multiplies color when drawn. Transitions write it (a button's pressed tint, a
  // toggle's checkmark alpha) so `color` stays what the widget was given.
  Color tint() const { return tint_; }
  void set_tint(const Color& c) { tint_ = c; }

  RectTransform* rectTransform() const;
  // The root canvas this graphic is drawn on; null when there is none.
  Canvas* canvas() const;

  // Whether a point in screen pixels lands on this graphic. Only the rect by default;
  // the caller has already checked masks and groups.
  virtual bool Raycast(Vector2 screenPoint) const;

  void Awake() override;

 private:
  Color tint_ = Color::white;
};

}  // namespace engine
