#include <cmath>

#include "GameFixture.h"
#include "content/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/render/RenderSettings.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/core/SaveLoadManager.h"
#include "game/map/AreaController.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace game::test {
namespace {

struct SeaTest : GameTest {
  SpawnManager* MakeSpawner(int areaNumber, bool tutorial = false) {
    auto* go = GameObject::Create("Area");
    auto* s = go->AddComponent<SpawnManager>();
    s->areaNumber = areaNumber;
    s->tutorial = tutorial;
    s->trash = content::SmallTrash();
    s->biggerTrash = content::BigTrash();
    return s;
  }
  int Pieces(SpawnManager* s, const char* name) {
    int n = 0;
    for (int i = 0; i < s->transform()->childCount(); ++i)
      if (s->transform()->GetChild(i)->gameObject()->name().rfind(name, 0) == 0) ++n;
    return n;
  }
};

TEST_F(SeaTest, SpawnerNumbersByKindOfArea) {
  struct Case {
    const char* name;
    bool tutorial;
    bool cleared;
    int trashCount;  // the remote "_TrashCount", -1 for the default
    int expectPieces, expectCap, expectFloor;
  } cases[] = {
      {"uncleared, defaults", false, false, -1, 500, 500, 15},
      {"cleared", false, true, -1, 50, 50, 50},
      {"tutorial", true, false, -1, 30, 0, 0},
      {"no trash", false, false, 0, 0, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Get().Reset(true);
    auto remote = std::make_unique<engine::MemoryRemoteConfig>();
    if (c.trashCount >= 0) remote->SetInt("_TrashCount", c.trashCount);
    engine::RemoteConfig::Set(std::move(remote));
    MapData::mapId = 0;
    MapData::area_cleared_bitmask = c.cleared ? 0b11 : 0;  // the first c areas count as cleared
    if (c.cleared) SaveLoadManager::Save();  // the cleared flag is read only with a save
    SpawnManager* s = MakeSpawner(2, c.tutorial);
    s->Init();
    // Init only queues the first scatter.
    EXPECT_EQ(s->currentTrashOnThisArea, 0);
    EXPECT_EQ(s->scatterLeft(), c.expectPieces);
    EXPECT_EQ(s->trashToCome(), c.expectPieces);
    EXPECT_EQ(s->transform()->childCount(), 0);
    s->FinishScatter();
    EXPECT_EQ(s->currentTrashOnThisArea, c.expectPieces);
    EXPECT_EQ(s->scatterLeft(), 0);
    EXPECT_EQ(s->maxTrashOnThisArea, c.expectCap);
    EXPECT_EQ(s->minTrashOnThisArea(), c.expectFloor);
    EXPECT_EQ(s->transform()->childCount(), c.expectPieces);
    std::filesystem::remove(SaveLoadManager::SavePath());
  }
}

// Headless, a piece builds no look at all, but it knows which look it was dealt, the
// same one a drawn run of the same seed builds: the daily quests go by that name.
TEST_F(SeaTest, AHeadlessPieceKnowsTheLookADrawnOneBuilds) {
  std::vector<std::string> names[2];
  for (bool drawn : {false, true}) {
    engine::Random::InitState(11);
    MapData::mapId = 0;
    SpawnManager* s = MakeSpawner(2);
    s->maxTrashOnThisArea = 12;
    engine::RenderSettings::set_rendering(drawn);
    s->Spawn();
    engine::RenderSettings::set_rendering(false);
    for (int i = 0; i < s->transform()->childCount(); ++i) {
      Transform* piece = s->transform()->GetChild(i);
      auto* c = piece->gameObject()->GetComponent<Collectible>();
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->Model.get() != nullptr, drawn);
      EXPECT_EQ(piece->GetChild(0)->childCount(), drawn ? 1 : 0) << "the look under the visual";
      if (drawn) {
        EXPECT_EQ(c->lookName(), c->Model->name());
      }
      names[drawn].emplace_back(c->lookName());
    }
    Object::DestroyImmediate(s->gameObject());
  }
  EXPECT_EQ(names[0], names[1]);
  ASSERT_FALSE(names[0].empty());
  for (const std::string& n : names[0])
    EXPECT_TRUE(n == "Crate" || n == "Bottle" || n == "Bag" || n == "Can") << n;
}

TEST_F(SeaTest, BigPiecesAreAboutSevenPercentExceptInAreaOne) {
  engine::Random::InitState(3);
  SpawnManager* first = MakeSpawner(1);
  first->Init();
  first->FinishScatter();
  SpawnManager* second = MakeSpawner(2);
  second->Init();
  second->FinishScatter();
  EXPECT_EQ(Pieces(first, "BigTrash"), 0);
  const int big = Pieces(second, "BigTrash");
  EXPECT_GT(big, 15);  // 7 % of 500 is 35
  EXPECT_LT(big, 60);
  for (int i = 0; i < second->transform()->childCount(); ++i) {
    Vector3 p = second->transform()->GetChild(i)->position();
    EXPECT_LE(Vector2(p.x, p.z).magnitude(), 20.01f);  // inside the spawn disc
  }
}

// The first scatters of a level's areas share one budget a frame, taken in the areas'
// order; an area switched off waits.
TEST_F(SeaTest, FirstScattersComeUpAFewAFrameSharedByEveryArea) {
  auto remote = std::make_unique<engine::MemoryRemoteConfig>();
  remote->SetInt("_TrashCount", 200);
  engine::RemoteConfig::Set(std::move(remote));
  MapData::mapId = 0;
  SpawnManager* off = MakeSpawner(2);
  SpawnManager* a = MakeSpawner(3);
  SpawnManager* b = MakeSpawner(4);
  auto* level = GameObject::Create("Level")->AddComponent<AreaController>();
  level->areas = {off->gameObject(), a->gameObject(), b->gameObject()};
  for (SpawnManager* s : {off, a, b}) s->Init();
  off->gameObject()->SetActive(false);
  // Frame f has brought up f budgets in all: area a's 200 first, then b's.
  const int per = SpawnManager::kScatterPerFrame;
  for (int f = 1; f <= 400 / per + 1; ++f) {
    SCOPED_TRACE(f);
    RunFrames(1);
    const int up = std::min(400, f * per);
    EXPECT_EQ(a->currentTrashOnThisArea, std::min(200, up));
    EXPECT_EQ(b->currentTrashOnThisArea, std::max(0, up - 200));
    EXPECT_EQ(a->transform()->childCount() + b->transform()->childCount(), up);
    EXPECT_EQ(b->trashToCome(), 200);
  }
  EXPECT_EQ(b->scatterLeft(), 0);
  EXPECT_EQ(off->scatterLeft(), 200);
  off->gameObject()->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(off->currentTrashOnThisArea, per);
}

TEST_F(SeaTest, ReplacementsLowerTheCapButNeverBelowTheFloorPlusOne) {
  auto remote = std::make_unique<engine::MemoryRemoteConfig>();
  remote->SetInt("_TrashCount", 20);
  remote->SetInt("_MinumumTrashCount", 15);
  engine::RemoteConfig::Set(std::move(remote));
  MapData::mapId = 0;
  SpawnManager* s = MakeSpawner(2);
  s->Init();
  s->FinishScatter();
  ASSERT_EQ(s->maxTrashOnThisArea, 20);
  // Sell pieces one by one, as the bin does; follow the replacements for a minute.
  for (int i = 0; i < 19; ++i) {
    s->currentTrashOnThisArea -= 1;
    s->SpawnNewTrash();
  }
  for (int f = 0; f < 60 * 20; ++f) RunFrames(1);
  EXPECT_EQ(s->maxTrashOnThisArea, 16);  // the floor (15) plus one
  EXPECT_LE(s->currentTrashOnThisArea, s->maxTrashOnThisArea);
  EXPECT_EQ(s->pendingReplacements(), 0);
}

TEST_F(SeaTest, APieceHandedToTheBinTwiceAsksForOneReplacement) {
  MapData::mapId = 0;
  SpawnManager* s = MakeSpawner(2);
  s->maxTrashOnThisArea = 5;
  s->Spawn();
  auto* piece = s->transform()->GetChild(0)->gameObject()->GetComponent<Collectible>();
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->CompareTag("Enemy"));
  piece->Trash();
  piece->Trash();
  EXPECT_EQ(s->spawnedDuringSession(), 1);
  RunFrames(2);
  EXPECT_FALSE(engine::Pool::IsSpawned(piece->gameObject()));  // back in the pool
}

// A piece comes up from below in a second. Where the boat could reach it on the way it
// rises body and all, as before; where nothing can touch it until it is up, its body
// floats asleep at the surface from the start and only its look rises, and only where
// it is drawn. Either way, collecting it stops its physics.
TEST_F(SeaTest, APieceRisesFromBelowBodyAndAllOnlyWhereSomethingCouldReachIt) {
  struct Case {
    const char* name;
    bool boatNearby, drawn;
  } cases[] = {{"boat nearby", true, false},
               {"open sea, drawn", false, true},
               {"open sea, headless", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapData::mapId = 0;
    SpawnManager* s = MakeSpawner(2);
    // Far out, away from every buoy ring of the map, and at most a unit from its centre.
    s->transform()->set_position(Vector3(900, 0, 900));
    s->spawnRadius = 1;
    s->maxTrashOnThisArea = 5;
    GameObject* boat = nullptr;
    if (c.boatNearby) {
      boat = GameObject::Create("Boat");
      boat->AddComponent<PlayerMovement>();
      boat->AddComponent<PlayerShip>();
      // Out of the scoop's reach now, in it within the second at top speed.
      boat->transform()->set_position(Vector3(915, 0, 900));
    }
    engine::RenderSettings::set_rendering(c.drawn);
    s->Spawn();
    engine::RenderSettings::set_rendering(false);
    Transform* t = s->transform()->GetChild(0);
    Transform* look = t->GetChild(0);
    auto* body = t->gameObject()->GetComponent<engine::Rigidbody>();
    if (c.boatNearby) {
      EXPECT_NEAR(t->position().y, -10.0f, 1e-3f);
      EXPECT_NEAR(look->localPosition().y, -0.15f, 1e-3f);
    } else {
      EXPECT_NEAR(t->position().y, 0.0f, 1e-3f);
      EXPECT_NEAR(look->localPosition().y, c.drawn ? -10.15f : -0.15f, 1e-3f);
      RunFrames(1);
      EXPECT_TRUE(body->IsSleeping());
    }
    RunFrames(61);
    EXPECT_NEAR(t->position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(look->localPosition().y, -0.15f, 1e-3f);
    auto* piece = t->gameObject()->GetComponent<Collectible>();
    auto* holder = GameObject::Create("Hold");
    piece->CollectTrash(holder->transform(), {0, 1, 0});
    EXPECT_TRUE(piece->CompareTag("Untagged"));
    EXPECT_TRUE(body->isKinematic());
    RunFrames(20);
    EXPECT_EQ(t->parent(), holder->transform());
    EXPECT_NEAR(t->localPosition().y, 1.0f, 1e-3f);
    // Headless, its look keeps its size: the landing squash is only drawn.
    if (!c.drawn) {
      EXPECT_EQ(look->localScale(), Vector3::one);
    }
    Object::DestroyImmediate(s->gameObject());
    Object::DestroyImmediate(holder);
    if (boat) Object::DestroyImmediate(boat);
  }
}

// Collected while its look is still coming up, a piece's look is back in its place on
// the way into the hold.
TEST_F(SeaTest, APieceCollectedWhileItsLookRisesTakesItsLookAlong) {
  MapData::mapId = 0;
  SpawnManager* s = MakeSpawner(2);
  s->transform()->set_position(Vector3(900, 0, 900));
  s->spawnRadius = 1;
  s->maxTrashOnThisArea = 5;
  engine::RenderSettings::set_rendering(true);
  s->Spawn();
  engine::RenderSettings::set_rendering(false);
  Transform* t = s->transform()->GetChild(0);
  RunFrames(10);
  ASSERT_LT(t->GetChild(0)->localPosition().y, -1.0f);
  t->gameObject()->GetComponent<Collectible>()->CollectTrash(
      GameObject::Create("Hold")->transform(), {0, 1, 0});
  EXPECT_NEAR(t->GetChild(0)->localPosition().y, -0.15f, 1e-3f);
  RunFrames(60);
  EXPECT_NEAR(t->GetChild(0)->localPosition().y, -0.15f, 1e-3f);
}

// The boat's scoop and push field stay within the reach a coming-up piece is watched
// for: a bigger scoop would touch pieces that rise without their bodies.
TEST_F(SeaTest, TheBoatsScoopAndPushFieldStayWithinItsTrashReach) {
  GameObject* boat = content::BuildBoat(nullptr);
  boat->transform()->set_position(Vector3(40, 0, -30));
  int seen = 0;
  for (engine::Collider* c : boat->GetComponentsInChildren<engine::Collider>(true)) {
    const int layer = c->gameObject()->layer();
    if (layer != kScoop && layer != kPushField) continue;
    ++seen;
    const engine::Bounds b = c->bounds();
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vector3 corner = b.center + Vector3(sx * b.extents.x, 0, sz * b.extents.z);
        const Vector3 off = corner - boat->transform()->position();
        EXPECT_LE(std::hypot(off.x, off.z), PlayerShip::kTrashReach) << c->gameObject()->name();
      }
  }
  EXPECT_EQ(seen, 2);  // the scoop and the push field
}

TEST_F(SeaTest, WhereTheGameIsDrawnAPieceSquashesAsItLandsAndComesBackToSize) {
  MapData::mapId = 0;
  SpawnManager* s = MakeSpawner(2);
  s->maxTrashOnThisArea = 5;
  s->Spawn();
  RunFrames(61);
  Transform* t = s->transform()->GetChild(0);
  Transform* look = t->GetChild(0);
  engine::RenderSettings::set_rendering(true);
  t->gameObject()->GetComponent<Collectible>()->CollectTrash(
      GameObject::Create("Hold")->transform(), {0, 1, 0});
  engine::RenderSettings::set_rendering(false);
  RunFrames(18);  // the flight in, and a few frames of the squash
  EXPECT_NE(look->localScale(), Vector3::one);
  RunFrames(30);
  EXPECT_LT((look->localScale() - Vector3::one).magnitude(), 1e-4f);
}

TEST(PlayerShipTable, StartPositionsByMapAndUnlockedAreas) {
  struct Case {
    int map, unlocked;
    bool has;
    float x, z;
  } cases[] = {{0, 1, true, -11.7f, -1.95f}, {2, 3, true, 81.0f, 38.6f},
               {3, 1, true, -11.7f, -3.6f},  {3, 6, true, 12.1f, 47.84f},
               {3, 7, false, 0, 0},          {-1, 1, false, 0, 0},
               {1, 8, false, 0, 0},          {1, 0, false, 0, 0}};
  for (const Case& c : cases) {
    Vector3 p;
    EXPECT_EQ(PlayerShip::StartPosition(c.map, c.unlocked, p), c.has) << c.map << " " << c.unlocked;
    if (c.has) {
      EXPECT_FLOAT_EQ(p.x, c.x);
      EXPECT_FLOAT_EQ(p.z, c.z);
    }
  }
}

}  // namespace
}  // namespace game::test
