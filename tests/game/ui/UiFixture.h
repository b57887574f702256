/*
 * Boots the complete game scene for a UI test and gives the test short ways to reach its widgets,
 * views and money. SetUp installs the recording services before the scene loads, so whatever the
 * game sends while starting is recorded too. The engine owns those recorders; the fixture keeps
 * plain pointers to them, which are valid until TearDown replaces the services.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../GameFixture.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/sdk/AdProvider.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/RecordingAdProvider.h"
#include "engine/sdk/RecordingEventServices.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerShip.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/MainMenuUI.h"

namespace game::test {

// The whole game scene booted into the main menu, with recording ad and analytics
// services, a temporary data folder and default statics.
class UiTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto ads = std::make_unique<engine::RecordingAdProvider>();
    // The pointer is taken before the move, which leaves the local unique_ptr empty.
    ads_ = ads.get();
    engine::Ads::Set(std::move(ads));
    auto analytics = std::make_unique<engine::RecordingAnalytics>();
    analytics_ = analytics.get();
    engine::Analytics::Set(std::move(analytics));
    engine::Haptics::ResetCounts();
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kGameScene);
    gm_ = GameManager::Instance();
    // The first frame initialises the managers; only then does the ad service report that it is
    // ready.
    RunFrames(1);
    ads_->FinishInitialisation("ok");
  }
  void TearDown() override {
    // The base fixture is torn down first, while the recorders are still installed.
    GameTest::TearDown();
    engine::Ads::Set(nullptr);
    engine::Analytics::Set(nullptr);
  }
  static engine::GameObject* Widget(const std::string& path) {
    return engine::GameObject::Find("GameCanvas/" + path);
  }
  // A missing widget yields a text with its path, so a failed comparison names what was not found.
  // A widget that exists must carry a Text.
  static std::string TextAt(const std::string& path) {
    engine::GameObject* go = Widget(path);
    return go ? go->GetComponent<engine::Text>()->text : "<missing " + path + ">";
  }
  static engine::Button* ButtonAt(const std::string& path) {
    engine::GameObject* go = Widget(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }
  // The cast gives null if the view has another type. The view is reached through UIManager and
  // not by path, so this works while it is hidden.
  MainMenuUI* Menu() const {
    return dynamic_cast<MainMenuUI*>(UIManager::Instance()->MainMenuUI.get());
  }
  GameUI* Hud() const { return dynamic_cast<GameUI*>(UIManager::Instance()->GameUI.get()); }
  CurrencyManager* Money() const { return CurrencyManager::Instance(); }

  engine::RecordingAdProvider* ads_ = nullptr;
  engine::RecordingAnalytics* analytics_ = nullptr;
  GameManager* gm_ = nullptr;
};

}  // namespace game::test
