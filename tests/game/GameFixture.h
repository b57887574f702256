/*
 * Gives the game tests a base fixture that puts the engine's and the game's global state into a
 * known condition before each test and clears it afterwards. Log messages raised during a test are
 * gathered in lines_, which tests search or empty themselves. A derived fixture that overrides
 * SetUp calls this one first, then takes its managers from the fresh world.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/PlayerShip.h"
#include "game/core/GameData.h"
#include "game/core/MapData.h"
#include "game/map/MapManager.h"
#include "game/quests/DailyQuestPanel.h"

namespace game::test {

// A fresh world, a temporary data folder, a new game's data and a fixed clock.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEcho(false);
    engine::World::Get().Reset(true);
    // The process id and the test name keep the folders of test processes running side by side
    // apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("tt-game-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Application::set_persistentDataPath(dir_.string());
    engine::Resources::SetRoot(std::string(TT_ASSETS_DIR) + "/resources");
    engine::Prefs().Open(dir_ / "prefs.json");
    engine::RemoteConfig::Set(nullptr);
    GameData::Reset();
    engine::DateTime::SetClock(
        engine::Clock::Fixed(engine::DateTime(2026, 12, 22, 15, 30, 0).Ticks()));
    // Connected last, so lines_ starts without the messages of the setup itself.
    logs_ = engine::Debug::OnMessage().Connect(
        [this](const engine::LogEntry& e) { lines_.push_back(e); });
  }
  void TearDown() override {
    // The listener goes first, so nothing logged by the world reset below reaches lines_.
    logs_.Disconnect();
    engine::World::Get().Reset(true);
    engine::DateTime::ResetClock();
    std::filesystem::remove_all(dir_);
  }
  void RunFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::World::Get().Tick(dt);
  }
  // The whole message must match; a part of it is not enough, and the log type plays no role.
  bool Logged(const std::string& text) const {
    for (auto& l : lines_)
      if (l.message == text) return true;
    return false;
  }
  std::filesystem::path dir_;
  std::vector<engine::LogEntry> lines_;
  engine::Connection logs_;
};

}  // namespace game::test
