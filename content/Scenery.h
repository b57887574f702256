#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Material;
class Texture2D;
class Transform;
}  // namespace engine

namespace game {
struct LevelLayout;
}

namespace content {

// The sea's edge of a level: positive on land, negative over water, zero along the
// shore, in metres (roughly). The sea is the union of a disc around every area (a
// little wider than its buoy ring) and around each spot and exit, with a ragged coast.
class Coastline {
 public:
  explicit Coastline(const game::LevelLayout& layout);
  float DistanceToSea(float x, float z) const;
  // The world rectangle around the whole sea, with `margin` metres each side.
  engine::Vector2 min() const { return min_; }
  engine::Vector2 max() const { return max_; }

 private:
  struct Disc {
    float x, z, r;
  };
  std::vector<Disc> discs_;
  engine::Vector2 min_, max_;
};

// What is only there for the eye: the land around the sea with the map's own shore,
// buildings and props, its sky and light, the water's shallows and foam. Built only
// when a renderer draws frames (RenderSettings::rendering()), so headless runs neither
// build nor walk any of it; it has no colliders, tags or layers of its own, and the
// effects switch (RenderSettings::effects()) hides it. Under `content` as "Scenery".
// A picture of map `mapId` (-1: the tutorial) from high above: its sea with the
// shallows, the shore and the land in the map's own colours, `width` x `height`
// pixels, painted once and kept. Null when the map has no level file.
std::shared_ptr<engine::Texture2D> MapPicture(int mapId, int width, int height);

void BuildScenery(const game::LevelLayout& layout, engine::GameObject* levelRoot,
                  engine::Transform* content, const std::shared_ptr<engine::Material>& water);

}  // namespace content
