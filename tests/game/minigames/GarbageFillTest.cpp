#include <cmath>

#include "MiniGameFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbageTruck.h"
#include "game/minigames/GarbeFillMiniGame.h"

namespace game::test {
namespace {

// The garbage fill entered with coins and started by a tap; the first truck stands
// under the outlet, and pumping is allowed once a second has passed.
struct GarbageFillTest : MiniGameTest {
  static constexpr int kGarbage = 4;  // the garbage fill's scene

  void SetUp() override {
    MiniGameTest::SetUp();
    SetCoins(50);
    Mgr()->MiniGameScene(kGarbage, 10, false);
    RunFrames(3);
    ASSERT_NE(Fill(), nullptr);
    Tap();
  }
  GarbeFillMiniGame* Fill() const { return engine::FindObjectOfType<GarbeFillMiniGame>(); }
  GarbageBox* Box() const { return Fill()->_garbageBox.get(); }
  GarbageTruck* Truck() const { return Box()->garbageTruck.get(); }
  MiniGameBalance* Balance() const { return Fill()->_miniGameBalance.get(); }
  void Press() { engine::InputFeed::PointerDown({540, 960}); }
  void Release() { engine::InputFeed::PointerUp({540, 960}); }
  // Frames with the finger down until `total` pieces have been pumped in all.
  void HoldUntil(int total, float dt = 1.0f / 60.0f) {
    for (int f = 0; f < 2000 && Box()->piecesPumped < total; ++f) RunFrames(1, dt);
    ASSERT_EQ(Box()->piecesPumped, total);
  }
  // Holds the finger until `pieces` more are pumped, then lifts it (the lift lands in
  // the next frame, before another piece could come).
  void Pump(int pieces, float dt = 1.0f / 60.0f) {
    Press();
    HoldUntil(Box()->piecesPumped + pieces, dt);
    Release();
    RunFrames(1, dt);
  }
  static bool Near(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-3f; }
  void WaitUntilLoading() {
    for (int f = 0; f < 600 && !Box()->_started; ++f) RunFrames(1);
  }
};

TEST_F(GarbageFillTest, PumpingWaitsASecondAfterTheStartAndTheHeapFreezesAfterTwo) {
  Press();
  Seconds(0.8f);
  EXPECT_EQ(Box()->piecesPumped, 0);
  EXPECT_FALSE(Box()->_started);
  Seconds(0.3f);
  EXPECT_TRUE(Box()->_started);
  EXPECT_GE(Box()->piecesPumped, 1);
  Release();
  Seconds(1.0f);
  for (const auto& piece : Box()->fillGarbages) {
    ASSERT_TRUE(piece.get());
    EXPECT_TRUE(piece->_rb->isKinematic());
    EXPECT_FALSE(piece->_sc->enabled());
  }
  // The scene keeps the box's rule: at least as many exit pieces as box pieces.
  EXPECT_GE(Box()->fillGarbages.size(), 30u);
  EXPECT_GE(Box()->exitGarbages.size(), Box()->fillGarbages.size());
}

// What a release after so many pieces does: the truck leaves (and pays) only from 14
// pieces on; the 26th bursts it, and its release sends it off paying nothing.
TEST_F(GarbageFillTest, AReleasePaysOneBillAPieceFromFourteenToTwentyFivePieces) {
  struct Case {
    int pieces;
    bool leaves;
    int pays;
  };
  const Case cases[] = {{13, false, 0}, {14, true, 14}, {25, true, 25}, {26, true, 0}};
  Seconds(1.0f);
  for (const Case& c : cases) {
    WaitUntilLoading();
    ASSERT_TRUE(Box()->_started) << c.pieces;
    const int32_t before = Balance()->_balanceInt;
    const int sent = Box()->trucksSent;
    const Vector3 at = Truck()->transform()->position();
    Pump(c.pieces);
    Seconds(3.0f);
    EXPECT_EQ(Box()->trucksSent - sent, c.leaves ? 1 : 0) << c.pieces;
    EXPECT_EQ(Balance()->_balanceInt - before, c.pays) << c.pieces;
    if (!c.leaves) {
      EXPECT_EQ(Truck()->transform()->position(), at) << c.pieces;
      EXPECT_EQ(Box()->tempTrashCount, c.pieces);
      // The next hold goes on loading the same truck: one more piece and it goes.
      Pump(1);
      Seconds(3.0f);
      EXPECT_EQ(Box()->trucksSent - sent, 1);
      EXPECT_EQ(Balance()->_balanceInt - before, c.pieces + 1);
    }
  }
}

TEST_F(GarbageFillTest, TheTwentySixthPieceBurstsTheTruckAndAHeldFingerPumpsNothingMore) {
  Seconds(1.0f);
  Press();
  HoldUntil(25);
  EXPECT_NEAR(Truck()->_blendValue, 90.0f, 1e-3f);
  EXPECT_FALSE(Truck()->_fillLock);
  HoldUntil(26);
  EXPECT_TRUE(Box()->_fillLock);
  EXPECT_TRUE(Truck()->_fillLock);
  EXPECT_EQ(Box()->tempTrashCount, 0);
  EXPECT_FALSE(Truck()->truckRenderer->enabled());
  EXPECT_TRUE(Truck()->boomPartical->activeSelf());
  EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticType::Failure), 1u);
  // The load is back out of sight where it waits, unpaid.
  for (const auto& piece : Box()->exitGarbages) {
    EXPECT_TRUE(Near(piece->transform()->position(), piece->startPos));
    EXPECT_TRUE(piece->_rb->isKinematic());
  }
  Seconds(2.0f);  // still held
  EXPECT_EQ(Box()->piecesPumped, 26);
  const float load = Truck()->_blendValue;
  Truck()->Fill();
  EXPECT_EQ(Truck()->_blendValue, load);
  // The release sends the wreck off; the next truck takes 3 s to arrive.
  const int32_t before = Balance()->_balanceInt;
  Release();
  RunFrames(1);
  EXPECT_TRUE(Box()->leaving());
  Seconds(1.0f + 2.5f);
  EXPECT_FALSE(Box()->_started);
  EXPECT_FALSE(Box()->_fillLock);
  Seconds(0.6f);
  EXPECT_TRUE(Box()->_started);
  EXPECT_EQ(Box()->billsAsked, 0);
  EXPECT_EQ(Balance()->_balanceInt, before);
  EXPECT_TRUE(Truck()->truckRenderer->enabled());
  EXPECT_FALSE(Truck()->boomPartical->activeSelf());
  EXPECT_EQ(Truck()->_blendValue, 0.0f);
}

TEST_F(GarbageFillTest, OnTruckFillIsRaisedOnceByATruckObjectAtItsFirstCrossingOfHalfFull) {
  int raised = 0;
  engine::Connection c = GarbageTruck::OnTruckFill.Connect([&] { ++raised; });
  Seconds(1.0f);
  Press();
  HoldUntil(13);
  EXPECT_EQ(raised, 0);
  HoldUntil(14);
  EXPECT_EQ(raised, 1);
  HoldUntil(19);
  EXPECT_EQ(raised, 1);
  Release();
  Seconds(3.0f);  // sent off; the same truck object comes back empty
  WaitUntilLoading();
  Pump(20);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Truck()->eventSent);
}

TEST_F(GarbageFillTest, TheTimeHeldBeforeAReleaseCountsTowardsTheNextPiece) {
  Seconds(1.0f);
  Pump(1);  // the timer starts from zero at a piece
  Press();
  RunFrames(4);  // 4 of the 7 frames a piece takes at 60 fps
  Release();
  RunFrames(5);
  const int pumped = Box()->piecesPumped;
  Press();
  int frames = 0;
  while (Box()->piecesPumped == pumped && frames < 20) {
    RunFrames(1);
    ++frames;
  }
  Release();
  // The three frames still owed, the first being the one the press lands in.
  EXPECT_EQ(frames, 3);
}

// The rule reads the frame time and zeroes the timer at each piece, so a piece takes
// a whole number of frames: the rate is a little lower at low frame rates.
TEST_F(GarbageFillTest, APieceTakesTheFirstWholeFrameCountPastElevenHundredths) {
  Seconds(1.0f);
  const float rates[] = {30.0f, 60.0f, 144.0f};
  for (float fps : rates) {
    WaitUntilLoading();
    const float dt = 1.0f / fps;
    Pump(1, dt);
    const int pumped = Box()->piecesPumped;
    Press();
    const int held = static_cast<int>(std::round(2.0f * fps));  // the first is the press's own
    RunFrames(held, dt);
    Release();
    RunFrames(1, dt);
    const int perPiece = static_cast<int>(std::ceil(GarbageBox::kPumpInterval / dt - 1e-4f));
    EXPECT_EQ(Box()->piecesPumped - pumped, held / perPiece) << fps;
    Seconds(3.0f);  // the truck leaves and the next one comes
  }
}

TEST_F(GarbageFillTest, PiecesWrapAroundTheBoxAndAreBackInPlaceBeforeEachNewTruck) {
  const int n = static_cast<int>(Box()->fillGarbages.size());
  Seconds(1.0f);
  Pump(20);
  EXPECT_EQ(Box()->_garbageIndex, 20);
  EXPECT_EQ(Box()->DirtyPieces(), 20);
  Seconds(0.2f);
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(Near(Box()->fillGarbages[i]->transform()->position(), GarbageBox::kParking)) << i;
  Seconds(3.0f);
  WaitUntilLoading();
  EXPECT_EQ(Box()->DirtyPieces(), 0);
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(
        Near(Box()->fillGarbages[i]->transform()->position(), Box()->fillGarbages[i]->secondPos))
        << i;
  for (const auto& piece : Box()->exitGarbages) {
    EXPECT_TRUE(Near(piece->transform()->position(), piece->startPos));
    EXPECT_EQ(piece->transform()->parent(), piece->_startParent.get());
  }
  Pump(20);
  EXPECT_EQ(Box()->_garbageIndex, 40 % n);
  // The pieces of the wrap are the first ones again, taken from where they were put back.
  EXPECT_TRUE(Box()->fillGarbages[0]->dirty);
  EXPECT_EQ(Box()->DirtyPieces(), 20);
}

TEST_F(GarbageFillTest, AfterTheStopHoldingAndReleasingDoNothingEvenMidLoad) {
  Seconds(1.0f);
  Press();
  HoldUntil(16);
  ASSERT_TRUE(Box()->endPass);
  Fill()->_timer->tempTime = 1.0f / 120.0f;
  RunFrames(1);
  ASSERT_TRUE(Fill()->stopped());
  EXPECT_TRUE(Box()->compleated);
  const Vector3 at = Truck()->transform()->position();
  Seconds(2.0f);  // still held
  Release();
  Seconds(2.0f);
  EXPECT_EQ(Box()->piecesPumped, 16);
  EXPECT_EQ(Box()->trucksSent, 0);
  EXPECT_EQ(Truck()->transform()->position(), at);
  EXPECT_EQ(Balance()->endFigure(), 0);
}

TEST_F(GarbageFillTest, ATruckOnItsWayOutWhenTimeEndsStillPaysThroughTheEndPanel) {
  Seconds(1.0f);
  const int32_t cash = Money()->Balance();
  Pump(20);
  ASSERT_TRUE(Box()->leaving());
  Fill()->_timer->tempTime = 1.0f / 120.0f;
  RunFrames(1);
  ASSERT_TRUE(Fill()->stopped());
  EXPECT_EQ(Balance()->earned(), 0);  // no bill has landed yet
  Seconds(3.0f);
  EXPECT_EQ(Balance()->endFigure(), 20);
  EXPECT_EQ(Fill()->_endCanvas->balance->text, "20");
  EXPECT_EQ(Money()->Balance() - cash, 20);
}

}  // namespace
}  // namespace game::test
