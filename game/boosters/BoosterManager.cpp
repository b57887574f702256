/*
 * Chooses which booster is offered and for how long, and passes the level and popup calls on to
 * the boosters. A collected piece leads to a random check, whose hit goes through SpawnBooster;
 * the wheel has its own entry that also makes the activation free. Both spawn the pick-up first,
 * then set its countdown and turn its popup to the camera. Boosters and popups are looked up by
 * index, and an index out of range does nothing.
 */
#include "game/boosters/BoosterManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "game/boat/TrashController.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterUI.h"
#include "game/boosters/Boosters.h"
#include "game/core/BaseLevel.h"
#include "game/core/TuningKeys.h"
#include "game/util/Popup.h"

namespace game {

namespace {
// Keeps the process-wide stream where it was while the manager draws from its own.
template <typename F>
auto WithStream(Random::State& own, F&& draw) {
  // The own state is swapped in, advanced by the draw and stored back before the outer state
  // returns, so neither stream notices the other.
  const Random::State outer = Random::state();
  Random::set_state(own);
  auto v = draw();
  own = Random::state();
  Random::set_state(outer);
  return v;
}
}  // namespace

void BoosterManager::Awake() {
  Singleton<BoosterManager>::Awake();
  // A duplicate that did not become the registered instance stops here; if it listened too, each
  // piece would be checked twice.
  if (Registered() != this) return;
  // Seeded from the game's stream without drawing from it, so a seed plays the same.
  const Random::State s = Random::state();
  stream_ = {s.x ^ 0x9e3779b9u, s.y ^ 0x85ebca6bu, s.z ^ 0xc2b2ae35u, s.w ^ 0x27d4eb2fu};
  // A generator of the xorshift kind never leaves an all-zero state, so one word is forced to 1.
  if ((stream_.x | stream_.y | stream_.z | stream_.w) == 0) stream_.w = 1;
  Listen(TrashController::OnPieceCollected, [this] { BoosterSpawnCheck(); });
}

float BoosterManager::Draw() {
  return WithStream(stream_, [] { return Random::value(); });
}

int BoosterManager::DrawIndex() {
  return WithStream(stream_, [] { return Random::Range(0, kBoosterCount); });
}

void BoosterManager::BoosterSpawnCheck() {
  if (shouldNotSpawn) return;
  const float rate = Tuning::Float(TuningKey::BoosterSpawnRate);
  if (rate <= 0.0f) return;
  // A rate of 20 gives a threshold of 0.05, about one piece in twenty; a rate of 1 or less hits
  // every time. The index is drawn only on a hit.
  if (Draw() <= 1.0f / rate) SpawnBooster(DrawIndex());
}

void BoosterManager::SpawnBooster(int boosterIndex) {
  BoosterBase* b = Booster(boosterIndex);
  // With index 2 running the offer moves to (2 + 1) % 3 = 0. That one is not tested, so it may be
  // running as well, and taking it then restarts it.
  if (b && b->activated) b = Booster((boosterIndex + 1) % kBoosterCount);
  if (!b) return;
  b->Spawn();
  // Must be set in the same call as the spawn, because a pick-up whose timer is not above zero is
  // hidden by its next Update.
  b->timer = kOfferTime;
  FacePopupAway(b->boosterIndex);
}

void BoosterManager::SpawnBoosterWheel(int boosterIndex) {
  BoosterBase* b = Booster(boosterIndex);
  if (!b) return;
  // Entry 0 makes the next activation free. It stays 0 if the prize expires unclaimed, so a later
  // pick-up of this kind is free instead.
  engine::Prefs().SetInt(b->KeyName(), 0);
  b->AccurateSpawn();
  b->timer = kWheelOfferTime;
  FacePopupAway(boosterIndex);
}

void BoosterManager::FacePopupAway(int boosterIndex) {
  GameObject* canvas = boosterIndex >= 0 && boosterIndex < static_cast<int>(popupCanvas.size())
                           ? popupCanvas[static_cast<std::size_t>(boosterIndex)].get()
                           : nullptr;
  engine::Camera* cam = engine::Camera::main();
  if (!canvas || !cam) return;
  Transform* t = canvas->transform();
  // A canvas shows its face along -forward: looking away from the camera turns it
  // towards the player.
  t->LookAt(t->position() * 2.0f - cam->transform()->position());
}

void BoosterManager::DisableAllBoosters() {
  for (const Ref<BoosterBase>& r : boosters)
    if (BoosterBase* b = r.get(); b && b->activated) b->DisableBooster();
}

void BoosterManager::UpdateShipReference(BaseLevel* level) {
  // Kept here too, since a booster whose Start runs later fetches its level from this field.
  currentLevel = level;
  for (const Ref<BoosterBase>& r : boosters)
    if (BoosterBase* b = r.get()) b->UpdatePlayerShip(level);
}

void BoosterManager::EnableBoosterUI(int boosterIndex) {
  if (BoosterBase* b = Booster(boosterIndex)) b->SetButtons();
  if (boosterIndex >= 0 && boosterIndex < static_cast<int>(popupCanvas.size()))
    if (GameObject* c = popupCanvas[static_cast<std::size_t>(boosterIndex)].get())
      c->SetActive(true);
}

void BoosterManager::DisableBoosterUI(int boosterIndex) {
  if (boosterIndex < 0 || boosterIndex >= static_cast<int>(popupCanvas.size())) return;
  GameObject* c = popupCanvas[static_cast<std::size_t>(boosterIndex)].get();
  if (!c) return;
  // A canvas with a Popup is closed through it; one without is switched off directly.
  if (Popup* p = c->GetComponent<Popup>())
    p->Disable();
  else
    c->SetActive(false);
}

void BoosterManager::LateUpdate() {
  // The keys skip both shouldNotSpawn and the spawn rate.
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) SpawnBooster(0);
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha2)) SpawnBooster(1);
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha3)) SpawnBooster(2);
}

BoosterBase* BoosterManager::Booster(int boosterIndex) const {
  if (boosterIndex < 0 || boosterIndex >= static_cast<int>(boosters.size())) return nullptr;
  return boosters[static_cast<std::size_t>(boosterIndex)].get();
}

BoosterUI* BoosterManager::BoosterUIOf(int boosterIndex) const {
  Transform* root = boosterUI.get();
  if (!root || boosterIndex < 0 || boosterIndex >= root->childCount()) return nullptr;
  return root->GetChild(boosterIndex)->gameObject()->GetComponent<BoosterUI>();
}

}  // namespace game
