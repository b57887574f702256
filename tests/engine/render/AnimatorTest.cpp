/*
 * Drives an Animator through small state machines and checks the state it is in and the values its
 * clips write to the object. The fixture builds a door with three states; tests set parameters,
 * advance time and look at the result, since transitions are taken while frames run. Further tests
 * cover rejected controllers, clips that write to child objects, and the curves on their own.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"

namespace engine::test {
namespace {

// Idle (looping) slides x from 0 to 1 over a second; "Open" triggers Opening, which
// grows the scale to 2 in half a second and then rests in Open; the "Closed" bool
// sends Open back to Idle.
class AnimatorTest : public RenderTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the objects below are created in the world it prepares.
    RenderTest::SetUp();
    auto idle = std::make_shared<AnimationClip>("Idle");
    idle->LocalPosition("", {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
    auto opening = std::make_shared<AnimationClip>("Opening");
    opening->LocalScale("", {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}});
    auto machine = std::make_shared<AnimatorController>();
    machine->AddState("Idle", idle, true);
    machine->AddState("Opening", opening);
    machine->AddState("Open");
    machine->AddTransition("Idle", "Opening").OnTrigger("Open");
    // Exit time is a fraction of the clip, not seconds: Opening lasts 0.5 s, and the test below
    // finds Open after 0.55 s.
    machine->AddTransition("Opening", "Open").AfterExitTime(1.0f);
    machine->AddTransition("Open", "Idle").WhenBool("Closed", true);
    controller = machine;
    animator = GameObject::Create("Door")->AddComponent<Animator>();
    animator->set_controller(controller);
  }
  Vector3 Position() const { return animator->transform()->localPosition(); }
  Vector3 Scale() const { return animator->transform()->localScale(); }

  // Kept so that a test can check that a rejected controller did not replace this one.
  std::shared_ptr<const AnimatorController> controller;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeMovesOn) {
  Advance(1.5f);  // looping: 1.5 s in reads as 0.5 s
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_NEAR(Position().x, 0.5f, 1e-3f);

  animator->SetTrigger("Open");
  // Withdrawn before a frame has run, so the trigger has no effect.
  animator->ResetTrigger("Open");
  RunFrames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));

  animator->SetTrigger("Open");
  RunFrames(1);
  EXPECT_TRUE(animator->IsInState("Opening"));
  Advance(0.25f);
  // Halfway through the half-second clip: 1 + 0.25 / 0.5 = 1.5.
  EXPECT_NEAR(Scale().x, 1.5f, 1e-3f);
  Advance(0.3f);
  EXPECT_TRUE(animator->IsInState("Open"));
  // Open has no clip, so the last scale written by Opening stays.
  EXPECT_NEAR(Scale().x, 2.0f, 1e-3f);

  animator->SetBool("Closed", true);
  EXPECT_TRUE(animator->GetBool("Closed"));
  RunFrames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // The trigger was used up by the first transition: Idle stays put.
  RunFrames(3);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(problems.empty());
}

TEST_F(AnimatorTest, BoolHoldsTheStateUntilTrue) {
  // Play jumps straight to the state, with no trigger or transition involved.
  animator->Play("Open");
  RunFrames(5);
  EXPECT_TRUE(animator->IsInState("Open"));
  animator->SetBool("Closed", false);
  RunFrames(5);
  EXPECT_TRUE(animator->IsInState("Open"));
  animator->SetBool("Closed", true);
  RunFrames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, DisablingStopsItAndEnablingStartsOver) {
  Advance(0.25f);
  animator->set_enabled(false);
  Advance(0.5f);
  // The 0.5 s spent disabled moves neither the pose nor the state time.
  EXPECT_NEAR(Position().x, 0.25f, 1e-3f);
  EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-3f);

  animator->SetTrigger("Open");
  animator->set_enabled(true);  // back to the default state, parameters reset
  RunFrames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // Counted from the restart: two frames of 1/60 s, without the earlier 0.25 s. The trigger set
  // while disabled was dropped as well.
  EXPECT_NEAR(animator->stateTime(), 2.0f / 60.0f, 1e-4f);

  animator->keepStateOnDisable = true;
  animator->SetTrigger("Open");
  // One frame takes the trigger and enters Opening, so there is a state other than the default to
  // preserve.
  RunFrames(1);
  animator->gameObject()->SetActive(false);
  animator->gameObject()->SetActive(true);
  EXPECT_TRUE(animator->IsInState("Opening"));
}

TEST_F(AnimatorTest, BadNamesAreReportedAndBadMachinesRejected) {
  animator->SetTrigger("Nope");
  animator->SetBool("Open", true);  // a trigger, not a bool
  animator->Play("Nowhere");
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_TRUE(animator->IsInState("Idle"));

  auto unknownState = std::make_shared<AnimatorController>();
  unknownState->AddState("A");
  // The missing state B is not noticed here; the check comes when the controller is assigned.
  unknownState->AddTransition("A", "B");
  EXPECT_THROW(animator->set_controller(unknownState), std::invalid_argument);
  auto twoTypes = std::make_shared<AnimatorController>();
  twoTypes->AddState("A");
  // One parameter name may not serve as both a trigger and a bool.
  twoTypes->AddTransition("A", "A").OnTrigger("X").WhenBool("X", true);
  EXPECT_THROW(animator->set_controller(twoTypes), std::invalid_argument);
  auto undeclared = std::make_shared<AnimatorController>();
  undeclared->AddState("A");
  // OnTrigger and WhenBool work without declaring their parameter, but this numeric condition is
  // refused when Speed is undeclared.
  undeclared->AddTransition("A", "A").When("Speed", AnimatorConditionMode::Greater, 1.0f);
  EXPECT_THROW(animator->set_controller(undeclared), std::invalid_argument);
  EXPECT_EQ(animator->controller(), controller);  // left as it was
}

TEST_F(AnimatorTest, ClipsWriteMaterialsBlendShapesAndActiveFlags) {
  GameObject* lid = GameObject::Create("Lid", animator->transform());
  auto* renderer = lid->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>();
  renderer->set_sharedMaterial(shared);
  renderer->AddBlendShape("Bulge");
  GameObject* spark = GameObject::Create("Spark", lid->transform());
  spark->SetActive(false);

  // Paths are relative to the animator's object, with a slash between levels. The track for
  // Missing finds no object and must not stop the other tracks.
  auto clip = std::make_shared<AnimationClip>("Flash");
  clip->MaterialFloat("Lid", "_Fade", {{0, 0}, {1, 1}})
      .BlendShapeWeight("Lid", "Bulge", {{0, 0}, {1, 100}})
      .Active("Lid/Spark", {{0, false}, {0.5f, true}})
      .LocalPosition("Missing", {{0, {}}});
  auto machine = std::make_shared<AnimatorController>();
  machine->AddState("Flash", clip);
  animator->set_controller(machine);

  Advance(0.25f);
  EXPECT_NEAR(renderer->sharedMaterial()->GetFloat("_Fade"), 0.25f, 1e-3f);
  EXPECT_NE(renderer->sharedMaterial(), shared);  // written to its own copy
  // A quarter of the way from 0 to 100. Index 0 is the one shape added above.
  EXPECT_NEAR(renderer->GetBlendShapeWeight(0), 25.0f, 1e-2f);
  // Flags do not blend: false holds until the key at 0.5 s, which the next advance to 0.75 s
  // passes.
  EXPECT_FALSE(spark->activeSelf());
  Advance(0.5f);
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_EQ(problems.size(), 1u);  // the missing path, once
}

TEST(AnimationCurveTest, InterpolationModes) {
  std::vector<Keyframe> keys{{0, 0}, {1, 1}, {2, 0}};
  AnimationCurve linear(keys), smooth(keys, CurveInterpolation::Smooth),
      step(keys, CurveInterpolation::Constant);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  EXPECT_LT(smooth.Evaluate(0.25f), 0.25f);  // eases out of the first key
  EXPECT_GT(smooth.Evaluate(0.9f), 0.9f);    // and flattens into the peak
  EXPECT_LE(smooth.Evaluate(1.1f), 1.0f);    // without swinging past it
  // Constant holds the value of the key at 1 right up to the key at 2.
  EXPECT_FLOAT_EQ(step.Evaluate(1.99f), 1.0f);
  // Outside the keys the curve keeps its end values instead of extrapolating.
  EXPECT_FLOAT_EQ(linear.Evaluate(-5), 0.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(5), 0.0f);
  EXPECT_FLOAT_EQ(linear.duration(), 2.0f);
  // Two keys at the same time are refused.
  EXPECT_THROW(AnimationCurve({{1, 0}, {1, 2}}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
