#include "MiniGameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace game::test {
namespace {

struct ClawMachineTest : MiniGameTest {
  void SetUp() override {
    MiniGameTest::SetUp();
    EnterWithCoins();
    Tap();  // starts the game
  }
  MultiplayerBox* Box(int multiplier) const {
    for (MultiplayerBox* b : engine::FindObjectsOfType<MultiplayerBox>())
      if (b->multiplayer == multiplier) return b;
    return nullptr;
  }
  DuckUI* Ducks() const { return engine::FindObjectOfType<DuckUI>(); }
  // A duck from the claw's own template, lying loose in the machine.
  GameMachineObject* LooseDuck() const {
    GameObject* go = Instantiate(Hand()->duckObjectPrefab, Hand()->transform()->parent());
    return go->GetComponent<GameMachineObject>();
  }
};

TEST_F(ClawMachineTest, ATapWhileTheClawIsEmptyDoesNothingAndIsNotRemembered) {
  EXPECT_FALSE(Hand()->_hasItem);  // the first duck comes 0.3 s after the start
  Tap();
  Seconds(0.4f);
  EXPECT_TRUE(Hand()->_hasItem);
  EXPECT_EQ(Hand()->dropped, 0);
  Seconds(1);
  EXPECT_TRUE(Hand()->_hasItem);
  EXPECT_EQ(Hand()->dropped, 0);
  Tap();
  EXPECT_EQ(Hand()->dropped, 1);
  EXPECT_FALSE(Hand()->_hasItem);
  EXPECT_FALSE(Hand()->_moving);
}

TEST_F(ClawMachineTest, AHeldFingerDropsEachNewDuckAtOnceOneASecondAtMost) {
  Seconds(0.4f);
  engine::InputFeed::PointerDown({540, 960});
  std::vector<double> drops;
  int seen = 0;
  for (int f = 0; f < 60 * 4; ++f) {
    RunFrames(1);
    if (Hand()->dropped != seen) {
      seen = Hand()->dropped;
      drops.push_back(engine::Time::timeAsDouble());
    }
  }
  engine::InputFeed::PointerUp({540, 960});
  ASSERT_GE(drops.size(), 3u);
  EXPECT_LE(drops.size(), 4u);
  for (std::size_t i = 1; i < drops.size(); ++i) {
    EXPECT_GE(drops[i] - drops[i - 1], 1.0 - 1e-3) << i;
    EXPECT_LE(drops[i] - drops[i - 1], 1.0 + 2.5 / 60.0) << i;  // the moment it holds one
  }
}

TEST_F(ClawMachineTest, ADuckAtRestIsPushedOnceAfterTwoSeconds) {
  // A ledge of its own beside the machine, wide enough to keep the duck after the push.
  engine::GameObject* ledge = engine::GameObject::Create("Ledge");
  ledge->transform()->set_position({60, 500, 0});
  ledge->AddComponent<engine::BoxCollider>()->set_size({40, 1, 4});
  engine::Ref<GameMachineObject> duck = LooseDuck();
  duck->transform()->SetParent(nullptr, false);
  duck->transform()->set_position({60, 501, 0});
  duck->EnableRigidbody();
  auto hits = [this] {
    int n = 0;
    for (auto& l : lines_) n += l.message == "hit";
    return n;
  };
  Seconds(1.5f);
  EXPECT_EQ(hits(), 0);
  ASSERT_TRUE(duck.get());
  EXPECT_FALSE(duck->_timerLock);
  Seconds(1.5f);
  EXPECT_EQ(hits(), 1);
  ASSERT_TRUE(duck.get());
  EXPECT_TRUE(duck->_timerLock);
  EXPECT_GT(duck->transform()->position().x, 60.0f);  // along its own right
  Seconds(6);
  EXPECT_EQ(hits(), 1);
}

TEST_F(ClawMachineTest, ABoxPaysTwiceItsMultiplierInBillsPerDuck) {
  MultiplayerBox* box = Box(3);
  ASSERT_NE(box, nullptr);
  const int32_t before = Balance()->_balanceInt;
  GameMachineObject* duck = LooseDuck();
  box->OnTriggerEnter(duck->GetComponent<engine::Collider>());
  box->OnTriggerEnter(duck->GetComponent<engine::Collider>());  // once per duck
  Seconds(2);
  EXPECT_EQ(Balance()->_balanceInt - before, 6);
  EXPECT_EQ(Ducks()->duckCount, 4);
  EXPECT_EQ(box->paidDucks, 1);
  // Anything but a duck is ignored.
  box->OnTriggerEnter(Game()->GetComponent<engine::Collider>());
  box->OnTriggerEnter(engine::GameObject::Find("Machine/Floor")->GetComponent<engine::Collider>());
  EXPECT_EQ(box->paidDucks, 1);
}

TEST_F(ClawMachineTest, ADroppedDuckFallsIntoTheBoxUnderTheClaw) {
  Seconds(0.4f);
  // Wait for the claw over the middle box, then let go.
  for (int f = 0; f < 600 && std::fabs(Hand()->transform()->localPosition().x) > 0.1f; ++f)
    RunFrames(1);
  Tap();
  Seconds(2.5f);
  EXPECT_EQ(Box(3)->paidDucks, 1);
  EXPECT_EQ(Ducks()->duckCount, 4);
}

// The last duck and the countdown's zero in the same frame: the game stops once and
// credits its earnings once.
TEST_F(ClawMachineTest, TheLastDuckStopsTheGameWithTimeLeftAndTheCountdownDoesNotStopItAgain) {
  Seconds(1);
  Balance()->_balanceInt += 8;
  const int32_t cash = Money()->Balance();
  Ducks()->duckCount = 1;
  Game()->_timer->tempTime = 1.0f / 120.0f;  // the countdown ends in the next frame
  Ducks()->DestroyOneDuck();
  EXPECT_TRUE(Game()->stopped());
  EXPECT_GT(Game()->_timer->tempTime, 0.0f);
  EXPECT_FALSE(Game()->_timer->timerCounting);
  EXPECT_FALSE(Hand()->_started);
  Seconds(2);
  EXPECT_EQ(Money()->Balance(), cash + 8);
  EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticType::Success), 1u);
  // A duck landing after the counter ran out is paid but strikes nothing.
  Ducks()->DestroyOneDuck();
  EXPECT_EQ(Ducks()->duckCount, 0);
}

TEST_F(ClawMachineTest, TheCountdownAndTheLastDuckInTheOtherOrderStopOnceToo) {
  Seconds(1);
  Ducks()->duckCount = 1;
  Game()->_timer->tempTime = 1.0f / 120.0f;
  RunFrames(1);
  EXPECT_TRUE(Game()->stopped());
  Ducks()->DestroyOneDuck();
  EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticType::Success), 1u);
}

}  // namespace
}  // namespace game::test
