#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/PlayerShip.h"
#include "game/core/MapData.h"
#include "game/economy/Cash.h"
#include "game/flow/GameManager.h"

namespace game::test {

// A fresh world with the managers started (as the game scene starts them), a
// temporary data folder and default statics. The managers start in the first frame:
// tests set ranks and balances after that, since the start-up loads them.
class EconomyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Screen::Reset();
    MapData::mapId = 0;
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    RunFrames(1);
    engine::Haptics::ResetCounts();
  }
  void RunSeconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  using GameTest::Logged;
  bool Logged(engine::LogType type) const {
    for (auto& l : lines_)
      if (l.type == type) return true;
    return false;
  }
};

}  // namespace game::test
