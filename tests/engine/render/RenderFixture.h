#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine::test {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
      return ::testing::AssertionFailure()
             << actual << " is not within " << tolerance << " of " << expected;
  return ::testing::AssertionSuccess();
}

// A fresh world per test (hooks cleared, so each test also proves the render hooks
// come back by themselves), driven by hand at 60 frames a second.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    Screen::Reset();
    RenderSettings::Reset();
    Random::InitState(1234);
    logConnection_ = Debug::OnMessage().Connect([this](const LogEntry& e) {
      if (e.type != LogType::Log) problems.push_back(e.message);
    });
  }
  void TearDown() override {
    World::Get().Reset(true);
    Screen::Reset();
  }
  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) World::Get().Tick(dt);
  }
  void Advance(float seconds, float dt = 1.0f / 60.0f) {
    RunFrames(static_cast<int>(seconds / dt + 0.5f), dt);
  }

  // A camera at `position` looking along +z (or as turned by `rotation`).
  Camera* MakeCamera(const std::string& name = "Main Camera", Vector3 position = {},
                     Quaternion rotation = Quaternion::identity, bool tagMain = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(position, rotation);
    if (tagMain) go->set_tag("MainCamera");
    return go->AddComponent<Camera>();
  }

  MeshRenderer* MakeBox(const std::string& name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(position);
    return go->AddComponent<MeshRenderer>();
  }

  std::vector<std::string> problems;  // warnings and errors logged during the test

 private:
  Connection logConnection_;
};

}  // namespace engine::test
