#pragma once

#include <cstdint>

#include "game/core/Engine.h"

namespace engine {
class Button;
class Collider;
}  // namespace engine

namespace game {

// An entry zone on the sea map: a ring on the water. The boat sailing in opens its
// popup (pay minigameCost coins or watch a video); sailing out closes it. While the
// boat's last sale is still paying out, neither button takes a press.
class MiniGames : public Behaviour {
 public:
  static constexpr float kButtonsEvery = 0.2f;  // seconds between two checks of the buttons

  int miniGameID = 0;           // 0 to 3: the mini-game of scene miniGameID + 3, set in the scene
  int32_t minigameCost = 10;    // coins, set in the scene
  Ref<GameObject> popupCanvas;  // carries a Popup
  Ref<engine::Button> coinButton;   // interactable exactly while the coins suffice
  Ref<engine::Button> videoButton;  // the free entry through a rewarded video

  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void PlayWithCoin();
  void PlayWithAd();

  int SceneIndex() const { return miniGameID + 3; }
  bool popupShown() const;

 private:
  void ClosePopup();
  // The buttons take a press exactly while it would be accepted.
  void SetButtons();
  float sinceButtons_ = 0.0f;
};

}  // namespace game
