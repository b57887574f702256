/*
 * Supplies the scenery's shapes, colours and noise, and gathers them into few meshes.
 * SceneryLookOf picks a level's palette and ground settings, and LandHeight turns a distance from
 * the sea into ground height. BuildProps seeds a Shore from the level's name and runs the
 * placement function for the look's place. These find spots with Along, and Shore's methods build
 * each prop from primitives added to MeshBatches. Build then turns the collected geometry into
 * objects. Props share one Dice, so adding, removing or reordering a draw changes everything
 * placed after it.
 */
#include "content/SceneryProps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/Scenery.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/LevelLayout.h"

namespace content {

using namespace engine;
using C = SceneryColor;

namespace {
constexpr float kTile = 64.0f;  // metres, the side of a culling tile

// Works in unsigned arithmetic, where overflow wraps and negative coordinates convert in a defined
// way. The same cell gives the same value on every run.
uint32_t Hash(int x, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Uses the low 16 bits: 0 maps to -1 and 65535 to 1.
float Lattice(int x, int z) {
  return static_cast<float>(Hash(x, z) & 0xffffu) / 32767.5f - 1.0f;
}

// A small generator of its own, so the scenery never draws from the game's seeded
// random sequence.
struct Dice {
  // The whole state; copying a Dice repeats its sequence from that point.
  uint32_t state;
  float Next() {
    // Keeps the upper 24 bits, which a float holds exactly, so the result runs from 0 up to but
    // not including 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  bool Chance(float p) { return Next() < p; }
};

// Mixes in one byte at a time, so the order of the letters counts. Renaming a level therefore
// rearranges its props.
uint32_t Seed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Makes a new material on each call; Build calls it once per colour and shares the result.
std::shared_ptr<Material> Paint(Color c) {
  auto m = std::make_shared<Material>("Lit");
  m->set_color(c);
  m->name = "Scenery";
  return m;
}

// The way inland at (x, z): up the slope of the distance to the sea.
Vector3 Inland(const Coastline& coast, float x, float z) {
  const float e = 1.5f;
  // Central differences over 3 metres; only the direction is used, so they are not divided by the
  // distance.
  const float dx = coast.DistanceToSea(x + e, z) - coast.DistanceToSea(x - e, z);
  const float dz = coast.DistanceToSea(x, z + e) - coast.DistanceToSea(x, z - e);
  const Vector3 v(dx, 0, dz);
  // Where the distance field is flat there is no slope to normalise, so a fixed direction stands
  // in.
  return v.sqrMagnitude() > 1e-8f ? v.normalized() : Vector3::forward;
}

// Degrees of yaw that turn the local z axis to `dir`: 0 for +z, 90 for +x. Props built with it
// have their front at positive local z.
float Heading(const Vector3& dir) {
  return std::atan2(dir.x, dir.z) * 57.29578f;
}

// Places along the shore at `d` metres inland (negative: out on the water), about
// `spacing` metres apart, walked around the whole coast.
std::vector<Vector3> Along(const Coastline& coast, float d, float spacing, Dice& dice) {
  std::vector<Vector3> out;
  const Vector2 lo = coast.min() - Vector2(30, 30), hi = coast.max() + Vector2(30, 30);
  // Cells are half the spacing wide, so there are more candidates than places, and the distance
  // check below thins them out.
  const float step = spacing * 0.5f;
  for (float z = lo.y; z < hi.y; z += step)
    for (float x = lo.x; x < hi.x; x += step) {
      // Both draws happen for every cell, before any test, so the number of draws depends on the
      // grid and not on how many places are kept.
      const float px = x + dice.Range(-0.5f, 0.5f) * step, pz = z + dice.Range(-0.5f, 0.5f) * step;
      const float here = coast.DistanceToSea(px, pz);
      // Keeps candidates within a quarter of the spacing from the line. At 10 metres' spacing the
      // cell is 5 metres and the tolerance 2.5.
      if (std::abs(here - d) > step * 0.5f) continue;
      // Step onto the line itself.
      const Vector3 in = Inland(coast, px, pz);
      // Moves by the remaining distance in one step: a point 3 metres inland, wanted at 4, goes 1
      // metre further in. Curves and noise in the coast leave a small error. Height stays 0 for
      // the caller to fill in.
      Vector3 p(px + in.x * (d - here), 0, pz + in.z * (d - here));
      bool near = false;
      // Compares with every place kept so far, so an earlier place wins and the cost grows with
      // the square of the count.
      for (const Vector3& q : out)
        if ((q - p).sqrMagnitude() < spacing * spacing) {
          near = true;
          break;
        }
      if (!near) out.push_back(p);
    }
  return out;
}

// Water props keep well clear of everything the player sails to.
bool ClearOfPlay(const game::LevelLayout& layout, const Vector3& p, float room) {
  // `room` widens only the area rings. Spots keep a fixed 10 metres and map points 20, compared as
  // squares to save the root.
  for (const game::AreaLayout& a : layout.areas) {
    const float r = std::max(a.barrierRadius, static_cast<float>(a.spawnRadius)) + room;
    if ((Vector3(a.center.x, 0, a.center.z) - p).sqrMagnitude() < r * r) return false;
  }
  for (const auto& [name, at] : layout.spots)
    if ((Vector3(at.x, 0, at.z) - p).sqrMagnitude() < 100.0f) return false;
  for (const Vector3& at : layout.mapPoints)
    if ((Vector3(at.x, 0, at.z) - p).sqrMagnitude() < 400.0f) return false;
  return true;
}

// Bundles what prop builders need. It holds references to the look, coast and batches, so it must
// not outlive them, but owns its dice. Pass it by reference; a copy would repeat the same draws.
struct Shore {
  const SceneryLook& look;
  const Coastline& coast;
  MeshBatches& b;
  Dice dice;

  // Uses the same height rule as the land mesh, so props stand on the ground. The mesh is only
  // sampled every few metres, so small gaps remain possible, which is why some props reach below
  // this height.
  float Ground(const Vector3& p) const {
    return LandHeight(look, coast.DistanceToSea(p.x, p.z), p.x, p.z);
  }
  void Box(Vector3 at, float yaw, Vector3 size, C c) {
    b.Add(MeshKind::Box, at, Quaternion::Euler(0, yaw, 0), size, c);
  }

  void Palm(Vector3 at) {
    const float g = Ground(at), lean = dice.Range(-14, 14), yaw = dice.Range(0, 360);
    const Quaternion tilt = Quaternion::Euler(0, yaw, 0) * Quaternion::Euler(lean, 0, 0);
    const float height = dice.Range(4.5f, 7.0f);
    Vector3 p(at.x, g, at.z);
    // Stacks four tilted segments, each starting where the last ended, so `p` finishes at the
    // crown. The y scale is height / 8, half a segment's length, which fits a cylinder mesh two
    // units tall; the other posts are sized the same way.
    for (int i = 0; i < 4; ++i) {
      const Vector3 step = tilt * Vector3(0, height / 4, 0);
      b.Add(MeshKind::Cylinder, p + step * 0.5f, tilt, {0.45f - i * 0.05f, height / 8, 0.45f},
            C::Trunk);
      p += step;
    }
    // Six leaves, 60 degrees apart, are pitched by 25 degrees and pushed outwards so their inner
    // ends meet at the crown.
    for (int k = 0; k < 6; ++k) {
      const Quaternion q = Quaternion::Euler(0, yaw + k * 60.0f, 0) * Quaternion::Euler(25, 0, 0);
      b.Add(MeshKind::Box, p + q * Vector3(0, -0.2f, 1.4f), q, {0.9f, 0.12f, 3.0f}, C::Leaf);
    }
    b.Add(MeshKind::Sphere, p, Quaternion::identity, {0.7f, 0.6f, 0.7f}, C::Trunk);
  }

  // Heights and sizes all follow `scale`, so the trunk keeps its foot on the ground and the crown
  // its overlap at every size.
  void Tree(Vector3 at, float scale) {
    const float g = Ground(at);
    b.Add(MeshKind::Cylinder, {at.x, g + 1.0f * scale, at.z}, Quaternion::identity,
          Vector3(0.4f, 1.0f, 0.4f) * scale, C::Trunk);
    b.Add(MeshKind::Sphere, {at.x, g + 2.8f * scale, at.z},
          Quaternion::Euler(0, dice.Range(0, 90), 0), Vector3(2.6f, 2.4f, 2.6f) * scale, C::Leaf);
  }

  // The centre is only slightly above the ground, so the lower part is buried and no gap shows on
  // a slope.
  void Rock(Vector3 at, float size) {
    const float g = Ground(at);
    b.Add(MeshKind::Sphere, {at.x, g + size * 0.15f, at.z},
          Quaternion::Euler(dice.Range(-20, 20), dice.Range(0, 360), 0),
          {size * dice.Range(0.8f, 1.3f), size * 0.6f, size}, C::Rock);
  }

  void Umbrella(Vector3 at) {
    const float g = Ground(at);
    b.Add(MeshKind::Cylinder, {at.x, g + 1.1f, at.z}, Quaternion::identity, {0.1f, 1.1f, 0.1f},
          C::White);
    // The canopy and the lounger beside it draw their colours separately. The lounger is shifted
    // along world x, whatever its own turn.
    b.Add(MeshKind::Cone, {at.x, g + 2.4f, at.z}, Quaternion::identity, {2.6f, 0.6f, 2.6f},
          dice.Chance(0.5f) ? C::Red : C::Yellow);
    b.Add(MeshKind::Box, {at.x + 1.2f, g + 0.15f, at.z}, Quaternion::Euler(0, dice.Range(0, 90), 0),
          {0.9f, 0.1f, 1.9f}, dice.Chance(0.5f) ? C::Blue : C::White);
  }

  // A low house with a flat roof and a door, facing the water.
  void Casita(Vector3 at, const Vector3& toSea) {
    const float g = Ground(at), yaw = Heading(toSea);
    const float w = dice.Range(4, 6.5f), h = dice.Range(2.8f, 4.0f), d = dice.Range(4, 6);
    static const C kWalls[] = {C::BrickA, C::BrickB, C::BrickC, C::BrickD, C::White};
    // The upper limit stays below 5, so the cast gives an index from 0 to 4. Change it together
    // with the list.
    const C wall = kWalls[static_cast<int>(dice.Range(0, 4.99f))];
    // The walls start 0.6 below the ground and end at h: with h = 3 the centre is at 1.2 and the
    // height 3.6, giving -0.6 to 3. The buried part hides gaps on sloping land.
    Box({at.x, g + h / 2 - 0.3f, at.z}, yaw, {w, h + 0.6f, d}, wall);
    Box({at.x, g + h + 0.35f, at.z}, yaw, {w + 0.3f, 0.3f, d + 0.3f}, C::White);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    b.Add(MeshKind::Box, Vector3(at.x, g + 0.9f, at.z) + q * Vector3(0, 0, d / 2), q,
          {1.0f, 1.8f, 0.1f}, C::Wood);
  }

  // A narrow canal house: tall brick, rows of white windows, a stepped gable.
  void CanalHouse(Vector3 at, const Vector3& toSea) {
    const float g = Ground(at), yaw = Heading(toSea);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const float w = dice.Range(3.6f, 4.6f), h = dice.Range(8, 12.5f), d = 7.0f;
    static const C kWalls[] = {C::BrickA, C::BrickB, C::BrickC, C::BrickD};
    // Four entries here, so the limit is 3.99.
    const C wall = kWalls[static_cast<int>(dice.Range(0, 3.99f))];
    const Vector3 base(at.x, g, at.z);
    b.Add(MeshKind::Box, base + q * Vector3(0, h / 2, 0), q, {w, h, d}, wall);
    // The steps are 75, 50 and 25 percent of the house's width, each 1 metre high, at the front
    // edge only.
    for (int step = 1; step <= 3; ++step) {
      const float sw = w * (1.0f - 0.25f * step), sh = 1.0f;
      b.Add(MeshKind::Box, base + q * Vector3(0, h + sh * (step - 0.5f), d / 2 - 0.4f), q,
            {sw, sh, 0.8f}, wall);
    }
    // A square bar turned 45 degrees about its length shows its upper corner as the ridge; the
    // rest sinks into the house.
    b.Add(MeshKind::Box, base + q * Vector3(0, h + 0.8f, -0.4f), q * Quaternion::Euler(0, 0, 45),
          {w * 0.6f, w * 0.6f, d - 1.2f}, C::Roof);
    // Rows start at 2 metres and stop 1 metre below the eaves: a 10 metre house gets rows at 2,
    // 4.4 and 6.8. The panes stand slightly proud of the wall so the two faces don't flicker.
    for (float y = 2.0f; y < h - 1.0f; y += 2.4f)
      for (int col = -1; col <= 1; col += 2)
        b.Add(MeshKind::Box, base + q * Vector3(col * w * 0.22f, y, d / 2 + 0.02f), q,
              {w * 0.26f, 1.3f, 0.08f}, C::Window);
  }

  // The caller sets the main block's height; the optional upper block and spire come on top of it.
  void Tower(Vector3 at, float height, const Vector3& toSea) {
    const float g = Ground(at), yaw = Heading(toSea);
    const float w = dice.Range(7, 13), d = dice.Range(7, 13);
    static const C kFaces[] = {C::TowerA, C::TowerB, C::TowerC, C::Glass};
    const C face = kFaces[static_cast<int>(dice.Range(0, 3.99f))];
    Box({at.x, g + height / 2, at.z}, yaw, {w, height, d}, face);
    // Bands of windows on every side.
    for (float y = 3.0f; y < height - 2.0f; y += 3.5f)
      Box({at.x, g + y, at.z}, yaw, {w + 0.1f, 0.9f, d + 0.1f}, C::Window);
    // Tracks the highest roof so far, so the spire lands on the upper block when there is one.
    float top = g + height;
    if (dice.Chance(0.6f)) {
      const float sh = dice.Range(4, 10);
      Box({at.x, top + sh / 2, at.z}, yaw, {w * 0.65f, sh, d * 0.65f}, face);
      top += sh;
    }
    if (dice.Chance(0.3f))
      b.Add(MeshKind::Cone, {at.x, top + 4.0f, at.z}, Quaternion::identity, {2.0f, 8.0f, 2.0f},
            C::Stone);
  }

  // A pier running out onto the water from the shore point `at`.
  void Pier(Vector3 at, const Vector3& toSea, float length) {
    const float yaw = Heading(toSea);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const Vector3 start(at.x, 0, at.z);
    // The deck runs from 4 metres behind the shore point to `length` in front, so its inner end
    // reaches into the land. A 12 metre pier has a 16 metre deck centred at 4.
    b.Add(MeshKind::Box, start + q * Vector3(0, 0.9f, length / 2 - 2.0f), q,
          {3.0f, 0.3f, length + 4.0f}, C::Wood);
    // Pairs of posts every 3 metres, both ends included: five pairs for 12 metres.
    for (float s = 0.0f; s <= length; s += 3.0f)
      for (int side = -1; side <= 1; side += 2)
        b.Add(MeshKind::Cylinder, start + q * Vector3(side * 1.35f, 0.2f, s), q, {0.3f, 0.7f, 0.3f},
              C::Trunk);
  }

  // Placed against sea level and not Ground, as it floats. The three overlapping pieces all scale
  // with `size`, so the shape holds at any size.
  void Iceberg(Vector3 at, float size) {
    const float yaw = dice.Range(0, 360);
    b.Add(MeshKind::Box, {at.x, size * 0.25f, at.z}, Quaternion::Euler(0, yaw, 0),
          {size * 1.6f, size * 0.9f, size * 1.2f}, C::Ice);
    b.Add(MeshKind::Cone, {at.x + size * 0.2f, size * 0.9f, at.z},
          Quaternion::Euler(0, yaw + 30, 0), {size * 1.2f, size * 1.2f, size}, C::White);
    b.Add(MeshKind::Box, {at.x - size * 0.4f, size * 0.6f, at.z + size * 0.2f},
          Quaternion::Euler(8, yaw + 50, 0), {size * 0.8f, size * 0.9f, size * 0.7f}, C::White);
  }

  void Hut(Vector3 at, const Vector3& toSea) {
    // Every dimension is fixed and nothing is drawn from the dice, so placing a hut doesn't shift
    // later props.
    const float g = Ground(at), yaw = Heading(toSea);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const Vector3 base(at.x, g, at.z);
    b.Add(MeshKind::Box, base + q * Vector3(0, 1.6f, 0), q, {7, 3.2f, 4.5f}, C::Red);
    b.Add(MeshKind::Box, base + q * Vector3(0, 3.35f, 0), q, {7.4f, 0.35f, 4.9f}, C::White);
    b.Add(MeshKind::Box, base + q * Vector3(-4.8f, 1.1f, 0.5f), q, {2.6f, 2.2f, 2.6f}, C::Orange);
    for (int i = 0; i < 3; ++i)
      b.Add(MeshKind::Box, base + q * Vector3(-2.2f + i * 2.2f, 1.9f, 2.27f), q,
            {1.0f, 0.8f, 0.06f}, C::Window);
    b.Add(MeshKind::Cylinder, base + q * Vector3(2.5f, 5.5f, -1.0f), q, {0.12f, 2.2f, 0.12f},
          C::Stone);
    b.Add(MeshKind::Sphere, base + q * Vector3(2.5f, 7.8f, -1.0f), q, {0.7f, 0.3f, 0.7f}, C::White);
  }

  // A small ferry at anchor: orange hull, white decks, a funnel.
  void Ferry(Vector3 at, float yaw) {
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const Vector3 base(at.x, 0, at.z);
    b.Add(MeshKind::Box, base + q * Vector3(0, 0.6f, 0), q, {5.0f, 1.8f, 16.0f}, C::Orange);
    b.Add(MeshKind::Box, base + q * Vector3(0, 2.2f, -1.0f), q, {4.2f, 1.4f, 10.0f}, C::White);
    b.Add(MeshKind::Box, base + q * Vector3(0, 3.5f, -1.5f), q, {3.4f, 1.2f, 6.0f}, C::White);
    // Slightly wider than the deck it wraps but shorter, so the windows show along the sides and
    // not at the ends.
    b.Add(MeshKind::Box, base + q * Vector3(0, 2.25f, -1.0f), q, {4.25f, 0.5f, 9.0f}, C::Window);
    b.Add(MeshKind::Cylinder, base + q * Vector3(0, 4.8f, -3.0f), q, {0.9f, 0.8f, 0.9f}, C::Orange);
  }

  // `along` is the direction the deck runs, and heights count from sea level.
  void Bridge(Vector3 at, const Vector3& along) {
    const float yaw = Heading(along);
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const Vector3 base(at.x, 0, at.z);
    b.Add(MeshKind::Box, base + q * Vector3(0, 1.8f, 0), q, {3.2f, 0.5f, 14.0f}, C::Stone);
    // Rolled by 90 degrees, so the cylinder lies on its side across the deck and forms the arch
    // under it.
    b.Add(MeshKind::Cylinder, base + q * Vector3(0, 0.6f, 0), q * Quaternion::Euler(0, 0, 90),
          {3.0f, 1.5f, 3.0f}, C::Stone);
    for (int side = -1; side <= 1; side += 2)
      b.Add(MeshKind::Box, base + q * Vector3(side * 1.5f, 2.4f, 0), q, {0.2f, 0.7f, 14.0f},
            C::White);
  }
};

// Works in bands going inland: umbrellas at 2.2 metres, palms at 4, houses at 16 and more palms at
// 30. Each band's places are found before its chances are drawn. Piers come last and stop at
// three.
void MexicoProps(Shore& s, const game::LevelLayout& layout) {
  for (const Vector3& p : Along(s.coast, 4.0f, 7.0f, s.dice))
    if (s.dice.Chance(0.75f)) s.Palm(p + Vector3(s.dice.Range(-1, 1), 0, s.dice.Range(-1, 1)));
  for (const Vector3& p : Along(s.coast, 2.2f, 11.0f, s.dice))
    if (s.dice.Chance(0.35f)) s.Umbrella(p);
  for (const Vector3& p : Along(s.coast, 16.0f, 10.0f, s.dice))
    if (s.dice.Chance(0.55f)) s.Casita(p, -Inland(s.coast, p.x, p.z));
  for (const Vector3& p : Along(s.coast, 30.0f, 12.0f, s.dice))
    if (s.dice.Chance(0.5f)) s.Palm(p);
  int piers = 0;
  for (const Vector3& p : Along(s.coast, 0.0f, 25.0f, s.dice)) {
    const Vector3 out = -Inland(s.coast, p.x, p.z);
    // Both the shore point and a point past the pier's end must be clear, as the pier covers the
    // water between them.
    if (piers < 3 && ClearOfPlay(layout, p + out * 14.0f, 2.0f) && ClearOfPlay(layout, p, 2.0f)) {
      s.Pier(p, out, 12.0f);
      ++piers;
    }
  }
}

void AntarcticaProps(Shore& s, const game::LevelLayout& layout) {
  // A negative distance means out on the water. The chance comes first in the condition, so one
  // number is drawn per place even where play rules the spot out; swapping the tests would change
  // the later draws.
  for (const Vector3& p : Along(s.coast, -9.0f, 16.0f, s.dice))
    if (s.dice.Chance(0.6f) && ClearOfPlay(layout, p, 4.0f)) s.Iceberg(p, s.dice.Range(2.5f, 5.0f));
  for (const Vector3& p : Along(s.coast, 12.0f, 9.0f, s.dice))
    if (s.dice.Chance(0.4f)) s.Rock(p, s.dice.Range(1.5f, 3.5f));
  bool hut = false;
  for (const Vector3& p : Along(s.coast, 9.0f, 40.0f, s.dice)) {
    // Takes the first area as the landmark, so the layout needs at least one. The hut goes to the
    // first place found within 60 metres of its centre, and there may be none.
    const Vector3 first(layout.areas[0].center.x, 0, layout.areas[0].center.z);
    if (!hut && (p - first).magnitude() < 60.0f) {
      s.Hut(p, -Inland(s.coast, p.x, p.z));
      hut = true;
    }
  }
  for (const Vector3& p : Along(s.coast, 40.0f, 18.0f, s.dice))
    if (s.dice.Chance(0.3f)) s.Rock(p, s.dice.Range(3.0f, 7.0f));
}

void AmsterdamProps(Shore& s, const game::LevelLayout& layout) {
  // The spacing matches the widest house, 4.6 metres, so the front row stands nearly wall to wall.
  for (const Vector3& p : Along(s.coast, 6.5f, 4.6f, s.dice))
    s.CanalHouse(p, -Inland(s.coast, p.x, p.z));
  for (const Vector3& p : Along(s.coast, 2.2f, 9.0f, s.dice))
    if (s.dice.Chance(0.6f)) s.Tree(p, s.dice.Range(0.7f, 0.9f));
  for (const Vector3& p : Along(s.coast, 16.0f, 5.0f, s.dice))
    if (s.dice.Chance(0.7f)) s.CanalHouse(p, -Inland(s.coast, p.x, p.z));
  int bridges = 0;
  for (const Vector3& p : Along(s.coast, -3.0f, 30.0f, s.dice)) {
    const Vector3 in = Inland(s.coast, p.x, p.z);
    if (bridges < 4 && ClearOfPlay(layout, p, 0.0f)) {
      // Turning the inland direction by a quarter about the vertical gives the direction of the
      // shore, so the bridge runs along the coast.
      s.Bridge(p, Vector3(in.z, 0, -in.x));
      ++bridges;
    }
  }
}

void NewYorkProps(Shore& s, const game::LevelLayout& layout) {
  int piers = 0;
  // Only the far side of the pier is tested here, 10 metres out, just past its 9 metre deck.
  for (const Vector3& p : Along(s.coast, 0.0f, 14.0f, s.dice)) {
    const Vector3 out = -Inland(s.coast, p.x, p.z);
    if (piers < 8 && ClearOfPlay(layout, p + out * 10.0f, 1.0f)) {
      s.Pier(p, out, 9.0f);
      ++piers;
    }
  }
  // Rows go inland with wider spacing and taller towers, so the skyline climbs away from the
  // water. At 12 metres a tower's main block is about 15 to 35 metres high, at 90 metres about 46
  // to 121.
  for (float d : {12.0f, 28.0f, 46.0f, 66.0f, 90.0f})
    for (const Vector3& p : Along(s.coast, d, 13.0f + d * 0.05f, s.dice))
      if (s.dice.Chance(0.8f))
        s.Tower(p, s.dice.Range(10.0f, 22.0f) + d * s.dice.Range(0.4f, 1.1f),
                -Inland(s.coast, p.x, p.z));
  int ferries = 0;
  for (const Vector3& p : Along(s.coast, -8.0f, 40.0f, s.dice))
    if (ferries < 2 && ClearOfPlay(layout, p, 6.0f)) {
      const Vector3 in = Inland(s.coast, p.x, p.z);
      // Turned to lie parallel to the shore, as the bridges are.
      s.Ferry(p, Heading(Vector3(in.z, 0, -in.x)));
      ++ferries;
    }
}

// Takes the layout only to match the other placement functions; no prop here stands on the water,
// so there is nothing to keep clear of play.
void CoveProps(Shore& s, const game::LevelLayout&) {
  for (const Vector3& p : Along(s.coast, 3.0f, 8.0f, s.dice))
    if (s.dice.Chance(0.6f)) s.Palm(p);
  for (const Vector3& p : Along(s.coast, 9.0f, 7.0f, s.dice))
    if (s.dice.Chance(0.5f)) s.Rock(p, s.dice.Range(1.2f, 3.0f));
  for (const Vector3& p : Along(s.coast, 20.0f, 9.0f, s.dice))
    if (s.dice.Chance(0.6f)) s.Tree(p, s.dice.Range(1.0f, 1.5f));
}

SceneryLook Base() {
  SceneryLook l;
  // Starts every entry as white, so a colour no place sets still has a defined value.
  l.palette.fill(Color::white);
  const auto set = [&](C c, Color v) { l.palette[static_cast<std::size_t>(c)] = v; };
  set(C::Trunk, Color(0.55f, 0.38f, 0.22f));
  set(C::Leaf, Color(0.22f, 0.62f, 0.25f));
  set(C::Wood, Color(0.62f, 0.45f, 0.28f));
  set(C::White, Color(0.95f, 0.95f, 0.93f));
  set(C::Red, Color(0.86f, 0.22f, 0.2f));
  set(C::Yellow, Color(0.98f, 0.8f, 0.25f));
  set(C::Blue, Color(0.25f, 0.55f, 0.9f));
  set(C::Roof, Color(0.3f, 0.28f, 0.3f));
  set(C::Stone, Color(0.6f, 0.58f, 0.55f));
  set(C::Window, Color(0.92f, 0.95f, 1.0f));
  set(C::Orange, Color(0.95f, 0.5f, 0.15f));
  set(C::Ice, Color(0.72f, 0.88f, 0.96f));
  set(C::Rock, Color(0.45f, 0.43f, 0.42f));
  set(C::TowerA, Color(0.55f, 0.58f, 0.62f));
  set(C::TowerB, Color(0.66f, 0.6f, 0.52f));
  set(C::TowerC, Color(0.4f, 0.44f, 0.5f));
  set(C::Glass, Color(0.45f, 0.62f, 0.78f));
  l.foam = Color(1, 1, 1, 0.9f);
  l.dirt = Color(0.09f, 0.08f, 0.07f, 0.92f);
  return l;
}
}  // namespace

// Blends the values at the four surrounding grid corners, so the result stays between -1 and 1.
// The eased weights have zero slope at the corners, which hides the grid lines. Flooring instead
// of a plain cast keeps negative coordinates right: -0.3 falls in cell -1 at 0.7.
float SceneryNoise(float x, float z) {
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  float tx = x - fx, tz = z - fz;
  tx = tx * tx * (3 - 2 * tx);
  tz = tz * tz * (3 - 2 * tz);
  const float a = Lattice(ix, iz), b = Lattice(ix + 1, iz);
  const float c = Lattice(ix, iz + 1), d = Lattice(ix + 1, iz + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

float LandHeight(const SceneryLook& look, float d, float x, float z) {
  // The seabed falls 0.3 metres per metre and levels out at -3, reached 10 metres from the shore.
  if (d < 0.0f) return std::max(d * 0.3f, -3.0f);
  const float lump = SceneryNoise(x * 0.035f, z * 0.035f);
  // Hills begin 35 metres inland, so the shore stays low. The noise varies their steepness between
  // 0.2 and 1 times hillRise.
  const float hills = std::max(0.0f, d - 35.0f) * look.hillRise * (0.6f + 0.4f * lump);
  // A positive wallHeight replaces the beach by a wall that climbs to full height within 1.5
  // metres. Bumps start only after 4 metres, so its edge stays level.
  if (look.wallHeight > 0.0f) {
    const float top = look.wallHeight + (d > 4.0f ? 0.25f * lump : 0.0f);
    return std::min(d / 1.5f, 1.0f) * top + hills;
  }
  // The distance is not negative here, so a beachWidth of 0 skips this line and with it the
  // division.
  if (d < look.beachWidth) return 0.7f * d / look.beachWidth;
  return 0.7f + std::min((d - look.beachWidth) * 0.25f, look.landHeight) +
         0.6f * lump * std::min(d * 0.1f, 1.0f) + hills;
}

SceneryLook SceneryLookOf(const std::string& name, bool tutorial) {
  SceneryLook l = Base();
  const auto set = [&](C c, Color v) { l.palette[static_cast<std::size_t>(c)] = v; };
  using P = SceneryLook::Place;
  // The tutorial flag wins over the name. Otherwise the first matching part of the name decides,
  // and a name that matches none keeps the place a fresh SceneryLook starts with.
  if (tutorial)
    l.place = P::Cove;
  else if (name.find("Antarctica") != std::string::npos)
    l.place = P::Antarctica;
  else if (name.find("Amsterdam") != std::string::npos)
    l.place = P::Amsterdam;
  else if (name.find("NewYork") != std::string::npos)
    l.place = P::NewYork;
  switch (l.place) {
    case P::Mexico:
    case P::Cove:
      l.sky = Color(0.56f, 0.82f, 0.98f);
      l.ambient = Color(0.4f, 0.38f, 0.34f);
      l.sun = Color(1.0f, 0.95f, 0.84f);
      l.sunIntensity = 1.05f;
      l.water = Color(0.08f, 0.5f, 0.78f);
      l.shallow = Color(0.22f, 0.78f, 0.8f, 0.9f);
      set(C::Seabed, Color(0.85f, 0.8f, 0.6f));
      set(C::Beach, Color(0.96f, 0.87f, 0.62f));
      set(C::Land, Color(0.5f, 0.72f, 0.32f));
      set(C::High, Color(0.42f, 0.6f, 0.3f));
      set(C::Cliff, Color(0.78f, 0.62f, 0.42f));
      set(C::BrickA, Color(0.95f, 0.55f, 0.45f));
      set(C::BrickB, Color(0.98f, 0.82f, 0.4f));
      set(C::BrickC, Color(0.45f, 0.75f, 0.8f));
      set(C::BrickD, Color(0.85f, 0.5f, 0.75f));
      // The cove shares Mexico's settings and overrides a few, so this block must follow them.
      if (l.place == P::Cove) {
        l.landHeight = 4.0f;
        l.hillRise = 0.25f;
        l.beachWidth = 3.0f;
        l.water = Color(0.1f, 0.55f, 0.8f);
        set(C::Cliff, Color(0.55f, 0.5f, 0.45f));
      }
      break;
    case P::Antarctica:
      l.sky = Color(0.8f, 0.88f, 0.95f);
      l.ambient = Color(0.5f, 0.55f, 0.62f);
      l.sun = Color(0.92f, 0.95f, 1.0f);
      l.sunIntensity = 0.85f;
      l.fogStart = 70.0f;
      l.fogEnd = 260.0f;
      l.water = Color(0.2f, 0.42f, 0.58f);
      l.shallow = Color(0.5f, 0.78f, 0.85f, 0.8f);
      // Being above 0, this also switches the land colours from beach to cliff, here and in the
      // map picture.
      l.wallHeight = 2.6f;
      l.hillRise = 0.12f;
      l.highAbove = 5.0f;
      set(C::Seabed, Color(0.5f, 0.6f, 0.66f));
      set(C::Land, Color(0.93f, 0.96f, 0.99f));
      set(C::High, Color(0.98f, 0.99f, 1.0f));
      set(C::Cliff, Color(0.66f, 0.84f, 0.94f));
      set(C::Rock, Color(0.3f, 0.3f, 0.33f));
      break;
    case P::Amsterdam:
      l.sky = Color(0.66f, 0.74f, 0.82f);
      l.ambient = Color(0.38f, 0.38f, 0.4f);
      l.sun = Color(0.98f, 0.92f, 0.8f);
      l.sunIntensity = 0.9f;
      l.water = Color(0.1f, 0.3f, 0.27f);
      l.shallow = Color(0.18f, 0.4f, 0.33f, 0.6f);
      l.foam = Color(0.85f, 0.9f, 0.85f, 0.45f);
      l.wallHeight = 1.4f;
      l.hillRise = 0.0f;
      // With no hills the ground stays below 2 metres, so this height keeps the High colour from
      // being used.
      l.highAbove = 100.0f;
      set(C::Seabed, Color(0.2f, 0.25f, 0.22f));
      set(C::Land, Color(0.55f, 0.5f, 0.46f));
      set(C::Cliff, Color(0.5f, 0.45f, 0.42f));
      set(C::BrickA, Color(0.55f, 0.26f, 0.2f));
      set(C::BrickB, Color(0.36f, 0.22f, 0.18f));
      set(C::BrickC, Color(0.85f, 0.78f, 0.65f));
      set(C::BrickD, Color(0.3f, 0.36f, 0.32f));
      set(C::Leaf, Color(0.3f, 0.52f, 0.25f));
      break;
    case P::NewYork:
      l.sky = Color(0.72f, 0.8f, 0.88f);
      l.ambient = Color(0.4f, 0.41f, 0.44f);
      l.sun = Color(1.0f, 0.93f, 0.85f);
      l.sunIntensity = 0.95f;
      l.fogStart = 110.0f;
      l.fogEnd = 380.0f;
      l.water = Color(0.2f, 0.34f, 0.45f);
      l.shallow = Color(0.3f, 0.45f, 0.52f, 0.5f);
      l.foam = Color(0.9f, 0.92f, 0.95f, 0.6f);
      l.wallHeight = 1.6f;
      l.hillRise = 0.0f;
      l.highAbove = 100.0f;
      set(C::Seabed, Color(0.3f, 0.33f, 0.35f));
      set(C::Land, Color(0.5f, 0.5f, 0.52f));
      set(C::Cliff, Color(0.42f, 0.4f, 0.4f));
      break;
  }
  return l;
}

// Finds the batch for a colour and tile, creating it when missing. Rounding down keeps tiles equal
// in size across zero: x = -10 belongs to tile -1, not 0.
MeshBatches::Part& MeshBatches::PartAt(const Vector3& p, SceneryColor colour) {
  const int tx = static_cast<int>(std::floor(p.x / kTile));
  const int tz = static_cast<int>(std::floor(p.z / kTile));
  return parts_[{static_cast<int>(colour), tx, tz}];
}

void MeshBatches::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                              SceneryColor colour) {
  // The centroid picks the tile. The triangle gets three vertices of its own, shared with no
  // neighbour, so facets keep hard edges.
  Part& part = PartAt((a + b + c) / 3.0f, colour);
  const auto base = static_cast<uint32_t>(part.vertices.size());
  part.vertices.insert(part.vertices.end(), {a, b, c});
  part.triangles.insert(part.triangles.end(), {base, base + 1, base + 2});
}

void MeshBatches::Add(MeshKind kind, const Vector3& position, const Quaternion& rotation,
                      const Vector3& scale, SceneryColor colour) {
  const std::shared_ptr<const Mesh> mesh = Mesh::Primitive(kind);
  const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  // The whole primitive goes to the tile of its position, even where it sticks out over the
  // border, so its indices stay within one vertex list.
  Part& part = PartAt(position, colour);
  // Taken before the new vertices are appended; the mesh's own indices count from 0 and are
  // shifted by this.
  const auto base = static_cast<uint32_t>(part.vertices.size());
  for (const Vector3& v : mesh->vertices()) part.vertices.push_back(m.MultiplyPoint3x4(v));
  // A mirroring scale would turn the faces inside out.
  const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
  const std::vector<uint32_t>& tris = mesh->triangles();
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    part.triangles.push_back(base + tris[i]);
    part.triangles.push_back(base + tris[mirrored ? i + 2 : i + 1]);
    part.triangles.push_back(base + tris[mirrored ? i + 1 : i + 2]);
  }
}

// Makes one object for each colour and tile, with one material per colour shared between tiles.
// Call it once everything has been added.
void MeshBatches::Build(Transform* parent, const SceneryLook& look) {
  std::map<int, std::shared_ptr<Material>> paints;
  for (auto& [key, part] : parts_) {
    if (part.vertices.empty()) continue;
    const int colour = std::get<0>(key);
    auto& paint = paints[colour];
    if (!paint) paint = Paint(look.palette[static_cast<std::size_t>(colour)]);
    GameObject* go = GameObject::Create("Shore", parent);
    auto* r = go->AddComponent<MeshRenderer>();
    // Moves the lists out, so the parts are spent afterwards and the map is cleared below.
    r->set_mesh(Mesh::Custom(std::move(part.vertices), std::move(part.triangles)));
    r->set_sharedMaterial(paint);
  }
  parts_.clear();
}

void BuildProps(const SceneryLook& look, const game::LevelLayout& layout, const Coastline& coast,
                MeshBatches& batches) {
  // Seeding from the level's name gives the same props each time that layout is built. The Shore
  // lives only for this call, as do the references it holds.
  Shore shore{look, coast, batches, Dice{Seed(layout.name)}};
  using P = SceneryLook::Place;
  switch (look.place) {
    case P::Mexico:
      MexicoProps(shore, layout);
      break;
    case P::Antarctica:
      AntarcticaProps(shore, layout);
      break;
    case P::Amsterdam:
      AmsterdamProps(shore, layout);
      break;
    case P::NewYork:
      NewYorkProps(shore, layout);
      break;
    case P::Cove:
      CoveProps(shore, layout);
      break;
  }
}

}  // namespace content
