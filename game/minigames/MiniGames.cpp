/*
 * Turns a boat's visit to a zone into a mini-game entry. The trigger opens the popup, Update keeps
 * its buttons current while it shows, and leaving the zone closes it. Both ways in end in
 * MinigameManager::MiniGameScene, which checks again and does the spending: the coin button calls
 * it directly, the video button from the callback given to PlayRewarded.
 */
#include "game/minigames/MiniGames.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/core/CurrencyManager.h"
#include "game/core/Tags.h"
#include "game/minigames/MinigameManager.h"
#include "game/services/AdManager.h"
#include "game/util/Popup.h"

namespace game {

void MiniGames::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->gameObject()->tag() != Tags::Interactable) return;
  if (GameObject* popup = popupCanvas.get()) popup->SetActive(true);
  SetButtons();
}

void MiniGames::Update() {
  if (!popupShown()) return;
  // The look-up walks the scene: a few times a second is enough for a press.
  sinceButtons_ += Time::deltaTime();
  if (sinceButtons_ < kButtonsEvery) return;
  SetButtons();
}

void MiniGames::SetButtons() {
  // An opening counts as a check too, so Update's next one comes a full kButtonsEvery later.
  sinceButtons_ = 0.0f;
  const bool free = !MinigameManager::SaleUnderWay();
  if (engine::Button* coin = coinButton.get())
    coin->set_interactable(
        free && CurrencyManager::Instance()->HasEnoughBalance(minigameCost, CurrencyType::Coin));
  if (engine::Button* video = videoButton.get()) video->set_interactable(free);
}

void MiniGames::OnTriggerExit(engine::Collider* other) {
  if (!other || other->gameObject()->tag() != Tags::Interactable) return;
  ClosePopup();
}

void MiniGames::PlayWithCoin() {
  ClosePopup();
  MinigameManager::Instance()->MiniGameScene(SceneIndex(), minigameCost, false);
}

void MiniGames::PlayWithAd() {
  // Asked before the video starts: MiniGameScene refuses an entry during a sale, and the player
  // would have watched for nothing.
  if (MinigameManager::SaleUnderWay()) return;
  // Copied into locals so that the callback does not depend on this zone still existing when the
  // video ends.
  const int index = SceneIndex();
  const int32_t cost = minigameCost;
  // A failed or missing video does nothing: the zone stays as it is.
  AdManager::Instance()->PlayRewarded(
      [index, cost] { MinigameManager::Instance()->MiniGameScene(index, cost, true); });
  ClosePopup();
}

bool MiniGames::popupShown() const {
  GameObject* popup = popupCanvas.get();
  return popup && popup->activeInHierarchy();
}

void MiniGames::ClosePopup() {
  GameObject* popup = popupCanvas.get();
  if (!popup || !popup->activeSelf()) return;
  if (Popup* p = popup->GetComponent<Popup>())
    p->Disable();
  else
    popup->SetActive(false);
}

}  // namespace game
