/*
 * Runs a booster from pick-up to end. Spawn or AccurateSpawn throws the pick-up out at the boat,
 * Update counts its offer down, and the trigger opens and closes the popup through the manager.
 * ActivateBooster settles the payment, starts or restarts the HUD timer, and only then applies the
 * effect of the derived kind; DisableBooster undoes it. The offer countdown in timer and the
 * running state in activated are independent, so a booster can run while a new pick-up of the same
 * kind is on offer.
 */
#include "game/boosters/BoosterBase.h"

#include <cmath>

#include "engine/physics/SphereCollider.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerShip.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/BoosterUI.h"
#include "game/boosters/Timer.h"
#include "game/boosters/TimerUI.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/Tags.h"
#include "game/map/AreaController.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/util/Popup.h"

namespace game {

void BoosterBase::Awake() {
  // Place passes this same string to Invoke, so the two must stay equal.
  RegisterInvokable("EnableColliders", [this] { EnableColliders(); });
}

void BoosterBase::Start() {
  _sphereCollider = GetComponent<engine::SphereCollider>();
  _boosterManager = GetComponentInParent<BoosterManager>();
  if (BoosterManager* m = _boosterManager.get()) {
    _timerUI = m->timerUI;
    // A level handed over before Start ran is kept; only a booster without one takes the manager's
    // current level.
    if (!_level) UpdatePlayerShip(m->currentLevel.get());
  }
  if (TimerUI* ui = _timerUI.get()) boosterTimer = TimerOf(*ui);
  if (!engine::Prefs().HasKey(KeyName())) engine::Prefs().SetInt(KeyName(), 0);
}

// OnShipChanged comes last so that an override already sees the new boat and areas.
void BoosterBase::UpdatePlayerShip(BaseLevel* level) {
  if (!level) return;
  _level = level;
  _playerShip = level->GetComponentInChildren<PlayerShip>();
  _areaController = level->GetComponentInChildren<AreaController>();
  OnShipChanged();
}

void BoosterBase::Update() {
  if (timer > 0.0f) {
    timer -= Time::deltaTime();
    if (engine::Text* t = _timerText.get())
      t->text = Format("{0}{1})", OfferLabel(), static_cast<int>(std::ceil(timer)));
    return;
  }
  // An unclaimed pick-up leaves the water with its popup.
  if (GameObject* m = model.get(); m && m->activeSelf()) ClosePopup();
  DisableVisualsAndColliders();
}

void BoosterBase::OnTriggerEnter(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  if (BoosterManager* m = _boosterManager.get()) m->EnableBoosterUI(boosterIndex);
  SetButtons();
}

void BoosterBase::OnTriggerExit(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  if (BoosterManager* m = _boosterManager.get()) m->DisableBoosterUI(boosterIndex);
}

int BoosterBase::Entry() const {
  return engine::Prefs().GetInt(KeyName(), 0);
}

bool BoosterBase::offered() const {
  // The countdown alone is not enough: taking the offer hides the model but leaves timer running.
  return timer > 0.0f && model && model->activeSelf();
}

void BoosterBase::SetButtons() {
  SetBoosterButtons();
}

void BoosterBase::SetBoosterButtons() {
  const bool free = Entry() == 0;
  if (GameObject* b = freeButton.get()) b->SetActive(free);
  if (GameObject* b = coinButton.get()) b->SetActive(!free);
  if (GameObject* b = adButton.get()) b->SetActive(!free);
  if (engine::Button* b = _coinButton.get())
    b->set_interactable(CurrencyManager::Instance()->BalanceCoin() >= kCoinPrice);
}

void BoosterBase::ActivateBooster(bool ad) {
  // BoosterCheck reads the entry to see whether this activation is free, so the entry may be set
  // to 1 only afterwards. On a restart ApplyEffect runs again with no UndoEffect in between, so an
  // effect must bear being applied twice.
  if (BoosterCheck(ad)) {
    Activation();
    AnalyticsManager::SendCustomEvent(AnalyticsManager::EventName(KeyName(), ad), MapData::mapId);
    engine::Prefs().SetInt(KeyName(), 1);
    ApplyEffect();
    OnBoosterStarted.Invoke(boosterIndex);
  }
  ClosePopup();
}

bool BoosterBase::BoosterCheck(bool ad) {
  // A free or video activation returns before the balance is touched. Otherwise 10 coins are
  // enough and leave 0, while 9 fail and end the offer.
  if (Entry() == 0 || ad) return true;
  CurrencyManager* money = CurrencyManager::Instance();
  if (money->BalanceCoin() >= kCoinPrice) {
    money->Spend(kCoinPrice, CurrencyType::Coin);
    return true;
  }
  ShowNotEnoughMoney(true);
  // A booster the player already paid for keeps running when a top-up fails; only
  // the offer on the water ends.
  if (activated)
    DisableVisualsAndColliders();
  else
    DisableBooster();
  return false;
}

void BoosterBase::Activation() {
  BoosterTimer* t = boosterTimer.get();
  if (activated) {
    if (t) t->RefreshTimer();
  } else {
    activated = true;
    if (t) {
      t->gameObject()->SetActive(true);
      // The timer gets its booster before it starts; a restart skips this because the link is
      // already set.
      t->boosterBase = this;
      t->StartTimer();
    }
  }
  ShowNotEnoughMoney(false);
  DisableVisualsAndColliders();
}

void BoosterBase::WatchAd() {
  ClosePopup();
  // The video ends later, so the callback holds a Ref and checks it again instead of relying on
  // the raw pointer.
  AdManager::Instance()->PlayRewarded([self = Ref<BoosterBase>(this)] {
    if (BoosterBase* b = self.get()) b->ActivateBooster(true);
  });
}

// Also reached from a failed payment for a booster that was not running, so UndoEffect must be
// harmless when no effect was applied.
void BoosterBase::DisableBooster() {
  activated = false;
  if (BoosterTimer* t = boosterTimer.get()) t->RefreshTimer();
  DisableVisualsAndColliders();
  UndoEffect();
  if (BoosterTimer* t = boosterTimer.get()) t->gameObject()->SetActive(false);
}

void BoosterBase::Spawn() {
  Place(false);
}

void BoosterBase::AccurateSpawn() {
  Place(true);
}

void BoosterBase::Place(bool inPlace) {
  // The trigger stays off for kColliderDelay, otherwise the pick-up would meet the boat it starts
  // on and open its popup at once.
  DisableColliders();
  EnableVisuals();
  Invoke("EnableColliders", kColliderDelay);
  Transform* t = transform();
  // A jump still running from an earlier spawn would go on moving the transform after the position
  // is set here.
  engine::Tweens::KillTweensOf(t);
  if (PlayerShip* ship = _playerShip.get()) t->set_position(ship->transform()->position());
  const Vector3 start = t->position();
  // Forward is the pick-up's own direction, not read from the boat. In place, start and end are
  // equal and the jump only goes up and down.
  const Vector3 end = inPlace ? start : start + t->forward() * kJumpDistance;
  engine::DOJump(t, end, kJumpHeight, 1, kJumpTime);
}

void BoosterBase::DisableVisualsAndColliders() {
  if (GameObject* m = model.get()) m->SetActive(false);
  DisableColliders();
}

void BoosterBase::EnableVisualsAndColliders() {
  EnableVisuals();
  EnableColliders();
}

void BoosterBase::EnableVisuals() {
  if (GameObject* m = model.get()) m->SetActive(true);
}

void BoosterBase::EnableColliders() {
  if (engine::SphereCollider* c = _sphereCollider.get()) c->set_enabled(true);
}

void BoosterBase::DisableColliders() {
  if (engine::SphereCollider* c = _sphereCollider.get()) c->set_enabled(false);
}

void BoosterBase::ClosePopup() {
  if (BoosterManager* m = _boosterManager.get()) m->DisableBoosterUI(boosterIndex);
}

void BoosterBase::ShowNotEnoughMoney(bool show) {
  BoosterManager* m = _boosterManager.get();
  BoosterUI* ui = m ? m->BoosterUIOf(boosterIndex) : nullptr;
  if (ui && ui->notEnougMoneyUI) ui->notEnougMoneyUI->gameObject()->SetActive(show);
}

int BoosterBase::SpeedRank() const {
  return PlayerShip::shipSpeedRank;
}

int BoosterBase::CapacityRank() const {
  return PlayerShip::shipSizeRank;
}

}  // namespace game
