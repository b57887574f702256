#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/PlayerShip.h"
#include "game/core/GameManager.h"
#include "game/economy/Cash.h"
#include "game/map/MapData.h"

namespace game::test {

// A fresh world with the managers started (as the game scene starts them), a
// temporary data folder and default statics. The managers start in the first frame:
// tests set ranks and balances after that, since the start-up loads them.
class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEcho(false);
    engine::World::Get().Reset(true);
    dir_ = std::filesystem::temp_directory_path() /
           ("tt-economy-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Application::set_persistentDataPath(dir_.string());
    engine::Resources::SetRoot(std::string(TT_ASSETS_DIR) + "/resources");
    engine::Prefs().Open(dir_ / "prefs.json");
    engine::RemoteConfig::Set(nullptr);
    engine::Screen::Reset();
    MapData::ResetToInitial();
    MapData::mapId = 0;
    PlayerShip::shipRank = PlayerShip::shipSpeedRank = PlayerShip::shipSizeRank = 0;
    Cash::_cashValue = 6;
    logs_ = engine::Debug::OnMessage().Connect(
        [this](const engine::LogEntry& e) { lines_.push_back(e); });
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    RunFrames(1);
    engine::Haptics::ResetCounts();
  }
  void TearDown() override {
    logs_.Disconnect();
    engine::World::Get().Reset(true);
    std::filesystem::remove_all(dir_);
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::World::Get().Tick(1.0f / 60.0f);
  }
  void RunSeconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool Logged(engine::LogType type) const {
    for (auto& l : lines_)
      if (l.type == type) return true;
    return false;
  }
  std::filesystem::path dir_;
  std::vector<engine::LogEntry> lines_;
  engine::Connection logs_;
};

}  // namespace game::test
