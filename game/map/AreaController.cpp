/*
 * Runs the paid opening of a level's areas. Init loads the paid amounts, fits them to the prices
 * and restores the areas already open; after that, pay zones call PayForArea until the price is
 * met and Unlock opens the area. Area indexes k start at 0 with the area that has no lock, so
 * prices, labels, barriers and colliders are stored at j = k - 1. Paid amounts change in memory
 * first and reach the map model through SetPaidAmounts.
 */
#include "game/map/AreaController.h"

#include <algorithm>

#include "engine/render/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/TuningKeys.h"
#include "game/map/SpawnManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {
// Paid amounts run from 0 to their area's price; a loaded one outside is taken to the
// nearer end, with a warning naming the member, and the map model keeps the result.
void KeepPaidWithinPrices(std::vector<int32_t>& paid, const std::vector<int32_t>& prices) {
  bool changed = false;
  for (std::size_t j = 0; j < paid.size() && j < prices.size(); ++j) {
    // The upper end is raised to at least 0, since clamp needs its bounds in order. With a price
    // of 100, a paid 130 becomes 100 and a paid -5 becomes 0.
    const int32_t sound = std::clamp(paid[j], 0, std::max(prices[j], 0));
    if (sound == paid[j]) continue;
    Debug::LogWarning(
        Format("Save {0}: PaidAmounts of map {1} holds {2} for area {3}, outside its price 0..{4}; "
               "using {5}",
               SaveLoadManager::SavePath(), MapData::mapId, paid[j], j + 1, prices[j], sound));
    paid[j] = sound;
    changed = true;
  }
  if (!changed) return;
  std::string text;
  for (std::size_t j = 0; j < paid.size(); ++j) {
    if (j) text += ' ';
    text += std::to_string(paid[j]);
  }
  MapData::SetPaidAmounts(text);
}
}  // namespace

void AreaController::Init() {
  // Loaded before the prices are set, because that step corrects these amounts and writes the
  // labels from them.
  areaPaidAmounts = MapData::AreaPaidAmounts(MapData::mapId);
  SetAreaPrices();
  AreaUnlockedAtStart();
  if (!areas.empty())
    if (GameObject* first = areas[0].get())
      if (auto* s = first->GetComponent<SpawnManager>()) {
        s->Init();
        s->FinishScatter();  // the boat starts here: its trash is up when the level shows
      }
}

void AreaController::Update() {
  // One budget serves all areas in a frame: what an earlier area does not use passes to the next
  // one.
  int32_t budget = SpawnManager::kScatterPerFrame;
  for (const Ref<GameObject>& ref : areas) {
    GameObject* a = ref.get();
    if (!a || !a->activeInHierarchy()) continue;
    if (auto* s = a->GetComponent<SpawnManager>(); s && s->scatterLeft() > 0) {
      budget -= s->Scatter(budget);
      if (budget == 0) return;
    }
  }
}

void AreaController::Awake() {
  RegisterInvokable("DisableUnlockCamera", [this] { DisableUnlockCamera(); });
}

void AreaController::SetLabel(std::size_t j) {
  if (j >= areaPriceTexts.size() || j >= areaPrices.size()) return;
  if (engine::Text* label = areaPriceTexts[j].get()) {
    const int32_t paid = j < areaPaidAmounts.size() ? areaPaidAmounts[j] : 0;
    // Widened to 64 bits so the subtraction cannot overflow.
    label->text = std::to_string(int64_t{areaPrices[j]} - paid);
  }
}

void AreaController::PayForArea(int j, int amount) {
  if (j < 0 || static_cast<std::size_t>(j) >= areaPrices.size() ||
      static_cast<std::size_t>(j) >= areaPaidAmounts.size())
    return;
  const auto ju = static_cast<std::size_t>(j);
  // The last instalment only brings the paid amount up to the price; the opening happens on a
  // later call. This check stands before the balance test, so a player who spent the last of the
  // money still gets the area.
  if (areaPrices[ju] == areaPaidAmounts[ju]) Unlock(j + 1);
  CurrencyManager* money = CurrencyManager::Instance();
  if (money->Balance() <= 0) return;
  // Spaces out the instalments. A payment leaves 0.001 here, so with steps of 0.02 s the next call
  // only takes the timer to -0.019 and the one after it pays.
  if (timer >= 0.0f) {
    timer -= Time::deltaTime();
    return;
  }
  const int32_t paid = areaPaidAmounts[ju];
  const int32_t price = areaPrices[ju];
  if (paid < price) {
    // Cut to what is still owed, then to what the player has: at 95 of 100 an amount of 12 becomes
    // 5, and with a balance of 3 it becomes 3.
    if (paid + amount > price) amount = price - paid;
    if (money->Balance() < amount) amount = money->Balance();
    areaPaidAmounts[ju] += amount;
    money->Spend(amount, CurrencyType::Cash);
    SetLabel(ju);
  } else {
    Unlock(j + 1);
  }
  timer = 0.001f;
}

void AreaController::Unlock(int k) {
  if (k == 4) MapData::UnlockMap();
  ShowArea(static_cast<std::size_t>(k));
  LiftLock(static_cast<std::size_t>(k));
  ActivateFocusCamera(k);
  // Raised once the area is shown and its lock lifted. LevelManager answers by setting the
  // unlocked bit, so the save below includes it.
  OnAreaUnlock.Invoke(k);
  // The event number combines map and area: area 3 of map 1 gives 7 + 3 + 2 = 12.
  AnalyticsManager::SendCustomEvent("Area_Unlocked", 7 * MapData::mapId + k + 2, {});
  SaveLoadManager::Save();
}

void AreaController::ActivateFocusCamera(int k) {
  engine::VirtualCamera* cam = focusCamera.get();
  if (!cam) return;
  if (static_cast<std::size_t>(k) < areas.size())
    if (GameObject* a = areas[static_cast<std::size_t>(k)].get()) cam->follow = a->transform();
  cam->gameObject()->SetActive(true);
  cam->priority = 11;
  StartCoroutine(CloseCamera(k));
}

Routine AreaController::CloseCamera(int cameraNumber) {
  (void)cameraNumber;
  co_await WaitSeconds{2.0f};
  // The camera gives way by priority alone; its object stays active.
  if (engine::VirtualCamera* cam = focusCamera.get()) cam->priority = 0;
}

// Joins the amounts with spaces in index order, such as "100 40 0 0 0 0".
void AreaController::SetPaidAmounts() {
  std::string text;
  for (std::size_t j = 0; j < areaPaidAmounts.size(); ++j) {
    if (j) text += ' ';
    text += std::to_string(areaPaidAmounts[j]);
  }
  MapData::SetPaidAmounts(text);
  SaveLoadManager::Save();
}

void AreaController::ActivateUnlockCameraCaller(int areaIndex) {
  StartCoroutine(ActivateUnlockCamera(areaIndex));
}

Routine AreaController::ActivateUnlockCamera(int areaIndex) {
  co_await WaitSeconds{4.0f};
  // Checked after the wait; the index is a j, so 0 points the camera at the barrier of area 1.
  if (areaIndex < 0 || static_cast<std::size_t>(areaIndex) >= areaObjectsOnWater.size()) co_return;
  engine::VirtualCamera* cam = unlockCamera.get();
  if (!cam) co_return;
  if (GameObject* o = areaObjectsOnWater[static_cast<std::size_t>(areaIndex)].get())
    cam->follow = o->transform();
  cam->gameObject()->SetActive(true);
  // Two seconds plus five times the current frame time: 2.1 s at 0.02 s a frame.
  Invoke("DisableUnlockCamera", 2.0f + 5.0f * Time::deltaTime());
}

void AreaController::DisableUnlockCamera() {
  if (engine::VirtualCamera* cam = unlockCamera.get()) cam->gameObject()->SetActive(false);
}

void AreaController::SetAreaPrices() {
  areaPrices = Tuning::List(TuningKey::AreaCosts);
  KeepPaidWithinPrices(areaPaidAmounts, areaPrices);
  for (std::size_t j = 0; j < areaPriceTexts.size(); ++j) SetLabel(j);
}

// Restores areas without going through Unlock, so loading a level raises no event, moves no camera
// and sends no analytics. With an unreadable save the locks stay as the scene has them.
void AreaController::AreaUnlockedAtStart() {
  if (!SaveLoadManager::Readable()) return;
  std::vector<bool> u = MapData::AreasUnlocked(MapData::mapId);
  for (std::size_t k = 1; k < u.size(); ++k) {
    if (!u[k]) continue;
    LiftLock(k);
    ShowArea(k);
  }
}

void AreaController::ShowArea(std::size_t k) {
  if (k >= areas.size()) return;
  if (GameObject* a = areas[k].get()) {
    a->SetActive(true);
    if (auto* s = a->GetComponent<SpawnManager>()) s->Init();
  }
}

// Area 0 has no lock, and k - 1 would wrap for it. Area 3 uses entry 2 of both lists.
void AreaController::LiftLock(std::size_t k) {
  if (k == 0) return;
  if (k - 1 < areaObjectsOnWater.size())
    if (GameObject* o = areaObjectsOnWater[k - 1].get()) o->SetActive(false);
  if (k - 1 < areaUnlockColliders.size())
    if (GameObject* o = areaUnlockColliders[k - 1].get()) o->SetActive(true);
}

}  // namespace game
