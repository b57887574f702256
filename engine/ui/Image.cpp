/*
 * Turns the sprite, rect and fill settings into geometry in local space. drawRect picks the area;
 * FilledQuad cuts a straight fill out of it along with the matching uv, and the radial methods
 * build a fan or pie around its centre. UVAt maps points back to the sprite through the same
 * drawRect, so positions and uv agree. Results are computed from the current fields on each call.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::set_fillAmount(float v) {
  fillAmount_ = Mathf::Clamp01(v);
}

Rect Image::SpriteUV() const {
  return sprite ? sprite->uv : Rect(0, 0, 1, 1);
}

Rect Image::drawRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return Rect();
  Rect r = rt->rect();
  // The aspect divisions below need positive sizes, so anything else keeps the plain rect.
  if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.width <= 0 ||
      r.height <= 0)
    return r;
  const float spriteAspect = sprite->size.x / sprite->size.y;
  const float rectAspect = r.width / r.height;
  // A relatively wider sprite keeps the full width and gives up height: 200x100 in a 100x100 rect
  // becomes 100x50, with 25 free above and below.
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
  }
  float w = r.height * spriteAspect;
  return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
}

std::optional<Image::Quad> Image::FilledQuad() const {
  Rect r = drawRect();
  Rect uv = SpriteUV();
  // A Simple image ignores fillAmount and stays whole even at 0.
  if (type == Type::Simple) return Quad{r, uv};
  if (fillMethod == FillMethod::Radial360 || fillAmount_ <= 0.0f) return std::nullopt;
  const float f = fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    // Rect and uv are cut by the same fraction on the same side, so the sprite is uncovered, not
    // squeezed. For x 0 and width 200, a fill of 0.25 from the right starts at 150 and is 50 wide.
    const bool fromRight = fillOrigin == Right;
    Rect part(r.x + (fromRight ? r.width * (1 - f) : 0), r.y, r.width * f, r.height);
    Rect partUv(uv.x + (fromRight ? uv.width * (1 - f) : 0), uv.y, uv.width * f, uv.height);
    return Quad{part, partUv};
  }
  const bool fromTop = fillOrigin == Top;
  Rect part(r.x, r.y + (fromTop ? r.height * (1 - f) : 0), r.width, r.height * f);
  Rect partUv(uv.x, uv.y + (fromTop ? uv.height * (1 - f) : 0), uv.width, uv.height * f);
  return Quad{part, partUv};
}

Vector2 Image::UVAt(Vector2 p) const {
  Rect r = drawRect();
  Rect uv = SpriteUV();
  float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
  float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
  return Vector2(uv.x + uv.width * tx, uv.y + uv.height * ty);
}

std::vector<Vector2> Image::RadialFillPolygon() const {
  std::vector<Vector2> out;
  if (type != Type::Filled || fillMethod != FillMethod::Radial360 || fillAmount_ <= 0.0f)
    return out;
  const Rect r = drawRect();
  const Vector2 c = r.center();
  const Vector2 half(r.width * 0.5f, r.height * 0.5f);
  // Angles are measured on the unit square the rect maps to, so a quarter fill is a
  // quarter of the rect whatever its aspect. 0 degrees points right, counter-clockwise
  // positive.
  static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginAngle[Mathf::Clamp(fillOrigin, 0, 3)];
  const float sweep = fillAmount_ * 360.0f * (fillClockwise ? -1.0f : 1.0f);
  auto edgePoint = [&](float degrees) {
    float rad = degrees * Mathf::Deg2Rad;
    float dx = std::cos(rad), dy = std::sin(rad);
    // Dividing by the larger component pushes the direction out from the circle to the square: 45
    // degrees becomes (1, 1), a corner of the rect.
    float m = Mathf::Max(Mathf::Abs(dx), Mathf::Abs(dy));
    return Vector2(c.x + dx / m * half.x, c.y + dy / m * half.y);
  };
  out.push_back(c);
  out.push_back(edgePoint(start));
  // Corners sit at odd multiples of 45 degrees on the square.
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  // Finds the first corner strictly past the start in the direction of the sweep: from 270 that is
  // 315 counter-clockwise and 225 clockwise.
  float corner = dir > 0 ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f + 90.0f
                         : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f - 90.0f;
  // Strictly less, so a corner at the very end is added once, by the push after the loop: 0.375
  // clockwise from 270 ends on the corner at 135.
  while ((corner - start) * dir < Mathf::Abs(sweep)) {
    out.push_back(edgePoint(corner));
    corner += 90.0f * dir;
  }
  out.push_back(edgePoint(start + sweep));
  return out;
}

std::vector<Vector2> Image::RadialFillPie(float radius, int segments) const {
  std::vector<Vector2> out;
  if (type != Type::Filled || fillMethod != FillMethod::Radial360 || fillAmount_ <= 0.0f)
    return out;
  const Rect r = drawRect();
  const Vector2 c = r.center();
  const Vector2 half(r.width * 0.5f * radius, r.height * 0.5f * radius);
  static constexpr float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginAngle[Mathf::Clamp(fillOrigin, 0, 3)];
  const float sweep = fillAmount_ * 360.0f * (fillClockwise ? -1.0f : 1.0f);
  // Steps follow the angle: a fill of 0.25 with 32 segments takes 8 steps, so 9 rim points after
  // the centre. The minimum of 1 keeps a valid divisor below.
  const int steps = Mathf::Max(
      1, static_cast<int>(std::ceil(Mathf::Abs(sweep) / 360.0f * static_cast<float>(segments))));
  out.reserve(static_cast<std::size_t>(steps) + 2);
  out.push_back(c);
  for (int i = 0; i <= steps; ++i) {
    const float rad =
        (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
    out.emplace_back(c.x + std::cos(rad) * half.x, c.y + std::sin(rad) * half.y);
  }
  return out;
}

}  // namespace engine
