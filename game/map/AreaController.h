#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Engine.h"

namespace engine {
class Text;
class VirtualCamera;
}  // namespace engine

namespace game {

// The level's areas: prices, paid amounts, the area objects and the two cameras.
// OnAreaUnlock carries the index (from 0) of the newly opened area.
class AreaController : public Behaviour {
 public:
  static inline Event<int> OnAreaUnlock;

  std::vector<Ref<GameObject>> areas;                // by area index; each has a spawner
  std::vector<int32_t> areaPrices;                   // by price index j = k - 1
  std::vector<Ref<GameObject>> areaObjectsOnWater;   // j: barrier and pay zone of area j + 1
  std::vector<Ref<GameObject>> areaUnlockColliders;  // j: shown when area j + 1 opens
  std::vector<Ref<engine::Text>> areaPriceTexts;     // j: remaining price of area j + 1
  Ref<engine::VirtualCamera> focusCamera;
  Ref<engine::VirtualCamera> unlockCamera;

  // Once, when the level is built: prices, the areas open at start, their trash.
  void Init();
  const std::vector<int32_t>& paidAmounts() const { return areaPaidAmounts; }

  // One instalment towards price index j (area j + 1), from a pay zone's physics step.
  void PayForArea(int j, int amount);
  // Opens area k (from 1) as its paid price does: shown with its trash, its lock lifted,
  // the focus camera on it, the save written.
  void Unlock(int k);
  // Stores the paid amounts in the map model and writes the save file.
  void SetPaidAmounts();
  void ActivateUnlockCameraCaller(int areaIndex);
  void DisableUnlockCamera();

  void Awake() override;
  // The open areas' first scatters, kScatterPerFrame pieces a frame in the areas' order.
  void Update() override;
  void OnApplicationQuit() override { SetPaidAmounts(); }

 private:
  void SetAreaPrices();
  void AreaUnlockedAtStart();
  // Area k shown with its trash; its barrier and pay zone gone, its colliders shown.
  void ShowArea(std::size_t k);
  void LiftLock(std::size_t k);
  void ActivateFocusCamera(int k);
  Routine CloseCamera(int cameraNumber);
  Routine ActivateUnlockCamera(int areaIndex);
  void SetLabel(std::size_t j);
  float timer = 0.0f;
  std::vector<int32_t> areaPaidAmounts = std::vector<int32_t>(6, 0);
};

}  // namespace game
