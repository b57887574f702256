#pragma once

#include <optional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite (or a flat colour without one) stretched over the rect, optionally only
// partly filled (progress bars, cooldown dials).
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  SpritePtr sprite;  // null: a flat colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;           // one of the origin enums above for fillMethod
  bool fillClockwise = true;    // Radial360 only
  bool preserveAspect = false;  // fit the sprite's aspect inside the rect, centred

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float v);  // clamped to 0..1; default 1

  // The part of the rect the sprite covers, in local space (the whole rect unless
  // preserveAspect and the sprite has a size).
  Rect drawRect() const;

  // What a Simple image or a Horizontal/Vertical fill draws: a local rect and the uv
  // rect on the sprite (the sprite's uv, or 0..1 without one). Empty when nothing is
  // filled; for Radial360 use RadialFillPolygon.
  struct Quad {
    Rect rect;
    Rect uv;
  };
  std::optional<Quad> FilledQuad() const;

  // A Radial360 fill as a triangle fan in local space: the centre of drawRect, then
  // points along its edge from the origin round the filled angle (corners included).
  // Empty when fillAmount is 0 or the image is not a radial fill.
  std::vector<Vector2> RadialFillPolygon() const;
  // The same fill of a round sprite, as a pie: the centre, then points on the ellipse
  // inscribed in drawRect shrunk by `radius` (1: touching its edges), at least one every
  // 360 / `segments` degrees from the origin round the filled angle.
  std::vector<Vector2> RadialFillPie(float radius, int segments) const;
  // The uv on the sprite of a local point inside drawRect (for the fan's vertices).
  Vector2 UVAt(Vector2 localPoint) const;

 private:
  Rect SpriteUV() const;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
