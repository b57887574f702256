#pragma once

#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// A chain of cubic Bézier segments with an arc-length table, so a point can be found
// by distance along the path (constant speed). The path starts at `start`; each segment
// is given as a triplet {end waypoint, control point leaving the previous waypoint,
// control point arriving at the end waypoint}.
class BezierPath {
 public:
  BezierPath() = default;

  // False (and an empty path) when triplets is empty or not a multiple of three, or
  // subdivisionsPerSegment < 1. More subdivisions give a more even speed.
  bool Build(const Vector3& start, std::span<const Vector3> triplets, int subdivisionsPerSegment);

  int segmentCount() const { return static_cast<int>(points_.size() / 3); }
  float length() const { return table_.empty() ? 0.0f : table_.back(); }
  // Waypoint i: 0 is the start, segmentCount() the end.
  Vector3 waypoint(int i) const { return points_[static_cast<std::size_t>(i) * 3]; }
  // Distance along the path (by the arc-length table) at which waypoint i is reached.
  float DistanceAtWaypoint(int i) const;

  // The point at t in 0..1 of one segment (by the curve parameter, not by length).
  Vector3 PointOnSegment(int segment, float t) const;
  // The point `distance` along the path, clamped to 0..length().
  Vector3 PointAtDistance(float distance) const;

  void Clear();

 private:
  // P0, then per segment c1, c2, P1: segment i is points_[3i .. 3i+3].
  std::vector<Vector3> points_;
  // Cumulative length at each of the subdivisions_ * segmentCount() + 1 samples.
  std::vector<float> table_;
  int subdivisions_ = 0;
};

}  // namespace engine
