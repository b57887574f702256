/*
 * Runs small object trees through whole frames and compares the exact sequence of messages their
 * behaviours receive. Recorder, a shared helper, writes "object:message" lines into a vector the
 * test owns, while Spawner, NoStart and Counter cover creation during Update, a class without its
 * own Start, and fixed steps. A test that logs hands over its pointer either after AddComponent,
 * which misses Awake and OnEnable, or inside a build, where waking is held back until the build
 * ends. Refs and finds show when destroyed or inactive objects stop being visible.
 */
#include "CoreFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Prefab.h"

namespace engine::test {
namespace {

using Log = std::vector<std::string>;

TEST_F(CoreTest, AddComponentOutsideABuildRunsAwakeAndOnEnableAtOnceAndStartBeforeFirstUpdate) {
  Log log;
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->log = &log;  // set after Awake ran: only later messages are recorded
  EXPECT_TRUE(log.empty());
  RunFrames(2);
  // Start comes once, in frame 1 ahead of that frame's Update; frame 2 adds just Update and
  // LateUpdate.
  EXPECT_EQ(log, (Log{"A:Start", "A:Update", "A:LateUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(CoreTest, InstantiateSetsFieldsBeforeAwakeAndNamesTheClone) {
  Log log;
  // The builder calls its root "root", yet the first message already reads "Piece(Clone)": the
  // clone is renamed before anything wakes. The log pointers are set while waking is held back, so
  // Awake is recorded here, unlike after a plain AddComponent.
  Prefab prefab{"Piece", [&log](Transform* parent) {
                  auto* root = GameObject::Create("root", parent);
                  root->AddComponent<Recorder>()->log = &log;
                  auto* child = GameObject::Create("child", root->transform());
                  child->AddComponent<Recorder>()->log = &log;
                  return root;
                }};
  GameObject* clone = Instantiate(prefab);
  EXPECT_EQ(clone->name(), "Piece(Clone)");
  // Waking goes object by object: the root gets both Awake and OnEnable before the child gets its
  // Awake.
  EXPECT_EQ(log,
            (Log{"Piece(Clone):Awake", "Piece(Clone):OnEnable", "child:Awake", "child:OnEnable"}));
  log.clear();
  RunFrames(1);
  // Within a frame the order is by phase instead: both Starts, then both Updates, then both
  // LateUpdates, parent first in each.
  EXPECT_EQ(log, (Log{"Piece(Clone):Start", "child:Start", "Piece(Clone):Update", "child:Update",
                      "Piece(Clone):LateUpdate", "child:LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectsWakeOnFirstActivationAndDisabledBehavioursStartWhenEnabled) {
  Log log;
  GameObject* go;
  Recorder* r;
  {
    // The scope must still be open when SetActive(false) runs; outside it, AddComponent would have
    // woken the behaviour at once and left no first activation to test.
    BuildScope scope;
    go = GameObject::Create("A");
    r = go->AddComponent<Recorder>();
    r->log = &log;
    go->SetActive(false);
  }
  RunFrames(1);
  EXPECT_TRUE(log.empty());
  // Disabled before the activation, so that Awake shows up alone and OnEnable has to come from the
  // later set_enabled(true).
  r->set_enabled(false);
  go->SetActive(true);  // Awake runs even while disabled; no OnEnable, no Start
  RunFrames(1);
  EXPECT_EQ(log, (Log{"A:Awake"}));
  r->set_enabled(true);
  RunFrames(1);
  EXPECT_EQ(log, (Log{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(CoreTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
  Log log;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>()->log = &log;
  RunFrames(1);
  // Frame 1 has used up Start, so what follows also shows that reactivation does not bring a
  // second one.
  log.clear();
  parent->SetActive(false);
  // The child's own flag is untouched; it is the state combined with its ancestors that turns
  // false.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  RunFrames(1);
  parent->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(log, (Log{"C:OnDisable", "C:OnEnable", "C:Update", "C:LateUpdate"}));
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsThenReadNull) {
  Log log;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>()->log = &log;
  Ref<GameObject> refParent = parent;
  Ref<Recorder> refRec = child->GetComponent<Recorder>();
  RunFrames(1);
  log.clear();
  Object::Destroy(parent);
  EXPECT_TRUE(refParent);  // still there during the frame
  EXPECT_TRUE(refRec);
  RunFrames(1);  // the frame goes on as usual, then the tree leaves at its end
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refRec);
  // Update and LateUpdate still arrive after Destroy was called, and OnDisable precedes OnDestroy.
  EXPECT_EQ(log, (Log{"C:Update", "C:LateUpdate", "C:OnDisable", "C:OnDestroy"}));
}

TEST_F(CoreTest, DelayedDestroyWaitsForGameTime) {
  auto* go = GameObject::Create("A");
  Ref<GameObject> ref = go;
  Object::Destroy(go, 0.5f);
  // 0.45 s is short of the 0.5 s delay; the next advance makes 0.55 s, which is past it.
  Advance(0.45f);
  EXPECT_TRUE(ref);
  Advance(0.1f);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, ARefToAReusedSlotStaysNull) {
  auto* a = GameObject::Create("A");
  Ref<GameObject> ref = a;
  Object::Destroy(a);
  RunFrames(1);
  for (int i = 0; i < 10; ++i) GameObject::Create("B");  // reuses freed slots
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, FindsSeeActiveObjectsOnlyAndGetComponentInChildrenSkipsInactive) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root->transform());
  auto* b = GameObject::Create("B", a->transform());
  b->AddComponent<Recorder>();
  b->set_tag("Enemy");
  EXPECT_EQ(GameObject::Find("B"), b);
  EXPECT_EQ(GameObject::Find("Root/A/B"), b);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), b);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
  // A alone is switched off; B drops out of the finds because an ancestor is inactive.
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(root->transform()->Find("A/B"), b->transform());  // Transform::Find sees inactive

  // A tree destroyed this frame is gone for the finds at once, inactive parts too.
  a->SetActive(true);
  Object::Destroy(root);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Recorder>(true).empty());
  EXPECT_EQ(GameObject::Find("B"), nullptr);
}

struct Spawner : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Update() override {
    // True in the first frame alone, so one object is made, and from inside an Update.
    if (Time::frameCount() == 1) {
      auto* go = GameObject::Create("Late");
      // Awake and OnEnable have run by the time the pointer is set, which is why the log later
      // begins with Start.
      go->AddComponent<Recorder>()->log = log;
    }
  }
};

TEST_F(CoreTest, ABehaviourMadeDuringUpdateStartsInTheNextFrame) {
  Log log;
  GameObject::Create("S")->AddComponent<Spawner>()->log = &log;
  RunFrames(1);
  EXPECT_TRUE(log.empty());
  RunFrames(1);
  EXPECT_EQ(log, (Log{"Late:Start", "Late:Update", "Late:LateUpdate"}));
}

// Overrides Update but not Start. It writes through log unchecked, so the pointer must be set
// before its first Update.
struct NoStart : Behaviour {
  Log* log = nullptr;
  void Update() override { log->push_back("NoStart:Update"); }
};

// A class that keeps the empty Start counts as started once it is enabled, and still
// ticks from the next frame; one with its own Start starts in the next frame as ever.
TEST_F(CoreTest, ABehaviourWithoutAStartOfItsOwnIsStartedOnceEnabled) {
  Log log;
  GameObject* go;
  NoStart* plain;
  Recorder* own;
  {
    BuildScope scope;
    go = GameObject::Create("A");
    plain = go->AddComponent<NoStart>();
    plain->log = &log;
    own = go->AddComponent<Recorder>();
    own->log = &log;
    // Disabled inside the build, so the end of the scope does not enable it and started() can
    // first be seen false.
    plain->set_enabled(false);
  }
  EXPECT_FALSE(plain->started());
  EXPECT_FALSE(own->started());
  // Enabling is enough for the class without a Start; Recorder stays unstarted until a frame runs
  // its Start.
  plain->set_enabled(true);
  EXPECT_TRUE(plain->started());
  EXPECT_FALSE(own->started());
  RunFrames(1);
  EXPECT_TRUE(own->started());
  EXPECT_EQ(
      log, (Log{"A:Awake", "A:OnEnable", "A:Start", "NoStart:Update", "A:Update", "A:LateUpdate"}));
}

struct Counter : Behaviour {
  int fixed = 0, updates = 0;
  float fixedDt = 0;
  void FixedUpdate() override {
    ++fixed;
    // Read inside the fixed step, where deltaTime gives the length of the step, not of the frame.
    fixedDt = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

TEST_F(CoreTest, FixedStepsRunAtFiftyHertzWithTheFixedDeltaTime) {
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  RunFrames(60);  // one second
  EXPECT_EQ(c->updates, 60);
  // 1 s / 0.02 s gives 50 steps; one either way is allowed for where the last step falls.
  EXPECT_NEAR(c->fixed, 50, 1);
  EXPECT_FLOAT_EQ(c->fixedDt, 0.02f);
}

TEST_F(CoreTest, DisablingABehaviourStopsItsTicksButNotItsObject) {
  auto* c = GameObject::Create("C")->AddComponent<Counter>();
  RunFrames(2);
  c->set_enabled(false);
  RunFrames(3);
  // Two frames ran before the disable; the three after it add nothing.
  EXPECT_EQ(c->updates, 2);
  EXPECT_FALSE(c->isActiveAndEnabled());
}

}  // namespace
}  // namespace engine::test
