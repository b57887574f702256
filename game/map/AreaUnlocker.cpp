/*
 * Turns the player's stay on a pay zone into payments. The zone becomes usable when its parent
 * spawner's area is cleared, either in the save at start or through the OnAreaCleared event. While
 * the player stands on it, each physics step runs the timer down and then pays AreaController;
 * leaving stores the amounts.
 */
#include "game/map/AreaUnlocker.h"

#include "engine/physics/BoxCollider.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/Tags.h"
#include "game/map/AreaController.h"
#include "game/map/Progress.h"
#include "game/map/SpawnManager.h"

namespace game {

void AreaUnlocker::Awake() {
  if (transform()->parent())
    _parent = transform()->parent()->gameObject()->GetComponentInParent<SpawnManager>();
  boxCollider = GetComponent<engine::BoxCollider>();
}

void AreaUnlocker::Start() {
  timer = kWait;
  areaController = FindObjectOfType<AreaController>();
  SpawnManager* parent = _parent.get();
  if (parent && SaveLoadManager::Readable()) {
    std::vector<bool> cleared = MapData::AreasCleared(MapData::mapId);
    // An area number of 0 wraps to a huge index here, fails the size check and leaves the zone
    // locked.
    const auto k = static_cast<std::size_t>(parent->areaNumber - 1);
    UnlockChild(k < cleared.size() && cleared[k]);
  }
}

void AreaUnlocker::OnEnable() {
  cleared_ = Progress::OnAreaCleared.Connect([this](int n) { OnClear(n); });
}

void AreaUnlocker::OnDisable() {
  cleared_.Disconnect();
}

void AreaUnlocker::UnlockChild(bool active) {
  if (engine::BoxCollider* b = boxCollider.get()) b->set_enabled(active);
  // The first two children are opposites: child 0 shows while the zone is usable, child 1 while it
  // is not.
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(active);
  if (transform()->childCount() > 1) transform()->GetChild(1)->gameObject()->SetActive(!active);
}

bool AreaUnlocker::usable() const {
  const engine::BoxCollider* b = boxCollider.get();
  return b && b->enabled();
}

void AreaUnlocker::OnClear(int n) {
  if (SpawnManager* p = _parent.get(); p && n == p->areaNumber) UnlockChild(true);
}

void AreaUnlocker::OnTriggerEnter(engine::Collider* other) {
  if (other->CompareTag(Tags::Player)) playerOnSpot_ = true;
}

void AreaUnlocker::OnTriggerExit(engine::Collider* other) {
  if (!other->CompareTag(Tags::Player)) return;
  playerOnSpot_ = false;
  timer = kWait;
  if (AreaController* a = areaController.get()) a->SetPaidAmounts();
}

void AreaUnlocker::FixedUpdate() {
  if (!playerOnSpot_) return;
  timer -= Time::deltaTime();
  if (timer > 0.0f) return;
  // Area numbers count from 1 and the first area has no price, so number 2 pays price index 0. The
  // timer keeps falling below zero, so the amount grows the longer the player stays: 2 at 0 s, 32
  // at -3 s.
  if (AreaController* a = areaController.get())
    a->PayForArea(areaNumber - 2, Mathf::RoundToInt(2.0f - 10.0f * timer));
}

void Area::OnTriggerEnter(engine::Collider* other) {
  if (other->CompareTag(Tags::RemoveBounds)) Object::Destroy(gameObject());
}

}  // namespace game
