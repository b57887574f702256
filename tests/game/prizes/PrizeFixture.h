#pragma once

#include <string>

#include "../ui/UiFixture.h"
#include "engine/physics/Collider.h"
#include "game/boat/PlayerShip.h"
#include "game/core/Tags.h"
#include "game/flow/LevelManager.h"

namespace game::test {

// The game scene with map 0 built and shown, and the boat's zone collider that the
// spots and chests answer.
struct PrizeTest : UiTest {
  void SetUp() override {
    UiTest::SetUp();
    MapData::mapId = 0;
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(2);
    LevelManager::Instance()->SetCurrentLevel(0, true);
    RunFrames(2);
  }
  PlayerShip* Ship() const { return engine::FindObjectOfType<PlayerShip>(); }
  engine::Collider* Zone() const {
    for (engine::Collider* c : Ship()->GetComponentsInChildren<engine::Collider>(true))
      if (c->gameObject()->CompareTag(Tags::Interactable)) return c;
    return nullptr;
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (auto& e : analytics_->events) n += e.name == name;
    return n;
  }
  void RunSeconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace game::test
