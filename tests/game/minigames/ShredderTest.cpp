#include <cmath>
#include <functional>

#include "MiniGameFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/minigames/Shredder.h"

namespace game::test {
namespace {

// The shredder's scene entered from map 0 and started by a tap.
struct ShredderTest : MiniGameTest {
  static constexpr int kShredder = 5;
  float dt = 1.0f / 60.0f;

  void SetUp() override {
    MiniGameTest::SetUp();
    shreds_ = ShredObject::OnShred.Connect([this] { ++shredEvents; });
  }
  void TearDown() override {
    engine::InputFeed::PointerUp({540, 960});
    shreds_.Disconnect();
    MiniGameTest::TearDown();
  }
  void EnterAndStart() {
    SetCoins(50);
    Mgr()->MiniGameScene(kShredder, 10, false);
    RunFrames(3, dt);
    ASSERT_NE(Game(), nullptr);
    engine::InputFeed::PointerDown({540, 960});
    engine::InputFeed::PointerUp({540, 960});
    RunFrames(1, dt);
    ASSERT_TRUE(Game()->_started);
    ASSERT_NE(Held(), nullptr);
  }
  ShredderMiniGame* Game() const { return engine::FindObjectOfType<ShredderMiniGame>(); }
  MiniGameBalance* Balance() const { return Game()->_miniGameBalance.get(); }
  ShredHand* Hand() const { return Game()->_shredHand.get(); }
  ShredObject* Held() const { return Hand()->holding(); }
  Shredder* Mouth() const { return Hand()->shredder.get(); }
  engine::Collider* MouthCollider() const { return Mouth()->GetComponent<engine::Collider>(); }
  float Height() const { return Hand()->transform()->localPosition().y; }
  float Start() const { return Hand()->_startPosition.y; }
  void Press() { engine::InputFeed::PointerDown({540, 960}); }
  void Lift() { engine::InputFeed::PointerUp({540, 960}); }
  // Frames until `done` holds (at most `limit` seconds); the frames it took.
  int Until(const std::function<bool()>& done, float limit = 10.0f) {
    const int most = static_cast<int>(limit / dt);
    for (int f = 0; f < most; ++f) {
      if (done()) return f;
      RunFrames(1, dt);
    }
    ADD_FAILURE() << "not reached in " << limit << " s";
    return most;
  }
  // Pushes the held object until `n` of its segments are shredded, then lifts.
  void PushSegments(int n) {
    Press();
    Until([&] { return Held() && Held()->_shrededSegmentCount >= n; });
    Lift();
    RunFrames(1, dt);
  }
  int shredEvents = 0;

 private:
  engine::Connection shreds_;
};

TEST_F(ShredderTest, TheHandWaitsForTheFirstTapAndPushesOnlyWhileTheFingerIsDown) {
  SetCoins(50);
  Mgr()->MiniGameScene(kShredder, 10, false);
  RunFrames(3);
  EXPECT_EQ(Held(), nullptr);
  EXPECT_FALSE(Hand()->_started);
  const float start = Height();
  EnterAndStart();  // the second entry is ignored; this taps
  EXPECT_EQ(Game()->_objectSpawner->spawned, 1);
  RunFrames(30);
  EXPECT_FLOAT_EQ(Height(), start);
  Press();
  RunFrames(1);
  // One frame's push: the frame time's fraction of the way to the target.
  const float target = Hand()->targetTransform->localPosition().y;
  EXPECT_NEAR(Height(), start + (target - start) * dt, 1e-4f);
  RunFrames(5);
  Lift();
  RunFrames(1);
  const float stopped = Height();
  RunFrames(30);
  EXPECT_FLOAT_EQ(Height(), stopped);
}

TEST_F(ShredderTest, EachSegmentPaysThreeBillsOnceAndTheEffectShows) {
  EnterAndStart();
  const int32_t before = Balance()->_balanceInt;
  PushSegments(3);
  EXPECT_EQ(Held()->_shrededSegmentCount, 3);
  EXPECT_TRUE(Mouth()->particle->activeSelf());
  // A segment's second contact counts no more: its trigger is off.
  auto* first = Held()->sections[Held()->segmentCount() - 1]->GetComponent<Segments>();
  EXPECT_FALSE(first->GetComponent<engine::BoxCollider>()->enabled());
  first->OnTriggerEnter(MouthCollider());
  EXPECT_EQ(Held()->_shrededSegmentCount, 3);
  // Nothing but the shredder shreds.
  Held()->sections[0]->GetComponent<Segments>()->OnTriggerEnter(
      Hand()->GetComponent<engine::Collider>());
  EXPECT_EQ(Held()->_shrededSegmentCount, 3);
  RunFrames(90);
  EXPECT_EQ(Balance()->_balanceInt - before, 9);
}

TEST_F(ShredderTest, AnObjectPushedForOneSegmentIsNeverReleasedOnItsOwn) {
  EnterAndStart();
  PushSegments(1);
  EXPECT_FALSE(Hand()->canQuit);
  RunFrames(60 * 6);
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->_shrededSegmentCount, 1);
  EXPECT_EQ(shredEvents, 0);
  EXPECT_FLOAT_EQ(Hand()->quitTimer, 0.0f);
}

TEST_F(ShredderTest,
       TheSecondSegmentStartsTwoSecondsAfterWhichTheLiftedHandLetsGoAndFetchesANewOne) {
  EnterAndStart();
  PushSegments(2);
  EXPECT_TRUE(Hand()->canQuit);
  engine::Ref<ShredObject> first = Held();
  const double armed = engine::Time::timeAsDouble() - dt;  // the frame before the lift
  Until([&] { return shredEvents > 0; });
  EXPECT_NEAR(engine::Time::timeAsDouble() - armed, ShredHand::kQuitTime, 1.5 * dt);
  EXPECT_EQ(shredEvents, 1);
  EXPECT_TRUE(Hand()->_winOnce);
  EXPECT_FALSE(Hand()->canQuit);
  EXPECT_FLOAT_EQ(Hand()->quitTimer, 0.0f);
  ASSERT_TRUE(first.get());
  EXPECT_TRUE(first->_released);
  EXPECT_NE(first->transform()->parent(), Hand()->transform());
  // It shrinks away in 0.3 s and takes the effect with it.
  RunFrames(static_cast<int>(ShredObject::kShrinkTime / dt) + 2);
  EXPECT_FALSE(first.get());
  EXPECT_FALSE(Mouth()->particle->activeSelf());
  // The fast return: 1.5 times the frame time of the way back per frame.
  const float from = Height();
  RunFrames(1);
  ASSERT_TRUE(Hand()->_winOnce);
  EXPECT_NEAR(Height(), from + (Start() - from) * dt * ShredHand::kReturnSpeed, 1e-4f);
  Until([&] { return !Hand()->_winOnce; });
  EXPECT_LE(std::fabs(Height() - Start()), ShredHand::kHomeReach);
  EXPECT_TRUE(Hand()->_started);
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->_shrededSegmentCount, 0);
  EXPECT_EQ(Game()->_objectSpawner->spawned, 2);
  EXPECT_EQ(shredEvents, 1);
}

TEST_F(ShredderTest, PushedOnPastTheFifthSegmentTheHandIsHurtDropsTheObjectAndRetreatsSlowly) {
  EnterAndStart();
  Press();
  Until([&] { return Held() && Held()->_shrededSegmentCount >= ShredObject::kHitSegment; });
  EXPECT_TRUE(Hand()->canBeHit);
  Until([&] { return Hand()->_failedOnce; });
  EXPECT_TRUE(Logged("Hit"));
  EXPECT_EQ(Hand()->hits, 1);
  EXPECT_EQ(shredEvents, 1);
  EXPECT_EQ(Held(), nullptr);
  EXPECT_FALSE(Hand()->startHand->activeSelf());
  EXPECT_TRUE(Hand()->HitHand->activeSelf());
  // The release timer stands where the hit found it.
  EXPECT_TRUE(Hand()->canQuit);
  const float timer = Hand()->quitTimer;
  EXPECT_GT(timer, 0.0f);
  EXPECT_LT(timer, ShredHand::kQuitTime);
  // Still held, the finger does not move it: the retreat takes the frame time / 1.5.
  const float from = Height();
  RunFrames(1);
  EXPECT_NEAR(Height(), from + (Start() - from) * dt / ShredHand::kRetreatSlowing, 1e-4f);
  // Another touch while hurt is ignored.
  Hand()->OnTriggerEnter(MouthCollider());
  EXPECT_EQ(Hand()->hits, 1);
  EXPECT_EQ(shredEvents, 1);
  EXPECT_FLOAT_EQ(Hand()->quitTimer, timer);
  Lift();
  Until([&] { return !Hand()->_failedOnce; });
  EXPECT_TRUE(Hand()->startHand->activeSelf());
  EXPECT_FALSE(Hand()->HitHand->activeSelf());
  EXPECT_FALSE(Hand()->canBeHit);
  EXPECT_FALSE(Hand()->canQuit);
  ASSERT_NE(Held(), nullptr);
  // The new object gets its full two seconds after its second segment.
  PushSegments(2);
  const double armed = engine::Time::timeAsDouble() - dt;
  Until([&] { return shredEvents > 1; });
  EXPECT_NEAR(engine::Time::timeAsDouble() - armed, ShredHand::kQuitTime, 1.5 * dt);
}

TEST_F(ShredderTest, ATouchBeforeTheFifthSegmentIsIgnoredAndADroppedObjectsSegmentsPayNothing) {
  EnterAndStart();
  const int32_t start = Balance()->_balanceInt;
  PushSegments(4);
  Hand()->OnTriggerEnter(MouthCollider());
  EXPECT_FALSE(Hand()->_failedOnce);
  EXPECT_EQ(shredEvents, 0);
  ShredObject* object = Held();
  ASSERT_NE(object, nullptr);
  Mouth()->DisableParticle();
  Hand()->ReleaseObject();
  Hand()->ReleaseObject();  // nothing left in the hand
  object->Release();        // and the object goes once
  EXPECT_EQ(shredEvents, 1);
  EXPECT_EQ(Hand()->objectsReleased, 1);
  object->sections[0]->GetComponent<Segments>()->OnTriggerEnter(MouthCollider());
  EXPECT_EQ(object->_shrededSegmentCount, 4);
  EXPECT_TRUE(Mouth()->particle->activeSelf());
  RunFrames(90);
  EXPECT_EQ(Balance()->_balanceInt - start, 12);
}

TEST_F(ShredderTest, TheStopFreezesTheHandAndCreditsWhatTheSegmentsPaid) {
  EnterAndStart();
  const int32_t cash = Money()->Balance();
  PushSegments(2);
  RunFrames(60);
  Game()->_timer->tempTime = dt / 2;  // the countdown ends in the next frame
  RunFrames(1);
  ASSERT_TRUE(Game()->stopped());
  EXPECT_TRUE(Hand()->miniGameFinished);
  const float at = Height();
  Press();
  RunFrames(60 * 3);
  EXPECT_FLOAT_EQ(Height(), at);
  EXPECT_EQ(shredEvents, 0);  // the timer stops with the game
  EXPECT_EQ(Money()->Balance() - cash, 6);
  EXPECT_EQ(Balance()->earned(), 6);
}

// The rules read the frame time: the release's two seconds, the hurt hand and the
// way back hold at 30, 60 and 144 frames a second.
struct ShredderFrameRateTest : ShredderTest, ::testing::WithParamInterface<float> {};

TEST_P(ShredderFrameRateTest, ReleaseHitAndReturnKeepTheirTimes) {
  dt = 1.0f / GetParam();
  EnterAndStart();
  PushSegments(2);
  const double armed = engine::Time::timeAsDouble() - dt;
  Until([&] { return shredEvents > 0; });
  EXPECT_NEAR(engine::Time::timeAsDouble() - armed, ShredHand::kQuitTime, 1.5 * dt);
  Until([&] { return !Hand()->_winOnce; });
  Press();
  Until([&] { return Hand()->_failedOnce; });
  EXPECT_EQ(Hand()->hits, 1);
  EXPECT_EQ(shredEvents, 2);
  EXPECT_EQ(Held(), nullptr);
  Lift();
  const double hurt = engine::Time::timeAsDouble();
  Until([&] { return !Hand()->_failedOnce; });
  // The slow retreat from the hit's depth to within reach of the start: about four
  // seconds whatever the frame rate.
  EXPECT_NEAR(engine::Time::timeAsDouble() - hurt, 4.0, 0.35);
}

INSTANTIATE_TEST_SUITE_P(Fps, ShredderFrameRateTest, ::testing::Values(30.0f, 60.0f, 144.0f),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param)) + "fps";
                         });

}  // namespace
}  // namespace game::test
