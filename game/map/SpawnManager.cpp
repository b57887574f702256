/*
 * Holds one area's amount of floating trash near a cap that sinks over time. Init fixes the
 * numbers and queues the first scatter, which Scatter then brings up. Later requests go from
 * SpawnNewTrash through SpawnTrashWithDelay, which either lowers the cap or lets Replace wait and
 * spawn.
 */
#include "game/map/SpawnManager.h"

#include "engine/pool/Pool.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/TuningKeys.h"
#include "game/map/Collectible.h"

namespace game {

void SpawnManager::Init() {
  if (SaveLoadManager::Readable() && MapData::mapId != -1) {
    std::vector<bool> cleared = MapData::AreasCleared(MapData::mapId);
    // Area 1 is index 0; an area number of 0 wraps to a huge index and fails the size test.
    const auto k = static_cast<std::size_t>(areaNumber - 1);
    if (k < cleared.size()) isClear = cleared[k];
  }
  _killRate = Tuning::Int(TuningKey::KillRate);
  if (tutorial) {
    spawnNumber = 30;
    biggerTrashPercent = 0.0f;
    _minTrashOnThisArea = 0;
    // A cap of 0 refuses every replacement, so the tutorial's 30 pieces are all there will be.
    maxTrashOnThisArea = 0;
  } else {
    const int32_t count = Tuning::Int(TuningKey::TrashCount);
    spawnNumber = isClear ? count / 10 : count;
    // On a cleared area the minimum equals the cap, so the cap no longer sinks: a count of 200
    // gives 20 for both.
    _minTrashOnThisArea = isClear ? spawnNumber : Tuning::Int(TuningKey::MinumumTrashCount);
    maxTrashOnThisArea = spawnNumber;
    biggerTrashPercent = areaNumber == 1 ? 0.0f : Tuning::Float(TuningKey::BigTrashPercent);
    if (spawnNumber <= 0) return;
  }
  scatterLeft_ = spawnNumber;
}

int32_t SpawnManager::Scatter(int32_t most) {
  int32_t up = 0;
  for (; up < most && scatterLeft_ > 0; ++up) {
    // Each piece moves from the queue to the count, leaving trashToCome unchanged.
    --scatterLeft_;
    Spawn();
  }
  return up;
}

void SpawnManager::Spawn() {
  const float angle = Random::Range(0.0f, 360.0f);
  const Vector3 here = transform()->position();
  originPoint = Vector3(here.x, 0.0f, here.z);
  // Dropping the height flattens the sphere to a disc, with pieces denser towards the middle.
  const Vector3 p = Random::insideUnitSphere();
  const Vector3 at(originPoint.x + p.x * static_cast<float>(spawnRadius), 0.0f,
                   originPoint.z + p.z * static_cast<float>(spawnRadius));
  const Prefab& which = Random::value() > biggerTrashPercent ? trash : biggerTrash;
  GameObject* piece = engine::Pool::Spawn(which, at, Quaternion::Euler(0, angle, 0), transform());
  ++currentTrashOnThisArea;
  ++spawned_;
  if (!piece) return;
  if (auto* c = piece->GetComponent<Collectible>()) c->spawnedFrom = this;
}

void SpawnManager::SpawnNewTrash() {
  StartCoroutine(SpawnTrashWithDelay(Random::Range(8.0f, 15.0f)));
}

Routine SpawnManager::SpawnTrashWithDelay(float time) {
  ++spawnedDuringSession_;
  const int r = Random::Range(0, 2);
  // With a kill rate of 3 and r = 1, the second request lowers the cap and brings no piece. The
  // cap stops one above the minimum.
  if (_killRate - r <= spawnedDuringSession_ && _minTrashOnThisArea < maxTrashOnThisArea - 1) {
    --maxTrashOnThisArea;
    spawnedDuringSession_ = 0;
    co_return;
  }
  if (trashToCome() >= maxTrashOnThisArea) co_return;
  co_await Replace(time);
}

Routine SpawnManager::Replace(float time) {
  ++pending_;
  co_await WaitSeconds{time};
  --pending_;
  // Tested again because several requests may wait together: with a cap of 40 and 39 out, the
  // first to wake spawns and the second does not.
  if (trashToCome() < maxTrashOnThisArea) Spawn();
}

void SpawnManager::OnDisable() {
  // Stopped routines never reach their own decrement, so their number is moved here for OnEnable
  // to restart.
  suspended_ += pending_;
  pending_ = 0;
}

void SpawnManager::OnEnable() {
  const int32_t waiting = suspended_;
  suspended_ = 0;
  // Calls Replace directly, so a resumed request is not counted twice towards lowering the cap.
  for (int32_t i = 0; i < waiting; ++i) StartCoroutine(Replace(Random::Range(8.0f, 15.0f)));
}

}  // namespace game
