#include <memory>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/boat/TrashController.h"
#include "game/boosters/Timer.h"
#include "game/boosters/TimerUI.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/Tags.h"
#include "game/core/TuningKeys.h"
#include "game/drones/Claw.h"
#include "game/drones/Drone.h"
#include "game/drones/DroneZone.h"
#include "game/drones/Rent.h"
#include "game/economy/Cash.h"
#include "game/flow/LevelManager.h"
#include "game/map/Collectible.h"
#include "game/map/MapManager.h"
#include "game/map/SpawnManager.h"

namespace game::test {
namespace {

using State = Drone::DroneState;
using Command = Drone::Command;

// The game scene in play on map 0, with the pad's drone, its claw and the rental.
struct DroneTest : UiTest {
  void SetUp() override {
    UiTest::SetUp();
    MapData::mapId = 0;
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(2);
    LevelManager::Instance()->SetCurrentLevel(0, true);
    RunFrames(3);
    saves_ = SaveLoadManager::OnSaveWritten.Connect([this](const Save&, bool) { ++saves; });
  }
  void TearDown() override {
    saves_.Disconnect();
    UiTest::TearDown();
  }
  DroneZone* Pad() const { return engine::FindObjectOfType<DroneZone>(); }
  Drone* D() const { return Pad()->_drone.get(); }
  game::Claw* C() const { return D()->_claw.get(); }
  Rent* R() const { return Hud()->rent.get(); }
  SpawnManager* Area0() const {
    for (SpawnManager* s : engine::FindObjectsOfType<SpawnManager>())
      if (s->areaNumber == 1) return s;
    return nullptr;
  }
  // Floating pieces of area 0, as many as asked for.
  std::vector<Collectible*> Pieces(std::size_t n) const {
    std::vector<Collectible*> out;
    engine::Transform* t = Area0()->transform();
    for (int i = 0; i < t->childCount() && out.size() < n; ++i)
      if (auto* c = t->GetChild(i)->gameObject()->GetComponent<Collectible>();
          c && c->CompareTag(Tags::Enemy) && !c->isRare)
        out.push_back(c);
    return out;
  }
  static engine::Collider* Col(Component* c) {
    return c->gameObject()->GetComponent<engine::Collider>();
  }
  engine::Collider* Bin() const {
    return engine::GameObject::FindWithTag(Tags::TrashBin)->GetComponent<engine::Collider>();
  }
  void SetMoney(int32_t cash, int32_t coins) {
    CurrencyManager* cm = Money();
    cm->Spend(cm->Balance(), CurrencyType::Cash);
    cm->Spend(cm->BalanceCoin(), CurrencyType::Coin);
    cm->Gain(cash, CurrencyType::Cash);
    cm->Gain(coins, CurrencyType::Coin);
    saves = 0;
  }
  // The claw takes `pieces` while its drone dips (straight through its contact handler).
  void Grab(const std::vector<Collectible*>& pieces) {
    D()->State = State::Dip;
    for (Collectible* p : pieces) C()->OnTriggerStay(Col(p));
  }
  void RentWithCoins() {
    R()->droneZone = Pad();
    ASSERT_TRUE(R()->RentDrone());
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (auto& e : analytics_->events) n += e.name == name;
    return n;
  }
  int saves = 0;
  engine::Connection saves_;
};

TEST_F(DroneTest, EveryMapButTheTutorialHasAPadWithAParkedDrone) {
  ASSERT_NE(Pad(), nullptr);
  EXPECT_EQ(D()->State, State::StandBy);
  EXPECT_TRUE(D()->atBase());
  EXPECT_EQ(D()->Wings.size(), 4u);
  EXPECT_EQ(C()->trashCanSize, 10);
  EXPECT_FALSE(Pad()->popupCanvas->activeSelf());
  ASSERT_NE(R(), nullptr);
  EXPECT_EQ(R()->_droneTimer.get(), Hud()->timerUI->droneTimer.get());
  LevelManager::Instance()->SetCurrentLevel(-1, true);
  RunFrames(3);
  EXPECT_EQ(engine::FindObjectOfType<DroneZone>(), nullptr);
}

struct GrabCase {
  const char* name;
  int held;    // weight already in the claw
  int weight;  // of the piece met
  bool rare;
  bool grabbed;    // the piece goes into the claw
  bool sendsSell;  // the drone is sent to sell
};

TEST_F(DroneTest, TheClawGrabsOrdinaryPiecesThatFitWhileTheDroneDips) {
  const GrabCase cases[] = {
      {"fits", 0, 1, false, true, false},
      {"fills it exactly", 7, 3, false, true, false},
      {"weight 9 meets weight 2", 9, 2, false, false, true},
      {"rare", 0, 1, true, false, false},
  };
  for (const GrabCase& c : cases) {
    SCOPED_TRACE(c.name);
    D()->Fly(Area0()->transform());
    std::vector<Collectible*> pieces = Pieces(2);
    ASSERT_EQ(pieces.size(), 2u);
    C()->trashes.clear();
    C()->trashCounter = 0;
    if (c.held > 0) {
      pieces[0]->trashWeight = c.held;
      Grab({pieces[0]});
      ASSERT_EQ(C()->trashCounter, c.held);
    }
    Collectible* met = pieces[1];
    met->trashWeight = c.weight;
    met->isRare = c.rare;
    D()->_command = Command::GetTrash;
    Grab({met});
    EXPECT_EQ(!C()->trashes.empty() && C()->trashes.back().get() == met, c.grabbed);
    EXPECT_EQ(met->CompareTag(Tags::Enemy), !c.grabbed) << "a piece left alone stays in the water";
    EXPECT_EQ(D()->_command == Command::EmptyTrash, c.sendsSell);
    EXPECT_EQ(C()->trashCounter, c.held + (c.grabbed ? c.weight : 0));
    met->isRare = false;
  }
}

TEST_F(DroneTest, TheClawTakesNothingUnlessTheDroneDips) {
  D()->Fly(Area0()->transform());
  ASSERT_EQ(D()->State, State::Fly);
  Collectible* p = Pieces(1)[0];
  C()->OnTriggerStay(Col(p));
  EXPECT_TRUE(C()->trashes.empty());
  EXPECT_TRUE(p->CompareTag(Tags::Enemy));
}

TEST_F(DroneTest, ABinContactSellsOnlyOnTheWayToSell) {
  D()->Fly(Area0()->transform());
  Grab(Pieces(3));
  ASSERT_EQ(C()->trashes.size(), 3u);
  D()->_command = Command::GetTrash;
  D()->State = State::Fly;
  const int32_t count = Area0()->currentTrashOnThisArea;
  C()->OnTriggerEnter(Bin());
  EXPECT_EQ(C()->trashes.size(), 3u);
  EXPECT_EQ(Area0()->currentTrashOnThisArea, count);
}

// Three pieces sold: the area's count falls by three at once with one OnCollect, and
// one cash pick-up leaves the bin at frames 0, 4 and 8, each credited as it leaves; the
// save is written at frame 12. A bundle that reaches the boat is not credited again.
TEST_F(DroneTest, ThreeHeldPiecesPayAtFramesZeroFourAndEightAndSaveAtTwelve) {
  SetMoney(0, 0);
  Cash::_cashValue = Tuning::Int(TuningKey::CashValue);  // as once a bundle has started
  D()->Fly(Area0()->transform());
  Grab(Pieces(3));
  D()->ToSell();
  ASSERT_EQ(D()->_command, Command::EmptyTrash);
  const int32_t count = Area0()->currentTrashOnThisArea;
  int collected = 0;
  engine::Connection heard =
      TrashController::OnCollect.Connect([&](SpawnManager* s) { collected += s == Area0(); });
  std::vector<int32_t> cash;
  std::vector<int> saved;
  C()->OnTriggerEnter(Bin());
  EXPECT_EQ(Area0()->currentTrashOnThisArea, count - 3);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(C()->trashCounter, 0);
  EXPECT_TRUE(C()->trashes.empty());
  EXPECT_FALSE(Col(D())->enabled()) << "off until the drone turns it on again";
  EXPECT_EQ(D()->_command, Command::GetTrash) << "sent back to the trash";
  for (int frame = 0; frame <= 40; ++frame) {
    cash.push_back(Money()->Balance());
    saved.push_back(saves);
    RunFrames(1);
  }
  const int32_t v = Cash::_cashValue;
  EXPECT_EQ(cash[0], v);
  EXPECT_EQ(cash[3], v);
  EXPECT_EQ(cash[4], 2 * v);
  EXPECT_EQ(cash[8], 3 * v);
  EXPECT_EQ(saved[11], 0);
  EXPECT_EQ(saved[12], 1);
  EXPECT_EQ(cash.back(), 3 * v) << "the bundles are credited once";
  EXPECT_EQ(Area0()->currentTrashOnThisArea, count - 3);
}

// A dip near an area's edge can take its neighbour's pieces: each piece counts against
// its own area, so no count is left too high (or driven below zero).
TEST_F(DroneTest, PiecesOfTwoAreasEachCountAgainstTheirOwnArea) {
  SpawnManager* other = nullptr;
  for (SpawnManager* s : engine::FindObjectsOfType<SpawnManager>(true))
    if (s->areaNumber == 2) other = s;
  ASSERT_NE(other, nullptr);
  D()->Fly(Area0()->transform());
  std::vector<Collectible*> pieces = Pieces(3);
  // The last one grabbed (the top of the stack) is the neighbour's.
  pieces[2]->spawnedFrom = other;
  --Area0()->currentTrashOnThisArea;
  ++other->currentTrashOnThisArea;
  Grab(pieces);
  D()->ToSell();
  const int32_t here = Area0()->currentTrashOnThisArea, there = other->currentTrashOnThisArea;
  std::vector<SpawnManager*> heard;
  engine::Connection c =
      TrashController::OnCollect.Connect([&](SpawnManager* s) { heard.push_back(s); });
  C()->OnTriggerEnter(Bin());
  EXPECT_EQ(Area0()->currentTrashOnThisArea, here - 2);
  EXPECT_EQ(other->currentTrashOnThisArea, there - 1);
  EXPECT_EQ(heard, (std::vector<SpawnManager*>{other, Area0()}));
}

TEST_F(DroneTest, TheSearchCircleWidensWithEachDipAndStartsAgainAfterThePad) {
  D()->Fly(Area0()->transform());
  EXPECT_FLOAT_EQ(D()->SearchRadius(), 20.3f);
  D()->ToTrash();
  D()->ToTrash();
  EXPECT_FLOAT_EQ(D()->SearchRadius(), 20.9f);
  const Vector3 centre = Area0()->transform()->position();
  Vector3 off = D()->_target - centre;
  off.y = 0;
  EXPECT_LE(off.magnitude(), 20.9f + 1e-3f);
  D()->ReturnBase();
  EXPECT_EQ(D()->_command, Command::GoBase);
  D()->Fly(Area0()->transform());
  EXPECT_FLOAT_EQ(D()->SearchRadius(), 20.3f);
}

TEST_F(DroneTest, ThePadOffersTheDroneAndItsCoinButtonNeedsTenCoins) {
  engine::Collider* zone = Col(engine::FindObjectOfType<PlayerShip>()->transform()->Find("Zone"));
  struct Case {
    int32_t coins;
    bool interactable;
  };
  for (const Case c : {Case{9, false}, Case{10, true}}) {
    SCOPED_TRACE(c.coins);
    SetMoney(500, c.coins);
    Pad()->OnTriggerEnter(zone);
    EXPECT_EQ(R()->droneZone.get(), Pad());
    EXPECT_TRUE(Pad()->popupCanvas->activeSelf());
    EXPECT_EQ(Pad()->coinButton->interactable(), c.interactable);
    Pad()->OnTriggerExit(zone);
    RunFrames(30);
    EXPECT_FALSE(Pad()->popupCanvas->activeSelf());
  }
  // While a rental runs the pad offers nothing.
  RentWithCoins();
  Pad()->OnTriggerEnter(zone);
  EXPECT_FALSE(Pad()->popupCanvas->activeSelf());
}

// Coins and cash are both needed: a rental the balances cannot pay is refused with the
// notice and takes nothing, so no balance goes below zero.
TEST_F(DroneTest, ARentalWithoutEnoughMoneyIsRefusedAndTakesNothing) {
  struct Case {
    int32_t cash, coins;
  };
  for (const Case c : {Case{40, 20}, Case{500, 9}, Case{99, 10}}) {
    SCOPED_TRACE(::testing::Message() << c.cash << " cash, " << c.coins << " coins");
    SetMoney(c.cash, c.coins);
    int rents = 0;
    engine::Connection heard = Rent::OnRent.Connect([&] { ++rents; });
    R()->droneZone = Pad();
    EXPECT_FALSE(R()->RentDrone());
    EXPECT_EQ(Money()->Balance(), c.cash);
    EXPECT_EQ(Money()->BalanceCoin(), c.coins);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(rents, 0);
    EXPECT_FALSE(R()->droneActive);
    EXPECT_TRUE(R()->notEnoughUI->activeSelf());
    EXPECT_EQ(D()->State, State::StandBy);
    EXPECT_FALSE(Hud()->timerUI->droneTimer->gameObject()->activeSelf());
    EXPECT_EQ(Events("Drone_Rent"), 0);
  }
  // Enough of both: 10 coins and 100 cash, saved at once; the notice goes.
  SetMoney(100, 10);
  RentWithCoins();
  EXPECT_EQ(Money()->Balance(), 0);
  EXPECT_EQ(Money()->BalanceCoin(), 0);
  EXPECT_GE(saves, 1);
  EXPECT_FALSE(R()->notEnoughUI->activeSelf());
  EXPECT_EQ(Events("Drone_Rent"), 1);
}

TEST_F(DroneTest, AVideoRentalTakesNothingAndDoesNotSave) {
  SetMoney(40, 0);
  int rents = 0;
  engine::Connection heard = Rent::OnRent.Connect([&] { ++rents; });
  R()->droneZone = Pad();
  Pad()->WatchAd();
  EXPECT_FALSE(R()->droneActive);
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_TRUE(R()->droneActive);
  EXPECT_EQ(rents, 1);
  EXPECT_EQ(Money()->Balance(), 40);
  EXPECT_EQ(Money()->BalanceCoin(), 0);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(Events("RW_Drone_Rent"), 1);
  EXPECT_EQ(Events("Drone_Rent"), 0);
  EXPECT_EQ(D()->State, State::Fly);
}

// A second press as the popup fades out, or a second video, neither pays again nor
// restarts the rental.
TEST_F(DroneTest, ASecondPressWhileARentalRunsTakesNothing) {
  SetMoney(500, 30);
  RentWithCoins();
  RunFrames(60);
  const float left = Hud()->timerUI->droneTimer->tempTime;
  int rents = 0;
  engine::Connection heard = Rent::OnRent.Connect([&] { ++rents; });
  Pad()->BuyWithCoin();
  Pad()->WatchAd();
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_EQ(rents, 0);
  EXPECT_EQ(Money()->Balance(), 400);
  EXPECT_EQ(Money()->BalanceCoin(), 20);
  EXPECT_FLOAT_EQ(Hud()->timerUI->droneTimer->tempTime, left);
  EXPECT_FALSE(R()->notEnoughUI->activeSelf());
}

TEST_F(DroneTest, ASkippedVideoRentsNothing) {
  R()->droneZone = Pad();
  Pad()->WatchAd();
  ads_->Deliver(engine::RewardedResult::Skipped);
  EXPECT_FALSE(R()->droneActive);
  EXPECT_EQ(D()->State, State::StandBy);
}

// A rental starts the timer full at 60 s and sends the drone to the first area still
// to clear, selling at the bin nearest to it.
TEST_F(DroneTest, ARentalStartsTheTimerFullAndSendsTheDroneOut) {
  SetMoney(500, 20);
  RentWithCoins();
  DroneTimer* t = Hud()->timerUI->droneTimer.get();
  EXPECT_TRUE(t->gameObject()->activeSelf());
  EXPECT_TRUE(t->timerCounting);
  EXPECT_FLOAT_EQ(t->givenTime, 60.0f);
  RunFrames(1);
  EXPECT_GT(t->fillImage->fillAmount(), 0.99f);
  EXPECT_TRUE(R()->counter->activeSelf());
  EXPECT_TRUE(Pad()->flying);
  EXPECT_EQ(Pad()->_spawnManager.get(), Area0()->transform());
  ASSERT_NE(D()->_garbage.get(), nullptr);
  EXPECT_TRUE(D()->_garbage->CompareTag(Tags::GarbageZone));
  EXPECT_EQ(D()->_garbage->parent(), Bin()->transform());
  EXPECT_EQ(D()->_command, Command::GetTrash);
  EXPECT_FALSE(D()->outOfBattery);
}

// After the 60 s the drone works on until its claw has been emptied at the bin once
// more, then flies home and raises OnLand; the pad then offers it again.
TEST_F(DroneTest, AfterSixtySecondsTheDroneFinishesItsLoadThenLands) {
  SetMoney(500, 20);
  Cash::_cashValue = Tuning::Int(TuningKey::CashValue);  // as once a bundle has started
  RentWithCoins();
  int landed = 0;
  engine::Connection heard = D()->OnLand.Connect([&] { ++landed; });
  RunFrames(60 * 60 - 30);
  EXPECT_TRUE(R()->droneActive);
  // Hold a load at the moment the time runs out.
  D()->CancelInvoke();
  D()->inDip = false;
  D()->Fly(Area0()->transform());
  Grab(Pieces(2));
  D()->ToSell();
  RunFrames(31);
  EXPECT_FALSE(R()->droneActive);
  EXPECT_TRUE(D()->outOfBattery);
  EXPECT_FALSE(Hud()->timerUI->droneTimer->gameObject()->activeSelf());
  EXPECT_FALSE(C()->isEmpty()) << "the load is still on its way to the bin";
  EXPECT_EQ(D()->_command, Command::EmptyTrash);
  EXPECT_EQ(landed, 0);
  // What is still owed for the loads sold before, and the pieces of this one.
  const int32_t before = Money()->Balance();
  const int owed = C()->pendingRewards() + static_cast<int>(C()->trashes.size());
  for (int i = 0; i < 60 * 20 && landed == 0; ++i) RunFrames(1);
  EXPECT_EQ(landed, 1);
  EXPECT_TRUE(C()->isEmpty());
  RunFrames(60);
  EXPECT_EQ(C()->pendingRewards(), 0);
  EXPECT_EQ(Money()->Balance(), before + owed * Cash::_cashValue);
  EXPECT_EQ(D()->State, State::StandBy);
  EXPECT_TRUE(D()->atBase());
  EXPECT_FALSE(Pad()->flying);
}

TEST_F(DroneTest, ADroneWithAnEmptyClawGoesHomeAtItsNextDecisionOnceOutOfBattery) {
  D()->Fly(Area0()->transform());
  Pad()->TimerEnd();
  D()->EndOfDip();
  EXPECT_EQ(D()->_command, Command::GoBase);
  EXPECT_EQ(D()->_dipCount, 0);
}

// A map change ends the rental at once: no timer counts, the old map's drone is back on
// its pad, and the new map's pad offers its drone.
TEST_F(DroneTest, AMapChangeLeavesNoRentalRunning) {
  SetMoney(500, 20);
  RentWithCoins();
  RunFrames(120);
  Drone* old = D();
  MapData::unlockedMapId = 1;
  Hud()->mapManager->ChangeLevel(1);
  EXPECT_FALSE(R()->droneActive);
  EXPECT_EQ(R()->droneZone.get(), nullptr);
  DroneTimer* t = Hud()->timerUI->droneTimer.get();
  EXPECT_FALSE(t->timerCounting);
  EXPECT_FLOAT_EQ(t->tempTime, 0.0f);
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_FALSE(R()->counter->activeSelf());
  EXPECT_EQ(old->State, State::StandBy);
  EXPECT_TRUE(old->atBase());
  RunFrames(3);
  ASSERT_NE(Pad(), nullptr);
  EXPECT_NE(D(), old);
  engine::Collider* zone = Col(engine::FindObjectOfType<PlayerShip>()->transform()->Find("Zone"));
  Pad()->OnTriggerEnter(zone);
  EXPECT_TRUE(Pad()->popupCanvas->activeSelf());
  RentWithCoins();
  EXPECT_TRUE(R()->droneActive);
}

}  // namespace
}  // namespace game::test
