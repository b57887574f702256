#pragma once

#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace game {

// Where the filth mask lies on a level's sea: world (x, z) = origin + ox * axisX +
// oy * axisY for a mask offset (ox, oy) in blocks (FilthManager::GetOffset).
struct MaskMap {
  engine::Vector2 origin;
  engine::Vector2 axisX;
  engine::Vector2 axisY;

  engine::Vector2 ToWorld(float ox, float oy) const { return origin + axisX * ox + axisY * oy; }
  // The mask's uv of a world point: u = dot(u, (x, z, 1)), v likewise. Null when the
  // axes are parallel.
  struct Rows {
    engine::Vector3 u, v;
  };
  std::optional<Rows> UvRows() const;
  // The uv of world point (x, z), through UvRows.
  std::optional<engine::Vector2> Uv(engine::Vector2 world) const;
};

// The least-squares map from the areas' offsets on the mask of map `mapId` (-1: the
// tutorial) to their world centres (x, z), one per area in order. With offsets in a
// line (the tutorial's two side by side) the second axis is the first one turned a
// quarter counter-clockwise in (x, z) and as long, as the other maps have it. Null with fewer than
// two areas or when the offsets do not span a line.
std::optional<MaskMap> FitMaskMap(int mapId, const std::vector<engine::Vector2>& centres);

}  // namespace game
