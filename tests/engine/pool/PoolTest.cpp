/*
 * Exercises Pool against the real World: spawning, parking, reuse, delayed despawn, prewarming,
 * counts and reset. Instances are built by the coin and plain prefabs; coin's Probe components
 * write their callbacks to the fixture's log, while warnings and errors collect in problems. Game
 * time moves only through RunFrames, so delays and deferred destruction take effect when a test
 * asks for frames. The world is reset around each test, which keeps pools and objects from leaking
 * into the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/pool/Pool.h"

namespace engine::test {
namespace {

// Logs its pool notifications and activity changes as "name:event".
struct Probe : Behaviour, IPoolable {
  // Null means silent. The plain prefab leaves it null, so its probes add nothing to the log.
  std::vector<std::string>* log = nullptr;
  void Note(const std::string& what) {
    if (log) log->push_back(name() + ":" + what);
  }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnSpawned() override {
    // Records the activity at the moment of the call, which lets a test tell whether the
    // notification came before or after the object was switched on or off.
    Note(std::string("spawned ") + (gameObject()->activeInHierarchy() ? "active" : "inactive"));
  }
  void OnDespawned() override {
    Note(std::string("despawned ") + (gameObject()->activeInHierarchy() ? "active" : "inactive"));
  }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    // Reset comes before the handler is connected, so messages from clearing the old world do not
    // count as problems.
    World::Get().Reset(true);
    logConnection_ = Debug::OnMessage().Connect([this](const LogEntry& e) {
      if (e.type != LogType::Log) problems.push_back(e.message);
    });
  }
  // Coin probes hold a pointer to log, and disabling them writes to it. The world is therefore
  // emptied here, while the fixture's members still exist. The handler, which captures this, is
  // disconnected first.
  void TearDown() override {
    logConnection_.Disconnect();
    World::Get().Reset(true);
  }
  void RunFrames(int n) {
    // An eighth of a second is exact in binary, so frame times add up without rounding: four
    // frames are exactly 0.5 s.
    for (int i = 0; i < n; ++i) World::Get().Tick(0.125f);
  }
  std::size_t ObjectCount() const {
    std::size_t n = 0;
    // The list can hold null entries, which are not counted.
    for (GameObject* go : World::Get().allGameObjects()) n += go ? 1 : 0;
    return n;
  }

  // A coin with a sparkle child, both probed; the template puts it 1 up.
  Prefab coin{"coin", [this](Transform* parent) {
                GameObject* root = GameObject::Create("coin", parent);
                // The builder runs at spawn time, after the fixture is complete, so it may use log
                // although that member is declared further down.
                root->AddComponent<Probe>()->log = &log;
                GameObject* child = GameObject::Create("sparkle", root->transform());
                child->AddComponent<Probe>()->log = &log;
                root->transform()->set_localPosition({0, 1, 0});
                return root;
              }};
  Prefab plain{"plain", [](Transform* parent) {
                 GameObject* go = GameObject::Create("plain", parent);
                 go->AddComponent<Probe>();
                 return go;
               }};

  std::vector<std::string> log;
  std::vector<std::string> problems;

 private:
  Connection logConnection_;
};

TEST_F(PoolTest, DespawnParksAndSpawnReusesTheSameInstance) {
  Transform* holder = GameObject::Create("holder")->transform();
  GameObject* first = Pool::Spawn(coin, {1, 2, 3}, Quaternion::identity);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "coin(Clone)");
  EXPECT_TRUE(Pool::IsSpawned(first));
  Pool::Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(Pool::IsSpawned(first));
  EXPECT_EQ(first->transform()->parent(), Pool::Root());
  EXPECT_EQ(Pool::CountsOf(coin).active, 0);
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 1);

  // Taken while the coin is parked. A parked instance still counts as an object, so reusing it
  // leaves the total unchanged, while building a new one would raise it.
  const std::size_t objects = ObjectCount();
  Quaternion turned = Quaternion::Euler(0, 90, 0);
  GameObject* second = Pool::Spawn(coin, {4, 5, 6}, turned, holder);
  EXPECT_EQ(second, first);
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(second->transform()->parent(), holder);
  EXPECT_EQ(second->transform()->position(), Vector3(4, 5, 6));
  EXPECT_EQ(second->transform()->rotation(), turned);
  // The counts can be looked up by pool name as well as by prefab.
  EXPECT_EQ(Pool::CountsOf("coin").active, 1);
  EXPECT_EQ(Pool::CountsOf("coin").inactive, 0);

  // Without a placement it comes back where the template put it.
  Pool::Despawn(second);
  GameObject* third = Pool::Spawn(coin, holder);
  EXPECT_EQ(third, first);
  // The earlier placement at (4, 5, 6) must not survive the reuse.
  EXPECT_EQ(third->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_TRUE(problems.empty());
}

TEST_F(PoolTest, NotificationsReachTheInstanceAndItsChildren) {
  GameObject* go = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  // Parent comes before child, and the whole hierarchy is enabled before the first spawned call,
  // so OnSpawned can rely on active children.
  EXPECT_EQ(log,
            (std::vector<std::string>{"coin(Clone):enable", "sparkle:enable",
                                      "coin(Clone):spawned active", "sparkle:spawned active"}));
  log.clear();
  Pool::Despawn(go);
  // The mirror image: OnDespawned runs while the objects are still active, and disabling follows.
  EXPECT_EQ(log,
            (std::vector<std::string>{"coin(Clone):despawned active", "sparkle:despawned active",
                                      "coin(Clone):disable", "sparkle:disable"}));
  log.clear();
  Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  // A reused instance reports the same sequence as a newly built one.
  EXPECT_EQ(log,
            (std::vector<std::string>{"coin(Clone):enable", "sparkle:enable",
                                      "coin(Clone):spawned active", "sparkle:spawned active"}));
}

TEST_F(PoolTest, DelayedDespawnWaitsForGameTime) {
  GameObject* go = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  Pool::Despawn(go, 0.5f);
  // Three frames make 0.375 s, short of the 0.5 s delay; the fourth reaches it.
  RunFrames(3);
  EXPECT_TRUE(Pool::IsSpawned(go));
  RunFrames(1);
  EXPECT_FALSE(Pool::IsSpawned(go));
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 1);

  // A delayed despawn overtaken by a despawn and a new spawn must not take it back.
  go = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  Pool::Despawn(go, 0.25f);
  Pool::Despawn(go);
  // The same pointer comes back, so the pending request cannot be told apart by address. Its 0.25
  // s would run out within the four frames below.
  EXPECT_EQ(Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity), go);
  RunFrames(4);
  EXPECT_TRUE(Pool::IsSpawned(go));
}

TEST_F(PoolTest, DespawningAStrangerWarnsAndDestroysIt) {
  GameObject* stranger = GameObject::Create("stranger");
  Ref<GameObject> ref = stranger;
  Pool::Despawn(stranger);
  // Asserted rather than expected, because the next line indexes the vector.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("stranger"), std::string::npos);
  // Destruction has taken effect once a frame has run, and the Ref then reads null.
  RunFrames(1);
  EXPECT_EQ(ref.get(), nullptr);

  GameObject* go = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  Pool::Despawn(go);
  Pool::Despawn(go);  // twice: a warning, still parked
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 1);
}

TEST_F(PoolTest, DestroyAllInactiveAndDestroyedInstancesLeaveTheCounts) {
  GameObject* a = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  GameObject* b = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  GameObject* c = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  GameObject* d = Pool::Spawn(plain, {0, 0, 0}, Quaternion::identity);
  Ref<GameObject> parked = a;
  // Leaves two coins parked, c still out and d about to be destroyed without going through the
  // pool.
  Pool::Despawn(a);
  Pool::Despawn(b);
  Object::Destroy(d);
  RunFrames(1);
  EXPECT_EQ(Pool::DestroyAllInactive(), 2);
  EXPECT_EQ(Pool::CountsOf(coin).active, 1);
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 0);
  RunFrames(1);
  EXPECT_EQ(parked.get(), nullptr);
  // Nothing is parked any more and c is in use, so this has to build a new coin. That makes two
  // active coins in the statistics below.
  EXPECT_NE(Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity), c);
  const std::vector<Pool::Stats> stats = Pool::AllStats();
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0].name, "coin");
  EXPECT_EQ(stats[0].counts.active, 2);
  EXPECT_EQ(stats[1].name, "plain");
  EXPECT_EQ(stats[1].counts.active, 0);  // destroyed by hand
}

// The first spawn and despawn do the work of building the instance, so the second spawn measures
// pure reuse. The count is read directly on either side of that call, because the test macros may
// allocate themselves. The probe's text "spawned active" has 14 characters, which fits the
// small-string buffer of the common standard libraries.
TEST_F(PoolTest, SpawnFromAWarmPoolAllocatesNothing) {
  Transform* holder = GameObject::Create("holder")->transform();
  GameObject* go = Pool::Spawn(plain, {0, 0, 0}, Quaternion::identity, holder);
  RunFrames(1);  // its behaviour has started
  Pool::Despawn(go);
  const std::size_t before = AllocationCount();
  GameObject* again = Pool::Spawn(plain, {1, 2, 3}, Quaternion::identity, holder);
  const std::size_t after = AllocationCount();
  EXPECT_EQ(again, go);
  EXPECT_EQ(after - before, 0u);
}

TEST_F(PoolTest, PrewarmFillsThePoolQuietly) {
  Pool::Prewarm(coin, 3);
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 3);
  // Searching for "spawned" also matches "despawned", so neither notification may appear. Enable
  // and disable entries are allowed.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& s) { return s.find("spawned") != s.npos; }),
            0);
  const std::size_t objects = ObjectCount();
  Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 2);
}

TEST_F(PoolTest, ResetForgetsThePools) {
  GameObject* go = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  // Leaves a delayed despawn pending across the reset.
  Pool::Despawn(go, 1.0f);
  World::Get().Reset(true);
  EXPECT_EQ(Pool::CountsOf(coin).inactive, 0);
  EXPECT_TRUE(Pool::AllStats().empty());
  GameObject* fresh = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  ASSERT_NE(fresh, nullptr);
  Pool::Despawn(fresh, 0.25f);  // the despawn hook is back
  // Two frames make exactly the 0.25 s delay.
  RunFrames(2);
  EXPECT_FALSE(Pool::IsSpawned(fresh));
  EXPECT_EQ(fresh->transform()->parent(), Pool::Root());
}

TEST_F(PoolTest, ForEachInstanceListsLiveInstancesWithTheirState) {
  GameObject* out = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  GameObject* parked = Pool::Spawn(coin, {0, 0, 0}, Quaternion::identity);
  GameObject* leaving = Pool::Spawn(plain, {0, 0, 0}, Quaternion::identity);
  GameObject* gone = Pool::Spawn(plain, {0, 0, 0}, Quaternion::identity);
  Pool::Despawn(parked);
  Pool::Despawn(leaving, 5.0f);  // still out until its delay has passed
  Object::Destroy(gone);
  RunFrames(1);
  struct Seen {
    const GameObject* go;
    bool spawned;
    // An owned copy, so that the result does not depend on how long the callback's string_view
    // stays valid.
    std::string pool;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  auto collect = [&](const GameObject* go, bool spawned, std::string_view pool) {
    seen.push_back({go, spawned, std::string(pool)});
  };
  Pool::ForEachInstance(collect);
  EXPECT_EQ(seen, (std::vector<Seen>{
                      {out, true, "coin"}, {parked, false, "coin"}, {leaving, true, "plain"}}));

  // The visits go over a snapshot: despawning and spawning from the callback is safe.
  std::vector<const GameObject*> visited;
  // Traced: visiting out parks it and builds a new plain; visiting parked builds another; visiting
  // leaving parks it, and the spawn right after takes it back. The two new ones are not visited.
  Pool::ForEachInstance([&](const GameObject* go, bool spawned, std::string_view) {
    visited.push_back(go);
    if (spawned) Pool::Despawn(const_cast<GameObject*>(go));
    Pool::Spawn(plain, {0, 0, 0}, Quaternion::identity);
  });
  EXPECT_EQ(visited, (std::vector<const GameObject*>{out, parked, leaving}));
  seen.clear();
  Pool::ForEachInstance(collect);
  EXPECT_EQ(seen.size(), 5u);  // plain: the parked one handed out again, two new ones
}

TEST_F(PoolTest, TemplateWithoutBuilderIsAnError) {
  // A null builder yields a null result and one reported problem, not an exception.
  EXPECT_EQ(Pool::Spawn(Prefab{"empty", nullptr}, {0, 0, 0}, Quaternion::identity), nullptr);
  EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace engine::test
