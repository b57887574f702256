#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class Transform;
}

namespace game {
struct LevelLayout;
}

namespace content {

class Coastline;

// Smooth value noise in -1..1, the same everywhere for the same point.
float SceneryNoise(float x, float z);

// The colours scenery is painted in; each map sets its own.
enum class SceneryColor {
  Seabed,
  Beach,
  Land,
  High,
  Cliff,
  Trunk,
  Leaf,
  Wood,
  White,
  Red,
  Yellow,
  Blue,
  Roof,
  Stone,
  BrickA,
  BrickB,
  BrickC,
  BrickD,
  Window,
  TowerA,
  TowerB,
  TowerC,
  Glass,
  Orange,
  Ice,
  Rock,
  Count
};

// A map's palette, sky, light and the shape of its land.
struct SceneryLook {
  enum class Place { Mexico, Antarctica, Amsterdam, NewYork, Cove };
  Place place = Place::Mexico;
  engine::Color sky, ambient, sun;
  float sunIntensity = 1.0f;
  float fogStart = 90.0f, fogEnd = 320.0f;  // metres from the camera
  engine::Color water, shallow, dirt, foam;
  std::array<engine::Color, static_cast<std::size_t>(SceneryColor::Count)> palette;
  float beachWidth = 6.0f;  // metres of sand above the waterline
  float landHeight = 1.5f;  // metres the land rises behind the beach
  float wallHeight = 0.0f;  // metres; above 0 the shore is a steep quay or ice shelf
  float hillRise = 0.08f;   // metres of height per metre far inland
  float highAbove = 6.0f;   // metres; higher ground takes the High colour
  engine::Color operator[](SceneryColor c) const { return palette[static_cast<std::size_t>(c)]; }
};

// The look of a level by its name ("Level_0_Mexico" ...); the tutorial is the cove.
SceneryLook SceneryLookOf(const std::string& levelName, bool tutorial);

// The land's height over the water at `d` metres inland from the sea at (x, z).
float LandHeight(const SceneryLook& look, float d, float x, float z);

// Static geometry merged by colour and by tile, so a whole shore is a few dozen draws
// the camera can still cull tile by tile.
class MeshBatches {
 public:
  void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                   SceneryColor colour);
  void Add(engine::MeshKind kind, const engine::Vector3& position,
           const engine::Quaternion& rotation, const engine::Vector3& scale, SceneryColor colour);
  // One object with a mesh renderer per colour and tile, under `parent`.
  void Build(engine::Transform* parent, const SceneryLook& look);

 private:
  struct Part {
    std::vector<engine::Vector3> vertices;
    std::vector<uint32_t> triangles;
  };
  Part& PartAt(const engine::Vector3& p, SceneryColor colour);
  std::map<std::tuple<int, int, int>, Part> parts_;
};

// The buildings, trees, piers, boats and ice of the map's shore.
void BuildProps(const SceneryLook& look, const game::LevelLayout& layout, const Coastline& coast,
                MeshBatches& batches);

}  // namespace content
