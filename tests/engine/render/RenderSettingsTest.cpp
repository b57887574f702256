#include <gtest/gtest.h>

#include "RenderFixture.h"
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

}  // namespace
}  // namespace engine::test
