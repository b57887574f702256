#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Engine.h"

namespace engine {
class Camera;
}

namespace game {

// Money and coin icons that burst around a point of the screen and stream into the
// cash or coin counter. It credits nothing: callers credit the balances themselves;
// only an attached mini-game balance is raised, by one per icon that lands.
//
// The icons are the children of poolParent / coinPoolParent, taken when the spawner
// starts (a pool parent without children is first filled with iconPoolSize copies
// of its icon template, when one is set). An icon is free while inactive; the pools
// never grow, so a batch that finds no free icon stops there.
class UIMoneySpawner : public Behaviour {
 public:
  static constexpr float kLinkWait = 0.01f;    // seconds between two icons of a batch
  static constexpr float kFlyDelay = 0.3f;     // seconds from the last icon to the flight
  static constexpr float kFlyTime = 0.3f;      // seconds of an icon's flight
  static constexpr float kRetireDelay = 0.3f;  // seconds from take-off to landing
  static constexpr float kFlightScale = 0.4f;  // scale an icon shrinks to on its way
  static constexpr float kShownScale = 0.8f;   // scale of a free icon

  float offsetValue = 0.0f;           // pixels of scatter; a quarter of the screen width at start
  Ref<Transform> targetTransform;     // its screen height places icons when a target is given
  Ref<Transform> endTargetTransform;  // the cash counter
  Ref<Transform> endCoinTargetTransform;  // the coin counter
  std::vector<Ref<GameObject>> moneyPoolObjects;
  std::vector<Ref<GameObject>> coinPoolObjects;
  std::vector<Ref<GameObject>> moneyToMoveObjects;  // waiting to fly, money and coins alike
  Ref<Transform> poolParent;
  Ref<Transform> coinPoolParent;
  // A component implementing IMiniGameBalance, or empty.
  Ref<Component> miniGameBalance;
  Ref<engine::Camera> _camera;

  // Icon templates and pool size for pool parents the scene left empty.
  Prefab moneyIconTemplate;
  Prefab coinIconTemplate;
  int iconPoolSize = 30;  // = 30 // the largest batch any caller asks for

  void Start() override;

  // Show `count` icons around `target` (null: the screen centre) that then fly to the
  // counter. Returns at once; the icons appear over the following frames.
  void SpawnMoneyCaller(Transform* target, int count);
  void SpawnCoinCaller(Transform* target, int count);

 private:
  enum class Kind { Money, Coin };
  Routine SpawnLink(Kind kind, Ref<Transform> target, bool hasTarget, int count);
  Routine MoverLink(Kind kind);
  Routine Retire(Ref<GameObject> icon);
  GameObject* FreeIcon(Kind kind) const;
  Vector3 ScatterPoint(Transform* target, bool hasTarget) const;
  void FillPool(Transform* parent, const Prefab& icon, std::vector<Ref<GameObject>>& pool);
};

}  // namespace game
