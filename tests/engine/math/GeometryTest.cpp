/*
 * Checks rectangles, boxes, rays and planes at the places where their edge rules matter. A Rect
 * leaves out its maximum edges while Bounds includes all its faces, so the two give opposite
 * answers for shapes that merely touch. Rays and planes normalize the vectors they are built from,
 * which makes the distances they report true lengths.
 */
#include <gtest/gtest.h>

#include "engine/math/Geometry.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

TEST(GeometryTest, RectContainsIsHalfOpenAndTouchingDoesNotOverlap) {
  Rect r(0, 0, 2, 1);
  EXPECT_EQ(r.center(), Vector2(1, 0.5f));
  EXPECT_EQ(r.xMax(), 2);
  EXPECT_TRUE(r.Contains(Vector2(0, 0)));
  EXPECT_TRUE(r.Contains(Vector2(1.999f, 0.999f)));
  EXPECT_FALSE(r.Contains(Vector2(2, 0.5f)));
  EXPECT_FALSE(r.Contains(Vector2(1, -0.001f)));
  EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));
  EXPECT_TRUE(r.Overlaps(Rect(1.5f, 0.5f, 1, 1)));
  EXPECT_TRUE(r.Overlaps(Rect(0.5f, 0.25f, 0.1f, 0.1f)));
  // Takes two corners, where the constructor takes a corner and a size: 4 - 1 = 3 wide, 6 - 2 = 4
  // high.
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(GeometryTest, BoundsEncapsulateIntersectAndDistance) {
  // The second argument is the full size, so the box reaches 1 from its centre on each axis.
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
  EXPECT_FALSE(b.Contains(Vector3(1, 1, 1.01f)));
  EXPECT_TRUE(b.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
  EXPECT_FALSE(b.Intersects(Bounds(Vector3(2, 3, 0), Vector3(2, 2, 2))));
  EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0);
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3, 0, 0)), 4);
  // Only the overshoot on each axis counts: 1 in x, 1 in y and 0 in z, so 1 + 1 + 0 = 2.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(2, -2, 1)), 2);

  // Growing one side moves the centre too: x now spans -1 to 3, with its middle at 1.
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  b.Encapsulate(Bounds(Vector3(0, -5, 0), Vector3(1, 1, 1)));
  EXPECT_EQ(b.min(), Vector3(-1, -5.5f, -1));
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
}

TEST(GeometryTest, RayNormalizesItsDirection) {
  Ray ray(Vector3(1, 0, 0), Vector3(0, 0, 5));
  EXPECT_EQ(ray.direction, Vector3::forward);
  EXPECT_EQ(ray.GetPoint(2), Vector3(1, 0, 2));
}

TEST(GeometryTest, PlaneDistanceAndRaycast) {
  // The plane passes through y = 2. Its distance is minus the dot product of unit normal and
  // point, hence -2.
  Plane ground(Vector3(0, 3, 0), Vector3(0, 2, 0));
  EXPECT_EQ(ground.normal, Vector3::up);
  EXPECT_FLOAT_EQ(ground.distance, -2);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(7, 5, 1)), 3);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(0, 0, 0)), -2);
  EXPECT_TRUE(Near(ground.ClosestPointOnPlane(Vector3(7, 5, 1)), Vector3(7, 2, 1)));

  float enter = -1;
  EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -1, 1)), enter));
  // The ray drops only 1 / sqrt(2) per unit of length, so falling 3 takes 3 * sqrt(2).
  EXPECT_NEAR(enter, 3 * Mathf::Sqrt(2), 1e-5f);
  // On a miss the output is still written: negative when the plane lies behind the ray, 0 when the
  // two are parallel.
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::up), enter));
  EXPECT_NEAR(enter, -3, 1e-5f);
  EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3::right), enter));
  EXPECT_EQ(enter, 0);

  // Point order picks the side the normal faces: (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = up.
  // Swapping two points would flip it.
  Plane fromPoints(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
  EXPECT_EQ(fromPoints.normal, Vector3::up);
  EXPECT_FLOAT_EQ(fromPoints.distance, -1);
}

}  // namespace
}  // namespace engine
