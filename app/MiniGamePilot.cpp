#include "app/MiniGamePilot.h"

#include <cmath>

#include "app/CrusherCommands.h"
#include "app/GarbageFillPilot.h"
#include "app/Steering.h"
#include "engine/core/Find.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/CurrencyManager.h"
#include "game/minigames/AdMiniGame.h"
#include "game/minigames/ClawMachine.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGames.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"
#include "game/minigames/WreckMiniGame.h"

namespace app {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kInZone = 1.2f;               // units from a zone's centre (its trigger: 2.5)
constexpr double kPopupSettle = 0.35;         // seconds for the popup to grow in
constexpr float kOverBox = 0.35f;             // units between the claw and a box's middle
constexpr float kBestBoxes[] = {5.0f, 2.5f};  // the boxes of multipliers 5 and 4
constexpr float kMiddle = 0.08f;              // arc places from the middle the claim waits for

Vector2 ScreenMiddle() {
  return {static_cast<float>(engine::Screen::width()) / 2.0f,
          static_cast<float>(engine::Screen::height()) / 2.0f};
}

bool Tap(engine::GameObject* widget) {
  auto* rt = widget ? dynamic_cast<engine::RectTransform*>(widget->transform()) : nullptr;
  if (!rt || !widget->activeInHierarchy()) return false;
  auto* b = widget->GetComponent<engine::Button>();
  if (b && !b->interactable()) return false;
  return TapWidget(rt);
}
}  // namespace

bool MiniGamePilot::Step(Stick& stick, game::PlayerShip* ship) {
  // The frames of a tap or a press belong to it: the stick stays off the screen.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return true;
  }
  game::MinigameManager* m = game::MinigameManager::Registered();
  if (m && m->inMiniGame) {
    if (state_ != State::Game) ++played_;
    state_ = State::Game;
    pressed_ = false;
    stick.Release();
    Play();
    return true;
  }
  const double now = engine::Time::timeAsDouble();
  if (state_ == State::Game) {
    // Back on the sea.
    if (fingerDown_) engine::InputFeed::PointerUp(ScreenMiddle());
    fingerDown_ = false;
    state_ = State::Sea;
    restUntil_ = now + kRest;
    return false;
  }
  if (state_ == State::Trip) return Trip(stick, ship);
  if (now < restUntil_ || !ship) return false;
  game::MiniGames* zone = ZoneToVisit(ship);
  if (!zone) return false;
  zone_ = zone;
  since_ = now;
  popupSince_ = -1.0;
  state_ = State::Trip;
  return Trip(stick, ship);
}

game::MiniGames* MiniGamePilot::ZoneToVisit(game::PlayerShip* ship) const {
  game::CurrencyManager* money = game::CurrencyManager::Registered();
  if (!money || (money->BalanceCoin() < kCoinsToPlay && !videos_)) return nullptr;
  game::UpgradeManager* um = game::UpgradeManager::Registered();
  game::TrashController* hold = um ? um->trashController.get() : nullptr;
  // Right after a sale: the hold empty, nothing being handed to the bin.
  if (!hold || hold->trashCounter > 0) return nullptr;
  // Nor while a sale still pays out: the zone takes no entry until its cash is picked up.
  if (game::MinigameManager::SaleUnderWay()) return nullptr;
  const Vector3 boat = ship->transform()->position();
  game::MiniGames* best = nullptr;
  float bestDistance = kReach;
  for (game::MiniGames* z : engine::FindObjectsOfType<game::MiniGames>()) {
    Vector3 d = z->transform()->position() - boat;
    d.y = 0;
    if (d.magnitude() < bestDistance) {
      bestDistance = d.magnitude();
      best = z;
    }
  }
  return best;
}

bool MiniGamePilot::Trip(Stick& stick, game::PlayerShip* ship) {
  const double now = engine::Time::timeAsDouble();
  game::MiniGames* zone = zone_.get();
  if (game::MinigameManager::SaleUnderWay() && !pressed_) {
    // A sale began on the way: its pick-ups come first, the trip starts again after it.
    stick.Release();
    state_ = State::Sea;
    return false;
  }
  if (pressed_ || !zone || !ship || !zone->gameObject()->activeInHierarchy() ||
      now - since_ > kGiveUp) {
    // Given up, or pressed and still on the sea (a refused entry).
    pressed_ = false;
    stick.Release();
    state_ = State::Sea;
    restUntil_ = now + kRest;
    return false;
  }
  Vector3 to = zone->transform()->position() - ship->transform()->position();
  to.y = 0;
  if (to.magnitude() > kInZone) {
    stick.Hold(ScreenDirectionFor(to.x, to.z));
  } else {
    stick.Release();
  }
  if (!zone->popupShown()) {
    popupSince_ = -1.0;
    return true;
  }
  if (popupSince_ < 0) popupSince_ = now;
  if (now - popupSince_ < kPopupSettle) return true;
  game::CurrencyManager* money = game::CurrencyManager::Registered();
  const bool coins = money && money->BalanceCoin() >= kCoinsToPlay;
  engine::Button* button = coins ? zone->coinButton.get() : zone->videoButton.get();
  if (!coins && !videos_) {
    state_ = State::Sea;
    restUntil_ = now + kRest;
    return false;
  }
  stick.Release();
  if (button && Tap(button->gameObject())) {
    waitFrames_ = 4;
    pressed_ = true;
  }
  return true;
}

void MiniGamePilot::Play() {
  game::MiniGame* g = engine::FindObjectOfType<game::MiniGame>();
  if (!g) return;
  if (!g->stopped()) {
    if (!g->_started) {
      const Vector2 at = ScreenMiddle();
      engine::InputFeed::PointerDown(at);
      engine::InputFeed::PointerUp(at);
      waitFrames_ = 2;
      return;
    }
    if (auto* shredder = dynamic_cast<game::ShredderMiniGame*>(g)) {
      PlayShredder(*shredder);
      return;
    }
    if (auto* wreck = dynamic_cast<game::WreckMiniGame*>(g)) {
      PlayCrusher(*wreck, fingerDown_);
      return;
    }
    if (PlayGarbageFill(g, fingerDown_)) return;
    auto* machine = dynamic_cast<game::MiniGameMachine*>(g);
    game::GameMachineHand* hand = machine ? machine->_gameMachineHand.get() : nullptr;
    if (!hand) return;
    if (fingerDown_) {
      // The duck has gone: lift the finger so the next one waits for its box.
      if (!hand->_hasItem) {
        engine::InputFeed::PointerUp(ScreenMiddle());
        fingerDown_ = false;
      }
      return;
    }
    if (!hand->_hasItem || !hand->_moving) return;
    const float x = hand->transform()->localPosition().x;
    const float target = kBestBoxes[hand->dropped % 2];
    if (std::fabs(x - target) <= kOverBox) {
      engine::InputFeed::PointerDown(ScreenMiddle());
      fingerDown_ = true;
    }
    return;
  }
  if (fingerDown_) {
    engine::InputFeed::PointerUp(ScreenMiddle());
    fingerDown_ = false;
    return;
  }
  game::MiniGameEnd* end = g->_endCanvas.get();
  if (!end) return;
  auto* ad = end->GetComponentInChildren<game::AdMiniGame>(true);
  if (videos_ && ad && !ad->claimed && ad->claim_button) {
    if (std::fabs(ad->t - 0.5f) <= kMiddle && Tap(ad->claim_button->gameObject())) waitFrames_ = 4;
    return;
  }
  if (ad && ad->claimed) return;  // the video and the way back run on their own
  if (Tap(end->noThanksButton.get())) waitFrames_ = 4;
}

}  // namespace app
