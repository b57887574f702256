/*
 * Turns waypoint triplets into a flat point list and samples each segment to fill a table of
 * running lengths. PointAtDistance searches that table to turn a distance into a segment and a
 * curve parameter, which PointOnSegment then evaluates. Build has to succeed first; until then the
 * distance queries return zero.
 */
#include "engine/tween/BezierPath.h"

#include <algorithm>

namespace engine {

bool BezierPath::Build(const Vector3& start, std::span<const Vector3> triplets,
                       int subdivisionsPerSegment) {
  Clear();
  if (triplets.empty() || triplets.size() % 3 != 0 || subdivisionsPerSegment < 1) return false;
  subdivisions_ = subdivisionsPerSegment;
  points_.reserve(triplets.size() + 1);
  points_.push_back(start);
  for (std::size_t i = 0; i < triplets.size(); i += 3) {
    // The end waypoint comes first in the input but is stored last, so that it also serves as the
    // start of the next segment.
    points_.push_back(triplets[i + 1]);
    points_.push_back(triplets[i + 2]);
    points_.push_back(triplets[i]);
  }
  const int segments = segmentCount();
  table_.reserve(static_cast<std::size_t>(segments * subdivisions_ + 1));
  table_.push_back(0.0f);
  Vector3 previous = start;
  float total = 0.0f;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= subdivisions_; ++k) {
      Vector3 p = PointOnSegment(s, static_cast<float>(k) / static_cast<float>(subdivisions_));
      // Lengths are sums of straight chords, so they come out slightly short on curves.
      total += Vector3::Distance(previous, p);
      table_.push_back(total);
      previous = p;
    }
  }
  return true;
}

void BezierPath::Clear() {
  points_.clear();
  table_.clear();
  subdivisions_ = 0;
}

float BezierPath::DistanceAtWaypoint(int i) const {
  if (table_.empty()) return 0.0f;
  i = std::clamp(i, 0, segmentCount());
  return table_[static_cast<std::size_t>(i * subdivisions_)];
}

Vector3 BezierPath::PointOnSegment(int segment, float t) const {
  const Vector3* p = &points_[static_cast<std::size_t>(segment) * 3];
  // The ends are returned as stored, free of rounding, so neighbouring segments meet exactly.
  if (t >= 1.0f) return p[3];
  if (t <= 0.0f) return p[0];
  float u = 1.0f - t;
  return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) +
         p[3] * (t * t * t);
}

Vector3 BezierPath::PointAtDistance(float distance) const {
  if (table_.empty()) return Vector3::zero;
  if (distance <= 0.0f) return points_.front();
  if (distance >= table_.back()) return points_.back();
  // First sample at or past the distance; the wanted point lies in the step before it.
  auto it = std::lower_bound(table_.begin(), table_.end(), distance);
  std::size_t hi = static_cast<std::size_t>(it - table_.begin());
  std::size_t lo = hi - 1;
  float span = table_[hi] - table_[lo];
  float frac = span > 0.0f ? (distance - table_[lo]) / span : 0.0f;
  // Example: with 10 subdivisions, lo = 23 and frac = 0.5 give segment 2, sub 3 and t = 0.35.
  int segment = static_cast<int>(lo) / subdivisions_;
  int sub = static_cast<int>(lo) % subdivisions_;
  float t = (static_cast<float>(sub) + frac) / static_cast<float>(subdivisions_);
  return PointOnSegment(segment, t);
}

}  // namespace engine
