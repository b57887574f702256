#include "PrizeFixture.h"
#include "content/Pickups.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/SaveLoadManager.h"
#include "game/economy/Coin.h"
#include "game/prizes/Chest.h"
#include "game/util/Popup.h"

namespace game::test {
namespace {

// A coin chest of `amount` out of the boat's reach, with its popup.
struct ChestTest : PrizeTest {
  Chest* Make(int amount, bool coins = true) {
    GameObject* go = GameObject::Create("TestChest");
    go->transform()->set_position(Ship()->transform()->position() + Vector3(12, 0, 0));
    auto* chest = go->AddComponent<Chest>();
    chest->containsCoin = coins;
    chest->currencyAmount = amount;
    chest->coinPrefab = content::CoinPickup();
    chest->moneyPrefab = content::CashBundle();
    for (auto* look : {&chest->coinModel, &chest->moneyModel, &chest->coinGlowParticle,
                       &chest->moneyGlowParticle})
      *look = GameObject::Create("Look", go->transform());
    GameObject* popup = GameObject::Create("Popup", go->transform());
    popup->AddComponent<engine::CanvasGroup>();
    popup->AddComponent<Popup>();
    popup->SetActive(false);
    chest->popupCanvas = popup;
    RunFrames(1);  // started
    saves_ = 0;
    saved_ = SaveLoadManager::OnSaveWritten.Connect([this](const Save&, bool) { ++saves_; });
    return chest;
  }
  void TearDown() override {
    saved_.Disconnect();
    PrizeTest::TearDown();
  }
  int saves_ = 0;
  engine::Connection saved_;
};

TEST_F(ChestTest, AChestShowsTheLookOfWhatItHolds) {
  for (bool coins : {true, false}) {
    Chest* c = Make(5, coins);
    EXPECT_EQ(c->coinModel->activeSelf(), coins);
    EXPECT_EQ(c->coinGlowParticle->activeSelf(), coins);
    EXPECT_EQ(c->moneyModel->activeSelf(), !coins);
    EXPECT_EQ(c->moneyGlowParticle->activeSelf(), !coins);
  }
}

TEST_F(ChestTest, AnUnfinishedVideoLeavesItClosedAndTheBoatCanTryAgain) {
  Chest* c = Make(10);
  c->OnTriggerEnter(Zone());
  EXPECT_TRUE(c->popupCanvas->activeSelf());
  c->OpenChestWithAd();
  ads_->Deliver(engine::RewardedResult::Skipped);
  RunFrames(30);
  EXPECT_FALSE(c->chestOpened);
  EXPECT_FALSE(c->popupCanvas->activeSelf());  // faded out with the press
  EXPECT_EQ(c->spilled(), 0);
  c->OnTriggerExit(Zone());
  c->OnTriggerEnter(Zone());
  EXPECT_TRUE(c->popupCanvas->activeSelf());
  c->OpenChestWithAd();
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_TRUE(c->chestOpened);
  EXPECT_FALSE(c->coinModel->activeSelf());
  EXPECT_FALSE(c->coinGlowParticle->activeSelf());
  // Opened: the popup is not offered again, and a second video spills nothing more.
  RunFrames(30);
  c->OnTriggerExit(Zone());
  RunFrames(30);
  c->OnTriggerEnter(Zone());
  EXPECT_FALSE(c->popupCanvas->activeSelf());
  c->ChestOpening();
  RunFrames(120);
  EXPECT_EQ(c->spilled(), 10);
}

// The stream waits fewer frames between pieces the bigger the chest; when all are out
// it saves and is empty. A chest of 0 opens, spills nothing and saves.
TEST_F(ChestTest, ThePickUpsStreamFasterForBiggerAmountsThenTheChestSavesEmpty) {
  struct Case {
    int amount;
    int wait;  // frames between two pieces
  };
  for (const Case& k :
       {Case{0, 5}, Case{1, 5}, Case{19, 5}, Case{20, 4}, Case{30, 3}, Case{40, 2}, Case{50, 1}}) {
    SCOPED_TRACE(k.amount);
    Chest* c = Make(k.amount, k.amount % 20 == 0);
    c->ChestOpening();
    EXPECT_EQ(c->spilled(), std::min(k.amount, 1));  // the first at once
    for (int piece = 2; piece <= k.amount; ++piece) {
      RunFrames(k.wait - 1);
      ASSERT_EQ(c->spilled(), piece - 1);
      RunFrames(1);
      ASSERT_EQ(c->spilled(), piece);
    }
    // An empty chest saves at once; a full one a wait after its last piece.
    EXPECT_EQ(saves_, k.amount == 0 ? 1 : 0);
    if (k.amount > 0) RunFrames(k.wait);
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(c->currencyAmount, 0);
    EXPECT_TRUE(c->emptied());
    c->gameObject()->SetActive(false);
  }
}

TEST_F(ChestTest, PickUpsAimAtWhereTheBoatWasSoAMovingBoatLeavesSomeBehind) {
  Chest* c = Make(10);
  const int32_t coins = Money()->BalanceCoin();
  c->ChestOpening();
  RunFrames(11);  // three pieces out, aimed at the boat where it is
  ASSERT_EQ(c->spilled(), 3);
  // The boat is taken far away: the later pieces follow it, the first three do not.
  Transform* boat = Ship()->transform();
  const Vector3 old = boat->position();
  auto* body = Ship()->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  body->set_position(old + Vector3(0, 0, 60));
  RunFrames(2);
  ASSERT_GT((boat->position() - old).magnitude(), 50.0f);
  RunFrames(240);
  EXPECT_EQ(c->spilled(), 10);
  int left = 0;
  for (Coin* coin : engine::FindObjectsOfType<Coin>())
    if (!coin->collected && (coin->transform()->position() - old).magnitude() < 4.0f) ++left;
  EXPECT_EQ(left, 3);
  EXPECT_LE(Money()->BalanceCoin() - coins, 7);
}

}  // namespace
}  // namespace game::test
