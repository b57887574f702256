#pragma once

#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/core/Find.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Collider.h"
#include "game/boat/TrashController.h"
#include "game/boosters/Timer.h"
#include "game/core/Tags.h"
#include "game/flow/LevelManager.h"
#include "game/map/SpawnManager.h"
#include "game/minigames/AdMiniGame.h"
#include "game/minigames/ClawMachine.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGames.h"
#include "game/minigames/MinigameManager.h"
#include "game/services/AdManager.h"

namespace game::test {

// The game scene in play on map 0, with the claw machine's entry zone at hand.
struct MiniGameTest : UiTest {
  static constexpr int kClaw = 6;  // the claw machine's scene

  void SetUp() override {
    UiTest::SetUp();
    MapData::mapId = 0;
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(2);
    LevelManager::Instance()->SetCurrentLevel(0, true);
    RunFrames(2);
  }
  MinigameManager* Mgr() const { return MinigameManager::Instance(); }
  MiniGames* Zone() const {
    for (MiniGames* z : engine::FindObjectsOfType<MiniGames>())
      if (z->miniGameID == 3) return z;
    return nullptr;
  }
  // The kinds whose scene this build has: each gets one zone on map 0.
  static std::size_t RegisteredKinds() {
    std::size_t n = 0;
    for (int id = 0; id < 4; ++id)
      n += engine::SceneManager::IsRegistered(id + MinigameManager::kFirstScene);
    return n;
  }
  PlayerShip* Ship() const { return engine::FindObjectOfType<PlayerShip>(true); }
  engine::Collider* BoatZone() const {
    for (engine::Collider* c : Ship()->GetComponentsInChildren<engine::Collider>(true))
      if (c->gameObject()->tag() == Tags::Interactable) return c;
    return nullptr;
  }
  void SetCoins(int32_t coins) {
    Money()->Spend(Money()->BalanceCoin(), CurrencyType::Coin);
    Money()->Gain(coins, CurrencyType::Coin);
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (auto& e : analytics_->events) n += e.name == name;
    return n;
  }
  // Pays and waits for the scene: the load completes a frame later.
  void EnterWithCoins() {
    SetCoins(50);
    Mgr()->MiniGameScene(kClaw, 10, false);
    RunFrames(3);
  }
  MiniGameMachine* Game() const { return engine::FindObjectOfType<MiniGameMachine>(); }
  MiniGameBalance* Balance() const { return Game()->_miniGameBalance.get(); }
  AdMiniGame* Gauge() const { return Game()->_endCanvas->GetComponentInChildren<AdMiniGame>(true); }
  GameMachineHand* Hand() const { return Game()->_gameMachineHand.get(); }
  // A tap anywhere: the press and the release land in the next frame.
  void Tap() {
    engine::InputFeed::PointerDown({540, 960});
    engine::InputFeed::PointerUp({540, 960});
    RunFrames(1);
  }
  void Seconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool MainRootsActive() const {
    for (engine::GameObject* root : Mgr()->mainScene()->GetRootGameObjects())
      if (root->activeSelf()) return true;
    return false;
  }
};

}  // namespace game::test
