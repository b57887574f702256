#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

// A fresh world per test, driven by frames of an exact binary fraction of a second so
// tween times land on known values.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;

  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    logConnection_ = Debug::OnMessage().Connect([this](const LogEntry& e) {
      if (e.type != LogType::Log) problems.push_back(e.message);
    });
  }
  void TearDown() override {
    logConnection_.Disconnect();
    World::Get().Reset(true);
  }
  void RunFrames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) World::Get().Tick(dt);
  }
  // Frames of kDt until `seconds` of game time have passed.
  void Advance(float seconds) { RunFrames(static_cast<int>(seconds / kDt + 0.5f)); }

  // Warnings and errors logged during the test.
  std::vector<std::string> problems;

 private:
  Connection logConnection_;
};

// A float property on an object, for generic tweens.
struct Box {
  GameObject* go = GameObject::Create("box");
  float value = 0.0f;
  Tween To(float end, float duration) {
    return Tweens::To(
        go, [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
};

}  // namespace engine::test
