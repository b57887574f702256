/*
 * Plays bursts of pooled icons as chains of short coroutines. A caller starts SpawnLink, which
 * shows one icon, queues it in moneyToMoveObjects and starts the next link with a smaller count.
 * The link that reaches zero starts MoverLink, which sends off one queued icon per step until the
 * queue is empty. Retire then hides each icon, and being inactive is what makes it free for
 * FreeIcon again. Start must run first, as it fills the pools and sets the scatter range and
 * camera.
 */
#include "game/economy/UIMoneySpawner.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "game/economy/Feedback.h"
#include "game/economy/IMiniGameBalance.h"

namespace game {

namespace {
std::vector<Ref<GameObject>> ChildrenOf(Transform* parent) {
  std::vector<Ref<GameObject>> out;
  if (!parent) return out;
  for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->gameObject());
  return out;
}
}  // namespace

void UIMoneySpawner::Start() {
  // On a screen 1080 pixels wide this is 270, so icons scatter up to 270 pixels either way on both
  // axes.
  offsetValue = static_cast<float>(engine::Screen::width()) / 4.0f;
  FillPool(poolParent.get(), moneyIconTemplate, moneyPoolObjects);
  FillPool(coinPoolParent.get(), coinIconTemplate, coinPoolObjects);
  const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
  _camera = cameras.empty() ? nullptr : cameras.front();
}

void UIMoneySpawner::FillPool(Transform* parent, const Prefab& icon,
                              std::vector<Ref<GameObject>>& pool) {
  // Only an empty parent is filled; children placed in the scene are used as they are, with their
  // own scale and active state.
  if (parent && parent->childCount() == 0 && icon) {
    for (int i = 0; i < iconPoolSize; ++i) {
      GameObject* go = Instantiate(icon, parent);
      go->transform()->set_localScale(Vector3::one * kShownScale);
      go->SetActive(false);
    }
  }
  // The references are taken once, so icons stay in the pool after SpawnLink moves them under
  // another parent.
  pool = ChildrenOf(parent);
}

void UIMoneySpawner::SpawnMoneyCaller(Transform* target, int count) {
  StartCoroutine(SpawnLink(Kind::Money, target, target != nullptr, count));
}

void UIMoneySpawner::SpawnCoinCaller(Transform* target, int count) {
  StartCoroutine(SpawnLink(Kind::Coin, target, target != nullptr, count));
}

GameObject* UIMoneySpawner::FreeIcon(Kind kind) const {
  for (const Ref<GameObject>& icon : kind == Kind::Money ? moneyPoolObjects : coinPoolObjects)
    if (GameObject* go = icon.get(); go && !go->activeSelf()) return go;
  return nullptr;
}

Vector3 UIMoneySpawner::ScatterPoint(Transform* target, bool hasTarget) const {
  const float rx = Random::Range(-offsetValue, offsetValue);
  const float ry = Random::Range(-offsetValue, offsetValue);
  if (hasTarget && target) {
    // Without a camera the points are taken as screen points already (overlay canvas).
    auto toScreen = [this](const Vector3& world) {
      engine::Camera* cam = _camera.get();
      return cam ? cam->WorldToScreenPoint(world) : world;
    };
    // Only the height comes from targetTransform when it is set; the horizontal position still
    // follows the given target.
    Transform* height = targetTransform.get() ? targetTransform.get() : target;
    return {toScreen(target->position()).x + rx, toScreen(height->position()).y + ry, 0.0f};
  }
  // A target that has gone since the call counts as none: the screen centre.
  return {static_cast<float>(engine::Screen::width() / 2) + rx,
          static_cast<float>(engine::Screen::height() / 2) + ry, 0.0f};
}

Routine UIMoneySpawner::SpawnLink(Kind kind, Ref<Transform> target, bool hasTarget, int count) {
  // A count of 2 makes three links: two show an icon each, and the third, with count 0, waits
  // kFlyDelay and starts the mover.
  co_await WaitSeconds{kLinkWait};
  if (count > 0) {
    GameObject* icon = FreeIcon(kind);
    if (!icon) co_return;  // the pool is used up: this batch ends without a mover of its own
    icon->transform()->SetParent(transform(), true);
    icon->SetActive(true);
    icon->transform()->set_position(ScatterPoint(target.get(), hasTarget));
    moneyToMoveObjects.push_back(icon);
    StartCoroutine(SpawnLink(kind, target, hasTarget, count - 1));
    co_return;
  }
  co_await WaitSeconds{kFlyDelay};
  StartCoroutine(MoverLink(kind));
}

Routine UIMoneySpawner::MoverLink(Kind kind) {
  co_await WaitSeconds{kLinkWait};
  // Icons whose object is gone leave the queue unseen.
  while (!moneyToMoveObjects.empty() && !moneyToMoveObjects.front().get())
    moneyToMoveObjects.erase(moneyToMoveObjects.begin());
  // An empty queue ends the chain; the next batch to finish starts a new one.
  if (moneyToMoveObjects.empty()) co_return;
  GameObject* icon = moneyToMoveObjects.front().get();
  Transform* end = (kind == Kind::Money ? endTargetTransform : endCoinTargetTransform).get();
  if (end) engine::DOMove(icon->transform(), end->position(), kFlyTime);
  engine::DOScale(icon->transform(), kFlightScale, kFlyTime);
  // Started even when there is no end point, so the icon still goes back to the pool.
  StartCoroutine(Retire(icon));
  moneyToMoveObjects.erase(moneyToMoveObjects.begin());
  StartCoroutine(MoverLink(kind));
}

Routine UIMoneySpawner::Retire(Ref<GameObject> icon) {
  co_await WaitSeconds{kRetireDelay};
  FeedHaptic(engine::HapticType::SelectionChange);
  if (GameObject* go = icon.get()) {
    // The flight may still have its last frame to play: it must not land on a free icon.
    engine::Tweens::KillTweensOf(go->transform());
    go->SetActive(false);
    // Undoes the shrink to kFlightScale, so the next use starts at full shown size.
    go->transform()->set_localScale(Vector3::one * kShownScale);
  }
  // Outside the icon check on purpose of the count: an icon destroyed in flight still raises the
  // balance by one.
  if (Component* c = miniGameBalance.get()) {
    if (auto* balance = dynamic_cast<IMiniGameBalance*>(c))
      balance->IncreaseBalance(1);
    else
      Debug::LogError(Format("UIMoneySpawner: '{0}' is no mini-game balance", c->name()));
  }
}

}  // namespace game
