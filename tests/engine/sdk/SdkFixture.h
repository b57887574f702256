#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine::test {

// A fresh world per test, driven by hand, with the log captured.
class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    logs_ = Debug::OnMessage().Connect([this](const LogEntry& e) { lines_.push_back(e); });
  }
  void TearDown() override {
    logs_.Disconnect();
    World::Get().Reset(true);
  }
  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) World::Get().Tick(dt);
  }
  // 1/8 s frames keep game time exact in binary floating point.
  void Advance(float seconds, float dt = 0.125f) {
    RunFrames(static_cast<int>(seconds / dt + 0.5f), dt);
  }
  std::vector<std::string> Logged(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : lines_)
      if (e.type == type) out.push_back(e.message);
    return out;
  }
  std::vector<LogEntry> lines_;
  Connection logs_;
};

}  // namespace engine::test
