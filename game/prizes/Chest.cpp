/*
 * Runs a chest from the offer to the last pick-up. The trigger shows and hides the popup, its
 * button asks for a rewarded video, and the video's callback reaches ChestOpening, which marks the
 * chest open and starts the HandleReward coroutine. That coroutine alone empties the chest: it
 * spawns the pieces over many frames, saves, and only then clears currencyAmount and raises
 * OnEmptied.
 */
#include "game/prizes/Chest.h"

#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "game/boat/PlayerShip.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/Tags.h"
#include "game/services/AdManager.h"
#include "game/util/Popup.h"

namespace game {

void Chest::Start() {
  animator = GetComponent<engine::Animator>();
  if (PlayerShip* ship = FindObjectOfType<PlayerShip>()) playerPosition = ship->transform();
  amountAtStart_ = currencyAmount;
  // Each chest shows the look of what it holds.
  if (GameObject* m = moneyModel.get()) m->SetActive(!containsCoin);
  if (GameObject* m = moneyGlowParticle.get()) m->SetActive(!containsCoin);
  if (GameObject* m = coinModel.get()) m->SetActive(containsCoin);
  if (GameObject* m = coinGlowParticle.get()) m->SetActive(containsCoin);
}

void Chest::OnTriggerEnter(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable) || chestOpened) return;
  if (GameObject* p = popupCanvas.get()) p->SetActive(true);
}

void Chest::OnTriggerExit(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  ClosePopup();
}

void Chest::ClosePopup() {
  GameObject* p = popupCanvas.get();
  if (!p) return;
  if (Popup* popup = p->GetComponent<Popup>())
    popup->Disable();
  else
    p->SetActive(false);
}

void Chest::OpenChestWithAd() {
  // The callback holds a Ref and not a bare pointer, because the chest can be destroyed while the
  // video plays; the callback then does nothing.
  AdManager::Instance()->PlayRewarded([self = Ref<Chest>(this)] {
    if (Chest* c = self.get()) c->ChestOpening();
  });
  ClosePopup();
}

void Chest::ChestOpening() {
  // A chest opens once: a second finished video (two presses before the first
  // result) spills nothing more.
  if (chestOpened) return;
  if (engine::Animator* a = animator.get()) a->SetTrigger(kOpenTrigger);
  chestOpened = true;
  for (const Ref<GameObject>* look :
       {&coinModel, &coinGlowParticle, &moneyModel, &moneyGlowParticle})
    if (GameObject* g = look->get()) g->SetActive(false);
  StartCoroutine(HandleReward(containsCoin ? coinPrefab : moneyPrefab));
}

// Larger amounts wait fewer frames per piece: 19 pieces at 5 frames take 95 frames, 20 at 4 take
// 80, and 50 at 1 take 50.
int Chest::FramesBetween(int amount) {
  if (amount < 20) return 5;
  if (amount < 30) return 4;
  if (amount < 40) return 3;
  if (amount < 50) return 2;
  return 1;
}

Routine Chest::HandleReward(Prefab currency) {
  spilling_ = true;
  for (int i = 0; i < currencyAmount; ++i) {
    const Quaternion rotation = Quaternion::Euler(-90.0f, random_.Range(0.0f, 360.0f), 0.0f);
    if (GameObject* piece = currency ? engine::Pool::Spawn(currency, transform()->position(),
                                                           rotation, transform()->parent())
                                     : nullptr) {
      // Counts only pieces that really spawned: without a prefab the loop still waits its frames,
      // but OnEmptied reports 0.
      ++spilled_;
      // Aimed at where the boat is now: a boat that sails on leaves it on the water.
      if (Transform* boat = playerPosition.get())
        engine::DOJump(piece->transform(), boat->position(), kJumpHeight, 1, kJumpTime);
    }
    for (int f = FramesBetween(currencyAmount); f > 0; --f) co_await NextFrame{};
  }
  SaveLoadManager::Save();
  // Cleared only after the loop, which reads it both as its bound and for its pacing. With
  // spilling_ also down, emptied() is true by the time the listeners run.
  currencyAmount = 0;
  spilling_ = false;
  OnEmptied.Invoke(this, spilled_);
}

}  // namespace game
