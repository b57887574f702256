#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/FrameBudget.h"
#include "engine/render/Light.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"

namespace engine::test {
namespace {

using RenderSettingsTest = RenderTest;

TEST_F(RenderSettingsTest, FogFactorByModeAndDistance) {
  RenderSettings::SetFogDistances(10.0f, 30.0f);
  EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20.0f), 0.0f);  // fog is off by default
  RenderSettings::set_fog(true);
  EXPECT_FLOAT_EQ(RenderSettings::FogFactor(5.0f), 0.0f);
  EXPECT_FLOAT_EQ(RenderSettings::FogFactor(20.0f), 0.5f);
  EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50.0f), 1.0f);
  RenderSettings::set_fogMode(FogMode::Exponential);
  RenderSettings::set_fogDensity(0.1f);
  EXPECT_NEAR(RenderSettings::FogFactor(10.0f), 1.0f - std::exp(-1.0f), 1e-5f);
  EXPECT_THROW(RenderSettings::SetFogDistances(30.0f, 10.0f), std::invalid_argument);
  EXPECT_THROW(RenderSettings::set_fogDensity(-1.0f), std::invalid_argument);
  RenderSettings::Reset();
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300.0f);
}

TEST_F(RenderSettingsTest, ActiveLightsShineAlongTheirForwardAxis) {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->set_rotation(Quaternion::Euler(90, 0, 0));
  Light* light = sun->AddComponent<Light>();
  Light* off = GameObject::Create("Off")->AddComponent<Light>();
  off->set_enabled(false);
  EXPECT_EQ(Light::activeLights(), std::vector<Light*>{light});
  EXPECT_TRUE(Near(light->direction(), Vector3::down));
}

// Blocks of frames over the budget turn the effects down until the player sets the
// switch again; a long load among cheap frames, cheap blocks and switched-off effects
// never do.
TEST_F(RenderSettingsTest, FramesOverTheBudgetReduceTheEffectsUntilTheSwitchIsSetAgain) {
  constexpr double kSlow = FrameBudget::kBudget * 1.5;
  constexpr double kFast = FrameBudget::kBudget * 0.9;
  struct Case {
    const char* what;
    bool effects;
    std::vector<double> frames;
    bool reduced;
  };
  auto block = [](double work, int n = FrameBudget::kBlock) {
    return std::vector<double>(static_cast<std::size_t>(n), work);
  };
  // One long load among frames within budget counts as a quarter second only.
  std::vector<double> loaded = block(kFast, FrameBudget::kBlock - 1);
  loaded.push_back(5.0);
  // Every frame a stall: far too slow for the effects.
  const std::vector<double> crawling = block(1.0);
  const Case cases[] = {
      {"a slow block", true, block(kSlow), true},
      {"a block within budget", true, block(kFast), false},
      {"one frame short of a block", true, block(kSlow, FrameBudget::kBlock - 1), false},
      {"one long load among fast frames", true, loaded, false},
      {"every frame a stall", true, crawling, true},
      {"effects already off", false, block(kSlow), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderSettings::set_effects(c.effects);
    FrameBudget budget;
    int reductions = 0;
    for (double f : c.frames) reductions += budget.AddFrame(f);
    EXPECT_EQ(RenderSettings::reduced(), c.reduced);
    EXPECT_EQ(reductions, c.reduced ? 1 : 0);
    EXPECT_EQ(RenderSettings::effectsShown(), c.effects && !c.reduced);
  }
  // Once reduced, further slow blocks change nothing; the player's switch brings the
  // effects back.
  RenderSettings::set_effects(true);
  FrameBudget budget;
  int reductions = 0;
  for (int k = 0; k < 3; ++k)
    for (double f : block(kSlow)) reductions += budget.AddFrame(f);
  EXPECT_EQ(reductions, 1);
  RenderSettings::set_effects(true);
  EXPECT_FALSE(RenderSettings::reduced());
  EXPECT_TRUE(RenderSettings::effectsShown());
}

}  // namespace
}  // namespace engine::test
