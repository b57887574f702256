#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace engine::test {
namespace {

struct VisibilityLog : Behaviour {
  int shown = 0;
  int hidden = 0;
  void OnBecameVisible() override { ++shown; }
  void OnBecameInvisible() override { ++hidden; }
};

class VisibilityTest : public RenderTest {
 protected:
  // A unit box with a recorder on its object.
  VisibilityLog* MakeWatched(const std::string& name, Vector3 position) {
    renderer = MakeBox(name, position);
    return renderer->gameObject()->AddComponent<VisibilityLog>();
  }
  void Move(Vector3 p) { renderer->transform()->set_position(p); }
  MeshRenderer* renderer = nullptr;
};

TEST_F(VisibilityTest, MessagesOnceOnEnteringAndOnceOnLeavingTheFrustum) {
  struct Case {
    const char* name;
    Vector3 position;
    bool visible;
  };
  const Vector3 inFront{0, 0, 10}, behind{0, 0, -10};
  for (const Case& c : {Case{"in front", inFront, true}, Case{"behind", behind, false},
                        Case{"beyond the far plane", {0, 0, 2000}, false},
                        Case{"off to the side", {500, 0, 10}, false}}) {
    SCOPED_TRACE(c.name);
    World::Get().Reset(true);
    MakeCamera();
    VisibilityLog* log = MakeWatched("Box", c.position);
    EXPECT_FALSE(renderer->isVisible());  // before any frame

    RunFrames(3);
    EXPECT_EQ(renderer->isVisible(), c.visible);
    EXPECT_EQ(log->shown, c.visible ? 1 : 0);
    EXPECT_EQ(log->hidden, 0);

    Move(c.visible ? behind : inFront);
    RunFrames(3);
    EXPECT_EQ(renderer->isVisible(), !c.visible);
    EXPECT_EQ(log->shown, 1);
    EXPECT_EQ(log->hidden, c.visible ? 1 : 0);

    Move(c.position);
    RunFrames(3);
    EXPECT_EQ(renderer->isVisible(), c.visible);
    EXPECT_EQ(log->shown, c.visible ? 2 : 1);
    EXPECT_EQ(log->hidden, 1);
  }
}

TEST_F(VisibilityTest, AnyEnabledCameraThatDrawsTheLayerCounts) {
  MakeCamera();
  Camera* rear = MakeCamera("Rear", {}, Quaternion::Euler(0, 180, 0), false);
  VisibilityLog* log = MakeWatched("Box", {0, 0, -10});
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());

  rear->cullingMask = ~(1u << 3);
  renderer->gameObject()->set_layer(3);
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  renderer->gameObject()->set_layer(0);
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());

  rear->set_enabled(false);
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(log->shown, 2);
  EXPECT_EQ(log->hidden, 2);
}

// A view for the eye alone (countsForVisibility off) is drawn but makes nothing
// visible, watched or not; a camera left undrawn still sees for the game.
TEST_F(VisibilityTest, OnlyCamerasThatCountForVisibilitySeeWhetherDrawnOrNot) {
  Camera* game = MakeCamera();
  Camera* view = MakeCamera("View", {}, Quaternion::Euler(0, 180, 0), false);
  view->countsForVisibility = false;
  VisibilityLog* log = MakeWatched("Box", {0, 0, -10});  // behind the game camera
  MeshRenderer* quiet = MakeBox("Quiet", {0, 0, -10});
  RunFrames(2);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_FALSE(quiet->isVisible());
  EXPECT_EQ(log->shown, 0);
  const std::vector<Camera*> both = RenderWorld::CamerasInDrawOrder();
  EXPECT_EQ(both, (std::vector<Camera*>{game, view}));

  // The game camera hidden behind the view: still what the game sees by.
  game->drawn = false;
  Move({0, 0, 10});
  quiet->transform()->set_position({0, 0, 10});
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());
  EXPECT_TRUE(quiet->isVisible());
  EXPECT_EQ(log->shown, 1);
  EXPECT_EQ(RenderWorld::CamerasInDrawOrder(), (std::vector<Camera*>{view}));

  view->countsForVisibility = true;
  Move({0, 0, -10});
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());
  EXPECT_EQ(log->hidden, 0);
}

TEST_F(VisibilityTest, DisabledRendererHidesAndInactiveObjectsGetNoMessages) {
  MakeCamera();
  VisibilityLog* log = MakeWatched("Box", {0, 0, 10});
  RunFrames(1);
  renderer->set_enabled(false);
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(log->hidden, 1);
  renderer->set_enabled(true);
  RunFrames(1);
  EXPECT_EQ(log->shown, 2);

  renderer->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(log->hidden, 1);  // its behaviours are inactive too
  renderer->gameObject()->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(log->shown, 3);

  log->set_enabled(false);
  Move({0, 0, -10});
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(log->hidden, 1);
}

// A renderer nobody listens to is not walked by the pass, yet answers isVisible() by
// the same rule against every camera; a listener that joins later starts from that
// answer and hears the changes after it, and one that leaves stops the messages.
TEST_F(VisibilityTest, UnwatchedRenderersAnswerAndLateListenersHearChanges) {
  MakeCamera();
  Camera* rear = MakeCamera("Rear", {}, Quaternion::Euler(0, 180, 0), false);
  renderer = MakeBox("Box", {0, 0, -10});
  EXPECT_FALSE(renderer->isVisible());  // before any frame
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());  // seen by the rear camera
  rear->cullingMask = ~(1u << 3);
  renderer->gameObject()->set_layer(3);
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  renderer->gameObject()->set_layer(0);
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());
  renderer->set_enabled(false);
  EXPECT_FALSE(renderer->isVisible());
  renderer->set_enabled(true);
  renderer->gameObject()->SetActive(false);
  EXPECT_FALSE(renderer->isVisible());
  renderer->gameObject()->SetActive(true);
  rear->set_enabled(false);
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  Move({0, 0, 10});
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());

  auto* log = renderer->gameObject()->AddComponent<VisibilityLog>();
  EXPECT_TRUE(renderer->isVisible());
  RunFrames(1);
  EXPECT_EQ(log->shown, 0);  // it was visible already when the listener came
  Move({0, 0, -10});
  RunFrames(1);
  EXPECT_FALSE(renderer->isVisible());
  EXPECT_EQ(log->hidden, 1);
  Object::DestroyImmediate(log);
  Move({0, 0, 10});
  RunFrames(1);
  EXPECT_TRUE(renderer->isVisible());
}

TEST_F(VisibilityTest, DrawItemsListEnabledRenderersOnActiveObjects) {
  Camera* cam = MakeCamera();
  MeshRenderer* front = MakeBox("Front", {0, 0, 10});
  MeshRenderer* back = MakeBox("Back", {0, 0, -10});
  MakeBox("Off", {0, 0, 10})->set_enabled(false);
  MakeBox("Inactive", {0, 0, 10})->gameObject()->SetActive(false);
  auto shared = std::make_shared<Material>("Water");
  front->set_sharedMaterial(shared);
  front->instanceColor = Color::red;
  front->set_mesh(MeshKind::Sphere);

  auto all = RenderWorld::CollectDrawItems();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].renderer, front);
  EXPECT_EQ(all[0].material, shared.get());
  EXPECT_EQ(all[0].mesh->kind(), MeshKind::Sphere);
  EXPECT_EQ(all[0].color, Color::red);
  EXPECT_TRUE(Near(all[0].localToWorld.GetPosition(), {0, 0, 10}));
  EXPECT_EQ(all[1].renderer, back);

  auto seen = RenderWorld::CollectDrawItems(cam);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].renderer, front);
}

TEST_F(VisibilityTest, HooksComeBackOnceAfterEitherKindOfReset) {
  auto clip = std::make_shared<AnimationClip>("Slide");
  clip->LocalPosition("", {{0, {0, 0, 0}}, {10, {10, 0, 0}}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Slide", clip);
  for (bool clearHooks : {true, false}) {
    SCOPED_TRACE(clearHooks ? "Reset(true)" : "Reset(false)");
    World::Get().Reset(clearHooks);
    auto* animator = GameObject::Create("Mover")->AddComponent<Animator>();
    animator->set_controller(controller);
    Advance(1.0f);
    // Stepped once per frame: not left out, not doubled by a second set of hooks.
    EXPECT_NEAR(animator->stateTime(), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->transform()->position().x, 1.0f, 1e-3f);
  }
}

// The registry keeps creation order through removals in any order, and tearing a
// big scene down costs a few entries of work per renderer, not a search each.
TEST_F(VisibilityTest, RegistryKeepsCreationOrderAndTearsDownInLinearWork) {
  std::vector<MeshRenderer*> made;
  for (int i = 0; i < 6; ++i) made.push_back(MakeBox("R" + std::to_string(i), {0, 0, 10}));
  Object::DestroyImmediate(made[0]->gameObject());  // oldest
  Object::DestroyImmediate(made[5]->gameObject());  // newest
  Object::DestroyImmediate(made[2]->gameObject());  // in between
  EXPECT_EQ(RenderWorld::All<MeshRenderer>(),
            (std::vector<MeshRenderer*>{made[1], made[3], made[4]}));
  MeshRenderer* later = MakeBox("Later", {0, 0, 10});
  EXPECT_EQ(RenderWorld::All<MeshRenderer>(),
            (std::vector<MeshRenderer*>{made[1], made[3], made[4], later}));

  constexpr std::size_t kRenderers = 3000;
  for (std::size_t i = 0; i < kRenderers; ++i) MakeBox("Crowd", {0, 0, 10});
  const std::size_t before = RenderWorld::registryWork();
  World::Get().Reset();  // frees the oldest objects first
  EXPECT_TRUE(RenderWorld::All<MeshRenderer>().empty());
  EXPECT_LE(RenderWorld::registryWork() - before, 3 * kRenderers);
}

}  // namespace
}  // namespace engine::test
