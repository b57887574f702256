/*
 * Swaps the engine's global ads, analytics, social and remote-config services for in-memory ones
 * around each test, on top of the base fixture's world. SetUp hands ownership of each service to
 * the engine and keeps a plain pointer through which a test scripts it or reads its records.
 * TearDown uninstalls them after the base has shut down.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdProvider.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MemoryRemoteConfig.h"
#include "engine/sdk/RecordingAdProvider.h"
#include "engine/sdk/RecordingEventServices.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SocialEvents.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/MapData.h"
#include "game/services/AdManager.h"

namespace game::test {

// A fresh world, a temporary data folder, default statics, recording services and
// the log captured.
class ServicesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto remote = std::make_unique<engine::MemoryRemoteConfig>();
    // The pointer is taken before the move, since the unique_ptr is null afterwards; the other
    // services follow the same order.
    remote_ = remote.get();
    engine::RemoteConfig::Set(std::move(remote));
    // These hooks are static, so they are cleared at both ends and no test inherits another's.
    AdManager::miniGameRunning = nullptr;
    AdManager::wheelPanelActive = nullptr;
    auto ads = std::make_unique<engine::RecordingAdProvider>();
    ads_ = ads.get();
    engine::Ads::Set(std::move(ads));
    auto analytics = std::make_unique<engine::RecordingAnalytics>();
    analytics_ = analytics.get();
    engine::Analytics::Set(std::move(analytics));
    auto social = std::make_unique<engine::RecordingSocialEvents>();
    social_ = social.get();
    engine::SocialEvents::Set(std::move(social));
  }
  void TearDown() override {
    // The base goes first, so whatever its teardown triggers still finds the services installed.
    GameTest::TearDown();
    engine::Ads::Set(nullptr);
    engine::Analytics::Set(nullptr);
    engine::SocialEvents::Set(nullptr);
    engine::RemoteConfig::Set(nullptr);
    AdManager::miniGameRunning = nullptr;
    AdManager::wheelPanelActive = nullptr;
  }
  // Quarter-second frames keep game time exact in binary floating point.
  void AdvanceTo(double t) {
    while (engine::Time::timeAsDouble() + 1e-9 < t) engine::World::Get().Tick(0.25f);
  }
  std::vector<std::string> Logged(engine::LogType type) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
      if (l.type == type) out.push_back(l.message);
    return out;
  }
  // Borrowed pointers: use them only between SetUp and TearDown.
  engine::MemoryRemoteConfig* remote_ = nullptr;
  engine::RecordingAdProvider* ads_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  engine::RecordingSocialEvents* social_ = nullptr;
};

}  // namespace game::test
