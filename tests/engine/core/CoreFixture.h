#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::test {

// A fresh world per test, driven by hand at 60 frames a second.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
  }
  void TearDown() override { World::Get().Reset(true); }
  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) World::Get().Tick(dt);
  }
  void Advance(float seconds, float dt = 1.0f / 60.0f) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(frames, dt);
  }
};

// Records every lifecycle message into a shared log, as "name:Message".
struct Recorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Note(const char* what) {
    if (log) log->push_back(name() + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace engine::test
