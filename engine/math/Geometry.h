#pragma once

#include <iosfwd>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned 2D rectangle from a corner (x, y) and a size. Width and height are
// expected to be non-negative; xMin is then the left edge.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }

  // Half-open: the min edges are inside, the max edges are not, so tiled rects never
  // both contain a point.
  constexpr bool Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // True when the interiors share area; rects that only touch do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}

// "(x:0.00, y:0.00, width:1.00, height:1.00)"
std::ostream& operator<<(std::ostream& os, const Rect& r);

// Axis-aligned box from a center and half-extents.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // size is the full edge lengths.
  constexpr Bounds(const Vector3& center_, const Vector3& size)
      : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Closed: points on the faces are inside.
  constexpr bool Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Closed: boxes that touch intersect.
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
  }
  // Grows the box just enough to include the point or box.
  constexpr void Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
  }
  constexpr void Encapsulate(const Bounds& o) {
    SetMinMax(Vector3::Min(min(), o.min()), Vector3::Max(max(), o.max()));
  }
  // Grows each edge length by amount (each face moves out by amount / 2).
  constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  // The point of the box nearest p (p itself when inside).
  constexpr Vector3 ClosestPoint(const Vector3& p) const {
    return Vector3::Min(Vector3::Max(p, min()), max());
  }
  // Squared distance from p to the box; 0 inside.
  constexpr float SqrDistance(const Vector3& p) const {
    return (p - ClosestPoint(p)).sqrMagnitude();
  }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
  return !(a == b);
}

// "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)"
std::ostream& operator<<(std::ostream& os, const Bounds& b);

// Half-line from origin along direction. The constructor normalizes direction; assign to
// the field only with a unit vector.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  constexpr Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_)
      : origin(origin_), direction(direction_.normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane Dot(normal, p) + distance == 0 with a unit normal, so distance is the signed
// distance of the world origin from the plane (positive on the side normal points to).
struct Plane {
  Vector3 normal = Vector3::up;
  float distance = 0.0f;

  constexpr Plane() = default;
  Plane(const Vector3& normal_, float distance_)
      : normal(normal_.normalized()), distance(distance_) {}
  // Through point, facing normal.
  Plane(const Vector3& normal_, const Vector3& point)
      : normal(normal_.normalized()), distance(-Vector3::Dot(normal, point)) {}
  // Through three points, with normal Cross(b - a, c - a) normalized.
  Plane(const Vector3& a, const Vector3& b, const Vector3& c);

  // Signed: positive on the side normal points to.
  constexpr float GetDistanceToPoint(const Vector3& p) const {
    return Vector3::Dot(normal, p) + distance;
  }
  constexpr bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  constexpr Vector3 ClosestPointOnPlane(const Vector3& p) const {
    return p - normal * GetDistanceToPoint(p);
  }
  // Distance along the ray to the plane in enter. Returns true when the ray hits it in
  // front of the origin. A ray parallel to the plane misses with enter 0; one pointing
  // away returns false with a negative enter (the hit behind the origin).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
