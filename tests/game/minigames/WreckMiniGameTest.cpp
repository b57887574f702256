#include <cmath>
#include <set>

#include "MiniGameFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/minigames/WreckMiniGame.h"

namespace game::test {
namespace {

constexpr int kCrusherScene = 3;

struct WreckMiniGameTest : MiniGameTest {
  void SetUp() override {
    MiniGameTest::SetUp();
    SetCoins(50);
    Mgr()->MiniGameScene(kCrusherScene, 10, false);
    RunFrames(3);
    ASSERT_NE(Wreck(), nullptr);
    crushes = PaletteItem::OnCrush.Connect([this] { ++crushed; });
  }
  WreckMiniGame* Wreck() const { return engine::FindObjectOfType<WreckMiniGame>(); }
  Crusher* Press() const { return Wreck()->_crusher.get(); }
  PaletteItemSpawner* Spawner() const { return Wreck()->_paletteItemSpawner.get(); }
  CrusherHead* Head() const { return Press()->crusherHead->GetComponent<CrusherHead>(); }
  MiniGameBalance* Label() const { return Wreck()->_miniGameBalance.get(); }
  float HeadY() const { return Press()->crusherHead->transform()->position().y; }
  float LowY() const { return Press()->targetPos->position().y; }
  float RestY() const { return Press()->_startPos.y; }
  // A tap starts the game: the press and the release land in the next frame.
  void Start() { Tap(); }
  void Hold() { engine::InputFeed::PointerDown({540, 960}); }
  void Lift() { engine::InputFeed::PointerUp({540, 960}); }
  // An item from the spawner's first template, standing still where it is made.
  PaletteItem* Item() const {
    GameObject* go = Instantiate(Spawner()->items.front(), Spawner()->transform());
    return go->GetComponent<PaletteItem>();
  }
  bool Running(GameObject* go) const {
    auto* a = go ? go->GetComponent<engine::Animator>() : nullptr;
    return a && a->enabled();
  }

  int crushed = 0;
  engine::Connection crushes;
};

TEST_F(WreckMiniGameTest, AFingerHeldInTheFirstSecondLeavesTheHeadWhereItIs) {
  Start();
  Hold();
  const float rest = HeadY();
  for (int f = 0; f < 57; ++f) {
    RunFrames(1);
    ASSERT_FALSE(Press()->started) << f;
    ASSERT_FLOAT_EQ(HeadY(), rest) << f;
  }
  Seconds(0.1f);  // a second after the tap
  EXPECT_TRUE(Press()->started);
  RunFrames(1);
  EXPECT_LT(HeadY(), rest);
  Lift();
}

// At 60 frames a second the head covers half of the way left per frame while held and
// a thirtieth of the way back per frame once the finger is up.
TEST_F(WreckMiniGameTest, PerFrameTheHeadHalvesTheWayDownAndCoversAThirtiethOfTheWayUp) {
  EXPECT_FLOAT_EQ(Press()->_speed, 6.0f);
  Start();
  Seconds(1.1f);
  ASSERT_TRUE(Press()->started);
  Hold();
  float left = HeadY() - LowY();
  ASSERT_GT(left, 1.0f);
  for (int f = 0; f < 6; ++f) {
    RunFrames(1);
    const float now = HeadY() - LowY();
    EXPECT_NEAR(now / left, 0.5f, 1e-3f) << f;
    left = now;
  }
  Seconds(0.5f);
  Lift();
  float gap = RestY() - HeadY();
  ASSERT_GT(gap, 1.0f);
  for (int f = 0; f < 6; ++f) {
    RunFrames(1);
    const float now = RestY() - HeadY();
    EXPECT_NEAR(now / gap, 29.0f / 30.0f, 1e-4f) << f;
    gap = now;
  }
}

// The rule is per frame: how fast the head gets down depends on the frame rate, how
// fast it gets back up hardly does. Held from rest, it is within a twentieth of its
// lowest point after one frame at 30 fps, five at 60, thirteen at 144; lifted there, it
// is back within a twentieth of its rest in about 1.5 s at each rate.
TEST_F(WreckMiniGameTest, TheSlamAndTheRiseAtThirtySixtyAndOneFortyFourFramesASecond) {
  Wreck()->noTimer = true;  // the three runs take longer than a countdown
  Start();
  Seconds(1.1f);
  struct Case {
    float fps;
    int framesDown;
    double secondsUpLow, secondsUpHigh;
  };
  for (const Case c :
       {Case{30, 1, 1.40, 1.50}, Case{60, 5, 1.40, 1.52}, Case{144, 13, 1.45, 1.52}}) {
    const float dt = 1.0f / c.fps;
    const float span = RestY() - LowY();
    // Parked first.
    Lift();
    RunFrames(1, dt);
    for (int f = 0; f < 4000 && RestY() - HeadY() > 1e-4f * span; ++f) RunFrames(1, dt);
    Hold();
    int frames = 0;
    while (HeadY() - LowY() > 0.05f * span && frames < 1000) {
      RunFrames(1, dt);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesDown) << c.fps;
    for (int f = 0; f < 60; ++f) RunFrames(1, dt);
    Lift();
    RunFrames(1, dt);  // the release lands
    int up = 1;
    while (RestY() - HeadY() > 0.05f * span && up < 10000) {
      RunFrames(1, dt);
      ++up;
    }
    const double seconds = up * static_cast<double>(dt);
    EXPECT_GE(seconds, c.secondsUpLow) << c.fps;
    EXPECT_LE(seconds, c.secondsUpHigh) << c.fps;
  }
}

TEST_F(WreckMiniGameTest, ACrushedItemPaysThreeOrFourBillsAndIsCountedOnce) {
  Start();
  const int32_t before = Label()->_balanceInt;
  std::set<int> seen;
  int bills = 0;
  for (int i = 0; i < 16; ++i) {
    PaletteItem* item = Item();
    RunFrames(1);
    auto* collider = item->GetComponent<engine::Collider>();
    const int paid = Head()->billsPaid;
    Head()->OnTriggerEnter(collider);
    Head()->OnTriggerEnter(collider);  // a second contact before it goes
    const int these = Head()->billsPaid - paid;
    EXPECT_TRUE(these == 3 || these == 4) << these;
    seen.insert(these);
    bills += these;
    EXPECT_EQ(crushed, i + 1);
    RunFrames(1);
  }
  EXPECT_EQ(seen.size(), 2u) << "both counts come up in sixteen draws";
  EXPECT_EQ(Head()->crushedItems, 16);
  Seconds(2);
  EXPECT_EQ(Label()->_balanceInt - before, bills);
  // Anything but scrap is left alone.
  Head()->OnTriggerEnter(
      engine::GameObject::Find("WreckYard/Belt")->GetComponent<engine::Collider>());
  EXPECT_EQ(crushed, 16);
}

// The belt brings each item under the press; held down, the head crushes what comes;
// left up, everything rides on into the bin.
TEST_F(WreckMiniGameTest, TheBeltCarriesItemsUnderThePressOrIntoTheBin) {
  ScrapBin* bin = engine::FindObjectOfType<ScrapBin>();
  ASSERT_NE(bin, nullptr);
  Start();
  EXPECT_TRUE(Running(Wreck()->palette.get()));
  EXPECT_TRUE(Running(Wreck()->wheelParent->transform()->GetChild(0)->gameObject()));
  Seconds(8);
  EXPECT_EQ(crushed, 0);
  EXPECT_GT(bin->missed, 3);
  // Those already past the press may still reach the bin, no later one.
  const float press = Press()->transform()->position().z - 1.0f;
  int past = 0;
  for (PaletteItem* item : engine::FindObjectsOfType<PaletteItem>())
    past += item->transform()->position().z < press;
  const int missed = bin->missed;
  Hold();
  Seconds(8);
  Lift();
  EXPECT_GT(crushed, 4);
  EXPECT_EQ(Head()->crushedItems, crushed);
  EXPECT_LE(bin->missed, missed + past);
}

TEST_F(WreckMiniGameTest, TheStopEndsTheSpawningAndParksThePress) {
  Start();
  Seconds(2);
  Hold();
  Seconds(0.5f);
  Wreck()->StopMiniGame();
  RunFrames(2);
  const int spawned = Spawner()->spawned;
  EXPECT_GT(spawned, 0);
  EXPECT_FALSE(Press()->started);
  EXPECT_FALSE(Running(Wreck()->palette.get()));
  EXPECT_FALSE(Running(Wreck()->wheelParent->transform()->GetChild(1)->gameObject()));
  // The unarmed head goes home at a tenth of the way per frame, finger or not.
  const float gap = RestY() - HeadY();
  ASSERT_GT(gap, 0.5f);
  RunFrames(1);
  EXPECT_NEAR((RestY() - HeadY()) / gap, 0.9f, 1e-3f);
  Seconds(4);
  Lift();
  EXPECT_EQ(Spawner()->spawned, spawned);
  EXPECT_NEAR(HeadY(), RestY(), 1e-3f);
}

TEST_F(WreckMiniGameTest, AGameStoppedInItsFirstSecondNeverArmsThePress) {
  Start();
  Seconds(0.5f);
  Wreck()->StopMiniGame();
  Hold();
  Seconds(1.0f);
  EXPECT_FALSE(Press()->started);
  EXPECT_FLOAT_EQ(HeadY(), RestY());
  Lift();
}

}  // namespace
}  // namespace game::test
