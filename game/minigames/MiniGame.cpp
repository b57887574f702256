/*
 * Gives the mini-games their common course: find the parts, wait for the first press, run, and
 * stop once. The stop can come from the countdown or from a game's own rule, and both take the
 * same guarded path, which swaps the canvases, settles the money and then calls the game's own
 * hook. While the game runs, earnings change only the label; the stop credits their sum, and later
 * ones are credited as they come unless held back.
 */
#include "game/minigames/MiniGame.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/boosters/Timer.h"
#include "game/core/CurrencyManager.h"
#include "game/economy/Feedback.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/minigames/AdMiniGame.h"
#include "game/minigames/MinigameManager.h"

namespace game {

namespace {
// The label counts on from the player's cash, which may stand near the 32-bit limit.
int32_t Saturate(int64_t v) {
  // Clamped while still 64 bits wide: 2147483647 plus 1 stays 2147483647 instead of wrapping
  // negative.
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

template <typename T>
void FindChild(const Behaviour& root, Ref<T>& ref, bool includeInactive) {
  if (!ref.get()) ref = root.GetComponentInChildren<T>(includeInactive);
}
}  // namespace

void MiniGame::OnStart() {
  FindChild(*this, _menuCanvas, true);
  FindChild(*this, _endCanvas, true);
  FindChild(*this, _timer, true);
  FindChild(*this, _uIMoneySpawner, false);
  FindChild(*this, _miniGameBalance, true);
  if (MiniGameTimer* timer = _timer.get())
    Listen(timer->OnCountdownEnd, [this] { StopMiniGame(); });
  // The starting cash is taken here, before play, so that the earnings can later be told apart
  // from it.
  if (MiniGameBalance* b = _miniGameBalance.get()) b->SetInitialBalance();
}

void MiniGame::AfterFrame() {
  // A game stopped before its first press cannot be started by a later one.
  if (_started || stopped_) return;
  if (!engine::Input::GetMouseButtonDown(0)) return;
  _started = true;
  StartMiniGame();
}

void MiniGame::StartMiniGame() {
  if (MiniGameMenu* menu = _menuCanvas.get())
    if (GameObject* hint = menu->tapToStart.get()) hint->SetActive(false);
  MiniGameTimer* timer = _timer.get();
  if (timer) timer->gameObject()->SetActive(true);
  if (MiniGameBalance* b = _miniGameBalance.get()) b->gameObject()->SetActive(true);
  if (!timer) return;
  if (noTimer) {
    timer->gameObject()->SetActive(false);
    return;
  }
  timer->StartTimer();
}

void MiniGame::StopMiniGame() {
  if (stopped_) return;
  // Set before anything else, so a call that comes back here during the stop returns at once.
  stopped_ = true;
  // The countdown must not end the game a second time.
  if (MiniGameTimer* timer = _timer.get()) timer->StopTimer();
  FeedHaptic(engine::HapticType::Success);
  if (MiniGameEnd* end = _endCanvas.get()) end->gameObject()->SetActive(true);
  if (MiniGameMenu* menu = _menuCanvas.get()) menu->gameObject()->SetActive(false);
  if (MiniGameBalance* b = _miniGameBalance.get()) b->SetEndBalance();
  if (MinigameManager* m = MinigameManager::Registered()) m->NoteGameStopped();
  OnStopped();
}

void MiniGameBalance::Start() {
  if (AdMiniGame* ad = adMiniGame.get()) ad->miniGameBalance = this;
}

void MiniGameBalance::SetInitialBalance() {
  ended = false;
  heldBack_ = 0;
  _balanceInt = _startBalance = CurrencyManager::Instance()->Balance();
  if (engine::Text* t = balance.get()) t->text = std::to_string(_balanceInt);
}

// Before the end only the label moves. After it each call counts as one credit, whatever the
// amount: 14 earned and 2 more calls show 16. A held-back call raises the figure but gains
// nothing.
void MiniGameBalance::IncreaseBalance(int32_t amount) {
  _balanceInt = Saturate(static_cast<int64_t>(_balanceInt) + amount);
  if (engine::Text* t = balance.get()) t->text = std::to_string(_balanceInt);
  if (!ended) return;
  endFigure_ = Saturate(static_cast<int64_t>(endFigure_) + 1);
  ShowEndFigure();
  if (heldBack_ > 0) {
    --heldBack_;
    return;
  }
  CurrencyManager::Instance()->Gain(1, CurrencyType::Cash);
}

void MiniGameBalance::SetEndBalance() {
  ended = true;
  // From a start of 100 and a label of 114, 14 is credited in one gain.
  earned_ = Saturate(static_cast<int64_t>(_balanceInt) - _startBalance);
  endFigure_ = earned_;
  ShowEndFigure();
  // Earnings of 0 credit nothing (no balance event either).
  if (earned_ != 0) CurrencyManager::Instance()->Gain(earned_, CurrencyType::Cash);
  if (AdMiniGame* ad = adMiniGame.get()) ad->totalMoney = earned_;
}

void MiniGameBalance::HoldBack(int32_t credits) {
  if (credits > 0) heldBack_ += credits;
}

void MiniGameBalance::ShowEndFigure() {
  MiniGameEnd* end = miniGameEnd.get();
  if (engine::Text* t = end ? end->balance.get() : nullptr) t->text = std::to_string(endFigure_);
}

void MiniGameEnd::Awake() {
  RegisterInvokable("ActivateNoThanksButton", [this] { ActivateNoThanksButton(); });
  RegisterInvokable("LateDisable", [this] { LateDisable(); });
}

void MiniGameEnd::OnEnable() {
  Invoke("ActivateNoThanksButton", kNoThanksDelay);
}

// A call already waiting when DisableNoThanksButton ran must not bring the button back.
void MiniGameEnd::ActivateNoThanksButton() {
  if (disabledNoThanksButton) return;
  if (GameObject* b = noThanksButton.get()) b->SetActive(true);
}

void MiniGameEnd::DisableNoThanksButton() {
  disabledNoThanksButton = true;
  if (GameObject* b = noThanksButton.get()) b->SetActive(false);
}

// Skips the flag check, so it shows the button even after DisableNoThanksButton; the flag stays
// set.
void MiniGameEnd::ForceActivateNoThanksButton() {
  if (GameObject* b = noThanksButton.get()) b->SetActive(true);
}

void MiniGameEnd::ActivateGoBackButton() {
  if (GameObject* b = goBackButton.get()) b->SetActive(true);
}

void MiniGameEnd::DisableCanvas() {
  Invoke("LateDisable", kLateDisable);
}

void MiniGameEnd::LateDisable() {
  gameObject()->SetActive(false);
}

void MiniGameMenu::GoBackToMainScene(bool fromAd) {
  MinigameManager* m = MinigameManager::Registered();
  if (!m) return;
  // Set before MainScene so that the claim is in place when that call runs.
  m->RW_Claimed = fromAd;
  m->MainScene();
}

}  // namespace game
