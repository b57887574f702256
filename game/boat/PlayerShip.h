#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/GameData.h"

namespace game {

class PlayerMovement;

// The player's boat. The ship ranks are process-wide (kept in the game data): the save
// file keeps them and every newly built boat takes them.
class PlayerShip : public Behaviour {
 public:
  static inline int32_t& shipRank = gameData.ranks.shipRank;
  static inline int32_t& shipSpeedRank = gameData.ranks.shipSpeedRank;
  static inline int32_t& shipSizeRank = gameData.ranks.shipSizeRank;
  // Units from the boat's centre that its scoop and push field reach, at most.
  static constexpr float kTrashReach = 3.5f;
  // The boat has stayed a second on the map spot: the in-game screen shows the map.
  static inline Event<> OnMapSpotReached;

  std::vector<Ref<GameObject>> ships;    // one hull model per speed rank
  std::vector<Ref<GameObject>> pickers;  // one collector model per capacity rank
  Ref<PlayerMovement> playerMovement;
  bool playerOnSpot = false;

  // Called by the level build: the boat goes to the newest unlocked area.
  void Init();
  int GetLastUnlocked() const;
  void SetStartPosition(int lastUnlocked);
  // The start point for `unlocked` areas on `mapId`: the centre of area unlocked - 1 of
  // the map's level data; false for the tutorial map and where the map has no such area.
  static bool StartPosition(int mapId, int unlocked, Vector3& out);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  Routine MapRoutine();
};

}  // namespace game
