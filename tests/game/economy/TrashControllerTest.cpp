/*
 * Exercises the boat's trash collector: pieces fill the hold up to its capacity, a bin contact
 * empties it from the top, and the load is paid out as cash and coin pick-ups over the following
 * frames. Most tests make an area, take pieces from it and hand them or the bin to the boat's
 * trigger reaction by direct call, then count frames. The last ones let the physics produce the
 * contacts. The boat must be built before anything is touched, and its capacity rank is a static
 * that has to be set before its first frame.
 */
#include <algorithm>
#include <map>

#include "EconomyFixture.h"
#include "content/Layers.h"
#include "content/Pickups.h"
#include "content/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/Pool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/economy/Coin.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace game::test {
namespace {

using engine::Collider;

// The game's boat, a bin far from it and areas whose pieces are handed to the collector
// by calling its trigger reaction, so each test says exactly when a contact happens.
struct TrashControllerTest : EconomyTest {
  TrashController* boat = nullptr;
  GameObject* bin = nullptr;

  void SetUp() override {
    EconomyTest::SetUp();
    // The tests that move the boat through the physics depend on which layers may meet, so the
    // matrix is in place before any object exists.
    content::ApplyCollisionMatrix();
  }
  // A boat for the capacity rank (its Start has run).
  void MakeBoat(int sizeRank = 0) {
    // Set before the build because the boat reads the rank in its Start, which runs in the single
    // frame at the end of this method.
    PlayerShip::shipSizeRank = sizeRank;
    GameObject* level = GameObject::Create("Level");
    {
      engine::BuildScope scope;
      boat = content::BuildBoat(level->transform())->GetComponent<TrashController>();
    }
    // A child of the level like the boat, so destroying the level removes both. The tests that
    // loop over cases rely on this to begin the next case with one boat and one bin.
    bin = GameObject::Create("Bin", level->transform());
    bin->set_tag("TrashBin");
    bin->set_layer(content::kBin);
    bin->transform()->set_position({40, 0, 40});
    auto* box = bin->AddComponent<engine::BoxCollider>();
    box->set_size({3, 2, 3});
    box->set_isTrigger(true);
    RunFrames(1);
  }
  SpawnManager* MakeArea(int areaNumber, Vector3 at) {
    auto* go = GameObject::Create("Area" + std::to_string(areaNumber));
    go->transform()->set_position(at);
    auto* s = go->AddComponent<SpawnManager>();
    s->areaNumber = areaNumber;
    s->spawnRadius = 5;
    // Far above what any test spawns, so the area's limit does not keep Spawn from making a piece.
    s->maxTrashOnThisArea = 1000;
    s->trash = content::SmallTrash();
    s->biggerTrash = content::BigTrash();
    return s;
  }
  // A piece of the area floating at the surface: its first frame (its Start) is over.
  Collectible* Piece(SpawnManager* area, int weight = 1, bool rare = false) {
    area->Spawn();
    // The new piece is expected to be the area's last child. Pieces already in the hold hang under
    // the boat and do not disturb this.
    Transform* t = area->transform()->GetChild(area->transform()->childCount() - 1);
    auto* c = t->gameObject()->GetComponent<Collectible>();
    c->trashWeight = weight;
    c->isRare = rare;
    // The tween has to go before the position is set, or it would go on writing the height and
    // pull the piece away from the surface.
    engine::Tweens::KillTweensOf(t);  // the rise from below the water
    t->set_position(Vector3(t->position().x, 0, t->position().z));
    RunFrames(1);
    return c;
  }
  // Contacts made this way need no overlap: a piece 60 units away or the bin at (40, 0, 40) is
  // handled at once, in the frame of the call.
  void Touch(Component* c) { boat->OnTriggerEnter(c->gameObject()->GetComponent<Collider>()); }
  void Touch(GameObject* go) { boat->OnTriggerEnter(go->GetComponent<Collider>()); }
  int Live(bool cash) {
    return static_cast<int>(cash ? engine::FindObjectsOfType<Cash>().size()
                                 : engine::FindObjectsOfType<Coin>().size());
  }
};

TEST_F(TrashControllerTest, TheBoatTemplateWiresTheCollector) {
  MakeBoat();
  ASSERT_NE(boat, nullptr);
  ASSERT_NE(boat->trashCollectPosition.get(), nullptr);
  EXPECT_EQ(boat->trashCollectPosition->parent(), boat->transform());
  engine::BoxCollider* scoop = boat->trashCollectCollider.get();
  ASSERT_NE(scoop, nullptr);
  EXPECT_EQ(scoop->gameObject()->layer(), content::kScoop);
  EXPECT_TRUE(scoop->isTrigger());
  EXPECT_TRUE(scoop->enabled());
  // The push collider is solid so that it can shove, and it starts disabled. Its object is already
  // active, so enabling the collider is enough to start pushing.
  engine::SphereCollider* push = boat->pushCollider.get();
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->gameObject()->layer(), content::kPushField);
  EXPECT_FALSE(push->isTrigger());
  EXPECT_FALSE(push->enabled());
  EXPECT_TRUE(push->gameObject()->activeInHierarchy());
  GameObject* collector = boat->transform()->Find("Collector")->gameObject();
  EXPECT_EQ(collector->layer(), content::kCollector);
  EXPECT_TRUE(collector->GetComponent<Collider>()->isTrigger());
  EXPECT_TRUE(boat->cashPrefab);
  EXPECT_TRUE(boat->coinPrefab);
  // The larger layout writes spots up to index 77, so a shorter list would be overrun.
  ASSERT_GE(boat->collectPositions.size(), 78u);
  ASSERT_NE(boat->trashSize.get(), nullptr);
  EXPECT_EQ(boat->trashSize->text, "0/10");  // rank 0 of the default capacity table
  EXPECT_EQ(boat->trashCanSize, 10);
  EXPECT_FALSE(boat->pushMode());
}

TEST_F(TrashControllerTest, CapacityRanksGiveTheCapacityColliderSizesAndLayout) {
  // The expected scoop widths follow 2 + 0.4 × rank, for example 2 + 0.4 × 7 = 4.8. The radii
  // follow 1.5 + 0.18 × rank up to rank 7 (2.76); rank 8 would give 2.94, but from there the table
  // expects 3.
  struct Case {
    int rank;
    int capacity;
    float scoopX, pushRadius;
    Vector3 spot24, spot60;  // layout A: (-0.8, 0, 2.9) and (-0.8, 0, 3.0)
  } cases[] = {
      {0, 10, 2.0f, 1.5f, {-0.8f, 0, 2.9f}, {-0.8f, 0, 3.0f}},
      {4, 22, 3.6f, 2.22f, {-0.8f, 0, 2.9f}, {-0.8f, 0, 3.0f}},
      // Layout B: spot 24 is the first of the row at z = 1.8, 60 in the rows at 3.2.
      {7, 30, 4.8f, 2.76f, {0, 0, 1.8f}, {0, 0, 3.2f}},
      {8, 34, 5.2f, 3.0f, {0, 0, 1.8f}, {0, 0, 3.2f}},
      {15, 54, 8.0f, 3.0f, {0, 0, 1.8f}, {0, 0, 3.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    MakeBoat(c.rank);
    EXPECT_EQ(boat->trashCanSize, c.capacity);
    EXPECT_EQ(boat->trashSize->text, "0/" + std::to_string(c.capacity));
    EXPECT_NEAR(boat->trashCollectCollider->size().x, c.scoopX, 1e-4f);
    EXPECT_NEAR(boat->trashCollectCollider->size().z, 4.0f, 1e-4f);
    EXPECT_NEAR(boat->pushCollider->radius(), c.pushRadius, 1e-4f);
    EXPECT_TRUE(Vector3::Distance(boat->collectPositions[24], c.spot24) < 1e-4f);
    EXPECT_TRUE(Vector3::Distance(boat->collectPositions[60], c.spot60) < 1e-4f);
    Object::DestroyImmediate(boat->transform()->parent()->gameObject());
  }
}

TEST_F(TrashControllerTest, TheLayoutsWriteOnlyTheirOwnSpots) {
  MakeBoat(0);
  const std::vector<Vector3> expectA = {{0, 0, -0.1f},     {0, 0, -0.1f}, {0.8f, 0, -0.1f},
                                        {-0.8f, 0, -0.1f}, {0, 0, 0.5f},  {0.8f, 0, 0.5f}};
  for (std::size_t i = 0; i < expectA.size(); ++i)
    EXPECT_TRUE(Vector3::Distance(boat->collectPositions[i], expectA[i]) < 1e-4f) << i;
  // Beyond spot 60 the scene's own values stay: the template's wide rows at 3.2.
  EXPECT_TRUE(Vector3::Distance(boat->collectPositions[62], {0.8f, 0, 3.2f}) < 1e-4f);
  EXPECT_TRUE(Vector3::Distance(boat->collectPositions[65], {-1.5f, 0, 3.2f}) < 1e-4f);
  // A rank above 16 leaves every spot as it was.
  boat->collectPositions.assign(78, Vector3(9, 9, 9));
  PlayerShip::shipSizeRank = 17;
  boat->CollectOrder();
  EXPECT_TRUE(std::all_of(boat->collectPositions.begin(), boat->collectPositions.end(),
                          [](const Vector3& v) { return v == Vector3(9, 9, 9); }));
  PlayerShip::shipSizeRank = 5;
  boat->CollectOrder();
  // Rank 5 already uses layout B while rank 4 still has layout A. Index 77 is the last spot, so B
  // is shown to reach the end of the list.
  EXPECT_TRUE(Vector3::Distance(boat->collectPositions[47], {-1.5f, 0, 2.9f}) < 1e-4f);
  EXPECT_TRUE(Vector3::Distance(boat->collectPositions[77], {-1.5f, 0, 3.2f}) < 1e-4f);
}

TEST_F(TrashControllerTest, APieceThatDoesNotFitStartsPushModeAndOneThatFitsFillsTheHold) {
  // With 9 of 10 loaded, weight 2 would make 11 and is refused, while weight 1 makes exactly 10
  // and is taken.
  struct Case {
    int weight;
    bool taken;
  } cases[] = {{2, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    MakeBoat(0);
    SpawnManager* area = MakeArea(1, {0, 0, -60});
    std::vector<bool> full;
    engine::Connection on = boat->OnFull.Connect([&](bool f) { full.push_back(f); });
    for (int i = 0; i < 9; ++i) Touch(Piece(area));
    ASSERT_EQ(boat->trashCounter, 9);
    Collectible* last = Piece(area, c.weight);
    Touch(last);
    EXPECT_EQ(boat->trashCounter, c.taken ? 10 : 9);
    EXPECT_EQ(boat->trashes.size(), c.taken ? 10u : 9u);
    EXPECT_EQ(last->CompareTag("Enemy"), !c.taken);
    // A full hold alone does not start push mode; only a refused piece does. The reverse holds
    // too: a refusal at 9/10 raises no OnFull, because the hold is not full.
    EXPECT_EQ(boat->pushMode(), !c.taken);
    EXPECT_EQ(boat->trashCollectCollider->enabled(), c.taken);
    EXPECT_EQ(boat->pushCollider->enabled(), !c.taken);
    EXPECT_EQ(full, c.taken ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(boat->trashSize->text, c.taken ? "10/10" : "9/10");
    // Touching the same piece again (a second collider of the boat) takes it no second time.
    Touch(last);
    EXPECT_EQ(boat->trashCounter, c.taken ? 10 : 9);
    Object::DestroyImmediate(boat->transform()->parent()->gameObject());
    Object::DestroyImmediate(area->gameObject());
  }
}

TEST_F(TrashControllerTest, PiecesGoToTheSpotOfTheNewLoadALayerUpPerRound) {
  // The spot is the load after taking the piece, modulo the 78 spots, and the layer is the
  // quotient. 79 + 1 = 80 gives spot 2 on layer 1, and 77 + 1 = 78 gives spot 0 on layer 1.
  struct Case {
    const char* name;
    int rank, capacity, loadBefore, weight;
    int spot, layer;
  } cases[] = {
      {"the first light piece goes to spot 1", 0, 10, 0, 1, 1, 0},
      {"a heavy first piece skips to spot 3", 0, 10, 0, 3, 3, 0},
      {"the booster's 250 with 78 spots: load 80 is spot 2, one layer up", 5, 250, 79, 1, 2, 1},
      {"load 78 comes round to spot 0, one layer up", 5, 250, 77, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBoat(c.rank);
    boat->SetCollecterSize(c.capacity);
    // Only the counter is raised, without real pieces, because the spot depends on the load and
    // not on how many pieces lie in the hold.
    boat->trashCounter = c.loadBefore;
    SpawnManager* area = MakeArea(1, {0, 0, -60});
    Collectible* piece = Piece(area, c.weight);
    Touch(piece);
    // Long enough for the flight into the hold to end, so the local position compared below is the
    // final one.
    RunSeconds(0.4f);
    EXPECT_EQ(piece->transform()->parent(), boat->trashCollectPosition.get());
    const Vector3 expect = boat->collectPositions[static_cast<std::size_t>(c.spot)] +
                           Vector3(0, 1.6f * static_cast<float>(c.layer), 0);
    EXPECT_LT(Vector3::Distance(piece->transform()->localPosition(), expect), 1e-3f);
    Object::DestroyImmediate(boat->transform()->parent()->gameObject());
    Object::DestroyImmediate(area->gameObject());
  }
}

TEST_F(TrashControllerTest, AtTheBinEachAreaHearsOfItsPiecesInTheOrderSeenFromTheTop) {
  MakeBoat(0);
  SpawnManager* a = MakeArea(1, {0, 0, -60});
  SpawnManager* b = MakeArea(2, {0, 0, -90});
  // From the top the hold reads a, b, a, a. So area a is heard first and b second, and a is told
  // once for its three pieces rather than three times.
  for (SpawnManager* from : {a, a, b, a}) Touch(Piece(from));
  const int aBefore = a->currentTrashOnThisArea, bBefore = b->currentTrashOnThisArea;
  // The count is stored inside the handler, which shows that the area's number is already lowered
  // when the signal is raised and not just afterwards.
  std::vector<std::pair<SpawnManager*, int>> heard;  // the area and its count when raised
  engine::Connection on = TrashController::OnCollect.Connect(
      [&](SpawnManager* s) { heard.emplace_back(s, s->currentTrashOnThisArea); });
  Touch(bin);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(a, aBefore - 3));
  EXPECT_EQ(heard[1], std::make_pair(b, bBefore - 1));
  EXPECT_EQ(a->currentTrashOnThisArea, aBefore - 3);
  EXPECT_EQ(b->currentTrashOnThisArea, bBefore - 1);
}

TEST_F(TrashControllerTest, ASaleOfThreePiecesWithOneRareFollowsItsFrameTimeline) {
  MakeBoat(0);
  SpawnManager* area = MakeArea(1, {0, 0, -60});
  Touch(Piece(area));
  Touch(Piece(area, 1, true));
  Touch(Piece(area));
  std::map<std::string, std::vector<int>> at;
  const uint64_t f0 = engine::Time::frameCount();
  auto frame = [&] { return static_cast<int>(engine::Time::frameCount() - f0); };
  engine::Connection sold =
      TrashController::OnSell.Connect([&](Collectible*) { at["sell"].push_back(frame()); });
  engine::Connection saved = SaveLoadManager::OnSaveWritten.Connect(
      [&](const Save&, bool) { at["save"].push_back(frame()); });
  std::vector<bool> full;
  engine::Connection f = boat->OnFull.Connect([&](bool v) { full.push_back(v); });
  int coins = 0, cash = 0;
  bool unloading = true;
  // Compares the live pick-ups with the number seen so far and notes the current frame for each
  // new one. It has to run after every single frame, or two events would be booked under the same
  // number.
  auto look = [&] {
    for (int n = Live(false); coins < n; ++coins) at["coin"].push_back(frame());
    for (int n = Live(true); cash < n; ++cash) at["cash"].push_back(frame());
    if (unloading && !boat->_inEmptyTrash) {
      unloading = false;
      at["end"].push_back(frame());
    }
  };
  Touch(bin);
  EXPECT_EQ(full, std::vector<bool>{false});
  EXPECT_EQ(boat->trashCounter, 0);
  EXPECT_EQ(boat->cashForEachTrash, 3);
  EXPECT_EQ(boat->trashSize->text, "0/10");
  // Looks once before any frame runs, to catch what the contact itself produced as frame 0.
  look();
  for (int i = 0; i < 25; ++i) {
    RunFrames(1);
    look();
  }
  // The rare piece's coin comes out at the contact and the cash begins two frames later, then
  // follows every 5 frames: 2, 7, 12. The save comes one more gap after the last bundle, at 17.
  EXPECT_EQ(at["coin"], std::vector<int>{0});
  EXPECT_EQ(at["cash"], (std::vector<int>{2, 7, 12}));
  EXPECT_EQ(at["save"], std::vector<int>{17});
  // Pieces leave two frames apart, starting at the contact. The unloading ends two frames after
  // the last one, at 6, while the reward is still running.
  EXPECT_EQ(at["sell"], (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(at["end"], std::vector<int>{6});
  EXPECT_EQ(boat->cashForEachTrash, 0);
}

TEST_F(TrashControllerTest, LoadsSpawnCashFasterTheLargerTheyAre) {
  struct Case {
    // One heavy piece carries the whole load, so the number of pick-ups and their pace come from
    // the weight and not from the number of pieces.
    int load;
    int gap;  // frames between two cash pick-ups
  } cases[] = {{10, 5}, {25, 4}, {35, 3}, {45, 2}, {50, 1}, {120, 1}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.load);
    if (!first) {  // a world of its own for each load
      // The test framework has already set up the world for the first case, so only later cases
      // tear it down and build it again. Leftover bundles would otherwise spoil the counts.
      TearDown();
      SetUp();
    }
    first = false;
    MakeBoat(5);
    boat->SetCollecterSize(250);
    SpawnManager* area = MakeArea(1, {0, 0, -60});
    Touch(Piece(area, c.load));
    Touch(bin);
    std::vector<int> frames;
    const uint64_t f0 = engine::Time::frameCount();
    // The count starts after the contact, so the first pick-up is already in it and is not
    // recorded. Running 2 × gap frames leaves room for exactly the next two.
    for (int cash = Live(true), i = 0; i < 2 * c.gap; ++i) {
      RunFrames(1);
      for (int n = Live(true); cash < n; ++cash)
        frames.push_back(static_cast<int>(engine::Time::frameCount() - f0));
    }
    // The first pick-up leaves at the contact; these are the second and the third.
    EXPECT_EQ(frames, (std::vector<int>{c.gap, 2 * c.gap}));
  }
}

TEST_F(TrashControllerTest, AnEmptyHoldAtABinDoesNothingAndASecondContactIsIgnored) {
  MakeBoat(0);
  std::vector<bool> full;
  engine::Connection f = boat->OnFull.Connect([&](bool v) { full.push_back(v); });
  int saves = 0, sells = 0;
  engine::Connection s =
      SaveLoadManager::OnSaveWritten.Connect([&](const Save&, bool) { ++saves; });
  engine::Connection o = TrashController::OnSell.Connect([&](Collectible*) { ++sells; });
  Touch(bin);
  RunSeconds(0.5f);
  EXPECT_TRUE(full.empty());
  EXPECT_FALSE(boat->_inEmptyTrash);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Live(true), 0);

  SpawnManager* area = MakeArea(1, {0, 0, -60});
  for (int i = 0; i < 4; ++i) Touch(Piece(area));
  Touch(bin);
  // Four pieces leave at frames 0, 2, 4 and 6, so at frame 3 two are still in the hold. The second
  // contact must neither sell these again nor start a second reward and save.
  RunFrames(3);
  Touch(bin);  // left and entered again while the pieces still leave
  RunSeconds(1.0f);
  EXPECT_EQ(sells, 4);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Live(true), 4);
  EXPECT_EQ(full, std::vector<bool>{false});
}

TEST_F(TrashControllerTest, PiecesCollectedDuringAnUnloadingWaitInTheHoldForTheNextBin) {
  MakeBoat(0);
  SpawnManager* a = MakeArea(1, {0, 0, -60});
  SpawnManager* b = MakeArea(2, {0, 0, -90});
  std::vector<Collectible*> first = {Piece(a), Piece(a), Piece(a)};
  for (Collectible* c : first) Touch(c);
  std::vector<Collectible*> sold;
  engine::Connection o =
      TrashController::OnSell.Connect([&](Collectible* c) { sold.push_back(c); });
  // Read after the last piece of this area was spawned, so only the bin contact can change it from
  // here on.
  const int aStart = a->currentTrashOnThisArea;
  Touch(bin);
  // With the frame that each new piece takes, the late ones are touched at frame 3, before the
  // last of the first three leaves at frame 4. They lie on top by then, so taking simply the
  // topmost piece would sell the wrong one.
  RunFrames(1);
  Collectible* late1 = Piece(b);
  Collectible* late2 = Piece(b);
  Touch(late1);
  Touch(late2);
  const int bStart = b->currentTrashOnThisArea;
  RunSeconds(0.5f);
  EXPECT_FALSE(boat->_inEmptyTrash);
  // Exactly the three pieces of the unloading left, top first.
  EXPECT_EQ(sold, (std::vector<Collectible*>{first[2], first[1], first[0]}));
  ASSERT_EQ(boat->trashes.size(), 2u);
  EXPECT_EQ(boat->trashes[0].get(), late1);
  EXPECT_EQ(boat->trashCounter, 2);
  EXPECT_EQ(a->currentTrashOnThisArea, aStart - 3);  // counted once, at the contact
  EXPECT_EQ(b->currentTrashOnThisArea, bStart);

  sold.clear();
  Touch(bin);
  RunSeconds(1.5f);
  EXPECT_EQ(sold, (std::vector<Collectible*>{late2, late1}));
  EXPECT_EQ(a->currentTrashOnThisArea, aStart - 3);
  EXPECT_EQ(b->currentTrashOnThisArea, bStart - 2);
  EXPECT_TRUE(boat->trashes.empty());
}

TEST_F(TrashControllerTest, AnUnloadingThatBeginsDuringAnEarlierRewardStillPaysBothInFull) {
  MakeBoat(1);  // capacity 12
  SpawnManager* area = MakeArea(1, {0, 0, -60});
  for (int i = 0; i < 12; ++i) Touch(Piece(area));
  int saves = 0;
  engine::Connection s =
      SaveLoadManager::OnSaveWritten.Connect([&](const Save&, bool) { ++saves; });
  Touch(bin);
  // The first contact pays one bundle at once and then one every 5 frames, so frames 0 to 25 give
  // six. The other six are still owed when the next load is sold.
  RunFrames(30);  // the pieces are gone (frame 24); 6 of the 12 pick-ups are out
  ASSERT_FALSE(boat->_inEmptyTrash);
  ASSERT_LT(Live(true), 12);
  for (int i = 0; i < 3; ++i) Touch(Piece(area));
  Touch(bin);
  // This holds the new load alone. The rest of the earlier reward must be tracked separately, or
  // the total would not reach 12 + 3 = 15.
  EXPECT_EQ(boat->cashForEachTrash, 3);
  RunSeconds(1.5f);
  EXPECT_EQ(Live(true), 15);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(boat->cashForEachTrash, 0);
  EXPECT_EQ(boat->pendingRewards(), 0);
}

TEST_F(TrashControllerTest, ASoldPieceReturnsToThePoolAtItsOwnSize) {
  MakeBoat(0);
  SpawnManager* area = MakeArea(1, {0, 0, -60});
  Collectible* piece = Piece(area);
  // Kept before the sale as the reference, because the flight to the bin changes the scale and the
  // pool would hand out a shrunken piece if it were not restored.
  const Vector3 size = piece->transform()->localScale();
  Touch(piece);
  Touch(bin);
  RunFrames(3);
  EXPECT_LT(piece->transform()->localScale().x, size.x);  // shrinking on its way to the bin
  RunSeconds(1.0f);
  EXPECT_FALSE(engine::Pool::IsSpawned(piece->gameObject()));
  EXPECT_EQ(piece->transform()->localScale(), size);
  area->Spawn();  // handed out again: it looks like any fresh piece
  EXPECT_TRUE(engine::Pool::IsSpawned(piece->gameObject()));
  // Gives a shrink tween left over from the sale time to show itself, should one still be acting
  // on the reused piece.
  RunSeconds(0.5f);
  EXPECT_EQ(piece->transform()->localScale(), size);
}

TEST_F(TrashControllerTest, APieceThatVanishedFromTheHoldIsSkippedOnTime) {
  MakeBoat(0);
  SpawnManager* area = MakeArea(1, {0, 0, -60});
  Collectible* gone = Piece(area);
  Touch(gone);
  Touch(Piece(area));
  Object::Destroy(gone->gameObject());
  // Destroy takes effect with the frame, so the hold has a dead entry at the bottom when the bin
  // is touched.
  RunFrames(1);
  int sells = 0;
  engine::Connection o = TrashController::OnSell.Connect([&](Collectible* c) {
    EXPECT_NE(c, nullptr);
    ++sells;
  });
  Touch(bin);
  // The living piece leaves at frame 0 and the dead entry's turn comes at frame 2. It raises no
  // OnSell but uses up its two frames, so the unloading ends at frame 4 as it would with two real
  // pieces.
  RunFrames(3);
  EXPECT_TRUE(boat->_inEmptyTrash);  // the second pop still waits its frames
  RunFrames(1);
  EXPECT_FALSE(boat->_inEmptyTrash);
  EXPECT_EQ(sells, 1);
}

TEST_F(TrashControllerTest, TouchingPickUpsCreditsEachOnce) {
  MakeBoat(0);
  CurrencyManager* money = CurrencyManager::Instance();
  money->balance = 100;
  money->balance_coin = 4;
  // Placed 60 units away so that the frame below brings no contact with the boat before the test
  // makes one.
  GameObject* cash =
      engine::Pool::Spawn(content::CashBundle(), Vector3(0, 0, 60), Quaternion::identity);
  RunFrames(1);  // its Start reads the tuning value
  ASSERT_EQ(Cash::_cashValue, 2);
  std::vector<int> collected;
  engine::Connection c = Cash::OnCashCollect.Connect([&](int v) { collected.push_back(v); });
  Touch(cash);
  Touch(cash);  // a second contact during the same flight
  EXPECT_EQ(money->Balance(), 102);
  EXPECT_EQ(collected, std::vector<int>{2});
  GameObject* coin =
      engine::Instantiate(content::CoinPickup(), Vector3(0, 0, 60), Quaternion::identity);
  Touch(coin);
  Touch(coin);
  EXPECT_EQ(money->BalanceCoin(), 5);
  EXPECT_EQ(money->Balance(), 102);
  // A "Cash" object that is neither is no pick-up.
  GameObject* odd = GameObject::Create("Odd");
  odd->set_tag("Cash");
  odd->AddComponent<engine::SphereCollider>()->set_isTrigger(true);
  Touch(odd);
  EXPECT_EQ(money->Balance(), 102);
  EXPECT_EQ(money->BalanceCoin(), 5);
}

TEST_F(TrashControllerTest, ABundleMadeOnTheBoatIsCreditedAtTheTuningValueAfterItsFirstFrame) {
  MakeBoat(0);
  CurrencyManager* money = CurrencyManager::Instance();
  money->balance = 0;
  ASSERT_EQ(Cash::_cashValue, 6);  // no bundle has started yet
  // Made between two frames, as the reward does: the next frame's physics step comes
  // before the bundle's first frame.
  engine::Pool::Spawn(content::CashBundle(), boat->transform()->position(), Quaternion::identity);
  for (int i = 0; i < 4; ++i) engine::World::Get().Tick(0.02f);  // a physics step each
  // A credit at the first physics step would have paid the starting value of 6; the expected 2
  // shows that it waits until the bundle has started.
  EXPECT_EQ(money->Balance(), 2);
}

TEST_F(TrashControllerTest, AFullHoldShovesTrashAsideInsteadOfTakingIt) {
  MakeBoat(0);
  SpawnManager* area = MakeArea(1, {0, 0, -60});
  for (int i = 0; i < 10; ++i) Touch(Piece(area));
  Collectible* heavy = Piece(area, 3);
  // The ten light pieces fill the hold without starting push mode; this one makes 13 of 10 and is
  // refused.
  Touch(heavy);  // does not fit: push mode
  ASSERT_TRUE(boat->pushMode());
  Collectible* ahead = Piece(area);
  // Slightly off the centre line and ahead of the bow, in the path of the boat.
  ahead->transform()->set_position({0.3f, 0, 3.0f});
  auto* rb = boat->GetComponent<engine::Rigidbody>();
  for (int f = 0; f < 30; ++f) {
    // Set anew each frame so that contacts cannot slow the boat. Thirty frames at 4 units per
    // second carry it about 2 units.
    rb->set_velocity({0, 0, 4});
    RunFrames(1);
  }
  EXPECT_TRUE(ahead->CompareTag("Enemy"));  // not taken
  EXPECT_EQ(boat->trashCounter, 10);
  // Shoved out of the boat's way: off to the side or ahead of the bow.
  const Vector3 offset = ahead->transform()->position() - boat->transform()->position();
  EXPECT_GT(Vector3(offset.x, 0, offset.z).magnitude(), 1.5f);
  EXPECT_GT(ahead->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.1f);
}

// The whole loop through the physics: sail through floating trash into a bin, and the
// pick-ups that jump back are credited when they touch the boat.
TEST_F(TrashControllerTest, SailingThroughTrashIntoABinPaysForTheLoad) {
  // A fixed seed makes the random parts of the run repeat, so the shoving goes the same way each
  // time.
  engine::Random::InitState(7);
  MakeBoat(0);  // capacity 10
  CurrencyManager::Instance()->balance = 0;
  SpawnManager* area = MakeArea(1, {0, 0, 0});
  // A lane of pieces ahead of the boat, then the bin.
  for (int i = 0; i < 14; ++i) {
    Collectible* p = Piece(area);
    // The lane runs from z = 4 to 4 + 1.5 × 13 = 23.5, well short of the bin, so the hold is full
    // before the unloading begins.
    p->transform()->set_position({0, 0, 4.0f + 1.5f * static_cast<float>(i)});
  }
  bin->transform()->set_position({0, 0, 34});
  auto* rb = boat->GetComponent<engine::Rigidbody>();
  int sold = 0;
  engine::Connection o = TrashController::OnSell.Connect([&](Collectible*) { ++sold; });
  bool sawPush = false;
  // Ends at z = 33, inside the bin, whose box begins at 32.5. The limit of 360 frames only stops a
  // boat that got stuck; at 8 units per second the trip takes a little over 4 seconds.
  for (int f = 0; f < 60 * 6 && boat->transform()->position().z < 33.0f; ++f) {
    rb->set_velocity({0, 0, 8});
    RunFrames(1);
    sawPush = sawPush || boat->pushMode();
  }
  EXPECT_TRUE(sawPush);  // ten pieces filled the hold; the rest were pushed
  rb->set_velocity({0, 0, 0});
  // Time for the ten pieces to leave, the bundles to come out and fly back, and the boat to
  // collect them at 2 each.
  RunSeconds(3.0f);
  EXPECT_EQ(sold, 10);
  // Collect mode again: pieces shoved ahead of the boat may be in the hold now.
  EXPECT_FALSE(boat->pushMode());
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 10 * 2);
}

}  // namespace
}  // namespace game::test
