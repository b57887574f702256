// The garbage fill's scene: a dumpster heaped with trash on a stand, a pump and its
// pipe bending over the road, and the trucks that come along the road from the left,
// stop under the outlet and drive off to the right; over it the screen: the timer, the
// money label, the tap hint and the end panel with the multiplier gauge.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/MiniGameFrame.h"
#include "content/MiniGames.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbageTruck.h"
#include "game/minigames/GarbeFillMiniGame.h"
#include "game/minigames/MiniGame.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
// The yard stands far from any map and from the other mini-games' places.
const Vector3 kOrigin(0, 700, 0);
constexpr float kPlayTime = 30.0f;  // seconds of the countdown
constexpr int kGroups = 6;          // groups of pieces in the dumpster (and at the outlet)
constexpr int kPerGroup = 6;        // pieces per group: 36 in all
constexpr float kPieceRadius = 0.22f;

// The dumpster on its stand, behind the road on the left.
const Vector3 kDumpster(-2.5f, 2.6f, 1.5f);  // the middle of its floor
constexpr float kDumpsterLength = 3.0f;      // along x, inside
constexpr float kDumpsterDepth = 2.2f;       // along z, inside
constexpr float kDumpsterWall = 1.1f;        // height of its walls
// The road along x; the trucks stand on it facing right.
constexpr float kRoadZ = -1.5f;
const Vector3 kLoading(1.75f, 0, kRoadZ);
const Vector3 kArrival(-12.0f, 0, kRoadZ);
const Vector3 kDeparture(13.0f, 0, kRoadZ);
// The pipe: the mouth over the heap and the outlet left of and above the loading place,
// shooting to the right into the truck's bed.
const Vector3 kEntry = kDumpster + Vector3(0, 1.45f, 0.35f);
const Vector3 kExit(-0.95f, 3.6f, kRoadZ);
constexpr float kPipeTop = 5.9f;
constexpr float kPipeRadius = 0.3f;
// The truck's bed, in the truck's space (its origin on the road under its middle).
constexpr float kBedBack = -2.15f, kBedFront = 0.8f;  // x
constexpr float kBedHalfWidth = 1.1f;                 // z
constexpr float kBedFloor = 0.85f, kBedHeight = 1.45f;
constexpr float kBulge = 0.38f;  // units the walls bow out at full load

// A pipe segment from a to b (local points), a cylinder with a ball at each bend.
void PipeSegment(Transform* parent, Vector3 a, Vector3 b, const std::shared_ptr<Material>& m) {
  const Vector3 d = b - a;
  const float length = d.magnitude();
  // The cylinder's axis is y: turn y onto d.
  Vector3 euler{0, 0, 0};
  if (std::fabs(d.x) > 1e-4f) euler = {0, 0, d.x > 0 ? -90.0f : 90.0f};
  if (std::fabs(d.z) > 1e-4f) euler = {d.z > 0 ? 90.0f : -90.0f, 0, 0};
  Shape("Pipe", parent, MeshKind::Cylinder, (a + b) * 0.5f,
        {kPipeRadius * 2, length / 2, kPipeRadius * 2}, m, euler);
  Shape("Bend", parent, MeshKind::Sphere, b, Vector3::one * (kPipeRadius * 2.3f), m);
}

// ---- the truck's body: an open container whose walls bow out with its load ----

struct MeshParts {
  std::vector<Vector3> vertices;
  std::vector<Vector3> bulge;
};

// The swelling at a point of a wall: none along its foot and its two upright edges,
// most in the middle of its rim.
float Swell(float u, float v) {
  return std::sin(3.14159265f * u) * std::sin(1.5707963f * v);
}

// How a face's points move at full load.
enum class Swelling { None, Wall, Rim };

// A grid of quads from `origin` spanning `across` (u) and `upward` (v), facing `out`.
// A wall's points bow out along `push` by Swell(u, v) and rise a little; a rim's move
// with the top of its wall.
void Face(MeshParts& parts, Vector3 origin, Vector3 across, Vector3 upward, Vector3 out,
          Vector3 push, Swelling swelling, int nu, int nv) {
  const bool flip = Vector3::Dot(Vector3::Cross(across, upward), out) < 0;
  auto at = [&](int i, int j) {
    const float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
    const float s = swelling == Swelling::Wall  ? Swell(u, v) * v
                    : swelling == Swelling::Rim ? Swell(u, 1)
                                                : 0.0f;
    const float bow = swelling == Swelling::Wall ? Swell(u, v) : s;
    return std::pair{origin + across * u + upward * v,
                     push * (kBulge * bow) + Vector3::up * (kBulge * 0.3f * s)};
  };
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const auto a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      const std::pair<Vector3, Vector3> tris[2][3] = {{a, flip ? c : b, flip ? b : c},
                                                      {a, flip ? d : c, flip ? c : d}};
      for (const auto& tri : tris)
        for (const auto& p : tri) {
          parts.vertices.push_back(p.first);
          parts.bulge.push_back(p.second);
        }
    }
}

// An open box with walls of some thickness, its origin in the middle of its floor, and
// one blend shape, "Load", that bows its walls out and lifts their rims.
std::shared_ptr<const Mesh> ContainerMesh() {
  MeshParts parts;
  const float x0 = kBedBack, x1 = kBedFront, z0 = -kBedHalfWidth, z1 = kBedHalfWidth;
  const float t = 0.08f;  // the walls' thickness
  const Vector3 up(0, kBedHeight, 0);
  struct Wall {
    Vector3 origin, across, out;
  };
  const Wall walls[4] = {
      {{x0, 0, z0}, {x1 - x0, 0, 0}, {0, 0, -1}},  // the near side
      {{x1, 0, z1}, {x0 - x1, 0, 0}, {0, 0, 1}},   // the far side
      {{x0, 0, z1}, {0, 0, z0 - z1}, {-1, 0, 0}},  // the back
      {{x1, 0, z0}, {0, 0, z1 - z0}, {1, 0, 0}},   // the front, by the cab
  };
  for (const Wall& w : walls) {
    const int nu = std::fabs(w.across.x) > 0 ? 10 : 8;
    Face(parts, w.origin, w.across, up, w.out, w.out, Swelling::Wall, nu, 6);
    // The inside, a wall's thickness in, facing the load.
    Face(parts, w.origin - w.out * t, w.across, up, w.out * -1.0f, w.out, Swelling::Wall, nu, 6);
    Face(parts, w.origin + up - w.out * t, w.across, w.out * t, Vector3::up, w.out, Swelling::Rim,
         nu, 1);
  }
  Face(parts, {x0, 0, z0}, {x1 - x0, 0, 0}, {0, 0, z1 - z0}, Vector3::up, Vector3::zero,
       Swelling::None, 4, 3);
  Face(parts, {x0, -t, z0}, {x1 - x0, 0, 0}, {0, 0, z1 - z0}, Vector3::down, Vector3::zero,
       Swelling::None, 4, 3);
  auto mesh = Mesh::Custom(parts.vertices);
  mesh->AddBlendShape("Load", parts.bulge);
  return mesh;
}

// ---- the pieces ----

Color PieceColour(int k) {
  static const Color kColours[] = {
      Color(0.35f, 0.7f, 0.3f, 1),  Color(0.2f, 0.55f, 0.9f, 1),  Color(0.95f, 0.75f, 0.2f, 1),
      Color(0.6f, 0.42f, 0.28f, 1), Color(0.85f, 0.3f, 0.35f, 1), Color(0.6f, 0.6f, 0.65f, 1),
      Color(0.95f, 0.95f, 0.9f, 1),
  };
  return kColours[k % 7];
}

// A piece of trash on a body with a sphere collider: a carton, a can or a bag.
GameObject* Piece(const std::string& name, Transform* parent, int k, Vector3 at, bool loose) {
  static std::vector<std::shared_ptr<Material>> materials;
  if (materials.empty())
    for (int c = 0; c < 7; ++c) materials.push_back(Flat(PieceColour(c)));
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_position(at);
  go->transform()->set_rotation(Quaternion::Euler(37.0f * k, 71.0f * k, 23.0f * k));
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_isKinematic(!loose);
  auto* sc = go->AddComponent<SphereCollider>();
  sc->set_radius(kPieceRadius);
  sc->set_enabled(loose);
  go->AddComponent<game::FillGarbage>();
  const auto& m = materials[static_cast<std::size_t>(k * 5 + k / 7) % materials.size()];
  const float d = kPieceRadius * 2;
  switch (k % 3) {
    case 0:
      Shape("Carton", go->transform(), MeshKind::Box, {0, 0, 0}, {d * 0.95f, d * 0.7f, d * 0.8f},
            m);
      break;
    case 1:
      Shape("Can", go->transform(), MeshKind::Cylinder, {0, 0, 0}, {d * 0.6f, d * 0.45f, d * 0.6f},
            m);
      break;
    default:
      Shape("Bag", go->transform(), MeshKind::Sphere, {0, 0, 0}, {d, d * 0.85f, d * 0.95f}, m);
      break;
  }
  return go;
}

// The heap: groups of pieces dropped into the dumpster in layers, left to settle.
Transform* BuildHeap(Transform* box) {
  GameObject* pool = GameObject::Create("GarbagePool", box);
  pool->transform()->set_localPosition(kDumpster);
  constexpr int kAcross = 6, kDeep = 4;  // pieces of a layer
  int n = 0;
  for (int g = 0; g < kGroups; ++g) {
    GameObject* group = GameObject::Create("Group" + std::to_string(g), pool->transform());
    for (int p = 0; p < kPerGroup; ++p, ++n) {
      const int layer = n / (kAcross * kDeep), cell = n % (kAcross * kDeep);
      const float x =
          (static_cast<float>(cell % kAcross) - (kAcross - 1) / 2.0f) * 0.46f + (layer % 2) * 0.18f;
      const float z =
          (static_cast<float>(cell / kAcross) - (kDeep - 1) / 2.0f) * 0.5f + (layer % 2) * 0.16f;
      const Vector3 at = kOrigin + kDumpster + Vector3(x, 0.3f + layer * 0.46f, z);
      Piece("Piece" + std::to_string(p), group->transform(), n, at, true);
    }
  }
  return pool->transform();
}

// The exit pieces, as many as the heap's, waiting inside the outlet's last bend.
Transform* BuildExitPool(Transform* box, const Vector3& hidden) {
  GameObject* pool = GameObject::Create("ExitPool", box);
  pool->transform()->set_localPosition(hidden);
  int n = 0;
  for (int g = 0; g < kGroups; ++g) {
    GameObject* group = GameObject::Create("Group" + std::to_string(g), pool->transform());
    for (int p = 0; p < kPerGroup; ++p, ++n)
      Piece("Piece" + std::to_string(p), group->transform(), n + 3, kOrigin + hidden, false);
  }
  return pool->transform();
}

void BuildYard(Transform* box) {
  static const auto grass = Flat(Color(0.45f, 0.72f, 0.4f, 1));
  static const auto asphalt = Flat(Color(0.3f, 0.32f, 0.36f, 1));
  static const auto stripe = Flat(Color(0.98f, 0.9f, 0.5f, 1));
  static const auto concrete = Flat(Color(0.72f, 0.72f, 0.7f, 1));
  static const auto fence = Flat(Color(0.55f, 0.4f, 0.3f, 1));
  Slab("Ground", box, {0, -0.25f, 4}, {60, 0.5f, 30}, grass);
  Shape("Road", box, MeshKind::Box, {0, 0.005f, kRoadZ}, {60, 0.02f, 3.4f}, asphalt);
  for (int i = -10; i <= 10; ++i)
    Shape("Stripe", box, MeshKind::Box, {i * 2.5f, 0.02f, kRoadZ}, {1.2f, 0.02f, 0.12f}, stripe);
  Shape("Kerb", box, MeshKind::Box, {0, 0.06f, kRoadZ + 1.8f}, {60, 0.12f, 0.2f}, concrete);
  // A fence along the back of the yard.
  for (int i = -8; i <= 8; ++i)
    Shape("Post", box, MeshKind::Box, {i * 1.4f, 0.7f, 6.5f}, {0.15f, 1.4f, 0.15f}, fence);
  Shape("Rail", box, MeshKind::Box, {0, 1.1f, 6.5f}, {24, 0.12f, 0.1f}, fence);
  Shape("Rail", box, MeshKind::Box, {0, 0.5f, 6.5f}, {24, 0.12f, 0.1f}, fence);
}

void BuildDumpster(Transform* box) {
  static const auto green = Flat(Color(0.2f, 0.55f, 0.4f, 1));
  static const auto dark = Flat(Color(0.15f, 0.38f, 0.28f, 1));
  static const auto steel = Flat(Color(0.55f, 0.58f, 0.62f, 1));
  const Vector3 c = kDumpster;
  const float hl = kDumpsterLength / 2, hd = kDumpsterDepth / 2, w = 0.14f;
  // The stand: four legs and a deck.
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      Shape("Leg", box, MeshKind::Box, {c.x + sx * (hl - 0.1f), c.y / 2, c.z + sz * (hd - 0.1f)},
            {0.25f, c.y, 0.25f}, steel);
  Slab("Deck", box, c + Vector3(0, -0.1f, 0), {kDumpsterLength + 0.4f, 0.2f, kDumpsterDepth + 0.4f},
       steel);
  Slab("Floor", box, c + Vector3(0, 0.05f, 0), {kDumpsterLength, 0.1f, kDumpsterDepth}, dark);
  const float y = c.y + kDumpsterWall / 2;
  Slab("WallFront", box, {c.x, y, c.z - hd - w / 2}, {kDumpsterLength + 2 * w, kDumpsterWall, w},
       green);
  Slab("WallBack", box, {c.x, y, c.z + hd + w / 2}, {kDumpsterLength + 2 * w, kDumpsterWall, w},
       green);
  Slab("WallLeft", box, {c.x - hl - w / 2, y, c.z}, {w, kDumpsterWall, kDumpsterDepth}, green);
  Slab("WallRight", box, {c.x + hl + w / 2, y, c.z}, {w, kDumpsterWall, kDumpsterDepth}, green);
  // Ribs on the front.
  for (float x : {-1.0f, 0.0f, 1.0f})
    Shape("Rib", box, MeshKind::Box, {c.x + x, y, c.z - hd - w - 0.04f},
          {0.14f, kDumpsterWall, 0.08f}, dark);
}

game::FillPipe* BuildPipe(Transform* box) {
  static const auto pipe = Flat(Color(0.95f, 0.55f, 0.15f, 1));
  static const auto motor = Flat(Color(0.3f, 0.35f, 0.45f, 1));
  GameObject* root = GameObject::Create("Pipe", box);
  Transform* t = root->transform();
  auto* fill = root->AddComponent<game::FillPipe>();
  const Vector3 mouth = kEntry + Vector3(0, 0.25f, 0);
  const Vector3 top(kEntry.x, kPipeTop, kEntry.z);
  const Vector3 over(kExit.x - 0.75f, kPipeTop, kEntry.z);
  const Vector3 corner(kExit.x - 0.75f, kPipeTop, kRoadZ);
  const Vector3 elbow(kExit.x - 0.75f, kExit.y, kRoadZ);
  PipeSegment(t, mouth, top, pipe);
  PipeSegment(t, top, over, pipe);
  PipeSegment(t, over, corner, pipe);
  PipeSegment(t, corner, elbow, pipe);
  PipeSegment(t, elbow, kExit - Vector3(0.05f, 0, 0), pipe);
  // The mouth's wide nozzle over the heap, and the pump on top of the bend.
  Shape("Nozzle", t, MeshKind::Cone, kEntry + Vector3(0, 0.1f, 0), {0.9f, 0.45f, 0.9f}, pipe);
  Shape("Pump", t, MeshKind::Box, top + Vector3(0, 0.45f, 0), {0.9f, 0.6f, 0.9f}, motor);
  Shape("Outlet", t, MeshKind::Cylinder, kExit - Vector3(0.1f, 0, 0), {0.8f, 0.08f, 0.8f}, motor,
        {0, 0, 90});
  GameObject* entry = GameObject::Create("Entry", t);
  entry->transform()->set_localPosition(kEntry);
  GameObject* exit = GameObject::Create("Exit", t);
  exit->transform()->set_localPosition(kExit + Vector3(0.15f, 0, 0));
  fill->entry = entry->transform();
  fill->exit = exit->transform();
  return fill;
}

Transform* BuildTruckPositions(Transform* box) {
  GameObject* places = GameObject::Create("TruckPositions", box);
  const Vector3 at[3] = {kArrival, kLoading, kDeparture};
  const char* names[3] = {"Start", "Loading", "End"};
  for (int i = 0; i < 3; ++i)
    GameObject::Create(names[i], places->transform())->transform()->set_localPosition(at[i]);
  return places->transform();
}

game::GarbageTruck* BuildTruck(Transform* box, Transform* places) {
  static const auto cabColour = Flat(Color(0.2f, 0.5f, 0.85f, 1));
  static const auto chassis = Flat(Color(0.25f, 0.27f, 0.3f, 1));
  static const auto tyre = Flat(Color(0.12f, 0.12f, 0.14f, 1));
  static const auto glass = Flat(Color(0.7f, 0.88f, 1.0f, 1));
  static const auto lamp = Flat(Color(1.0f, 0.9f, 0.5f, 1));
  GameObject* root = GameObject::Create("Truck", box);
  // The first truck stands ready under the outlet.
  root->transform()->set_localPosition(kLoading);
  root->AddComponent<Rigidbody>()->set_isKinematic(true);
  auto* truck = root->AddComponent<game::GarbageTruck>();
  Transform* t = root->transform();
  Shape("Chassis", t, MeshKind::Box, {-0.3f, 0.6f, 0}, {4.5f, 0.3f, 2.0f}, chassis);
  for (float x : {-1.55f, -0.75f, 1.4f})
    for (float z : {-1.0f, 1.0f})
      Shape("Wheel", t, MeshKind::Cylinder, {x, 0.37f, z}, {0.74f, 0.14f, 0.74f}, tyre, {90, 0, 0});
  Shape("Cab", t, MeshKind::Box, {1.5f, 1.45f, 0}, {1.3f, 1.4f, 2.1f}, cabColour);
  Shape("Windscreen", t, MeshKind::Box, {2.16f, 1.7f, 0}, {0.04f, 0.6f, 1.8f}, glass);
  Shape("SideWindow", t, MeshKind::Box, {1.65f, 1.75f, -1.06f}, {0.7f, 0.5f, 0.04f}, glass);
  Shape("Lamp", t, MeshKind::Box, {2.17f, 0.95f, -0.75f}, {0.04f, 0.2f, 0.3f}, lamp);
  Shape("Lamp", t, MeshKind::Box, {2.17f, 0.95f, 0.75f}, {0.04f, 0.2f, 0.3f}, lamp);
  // The body that swells and reddens with the load.
  GameObject* body = GameObject::Create("Body", t);
  body->transform()->set_localPosition({0, kBedFloor - 0.05f, 0});
  auto* look = body->AddComponent<MeshRenderer>();
  look->set_mesh(ContainerMesh());
  look->AddBlendShape("Load");
  look->set_material(Flat(kWhite));
  // What holds the load: the bed's floor and walls, a little inside the body.
  const float midX = (kBedBack + kBedFront) / 2, length = kBedFront - kBedBack;
  const float wallY = kBedFloor + kBedHeight / 2;
  Slab("BedFloor", t, {midX, kBedFloor - 0.05f, 0}, {length, 0.1f, kBedHalfWidth * 2}, nullptr);
  Slab("BedNear", t, {midX, wallY, -kBedHalfWidth}, {length, kBedHeight, 0.1f}, nullptr);
  Slab("BedFar", t, {midX, wallY, kBedHalfWidth}, {length, kBedHeight, 0.1f}, nullptr);
  Slab("BedBack", t, {kBedBack, wallY, 0}, {0.1f, kBedHeight, kBedHalfWidth * 2}, nullptr);
  Slab("BedFront", t, {kBedFront, wallY, 0}, {0.1f, kBedHeight, kBedHalfWidth * 2}, nullptr);
  // The burst: a spray of scraps from the middle of the bed.
  GameObject* boom = GameObject::Create("Boom", t);
  boom->transform()->set_localPosition({midX, kBedFloor + 0.8f, 0});
  auto* puff = boom->AddComponent<ParticleBurst>();
  puff->count = 60;
  puff->minSpeed = 3.0f;
  puff->maxSpeed = 8.0f;
  puff->minLifetime = 0.6f;
  puff->maxLifetime = 1.3f;
  puff->startSize = 0.6f;
  puff->endSize = 0.1f;
  puff->startColor = Color(0.45f, 0.32f, 0.2f, 1);
  puff->drag = 1.5f;
  puff->spreadAngle = 80.0f;
  boom->SetActive(false);
  truck->truckRenderer = look;
  truck->boomPartical = boom;
  truck->truckPositions = places;
  return truck;
}

}  // namespace

// The garbage fill's icon over its ring on the sea: a small truck with a heap in its bed.
void GarbageFillIcon(Transform* zone) {
  static const auto cab = Flat(Color(0.2f, 0.5f, 0.85f, 1));
  static const auto bed = Flat(Color(0.95f, 0.95f, 0.95f, 1));
  static const auto tyre = Flat(Color(0.12f, 0.12f, 0.14f, 1));
  static const auto heap = Flat(Color(0.35f, 0.7f, 0.3f, 1));
  GameObject* icon = GameObject::Create("Icon", zone);
  icon->transform()->set_localPosition({0, 0.2f, 0});
  Transform* t = icon->transform();
  Shape("Bed", t, MeshKind::Box, {-0.25f, 0.75f, 0}, {1.2f, 0.7f, 0.9f}, bed);
  Shape("Heap", t, MeshKind::Sphere, {-0.25f, 1.1f, 0}, {1.0f, 0.5f, 0.75f}, heap);
  Shape("Cab", t, MeshKind::Box, {0.6f, 0.7f, 0}, {0.5f, 0.6f, 0.9f}, cab);
  for (float x : {-0.5f, 0.55f})
    for (float z : {-0.45f, 0.45f})
      Shape("Wheel", t, MeshKind::Cylinder, {x, 0.25f, z}, {0.4f, 0.06f, 0.4f}, tyre, {90, 0, 0});
}

void BuildGarbageFillScene(Scene&) {
  // From the front and above, so the heap and the truck's bed show their insides.
  BuildMiniGameStage(Color(0.55f, 0.78f, 0.95f, 1), kOrigin + Vector3(-0.1f, 11.5f, -12.5f),
                     Quaternion::Euler(36, 0, 0), {45, -30, 0});

  GameObject* yard = GameObject::Create("GarbageBox");
  yard->transform()->set_position(kOrigin);
  auto* box = yard->AddComponent<game::GarbageBox>();
  Transform* bt = yard->transform();
  BuildYard(bt);
  BuildDumpster(bt);
  box->garbagePool = BuildHeap(bt);
  game::FillPipe* pipe = BuildPipe(bt);
  box->_fillPipe = pipe;
  box->exitPool = BuildExitPool(bt, Vector3(kExit.x - 0.75f, kExit.y, kRoadZ));
  Transform* places = BuildTruckPositions(bt);
  game::GarbageTruck* truck = BuildTruck(bt, places);
  box->garbageTruck = truck;

  GameObject* canvas = MakeCanvas("MiniGameCanvas", 10);
  auto* game = canvas->AddComponent<game::GarbeFillMiniGame>();
  game->_garbageBox = box;
  MiniGameScreen screen;
  screen.timerFace = Color(0.2f, 0.55f, 0.4f, 1);
  screen.seconds = kPlayTime;
  screen.bandHeight = 260;
  screen.titleY = 55;
  screen.hint = {{"Sub", -25, 60, "hold to fill the truck, let go to send it", 40, kWhite},
                 {"Sub2", -80, 60, "too full and it bursts!", 40, Color(1.0f, 0.75f, 0.7f, 1)}};
  screen.endTitle = "YARD CLEAN!";
  BuildMiniGameScreen(game, canvas->transform(), screen);
  truck->uIMoneySpawner = game->_uIMoneySpawner;
}

}  // namespace content
