/*
 * Checks how money and coin icons burst onto the screen and fly to their counters, with the
 * balance rising by one as an icon arrives. A batch shows pooled icons one per frame and queues
 * them; after a wait a mover empties the queue, and the icons return to the pool hidden. The tests
 * watch the length of that queue to tell when icons appear and take off. Pools, targets and
 * balance must be assigned before the first frame, in which the spawner gathers its icons.
 */
#include <algorithm>

#include "EconomyFixture.h"
#include "content/UiBuild.h"
#include "engine/render/Camera.h"
#include "game/economy/IMiniGameBalance.h"
#include "game/economy/UIMoneySpawner.h"

namespace game::test {
namespace {

using content::Rect;

// A mini-game's money label, as far as the spawner sees it.
class TestBalance : public Behaviour, public IMiniGameBalance {
 public:
  int total = 0;
  // One entry per call, on the same clock as the take-off times, so the two lists can be compared
  // index by index.
  std::vector<double> at;
  void IncreaseBalance(int32_t amount) override {
    total += amount;
    at.push_back(engine::Time::timeAsDouble());
  }
};

// A screen-space canvas with the spawner, two icon pools and the two counters.
struct UIMoneySpawnerTest : EconomyTest {
  UIMoneySpawner* spawner = nullptr;
  Transform* cashCounter = nullptr;
  Transform* coinCounter = nullptr;
  TestBalance* balance = nullptr;

  void Build(int moneyIcons, int coinIcons) {
    GameObject* canvas = content::MakeCanvas("GameCanvas");
    GameObject* root = content::MakeWidget("MoneySpawner", canvas->transform(), Rect::Stretch());
    spawner = root->AddComponent<UIMoneySpawner>();
    // The counters are anchored to opposite upper corners and end up 780 apart on a canvas 1080
    // wide, far enough to tell which one an icon flew to.
    cashCounter =
        content::MakeWidget("Cash", canvas->transform(), Rect::At({0, 1}, {150, -80}, {200, 80}))
            ->transform();
    coinCounter =
        content::MakeWidget("Coins", canvas->transform(), Rect::At({1, 1}, {-150, -80}, {200, 80}))
            ->transform();
    auto pool = [&](const char* name, int n) {
      Transform* parent =
          content::MakeWidget(name, canvas->transform(), Rect::Stretch())->transform();
      for (int i = 0; i < n; ++i) {
        engine::Image* icon = content::MakeImage(
            "Icon", parent, Rect::At({0.5f, 0.5f}, {0, 0}, {90, 90}), engine::Color::white, "cash");
        // Inactive icons count as free. The scale stays at 1 here, so a later 0.8 must have come
        // from the spawner.
        icon->gameObject()->SetActive(false);  // the scene's own size: 1, not yet 0.8
      }
      return parent;
    };
    spawner->poolParent = pool("MoneyPool", moneyIcons);
    spawner->coinPoolParent = pool("CoinPool", coinIcons);
    spawner->endTargetTransform = cashCounter;
    spawner->endCoinTargetTransform = coinCounter;
    balance = GameObject::Create("Balance")->AddComponent<TestBalance>();
    spawner->miniGameBalance = balance;
    // Runs the spawner's Start, which fills its pool lists from the parents set above; before this
    // frame they are not ready for a batch.
    RunFrames(1);
  }
  int ActiveIcons(const std::vector<Ref<GameObject>>& pool) const {
    return static_cast<int>(std::count_if(
        pool.begin(), pool.end(), [](const Ref<GameObject>& g) { return g->activeSelf(); }));
  }
};

TEST_F(UIMoneySpawnerTest, ABatchBurstsAroundTheCentreFliesAndRaisesTheBalanceOncePerIcon) {
  Build(8, 4);
  EXPECT_FLOAT_EQ(spawner->offsetValue, 270.0f);  // a quarter of 1080
  ASSERT_EQ(spawner->moneyPoolObjects.size(), 8u);
  spawner->SpawnMoneyCaller(nullptr, 5);
  EXPECT_EQ(ActiveIcons(spawner->moneyPoolObjects), 0);  // nothing shows before the first wait
  std::vector<int> shown;
  std::vector<double> takeOff;
  std::size_t queued = 0;
  // Eighty frames, about 1.3 s, cover the five appearances, the wait of 0.3 s, the take-offs and
  // the last flight of 0.3 s.
  for (int f = 0; f < 80; ++f) {
    RunFrames(1);
    shown.push_back(ActiveIcons(spawner->moneyPoolObjects));
    // A longer queue means that an icon has just appeared, and its position is checked while it
    // still rests where it burst. A shorter one means a take-off, whose time is noted.
    if (spawner->moneyToMoveObjects.size() > queued) {
      for (auto& icon : spawner->moneyToMoveObjects) {
        const Vector3 p = icon->transform()->position();
        EXPECT_LE(std::abs(p.x - 540.0f), 270.0f);
        EXPECT_LE(std::abs(p.y - 960.0f), 270.0f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
      }
    } else if (spawner->moneyToMoveObjects.size() < queued) {
      takeOff.push_back(engine::Time::timeAsDouble());
    }
    queued = spawner->moneyToMoveObjects.size();
  }
  EXPECT_EQ((std::vector<int>(shown.begin(), shown.begin() + 5)),
            (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(balance->total, 5);
  ASSERT_EQ(balance->at.size(), 5u);
  // A frame adds at most one time, so five entries also show that the icons leave in different
  // frames and not together.
  ASSERT_EQ(takeOff.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_GE(balance->at[i] - takeOff[i], 0.3 - 1e-6);
    // An arrival is noticed only on a frame, so it may come up to one frame (1/60 s) after the 0.3
    // s of flight.
    EXPECT_LE(balance->at[i] - takeOff[i], 0.3 + 1.0 / 60.0 + 1e-6);
  }
  // All back in the pool, at the size icons are shown at, under the spawner.
  for (auto& icon : spawner->moneyPoolObjects) {
    EXPECT_FALSE(icon->activeSelf());
    // Three of the eight icons were not needed and can still sit under their pool parent at scale
    // 1, so the size is checked only for those moved under the spawner.
    if (icon->transform()->parent() == spawner->transform()) {
      EXPECT_EQ(icon->transform()->localScale(), Vector3::one * 0.8f);
    }
  }
  EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticType::SelectionChange), 5u);
}

TEST_F(UIMoneySpawnerTest, MoneyAndCoinIconsFlyToTheirOwnCounters) {
  Build(4, 4);
  struct Case {
    bool coins;
    Transform* counter;
    Transform* other;
  } cases[] = {{false, cashCounter, coinCounter}, {true, coinCounter, cashCounter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    const auto& pool = c.coins ? spawner->coinPoolObjects : spawner->moneyPoolObjects;
    if (c.coins)
      spawner->SpawnCoinCaller(nullptr, 1);
    else
      spawner->SpawnMoneyCaller(nullptr, 1);
    Vector3 last;
    for (int f = 0; f < 60; ++f) {
      RunFrames(1);
      // The position is kept only while the icon is visible, so the last value is the one just
      // before it arrived and was hidden.
      if (pool[0]->activeSelf()) last = pool[0]->transform()->position();
    }
    EXPECT_LT(Vector3::Distance(last, c.counter->position()), 20.0f);
    EXPECT_GT(Vector3::Distance(last, c.other->position()), 500.0f);
    EXPECT_EQ(pool[0]->transform()->localScale(), Vector3::one * 0.8f);
  }
  // Both kinds raise the same balance by one.
  EXPECT_EQ(balance->total, 2);
}

TEST_F(UIMoneySpawnerTest, ABatchLargerThanThePoolStopsAndWaitsForTheNextMover) {
  Build(3, 0);
  spawner->SpawnMoneyCaller(nullptr, 5);
  RunSeconds(1.0f);
  // The batch runs out of icons after three and ends there without a mover, so the three stay on
  // screen and nothing is paid, even after a full second.
  EXPECT_EQ(ActiveIcons(spawner->moneyPoolObjects), 3);
  EXPECT_EQ(spawner->moneyToMoveObjects.size(), 3u);
  EXPECT_EQ(balance->total, 0);
  // A batch of none shows nothing but still sends a mover 0.3 s later.
  spawner->SpawnMoneyCaller(nullptr, 0);
  RunSeconds(0.25f);
  EXPECT_EQ(spawner->moneyToMoveObjects.size(), 3u);
  RunSeconds(1.0f);
  EXPECT_TRUE(spawner->moneyToMoveObjects.empty());
  EXPECT_EQ(ActiveIcons(spawner->moneyPoolObjects), 0);
  EXPECT_EQ(balance->total, 3);
}

TEST_F(UIMoneySpawnerTest, WithATargetIconsScatterAroundItsScreenXAndTheReferenceHeight) {
  // The camera has to exist before Build, because its frame is when the spawner picks up the
  // camera it later uses to convert world positions.
  GameObject* cam = GameObject::Create("Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  cam->transform()->set_position({0, 0, -10});
  GameObject* target = GameObject::Create("Target");
  target->transform()->set_position({2, -3, 0});
  GameObject* reference = GameObject::Create("Reference");
  reference->transform()->set_position({-1, 4, 0});
  Build(10, 0);
  spawner->targetTransform = reference->transform();
  ASSERT_EQ(spawner->_camera.get(), camera);
  const float x = camera->WorldToScreenPoint(target->transform()->position()).x;
  const float y = camera->WorldToScreenPoint(reference->transform()->position()).y;
  // The two heights must lie further apart than the scatter of 270, or icons spread around the
  // target's own height could pass too easily.
  ASSERT_GT(std::abs(y - camera->WorldToScreenPoint(target->transform()->position()).y), 300.0f);
  spawner->SpawnMoneyCaller(target->transform(), 10);
  // Ten icons appear one per frame, and the 0.3 s wait is about 18 frames, so after 11 frames all
  // ten are queued and none has left.
  RunFrames(11);
  ASSERT_EQ(spawner->moneyToMoveObjects.size(), 10u);
  for (auto& icon : spawner->moneyToMoveObjects) {
    const Vector3 p = icon->transform()->position();
    EXPECT_LE(std::abs(p.x - x), 270.0f);
    EXPECT_LE(std::abs(p.y - y), 270.0f);
  }
}

TEST_F(UIMoneySpawnerTest, AnEmptyPoolParentIsFilledFromItsTemplate) {
  GameObject* canvas = content::MakeCanvas("GameCanvas");
  spawner = content::MakeWidget("MoneySpawner", canvas->transform(), Rect::Stretch())
                ->AddComponent<UIMoneySpawner>();
  spawner->poolParent =
      content::MakeWidget("MoneyPool", canvas->transform(), Rect::Stretch())->transform();
  spawner->moneyIconTemplate = Prefab{
      "MoneyIcon", [](Transform* parent) {
        return content::MakeImage("MoneyIcon", parent, Rect::At({0.5f, 0.5f}, {0, 0}, {90, 90}),
                                  engine::Color::white, "cash")
            ->gameObject();
      }};
  // Six copies are made because the pool parent has no children of its own. The coin parent is
  // left unset, so that list stays empty.
  spawner->iconPoolSize = 6;
  RunFrames(1);
  ASSERT_EQ(spawner->moneyPoolObjects.size(), 6u);
  EXPECT_EQ(ActiveIcons(spawner->moneyPoolObjects), 0);
  EXPECT_TRUE(spawner->coinPoolObjects.empty());
  spawner->SpawnCoinCaller(nullptr, 2);  // no coin icons at all: nothing shows, nothing breaks
  RunSeconds(1.0f);
  EXPECT_TRUE(spawner->moneyToMoveObjects.empty());
}

}  // namespace
}  // namespace game::test
