/*
 * Tests how a CameraBrain picks one of several virtual cameras and moves the real camera to it, by
 * a cut or a blend. Tests change priorities, activation or targets, run frames and then read the
 * camera's pose and field of view, because the brain applies its choice during a frame.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace engine::test {
namespace {

class CameraBrainTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SetUpCamera();
  }
  // Separate from SetUp because a test that resets the world in a loop needs a new camera and
  // brain each time; the old pointers are dead by then.
  void SetUpCamera() {
    cam = MakeCamera();
    brain = cam->gameObject()->AddComponent<CameraBrain>();
  }
  VirtualCamera* MakeVcam(const std::string& name, Vector3 position, int priority) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    auto* v = go->AddComponent<VirtualCamera>();
    // Set after the component is already active, which works because the brain compares priorities
    // when a frame runs.
    v->priority = priority;
    return v;
  }
  Vector3 CamPos() const { return cam->transform()->position(); }

  Camera* cam = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, HigherPriorityWinsWithAnEasedTwoSecondBlend) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0}, 10);
  VirtualCamera* b = MakeVcam("B", {10, 0, 0}, 5);
  a->fieldOfView = 40.0f;
  b->fieldOfView = 80.0f;
  GameObject* target = GameObject::Create("Target");
  target->transform()->set_position({10, 0, 10});
  b->follow = target->transform();
  // Puts B at (10, 0, 10) + (0, 0, -10) = (10, 0, 0), the same place it was created at.
  b->followOffset = {0, 0, -10};

  RunFrames(1);  // the first activation cuts
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CamPos(), {0, 0, 0}));
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);

  b->priority = 20;
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  // The first frame of the blend still shows A's pose.
  EXPECT_TRUE(Near(CamPos(), {0, 0, 0}));

  Advance(0.5f);  // a quarter through: eased in, behind a linear blend's 2.5
  // Smoothstep at t = 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(CamPos().x, 10.0f * 0.15625f, 1e-2f);

  // B keeps following during the blend: the halfway pose is between A and B's new pose.
  target->transform()->set_position({10, 4, 10});
  Advance(0.5f);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(Near(CamPos(), {5, 2, 0}, 1e-2f));
  EXPECT_NEAR(cam->fieldOfView, 60.0f, 1e-2f);

  Advance(1.0f);
  RunFrames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CamPos(), {10, 4, 0}));
  EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyActivatedAndZeroBlendCuts) {
  VirtualCamera* a = MakeVcam("A", {0, 0, 0}, 10);
  VirtualCamera* b = MakeVcam("B", {10, 0, 0}, 10);
  // The blend time belongs to the camera being switched to: going to A cuts, while going to B uses
  // the default.
  a->blendInTime = 0.0f;
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);

  std::vector<std::string> switches;
  // Connected after the first activation, so the log starts with a switch that has a camera to
  // come from.
  brain->cameraActivated.ConnectForever([&](VirtualCamera* to, VirtualCamera* from) {
    switches.push_back(from->name() + ">" + to->name());
  });
  // Switching it off and on makes A the most recently activated, which wins the tie.
  a->set_enabled(false);
  a->set_enabled(true);
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(CamPos(), {0, 0, 0}));

  // Deactivating the winner hands over to the other, blending with the default time.
  a->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(switches, (std::vector<std::string>{"B>A", "A>B"}));
}

TEST_F(CameraBrainTest, FollowOffsetInTargetOrWorldSpace) {
  struct Case {
    FollowOffsetSpace space;
    Vector3 expected;
  };
  // Target at (5, 0, 5) turned 90 degrees right: its back (-z) is world -x.
  for (const Case& c :
       {Case{FollowOffsetSpace::Target, {1, 2, 5}}, Case{FollowOffsetSpace::World, {5, 2, 1}}}) {
    SCOPED_TRACE(static_cast<int>(c.space));
    World::Get().Reset(true);
    SetUpCamera();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPositionAndRotation({5, 0, 5}, Quaternion::Euler(0, 90, 0));
    VirtualCamera* v = MakeVcam("V", {}, 10);
    v->follow = target->transform();
    v->lookAt = target->transform();
    v->followOffset = {0, 2, -4};
    v->offsetSpace = c.space;
    RunFrames(1);
    EXPECT_TRUE(Near(CamPos(), c.expected));
    Vector3 toTarget = (Vector3(5, 0, 5) - c.expected).normalized();
    EXPECT_TRUE(Near(cam->transform()->forward(), toTarget));

    target->transform()->Translate({0, 0, 3}, Space::World);
    RunFrames(1);
    // One frame is enough to catch up fully, so following has no lag here.
    EXPECT_TRUE(Near(CamPos(), c.expected + Vector3(0, 0, 3)));
  }
}

}  // namespace
}  // namespace engine::test
