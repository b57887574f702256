#include "game/boat/TrashController.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/Pool.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/Tags.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace game {

namespace {
constexpr float kPieceJumpHeight = 7.0f;   // units above the line to the bin
constexpr float kPieceJumpTime = 0.3f;     // seconds
constexpr float kPieceShrinkTime = 0.5f;   // seconds to scale 0
constexpr float kRewardJumpHeight = 7.0f;  // units above the line to the boat
constexpr float kRewardJumpTime = 0.5f;    // seconds

Quaternion PickupRotation() {
  return Quaternion::Euler(-90.0f, Random::Range(0.0f, 360.0f), 0.0f);
}

// Frames between two cash pick-ups: one, and one more for each threshold the load is
// under, so small loads trickle out and loads of 50 or more come one a frame.
int CashWaitFrames(int32_t load) {
  int frames = 1;
  for (int32_t threshold : {20, 30, 40, 50})
    if (load < threshold) ++frames;
  return frames;
}
}  // namespace

void TrashController::Start() {
  const std::vector<int32_t>& sizes = UpgradeManager::Instance()->collectorSizes;
  int32_t capacity = 0;
  if (!sizes.empty()) {
    const int rank = std::clamp(PlayerShip::shipSizeRank, 0, static_cast<int>(sizes.size()) - 1);
    if (rank != PlayerShip::shipSizeRank)
      Debug::LogWarning(Format("Capacity rank {0} is outside the table; using rank {1}",
                               PlayerShip::shipSizeRank, rank));
    capacity = sizes[static_cast<std::size_t>(rank)];
  }
  SetCollecterSize(capacity);
  SetColliderSize();
  CollectOrder();
  if (engine::Text* t = trashSize.get()) t->text = Format("0/{0}", trashCanSize);
}

void TrashController::SetCollecterSize(int v) {
  trashCanSize = v;
  ShowLoad();
}

void TrashController::ShowLoad() {
  if (engine::Text* t = trashSize.get()) t->text = Format("{0}/{1}", trashCounter, trashCanSize);
}

void TrashController::SetColliderSize() {
  const float r = static_cast<float>(PlayerShip::shipSizeRank);
  if (engine::BoxCollider* scoop = trashCollectCollider.get())
    scoop->set_size(Vector3(2.0f + 0.4f * r, 1.0f, 4.0f));
  if (engine::SphereCollider* push = pushCollider.get())
    push->set_radius(PlayerShip::shipSizeRank > 7 ? 3.0f : 1.5f + 0.18f * r);
}

void TrashController::CollectOrder() {
  const int rank = PlayerShip::shipSizeRank;
  auto ensure = [this](int n) {
    if (collectPositions.size() < static_cast<std::size_t>(n))
      collectPositions.resize(static_cast<std::size_t>(n));
  };
  if (rank < 5) {
    ensure(kLayoutA);
    const float firstX[] = {0.0f, 0.0f, 0.8f, -0.8f};
    for (int i = 0; i < 4; ++i)
      collectPositions[static_cast<std::size_t>(i)] = {firstX[i], 0, -0.1f};
    const float rowX[] = {0.0f, 0.8f, -0.8f};
    const float rowZ[] = {0.5f, 1.0f, 1.4f, 1.9f, 2.3f, 2.6f, 2.9f};
    std::size_t k = 4;
    for (float z : rowZ)
      for (float x : rowX) collectPositions[k++] = {x, 0, z};
    while (k < static_cast<std::size_t>(kLayoutA))
      for (float x : rowX) collectPositions[k++] = {x, 0, 3.0f};
  } else if (rank <= 16) {
    ensure(kLayoutB);
    const float rowX[] = {0.0f, 0.0f, 0.8f, -0.8f, 1.5f, -1.5f};
    const float rowZ[] = {-0.1f, 0.5f, 1.0f, 1.4f, 1.8f, 2.3f, 2.6f, 2.9f};
    std::size_t k = 0;
    for (float z : rowZ)
      for (float x : rowX) collectPositions[k++] = {x, 0, z};
    while (k < static_cast<std::size_t>(kLayoutB))
      for (float x : rowX) collectPositions[k++] = {x, 0, 3.2f};
  }
}

void TrashController::CheckCollectionSize(bool isActive) {
  pushMode_ = isActive;
  if (engine::BoxCollider* scoop = trashCollectCollider.get()) scoop->set_enabled(!isActive);
  if (engine::SphereCollider* push = pushCollider.get()) push->set_enabled(isActive);
}

void TrashController::FromDrone(SpawnManager* spawnedFrom) {
  if (OnCollect.HasListeners()) OnCollect.Invoke(spawnedFrom);
}

void TrashController::OnTriggerEnter(engine::Collider* col) {
  GameObject* other = col->gameObject();
  if (other->CompareTag(Tags::Enemy)) {
    if (Collectible* c = other->GetComponent<Collectible>()) TakePiece(c);
  } else if (other->CompareTag(Tags::Cash)) {
    CollectMoney(other);
  }
  if (!_inEmptyTrash && !trashes.empty() && other->CompareTag(Tags::TrashBin))
    StartUnloading(other);
}

void TrashController::TakePiece(Collectible* c) {
  if (trashCounter + c->trashWeight > trashCanSize) {
    CheckCollectionSize(true);  // it stays in the water; the push field shoves it aside
    return;
  }
  trashes.push_back(c);
  trashCounter += c->trashWeight;
  if (trashCounter == trashCanSize) OnFull.Invoke(true);
  // Spot k of the load after the addition, a layer higher for each full round of spots:
  // spot 0 only comes round at multiples of N, and a heavy piece skips spots.
  const auto n = static_cast<int32_t>(collectPositions.size());
  Vector3 target{0, 0, 0};
  if (n > 0)
    target = collectPositions[static_cast<std::size_t>(trashCounter % n)] +
             Vector3::up * static_cast<float>(trashCounter / n) * kLayerHeight;
  Transform* anchor = trashCollectPosition.get() ? trashCollectPosition.get() : transform();
  c->CollectTrash(anchor, target);
  ShowLoad();
  OnPieceCollected.Invoke();
}

void TrashController::CollectMoney(GameObject* other) {
  CurrencyManager* money = CurrencyManager::Instance();
  if (Cash* cash = other->GetComponent<Cash>()) {
    money->Gain(Cash::_cashValue, CurrencyType::Cash);
    cash->CollectCash(transform());
  } else if (Coin* coin = other->GetComponent<Coin>()) {
    coin->CollectCoin(transform());
    money->Gain(Coin::_cashValue, CurrencyType::Coin);
  }
}

void TrashController::StartUnloading(GameObject* bin) {
  CheckCollectionSize(false);
  // Each area loses the pieces it gave, in the order the areas first appear from the
  // top of the stack.
  for (const auto& [area, pieces] : PiecesByArea(trashes)) {
    area->currentTrashOnThisArea -= pieces;
    OnCollect.Invoke(area);
  }
  garbageTruckPosition = bin;
  binPosition_ = bin->transform()->position();
  const int rareCount =
      static_cast<int>(std::count_if(trashes.begin(), trashes.end(), [](const Ref<Collectible>& c) {
        return c.get() && c->isRare;
      }));
  StartCoroutine(EmptyTrash(rareCount));
  OnFull.Invoke(false);
}

Vector3 TrashController::BinPosition() {
  if (GameObject* bin = garbageTruckPosition.get()) binPosition_ = bin->transform()->position();
  return binPosition_;
}

Routine TrashController::EmptyTrash(int rareCount) {
  const int32_t load = trashCounter;
  cashForEachTrash = load;
  trashCounter = 0;
  if (engine::Text* t = trashSize.get()) t->text = Format("0/{0}", trashCanSize);
  _inEmptyTrash = true;
  StartCoroutine(HandleReward(rareCount, load, ++unloadings_));
  // This unloading sells what was in the hold when it began; pieces collected while it
  // runs stay in the hold, counted in the new load, for the next bin.
  std::vector<Ref<Collectible>> leaving;
  leaving.swap(trashes);
  const std::size_t m = leaving.size();
  for (std::size_t i = 0; i < m; ++i) {
    Ref<Collectible> piece = leaving.back();
    leaving.pop_back();
    if (Collectible* p = piece.get()) {
      p->Trash();
      Transform* t = p->transform();
      t->SetParent(nullptr, true);
      engine::Tweens::KillTweensOf(t);  // the flight into the hold may still be running
      const Vector3 scale = t->localScale();
      engine::DOJump(t, BinPosition(), kPieceJumpHeight, 1, kPieceJumpTime);
      // The piece goes back to the pool before it has shrunk away: once it has left
      // (parked or handed out again) its template size comes back and the shrink stops.
      engine::Tween shrink = engine::DOScale(t, 0.0f, kPieceShrinkTime);
      shrink.OnUpdate([t, scale, shrink] {
        if (t->parent() == nullptr) return;
        shrink.Kill();
        t->set_localScale(scale);
      });
      OnSell.Invoke(p);
    }
    co_await NextFrame{};
    if (load < 30) co_await NextFrame{};
  }
  _inEmptyTrash = false;
}

Routine TrashController::HandleReward(int rareCount, int32_t load, uint64_t unloading) {
  // Each unloading pays its own load, even when a later one begins before it is done.
  pendingRewards_ += rareCount + load;
  for (int i = 0; i < rareCount; ++i) {
    --pendingRewards_;
    if (GameObject* coin = coinPrefab ? Instantiate(coinPrefab, BinPosition(), PickupRotation(),
                                                    transform()->parent())
                                      : nullptr)
      engine::DOJump(coin->transform(), transform()->position(), kRewardJumpHeight, 1,
                     kRewardJumpTime);
    co_await NextFrame{};
    co_await NextFrame{};
  }
  for (int32_t j = 0; j < load; ++j) {
    --pendingRewards_;
    if (GameObject* cash =
            engine::Pool::Spawn(cashPrefab, BinPosition(), PickupRotation(), transform()->parent()))
      engine::DOJump(cash->transform(), transform()->position(), kRewardJumpHeight, 1,
                     kRewardJumpTime);
    for (int f = CashWaitFrames(load); f > 0; --f) co_await NextFrame{};
  }
  SaveLoadManager::Save();
  if (unloading == unloadings_) cashForEachTrash = 0;
}

}  // namespace game
