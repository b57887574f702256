#include "GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/map/AreaController.h"
#include "game/map/AreaUnlocker.h"
#include "game/map/SpawnManager.h"

namespace game::test {
namespace {

struct UnlockTest : GameTest {
  AreaController* ac = nullptr;
  engine::Text* label = nullptr;
  std::vector<int> opened;
  Connection c;
  void Make(int areas = 7) {
    auto* level = GameObject::Create("Level");
    ac = level->AddComponent<AreaController>();
    for (int k = 0; k < areas; ++k) {
      auto* area = GameObject::Create("Area", level->transform());
      area->AddComponent<SpawnManager>()->areaNumber = k + 1;
      if (k > 0) area->SetActive(false);
      ac->areas.push_back(area);
      if (k > 0) {
        ac->areaObjectsOnWater.push_back(GameObject::Create("Locked", level->transform()));
        auto* opened = GameObject::Create("Opened", level->transform());
        opened->SetActive(false);
        ac->areaUnlockColliders.push_back(opened);
        auto* t = GameObject::CreateWith<engine::RectTransform>("Price", level->transform());
        ac->areaPriceTexts.push_back(t->AddComponent<engine::Text>());
      }
    }
    auto remote = std::make_unique<engine::MemoryRemoteConfig>();
    remote->SetInt("_TrashCount", 0);  // no pieces: these tests are about money
    engine::RemoteConfig::Set(std::move(remote));
    ac->Init();
    label = ac->areaPriceTexts[0].get();
    c = AreaController::OnAreaUnlock.Connect([this](int k) { opened.push_back(k); });
  }
  // Physics steps of a boat on the pay zone of area 1, offering `amount` each time.
  void Pay(int steps, int amount, int j = 0) {
    for (int i = 0; i < steps; ++i) {
      engine::World::Get().Tick(0.02f);  // one physics step's worth of time
      ac->PayForArea(j, amount);
    }
  }
};

TEST_F(UnlockTest, InstalmentsAreCutToTheBalanceAndTheRestAndMoveEverySecondStep) {
  MapData::mapId = 0;
  Make();
  CurrencyManager::Instance()->balance = 30;
  Pay(4, 12);  // steps 1 and 3 count the timer down; 2 and 4 pay 12 each
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 6);
  EXPECT_EQ(label->text, "176");
  Pay(2, 12);  // the balance is smaller than the instalment: 6 is paid
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 0);
  EXPECT_EQ(ac->paidAmounts()[0], 30);
  Pay(4, 12);  // no cash: nothing moves
  EXPECT_EQ(ac->paidAmounts()[0], 30);
  CurrencyManager::Instance()->balance = 1000;
  // The last instalment is only the remainder; the call after it opens the area (the
  // zone then disappears with the area's lock, so the boat stops paying).
  for (int i = 0; i < 40 && opened.empty(); ++i) Pay(1, 100);
  EXPECT_EQ(ac->paidAmounts()[0], 200);
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 830);
  EXPECT_EQ(opened, (std::vector<int>{1}));
  EXPECT_TRUE(ac->areas[1]->activeSelf());
}

TEST_F(UnlockTest, AFullyPaidAreaOpensEvenWithNoCash) {
  MapData::mapId = 0;
  MapData::PaidAmounts = "200 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  Make();
  CurrencyManager::Instance()->balance = 0;
  Pay(1, 2);
  EXPECT_EQ(opened, (std::vector<int>{1}));
  EXPECT_FALSE(ac->areaObjectsOnWater[0]->activeSelf());
  EXPECT_TRUE(ac->areaUnlockColliders[0]->activeSelf());
}

TEST_F(UnlockTest, OpeningAreaFourOpensTheNextMapAndTheEventCarriesItsLevelNumber) {
  std::vector<int> levels;
  auto a = engine::Analytics::OnEvent().Connect([&](const engine::AnalyticsEvent& e) {
    if (e.name == "Area_Unlocked") levels.push_back(e.level);
  });
  MapData::mapId = 1;
  MapData::PaidAmounts = "0 0 0 0 0 0\n0 350 0 650 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0";
  Make();
  CurrencyManager::Instance()->balance = 0;
  Pay(1, 2, 1);  // area index 2 of map 1
  Pay(1, 2, 3);  // area index 4 of map 1
  EXPECT_EQ(levels, (std::vector<int>{11, 13}));
  EXPECT_EQ(MapData::unlockedMapId, 1);
}

TEST_F(UnlockTest, OnTheLastMapAreaFourOpensNoFurtherMap) {
  MapData::mapId = 3;
  MapData::unlockedMapId = 3;
  MapData::PaidAmounts = "0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 650 0 0";
  Make(6);
  Pay(1, 2, 3);
  EXPECT_EQ(opened, (std::vector<int>{4}));
  EXPECT_EQ(MapData::unlockedMapId, 3);
}

TEST_F(UnlockTest, AfterAClearTheUnlockCameraVisitsTheNextZoneButNotAfterTheLastArea) {
  MapData::mapId = 0;
  Make();
  auto* cam = GameObject::Create("UnlockCam")->AddComponent<engine::VirtualCamera>();
  cam->gameObject()->SetActive(false);
  ac->unlockCamera = cam;
  ac->ActivateUnlockCameraCaller(6);  // area index 6 has no next pay zone
  RunFrames(60 * 5);
  EXPECT_FALSE(cam->gameObject()->activeSelf());
  ac->ActivateUnlockCameraCaller(2);
  RunFrames(60 * 4 + 2);
  EXPECT_TRUE(cam->gameObject()->activeSelf());
  EXPECT_EQ(cam->follow.get(), ac->areaObjectsOnWater[2]->transform());
  RunFrames(60 * 2 + 10);
  EXPECT_FALSE(cam->gameObject()->activeSelf());
}

// A real pay zone in area 1 and a boat body that sails into it, out and back.
TEST_F(UnlockTest, LeavingTheZoneStoresThePaymentAndComingBackWaitsAndStartsAtTwoAgain) {
  MapData::mapId = 0;
  Make();
  GameObject* zone = GameObject::Create("PayZone", ac->areas[0]->transform());
  auto* trigger = zone->AddComponent<engine::BoxCollider>();
  trigger->set_isTrigger(true);
  trigger->set_size({4, 2, 4});
  GameObject::Create("Active", zone->transform());
  GameObject::Create("Inactive", zone->transform());
  auto* unlocker = zone->AddComponent<AreaUnlocker>();
  unlocker->OnClear(1);
  GameObject* boat = GameObject::Create("Boat");
  boat->set_tag("Player");
  boat->transform()->set_position({20, 0, 0});
  boat->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  boat->AddComponent<engine::BoxCollider>();
  CurrencyManager::Instance()->balance = 1000;
  std::vector<int> spent;
  auto money = CurrencyManager::Instance()->BalanceChanged.Connect(
      [&, last = 1000](int32_t v, CurrencyType) mutable {
        spent.push_back(last - v);
        last = v;
      });
  RunFrames(2);

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    spent.clear();
    const int before = MapData::AreaPaidAmounts(0)[0];
    EXPECT_EQ(before > 0, visit == 1);  // the second visit resumes from the first's payment
    boat->transform()->set_position({0, 0, 0});
    RunFrames(89);  // just under 1.5 s: nothing paid yet
    EXPECT_TRUE(unlocker->playerOnSpot());
    EXPECT_TRUE(spent.empty());
    RunFrames(20);
    ASSERT_FALSE(spent.empty());
    EXPECT_EQ(spent.front(), 2);
    boat->transform()->set_position({20, 0, 0});
    RunFrames(3);
    EXPECT_FALSE(unlocker->playerOnSpot());
    int total = 0;
    for (int v : spent) total += v;
    const int stored = MapData::AreaPaidAmounts(0)[0];
    EXPECT_EQ(stored, ac->paidAmounts()[0]);
    EXPECT_EQ(stored, before + total);
  }
  EXPECT_EQ(MapData::AreaPaidAmounts(0)[0], 1000 - CurrencyManager::Instance()->Balance());
}

TEST_F(UnlockTest, LeavingStoresThePaidAmountsInTheMapModel) {
  MapData::mapId = 2;
  Make();
  CurrencyManager::Instance()->balance = 50;
  Pay(2, 20);
  ac->SetPaidAmounts();
  EXPECT_EQ(MapData::PaidAmounts, "0 0 0 0 0 0\n0 0 0 0 0 0\n20 0 0 0 0 0\n0 0 0 0 0 0");
}

// The instalments at a real pay zone, step by step. The trigger reports the boat after
// the updates of the first fixed step, so the zone's timer counts down from 1.5 s by
// 0.02 s from the second step on; in float it is still a hair above zero after 75 steps,
// and the 76th (step 77) is the zone's first call, at -0.02. The controller's own gate
// takes every second call, from that one, so the zone pays from step 78 every second
// step, at timers -0.04, -0.08, ...: 2 - 10 x timer is 2.4, 2.8, 3.2, 3.6, 4.0, ..., each
// a hair below the tenth, rounded to the nearest whole amount.
TEST_F(UnlockTest, APayZonePaysRoundedInstalmentsEverySecondStep) {
  MapData::mapId = 0;
  Make();
  GameObject* zone = GameObject::Create("PayZone", ac->areas[0]->transform());
  auto* trigger = zone->AddComponent<engine::BoxCollider>();
  trigger->set_isTrigger(true);
  trigger->set_size({4, 2, 4});
  GameObject::Create("Active", zone->transform());
  GameObject::Create("Inactive", zone->transform());
  zone->AddComponent<AreaUnlocker>()->OnClear(1);
  GameObject* boat = GameObject::Create("Boat");
  boat->set_tag("Player");
  boat->transform()->set_position({20, 0, 0});
  boat->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
  boat->AddComponent<engine::BoxCollider>();
  CurrencyManager* money = CurrencyManager::Instance();
  money->balance = 1000;
  engine::World::Get().Tick(0.02f);  // the zone and the boat start away from each other

  boat->transform()->set_position({0, 0, 0});
  std::vector<int> spent;  // in each fixed step from here
  for (int i = 0; i < 111; ++i) {
    const int before = money->Balance();
    engine::World::Get().Tick(0.02f);  // one fixed step
    spent.push_back(before - money->Balance());
  }
  // The steps that paid (from 0) and what each paid.
  std::vector<int> steps, amounts;
  for (std::size_t i = 0; i < spent.size(); ++i)
    if (spent[i] != 0) {
      steps.push_back(static_cast<int>(i));
      amounts.push_back(spent[i]);
    }
  std::vector<int> everySecond;
  for (int i = 77; i < 111; i += 2) everySecond.push_back(i);
  EXPECT_EQ(steps, everySecond);
  EXPECT_EQ(amounts, (std::vector<int>{2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8, 8, 9}));
  EXPECT_EQ(ac->paidAmounts()[0], 95);
  EXPECT_EQ(label->text, "105");
}

}  // namespace
}  // namespace game::test
