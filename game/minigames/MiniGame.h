#pragma once

#include <cstdint>

#include "game/core/Engine.h"
#include "game/economy/IMiniGameBalance.h"

namespace engine {
class Text;
}

namespace game {

class AdMiniGame;
class MiniGameBalance;
class MiniGameEnd;
class MiniGameMenu;
class MiniGameTimer;
class UIMoneySpawner;

// The root of a mini-game scene; one kind per game. It waits for the first tap, then
// starts the game and its countdown; the game stops when the countdown ends or by the
// game's own end condition, whichever comes first: the stop runs once, so the
// earnings are credited once.
class MiniGame : public Behaviour {
 public:
  Ref<MiniGameMenu> _menuCanvas;
  Ref<MiniGameEnd> _endCanvas;
  Ref<MiniGameTimer> _timer;
  Ref<UIMoneySpawner> _uIMoneySpawner;
  Ref<MiniGameBalance> _miniGameBalance;
  bool _started = false;  // the first tap has started the game
  bool noTimer = false;   // no countdown: only the game's own end stops it; set in the scene

  void Start() override { OnStart(); }
  void LateUpdate() override { AfterFrame(); }

  // Shows the end panel and credits the earnings; later calls do nothing.
  void StopMiniGame();
  bool stopped() const { return stopped_; }

 protected:
  // Finds the parts among the children (unless the scene set them) and shows the
  // player's cash on the money label. Kinds extend it, calling this first.
  virtual void OnStart();
  // The first tap: hides the hint, shows the timer and the money label, starts the
  // countdown. Kinds extend it, calling this first.
  virtual void StartMiniGame();
  // After each frame: a tap starts the game.
  virtual void AfterFrame();
  // The stop of the kind, after the shared one has run.
  virtual void OnStopped() {}

 private:
  bool stopped_ = false;
};

// The mini-game's money label: the player's cash, growing by one per bill that lands.
// At the stop the earnings are credited; bills landing afterwards add one each to the
// end panel's figure and credit one cash each.
class MiniGameBalance : public Behaviour, public IMiniGameBalance {
 public:
  Ref<engine::Text> balance;
  Ref<MiniGameEnd> miniGameEnd;
  int32_t _balanceInt = 0;    // shown value
  int32_t _startBalance = 0;  // cash at the start
  bool ended = false;
  Ref<AdMiniGame> adMiniGame;  // set in the scene

  void Start() override;
  void SetInitialBalance();
  void IncreaseBalance(int32_t amount) override;
  void SetEndBalance();
  // The next `credits` one-cash credits of landing bills are not paid: a top-up that
  // was smaller than the bills that show it is settled this way, so the balance never
  // dips below what it was.
  void HoldBack(int32_t credits);

  int32_t earned() const { return earned_; }
  int32_t endFigure() const { return endFigure_; }

 private:
  void ShowEndFigure();
  int32_t earned_ = 0;
  int32_t endFigure_ = 0;
  int32_t heldBack_ = 0;
};

// The end panel, shown when the game stops: the earnings, the reward multiplier and,
// after 2 s, the no-thanks button (unless a claim has taken it away).
class MiniGameEnd : public Behaviour {
 public:
  static constexpr float kNoThanksDelay = 2.0f;  // seconds after the panel opens
  static constexpr float kLateDisable = 1.0f;    // seconds before DisableCanvas hides it

  Ref<engine::Text> balance;  // the money earned
  Ref<GameObject> noThanksButton, goBackButton;
  bool disabledNoThanksButton = false;

  void Awake() override;
  void OnEnable() override;

  void ActivateNoThanksButton();
  void DisableNoThanksButton();
  void ForceActivateNoThanksButton();
  void ActivateGoBackButton();
  void DisableCanvas();
  void LateDisable();
};

// The in-game overlay with the tap hint; its buttons lead back to the sea.
class MiniGameMenu : public Behaviour {
 public:
  Ref<GameObject> tapToStart;

  void GoBackToMainScene(bool fromAd);
};

}  // namespace game
