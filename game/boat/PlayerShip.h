#pragma once

#include <cstdint>
#include <vector>

#include "game/Engine.h"

namespace engine {
class BoxCollider;
}

namespace game {

class PlayerMovement;

// The player's boat. The ship ranks are process-wide: the save file keeps them and
// every newly built boat takes them.
class PlayerShip : public Behaviour {
 public:
  static inline int32_t shipRank = 0;
  static inline int32_t shipSpeedRank = 0;
  static inline int32_t shipSizeRank = 0;

  std::vector<Ref<GameObject>> ships;    // one hull model per speed rank
  std::vector<Ref<GameObject>> pickers;  // one collector model per capacity rank
  Ref<engine::BoxCollider> pickerCollider;
  float timer = 0.0f;
  Ref<PlayerMovement> playerMovement;
  bool playerOnSpot = false;

  // Called by the level build: the boat goes to the newest unlocked area.
  void Init();
  int GetLastUnlocked() const;
  void SetStartPosition(int lastUnlocked);
  // The start point for `unlocked` areas on `mapId`; false where the table has none.
  static bool StartPosition(int mapId, int unlocked, Vector3& out);

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  Routine MapRoutine();
};

}  // namespace game
