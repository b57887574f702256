/*
 * Turns three boosters into changes on the boat and takes them back. Speed and hold size are
 * recomputed from tuning start, increment and rank on both apply and undo, so nothing has to be
 * remembered while a boost runs. The sell can is an object shown, driven off and hidden again.
 * TimerOf ties a booster to its countdown, whose stop disables the booster it holds.
 */
#include "game/boosters/Boosters.h"

#include <algorithm>
#include <limits>

#include "engine/tween/TransformTweens.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/boosters/TimerUI.h"
#include "game/core/TuningKeys.h"
#include "game/map/AreaController.h"

namespace game {

namespace {
int32_t PlainSpeed(int rank) {
  return Tuning::Int(TuningKey::SpeedStart) + Tuning::Int(TuningKey::SpeedIncrement) * rank;
}
int32_t PlainCapacity(int rank) {
  return Tuning::Int(TuningKey::CapacityStart) + Tuning::Int(TuningKey::CapacityIncrement) * rank;
}
}  // namespace

// ---- speed ----

BoosterTimer* SpeedBooster::TimerOf(TimerUI& ui) const {
  return ui.speedBoosterTimer.get();
}

PlayerMovement* SpeedBooster::Movement() const {
  PlayerShip* ship = _playerShip.get();
  return ship ? ship->gameObject()->GetComponent<PlayerMovement>() : nullptr;
}

// Multiplies the rank's plain speed, not the current PlayerSpeed, so a repeated call does not
// compound: plain 8 at 1.5 gives 12 both times, or kSpeedCap if that is lower.
void SpeedBooster::ApplyEffect() {
  if (PlayerMovement* m = Movement())
    m->PlayerSpeed = std::min(kSpeedCap, speedBoost * static_cast<float>(PlainSpeed(SpeedRank())));
}

void SpeedBooster::UndoEffect() {
  if (PlayerMovement* m = Movement()) m->PlayerSpeed = static_cast<float>(PlainSpeed(SpeedRank()));
}

// ---- unlimited hold ----

BoosterTimer* UnlimitedGarbageBooster::TimerOf(TimerUI& ui) const {
  return ui.unlimitedCanTimer.get();
}

// Without a ship the reference becomes null, and applying or undoing then does nothing.
void UnlimitedGarbageBooster::OnShipChanged() {
  PlayerShip* ship = _playerShip.get();
  _trashController = ship ? ship->gameObject()->GetComponent<TrashController>() : nullptr;
}

void UnlimitedGarbageBooster::ApplyEffect() {
  if (TrashController* t = _trashController.get()) t->SetCollecterSize(kBoostedCapacity);
}

void UnlimitedGarbageBooster::UndoEffect() {
  if (TrashController* t = _trashController.get())
    t->SetCollecterSize(PlainCapacity(CapacityRank()));
}

// ---- quick sell ----

BoosterTimer* QuickSellBooster::TimerOf(TimerUI& ui) const {
  return ui.autoSellTimer.get();
}

void QuickSellBooster::Spawn() {
  BoosterBase::Spawn();
  if (Transform* can = garbageCan.get()) can->gameObject()->SetActive(false);
}

void QuickSellBooster::ApplyEffect() {
  Transform* can = garbageCan.get();
  if (!can) return;
  // A drive still running would pull the can away from the position set next.
  sequence.Kill();
  can->set_localPosition(Vector3::zero);
  can->gameObject()->SetActive(true);
  // The open area nearest to the pick-up.
  const Vector3 from = transform()->position();
  const Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  if (AreaController* ac = _areaController.get())
    for (const Ref<GameObject>& area : ac->areas) {
      GameObject* a = area.get();
      if (!a || !a->activeInHierarchy()) continue;
      const float d = Vector3::Distance(a->transform()->position(), from);
      if (d < best) {
        best = d;
        nearest = a->transform();
      }
    }
  // With no open area the can stays where it is, shown but not driven.
  if (!nearest) return;
  Vector3 towards = nearest->position() - from;
  towards.y = 0.0f;
  if (towards.sqrMagnitude() < 1e-6f) return;  // already at the area's centre
  // The drive has a fixed length, whatever the area's distance: towards (30, 0, 40) normalises to
  // (0.6, 0, 0.8) and moves the can by (9, 0, 12).
  const Vector3 end = can->position() + towards.normalized() * kDriveDistance;
  sequence = engine::Tweens::CreateSequence();
  sequence.Append(engine::DOMove(can, end, kDriveTime).SetEase(Ease::OutBack, kDriveOvershoot));
}

void QuickSellBooster::UndoEffect() {
  sequence.Kill();
  if (Transform* can = garbageCan.get()) can->gameObject()->SetActive(false);
}

}  // namespace game
