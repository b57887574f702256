#pragma once

#include <cstdint>

#include "game/core/Engine.h"

namespace game {

// One per area: scatters floating trash over a disc around itself, counts the pieces
// still out, and replaces sold ones 8 to 15 s later, lowering the area's cap every
// few requests so the area slowly thins out.
//
// The first scatter is queued by Init and brought up by Scatter, a few at a time (the
// level's AreaController shares kScatterPerFrame a frame among its areas), so neither a
// full map nor a newly opened area builds all its pieces in one frame; FinishScatter
// brings the rest at once (the level build does so for the first area, where the boat
// starts). The pieces still to come count as on the water wherever the area's count is
// weighed against a bound.
class SpawnManager : public Behaviour {
 public:
  // Trash of that area left the water for good: sold at a bin or taken by a drone's
  // claw (the collector raises it as TrashController::OnCollect).
  static inline Event<SpawnManager*> OnCollected;

  int32_t areaNumber = 1;  // area index + 1, set in the scene
  int32_t maxTrashOnThisArea = 0;
  int32_t currentTrashOnThisArea = 0;
  bool tutorial = false;
  Prefab trash;
  Prefab biggerTrash;
  int32_t spawnRadius = 20;
  int32_t spawnNumber = 0;
  float biggerTrashPercent = 0.0f;
  bool isClear = false;

  // Pieces of the first scatters brought up in one frame, all areas of a level together.
  static constexpr int32_t kScatterPerFrame = 128;

  void Init();
  void Spawn();
  // Brings up at most `most` pieces of the first scatter; returns how many came up.
  int32_t Scatter(int32_t most);
  // Brings up at once what is left of the first scatter.
  void FinishScatter() { Scatter(scatterLeft_); }
  void OnEnable() override;
  void OnDisable() override;
  // A replacement request, made by a sold piece.
  void SpawnNewTrash();

  int32_t minTrashOnThisArea() const { return _minTrashOnThisArea; }
  int32_t killRate() const { return _killRate; }
  int32_t spawnedDuringSession() const { return spawnedDuringSession_; }
  // Replacements waiting for their delay (the dump and the soak checks).
  int32_t pendingReplacements() const { return pending_ + suspended_; }
  // Pieces spawned since the area was built (first scatter and replacements).
  int32_t spawned() const { return spawned_; }
  // Pieces of the first scatter still to come up.
  int32_t scatterLeft() const { return scatterLeft_; }
  // The pieces out plus those of the first scatter still to come.
  int32_t trashToCome() const { return currentTrashOnThisArea + scatterLeft_; }

 private:
  Routine SpawnTrashWithDelay(float time);
  Routine Replace(float time);
  Vector3 originPoint{0, 0, 0};
  int32_t spawnedDuringSession_ = 0;
  int32_t _minTrashOnThisArea = 30;
  int32_t _killRate = 3;
  int32_t pending_ = 0;
  int32_t spawned_ = 0;
  // Replacements whose routines a deactivation stopped (the main scene switched off for
  // a mini-game); they wait again when the spawner is back.
  int32_t suspended_ = 0;
  int32_t scatterLeft_ = 0;
};

}  // namespace game
