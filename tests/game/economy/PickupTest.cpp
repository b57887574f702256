/*
 * Follows pick-ups from creation through collection to the end of their effect: a cash bundle goes
 * back to the pool, a coin is destroyed. Collection starts with a direct call that passes the
 * collector's transform, so no physics contact is needed. The tests then advance game time and
 * look just before and just after an expected change. The cash value is a static shared by the
 * bundles, so the first test sets it anew for each case.
 */
#include "EconomyFixture.h"
#include "content/Pickups.h"
#include "engine/core/Find.h"
#include "engine/pool/Pool.h"
#include "game/economy/Coin.h"
#include "game/economy/Feedback.h"

namespace game::test {
namespace {

using engine::Haptics;
using engine::HapticType;

struct PickupTest : EconomyTest {
  GameObject* collector = nullptr;
  void SetUp() override {
    EconomyTest::SetUp();
    collector = GameObject::Create("Collector");
    // Five units from the origin, where the pick-ups appear, so arriving here proves a real
    // flight.
    collector->transform()->set_position({3, 0, 4});
  }
  template <typename T>
  static GameObject* ModelOf(T* p) {
    return p->model.get();
  }
};

TEST_F(PickupTest, TheCashValueIsSixUntilABundleStartsThenTheTuningValue) {
  struct Case {
    int remote;  // -1: no remote value
    int expect;
  } cases[] = {{-1, 2}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    // Static, so the value left by the previous case must be overwritten; otherwise the second
    // case would begin at 2.
    Cash::_cashValue = 6;
    auto remote = std::make_unique<engine::MemoryRemoteConfig>();
    if (c.remote >= 0) remote->SetInt("_CashValue", c.remote);
    engine::RemoteConfig::Set(std::move(remote));
    // A new bundle each time: a bundle the pool hands out again does not start again.
    engine::Instantiate(content::CashBundle(), Vector3::zero, Quaternion::identity);
    EXPECT_EQ(Cash::_cashValue, 6);  // made, not yet started
    RunFrames(1);
    EXPECT_EQ(Cash::_cashValue, c.expect);
  }
}

TEST_F(PickupTest, ACollectedBundleFliesInHidesAndComesBackFreshFromThePool) {
  GameObject* go = engine::Pool::Spawn(content::CashBundle(), Vector3::zero, Quaternion::identity);
  RunFrames(1);
  auto* cash = go->GetComponent<Cash>();
  EXPECT_TRUE(go->CompareTag("Cash"));
  EXPECT_TRUE(ModelOf(cash)->activeSelf());
  EXPECT_FALSE(cash->collectParticle->activeSelf());
  std::vector<int> values;
  engine::Connection on = Cash::OnCashCollect.Connect([&](int v) { values.push_back(v); });

  cash->CollectCash(collector->transform());
  EXPECT_EQ(values, std::vector<int>{2});
  EXPECT_TRUE(go->CompareTag("Untagged"));
  EXPECT_TRUE(cash->collected);
  EXPECT_EQ(cash->collectPosition.get(), collector->transform());
  // At 0.2 s the bundle is still in flight and by 0.3 s it has landed. The model hides, the effect
  // shows and the haptic plays on landing, not at the call.
  RunSeconds(0.2f);
  EXPECT_TRUE(ModelOf(cash)->activeSelf());
  EXPECT_EQ(Haptics::PlayCount(HapticType::ImpactLight), 0u);
  RunSeconds(0.1f);
  EXPECT_LT(Vector3::Distance(go->transform()->position(), {3, 0, 4}), 1e-3f);
  EXPECT_FALSE(ModelOf(cash)->activeSelf());
  EXPECT_TRUE(cash->collectParticle->activeSelf());
  EXPECT_EQ(Haptics::PlayCount(HapticType::ImpactLight), 1u);
  // 2.1 s after the call the bundle is still out; by 2.4 s it is back in the pool.
  RunSeconds(1.8f);
  EXPECT_TRUE(engine::Pool::IsSpawned(go));
  RunSeconds(0.3f);
  EXPECT_FALSE(engine::Pool::IsSpawned(go));

  GameObject* again =
      engine::Pool::Spawn(content::CashBundle(), Vector3::zero, Quaternion::identity);
  // The checks below prove a reset only if the pool hands out the very object that was just used.
  ASSERT_EQ(again, go);
  EXPECT_TRUE(go->CompareTag("Cash"));
  EXPECT_FALSE(cash->collected);
  EXPECT_TRUE(ModelOf(cash)->activeSelf());
  EXPECT_FALSE(cash->collectParticle->activeSelf());
}

TEST_F(PickupTest, ACollectedCoinIsDestroyedAfterItsEffect) {
  GameObject* go = engine::Instantiate(content::CoinPickup(), Vector3::zero, Quaternion::identity);
  auto* coin = go->GetComponent<Coin>();
  engine::Ref<GameObject> ref = go;
  EXPECT_TRUE(go->CompareTag("Cash"));
  int raised = 0;
  engine::Connection on = Coin::OnCoinCollect.Connect([&] { ++raised; });
  coin->CollectCoin(collector->transform());
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(go->CompareTag("Untagged"));
  RunSeconds(0.3f);
  EXPECT_FALSE(ModelOf(coin)->activeSelf());
  EXPECT_TRUE(coin->collectParticle->activeSelf());
  EXPECT_EQ(Haptics::PlayCount(HapticType::ImpactMedium), 1u);
  // The coin still exists 3.2 s after the call and is gone by 3.4 s. The Ref reports that as null,
  // while the raw pointers must not be used any more.
  RunSeconds(2.9f);
  EXPECT_TRUE(ref.get());
  RunSeconds(0.2f);
  EXPECT_FALSE(ref.get());
}

TEST_F(PickupTest, HapticsFollowTheVibrationSetting) {
  GameManager* gm = engine::FindObjectOfType<GameManager>();
  ASSERT_NE(gm, nullptr);
  gm->VibrationMode = 0;
  FeedHaptic(HapticType::ImpactLight);
  EXPECT_EQ(Haptics::TotalPlayCount(), 0u);
  gm->VibrationMode = 1;
  FeedHaptic(HapticType::ImpactLight);
  EXPECT_EQ(Haptics::PlayCount(HapticType::ImpactLight), 1u);
}

}  // namespace
}  // namespace game::test
