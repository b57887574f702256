/*
 * Checks how an area's trash count turns into a cleared area, and how a level restores areas
 * cleared earlier. The tests set the map id and cleared bits first, build a small level around
 * Progress, then hand it spawners with chosen counts. A count under the threshold raises the
 * cleared signal, hides the filth and shows the message at once, while the animals follow some
 * frames later. The restore tests work from the saved bits alone, without a progress check.
 */
#include "GameFixture.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/map/Progress.h"
#include "game/map/SpawnManager.h"

namespace game::test {
namespace {

struct ProgressTest : GameTest {
  Progress* progress = nullptr;
  std::vector<GameObject*> filth, critters;
  std::vector<int> cleared;
  Connection c;
  GameObject* message = nullptr;
  // Call this after setting MapData and any remote values. It fills the lists before Init, because
  // Init restores the look of cleared areas from them. Area n sits at index n - 1 in both lists.
  void Make(bool tutorial, int areas = 3) {
    auto* level = GameObject::Create("Level");
    progress = level->AddComponent<Progress>();
    progress->tutorial = tutorial;
    for (int i = 0; i < areas; ++i) {
      filth.push_back(GameObject::Create("Filth", level->transform()));
      critters.push_back(GameObject::Create("Critters", level->transform()));
      // Start hidden, so an active one later shows that Progress turned it on.
      critters.back()->SetActive(false);
      progress->FilthParticles.push_back(filth.back());
      progress->Critters.push_back(critters.back());
    }
    message = GameObject::Create("Message", level->transform());
    message->SetActive(false);
    progress->areaMessage = message;
    c = Progress::OnAreaCleared.Connect([this](int n) { cleared.push_back(n); });
    progress->Init();
  }
  // Leaves Init to the caller: Init starts the first scatter, whose pending pieces would count on
  // top of the given number.
  SpawnManager* Area(int number, int count) {
    auto* s = GameObject::Create("Area")->AddComponent<SpawnManager>();
    s->areaNumber = number;
    s->currentTrashOnThisArea = count;
    return s;
  }
};

TEST_F(ProgressTest, AnAreaClearsOnlyBelowItsThresholdAndOnlyOnce) {
  MapData::mapId = 0;
  Make(false);
  EXPECT_EQ(progress->trashNeededToCleared(), 100);
  SpawnManager* two = Area(2, 100);
  progress->ProgressCheck(two);  // exactly the threshold: not yet
  EXPECT_TRUE(cleared.empty());
  two->currentTrashOnThisArea = 99;
  progress->ProgressCheck(two);
  // Still under the threshold, but the area is already clear, so no second 2 may be recorded.
  two->currentTrashOnThisArea = 10;
  progress->ProgressCheck(two);
  EXPECT_EQ(cleared, (std::vector<int>{2}));
  EXPECT_TRUE(two->isClear);
  // Pieces of the first scatter still to come count as on the water.
  SpawnManager* three = Area(3, 0);
  three->Init();
  // Guards the next check: the count is 0, so only the pending pieces can keep the area from
  // clearing.
  ASSERT_GT(three->scatterLeft(), 100);
  progress->ProgressCheck(three);
  EXPECT_FALSE(three->isClear);
  SpawnManager* one = Area(1, 179);  // area 1's threshold is 1.8 x 100
  progress->ProgressCheck(one);
  EXPECT_EQ(cleared, (std::vector<int>{2, 1}));
  EXPECT_FALSE(filth[1]->activeSelf());
  EXPECT_TRUE(message->activeSelf());
  RunFrames(40);  // 0.5 s: the animals come out
  EXPECT_TRUE(critters[1]->activeSelf());
}

TEST_F(ProgressTest, TheTutorialClearShowsMessageAndAnimalsButNoBoardAndNoBit) {
  MapData::mapId = -1;
  auto* gm = GameManager::Instance();
  auto* board = GameObject::Create("RankBoard");
  board->AddComponent<RankSystem>();
  board->SetActive(false);
  gm->rankSystem = board->GetComponent<RankSystem>();
  LevelManager::Instance()->Init();
  Make(true, 2);
  SpawnManager* two = Area(2, 9);  // the tutorial threshold of area 2 is 10
  progress->ProgressCheck(two);
  EXPECT_EQ(cleared, (std::vector<int>{2}));
  EXPECT_TRUE(message->activeSelf());
  EXPECT_FALSE(board->activeSelf());
  // The tutorial map reads map 0's bits, so a bit stored here would show up as progress on map 0.
  EXPECT_EQ(MapData::area_cleared_bitmask, 0);
  RunFrames(31);
  EXPECT_TRUE(critters[1]->activeSelf());
  RunFrames(60 * 8);
  EXPECT_FALSE(message->activeSelf());  // the message hides after 8 s
}

TEST_F(ProgressTest, RemoteValuesSetTheThresholdTruncated) {
  auto remote = std::make_unique<engine::MemoryRemoteConfig>();
  // 0.3 x 333 is 99.9, which truncates to 99; rounding would give 100, the same as the default
  // threshold.
  remote->SetFloat("_NeededPercent", 0.3f);
  remote->SetInt("_MaximumTrashCount", 333);
  engine::RemoteConfig::Set(std::move(remote));
  MapData::mapId = 0;
  Make(false);
  EXPECT_EQ(progress->trashNeededToCleared(), 99);
}

TEST_F(ProgressTest, ALevelBuiltWithThreeClearedAreasRestoresTheirLook) {
  MapData::mapId = 1;
  // Each map owns one byte, so map 1's flags start at bit 8.
  MapData::area_cleared_bitmask = 0b111 << 8;
  Make(false, 5);
  EXPECT_EQ(progress->clearProgress(), 3);
  for (int a = 0; a < 3; ++a) EXPECT_FALSE(filth[static_cast<std::size_t>(a)]->activeSelf());
  EXPECT_TRUE(filth[3]->activeSelf());
  RunFrames(7);  // 0.1 s
  for (int a = 0; a < 3; ++a) EXPECT_TRUE(critters[static_cast<std::size_t>(a)]->activeSelf());
  EXPECT_FALSE(critters[3]->activeSelf());
}

// Cleared out of order (a refreshed map): the look follows each area's own bit, and so
// do the spawners, which spawn a clean area's few pieces and a dirty one's full count.
TEST_F(ProgressTest, AreasClearedOutOfOrderRestoreTheirOwnLookAndTrash) {
  MapData::mapId = 1;
  MapData::area_cleared_bitmask = 0b101 << 8;  // areas 1 and 3
  Make(false, 4);
  // Two bits are set, yet the areas are 1 and 3; a look restored from the count would wrongly
  // clean area 2.
  EXPECT_EQ(progress->clearProgress(), 2);
  RunFrames(7);
  for (std::size_t a = 0; a < 4; ++a) {
    const bool clean = a == 0 || a == 2;
    EXPECT_EQ(filth[a]->activeSelf(), !clean) << a;
    EXPECT_EQ(critters[a]->activeSelf(), clean) << a;
  }
  SaveLoadManager::Save();  // the spawners read the cleared bits only with a save
  for (int n = 1; n <= 4; ++n) {
    SpawnManager* s = Area(n, 0);
    s->Init();
    EXPECT_EQ(s->isClear, n == 1 || n == 3) << "area " << n;
  }
}

}  // namespace
}  // namespace game::test
