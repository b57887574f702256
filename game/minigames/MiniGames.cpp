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
  if (engine::Button* coin = coinButton.get())
    coin->set_interactable(
        CurrencyManager::Instance()->HasEnoughBalance(minigameCost, CurrencyType::Coin));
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
