#include "game/drones/Claw.h"

#include <algorithm>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/Tags.h"
#include "game/drones/Drone.h"
#include "game/economy/Cash.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace game {

void Claw::Start() {
  if (!playerTransform)
    if (BaseLevel* level = GetComponentInParent<BaseLevel>())
      if (PlayerShip* ship = level->GetComponentInChildren<PlayerShip>())
        playerTransform = ship->transform();
  _cl = GetComponent<engine::Collider>();
  _drone = GetComponent<Drone>();
}

void Claw::OnTriggerStay(engine::Collider* other) {
  Drone* drone = _drone.get();
  if (!drone || drone->State != Drone::DroneState::Dip) return;
  GameObject* go = other->gameObject();
  if (!go->CompareTag(Tags::Enemy)) return;
  Collectible* p = go->GetComponent<Collectible>();
  if (!p || p->isRare) return;
  if (trashCounter + p->trashWeight > trashCanSize) {
    drone->ToSell();
    return;
  }
  trashes.push_back(p);
  trashCounter += p->trashWeight;
  p->CollectTrash(transform(), Random::insideUnitSphere() * kHoldSpread);
}

void Claw::OnTriggerEnter(engine::Collider* other) {
  if (trashes.empty()) return;
  Drone* drone = _drone.get();
  if (!drone || drone->_command != Drone::Command::EmptyTrash) return;
  GameObject* go = other->gameObject();
  if (!go->CompareTag(Tags::TrashBin)) return;
  Sell(go);
}

void Claw::Sell(GameObject* bin) {
  if (engine::Collider* c = _cl.get()) c->set_enabled(false);
  // Each piece counts against its own area, in the order the areas first appear from
  // the top of the stack: a dip near an area's edge can take pieces of its neighbour,
  // and charging them all to one area would leave the other's count too high for good.
  for (const auto& [area, pieces] : PiecesByArea(trashes)) {
    area->currentTrashOnThisArea -= pieces;
    TrashController::FromDrone(area);
  }
  std::vector<Ref<Collectible>> pieces;
  pieces.swap(trashes);
  sold_ += static_cast<int>(pieces.size());
  StartCoroutine(EmptyTrash(std::move(pieces), bin->transform()->position()));
  if (Drone* d = _drone.get()) d->ToTrash();
}

Routine Claw::EmptyTrash(std::vector<Ref<Collectible>> pieces, Vector3 binPosition) {
  trashCounter = 0;
  leaving_ += static_cast<int>(pieces.size());
  StartCoroutine(HandleReward(static_cast<int>(pieces.size()), binPosition));
  while (!pieces.empty()) {
    Ref<Collectible> piece = pieces.back();
    pieces.pop_back();
    --leaving_;
    if (Collectible* p = piece.get()) {
      p->Trash();
      Transform* t = p->transform();
      t->SetParent(nullptr, true);
      engine::Tweens::KillTweensOf(t);  // its flight onto the claw may still be running
      const Vector3 scale = t->localScale();
      engine::DOJump(t, binPosition, kPieceJumpHeight, 1, kPieceJumpTime);
      // Back in the pool (parked or handed out again) it takes its template size back.
      engine::Tween shrink = engine::DOScale(t, 0.0f, kPieceShrinkTime);
      shrink.OnUpdate([t, scale, shrink] {
        if (t->parent() == nullptr) return;
        shrink.Kill();
        t->set_localScale(scale);
      });
    }
    for (int f = 0; f < kPieceFrames; ++f) co_await NextFrame{};
  }
}

void Claw::ShowCash(GameObject* go) {
  // The bundle was paid for as it left the bin: the boat's collector must not credit it
  // a second time, and one that lands beside the boat must not wait there to be taken.
  // It flies to the boat and is collected where it lands.
  Cash* cash = go->GetComponent<Cash>();
  if (cash) {
    go->set_tag(Tags::Untagged);
    cash->collected = true;
  }
  Transform* boat = playerTransform.get();
  const Vector3 to = boat ? boat->position() : go->transform()->position();
  engine::Tween jump = engine::DOJump(go->transform(), to, kCashJumpHeight, 1, kCashJumpTime);
  if (cash)
    jump.OnComplete([c = Ref<Cash>(cash), b = Ref<Transform>(boat)] {
      if (Cash* k = c.get()) k->CollectCash(b.get());
    });
}

Routine Claw::HandleReward(int count, Vector3 binPosition) {
  pendingRewards_ += count;
  for (int i = 0; i < count; ++i) {
    --pendingRewards_;
    const Quaternion rotation = Quaternion::Euler(-90.0f, Random::Range(0.0f, 360.0f), 0.0f);
    if (GameObject* go =
            cashPrefab ? engine::Pool::Spawn(cashPrefab, binPosition, rotation, nullptr) : nullptr)
      ShowCash(go);
    CurrencyManager::Instance()->Gain(Cash::_cashValue, CurrencyType::Cash);
    for (int f = 0; f < kCashFrames; ++f) co_await NextFrame{};
  }
  SaveLoadManager::Save();
}

}  // namespace game
