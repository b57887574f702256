/*
 * Runs the swinging arrow and turns the place where it stops into extra pay. The tween feeds
 * SetArrowPosition, and LateUpdate shows the zone's multiplier until Claim freezes it. Video then
 * asks for the rewarded video, which ends in Gain or AddFailed, and both leave through GoBack.
 */
#include "game/minigames/AdMiniGame.h"

#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MinigameManager.h"
#include "game/services/AdManager.h"

namespace game {

// Zones mirror around the middle: 0.3 and 0.7 both lie 0.2 away and give 4. A place outside 0 to 1
// gives 0.
int AdMiniGame::ZoneMultiplier(float place) {
  const float d = std::fabs(place - 0.5f);
  if (d < 0.125f) return 5;
  if (d < 0.25f) return 4;
  if (d < 0.4f) return 3;
  if (d <= 0.5f) return 2;
  return 0;
}

void AdMiniGame::OnEnable() {
  // Ends a swing left from an earlier enable, so two tweens never drive the arrow together.
  _tweener.Kill();
  _tweener = engine::Tweens::To<float>(this, 0.0f, 1.0f, kSwingTime,
                                       [this](float x) { SetArrowPosition(x); })
                 .SetEase(curve)
                 .SetLoops(-1, engine::LoopType::Yoyo);
  if (engine::Button* b = claim_button.get()) b->onClick.AddListener([this] { Claim(); });
}

void AdMiniGame::OnDisable() {
  _tweener.Kill();
  if (engine::Button* b = claim_button.get()) b->onClick.RemoveAllListeners();
}

void AdMiniGame::SetArrowPosition(float x) {
  // Stored before the arrow is looked up, so the multiplier works without one.
  t = x;
  const Vector3 c = center;
  // Both ends are taken relative to the centre because Slerp turns about the origin; the centre is
  // added back below. The tilt runs from 12 through 0 to -12 degrees.
  const Vector3 a(-kArcHalfWidth - c.x, kArcHeight - c.y, -c.z);
  const Vector3 b(kArcHalfWidth - c.x, kArcHeight - c.y, -c.z);
  const Vector3 p = Vector3::Slerp(a, b, x);
  engine::RectTransform* arrow = Arrow.get();
  if (!arrow) return;
  arrow->set_anchoredPosition({p.x + c.x, p.y + c.y});
  arrow->set_localRotation(Quaternion::Euler(0, 0, kTilt + (-kTilt - kTilt) * Mathf::Clamp01(x)));
}

void AdMiniGame::LateUpdate() {
  if (finished) return;
  const int m = ZoneMultiplier(t);
  // currentState starts at 0, which no zone on the arc gives, so the first frame fills the labels.
  if (m == currentState) return;
  currentState = m;
  if (onStateChange) onStateChange();
  if (engine::Text* label = multiplier.get()) label->text = "x" + std::to_string(m);
  // Earnings of 150 in the 4 zone show +600; 64 bits keep large products from overflowing.
  if (engine::Text* label = money.get())
    label->text = "+" + std::to_string(static_cast<int64_t>(m) * totalMoney);
}

void AdMiniGame::Claim() {
  if (claimed) return;
  claimed = true;
  finished = true;
  // Stopped before t is read below, so the zone paid is the one the arrow rests on.
  _tweener.Kill();
  if (MiniGameEnd* end = miniGameEnd.get()) end->DisableNoThanksButton();
  StartCoroutine(Video(ZoneMultiplier(t)));
}

Routine AdMiniGame::Video(int m) {
  if (MinigameManager* manager = MinigameManager::Registered()) manager->RW_Claimed = true;
  co_await WaitSeconds{kVideoDelay};
  Ref<AdMiniGame> self = this;
  // The plain earnings are already the player's, so 200 at 4 adds 600 for a total of 800. The sum
  // is capped to fit 32 bits.
  const int64_t topUp = static_cast<int64_t>(totalMoney) * (m - 1);
  const int32_t amount = static_cast<int32_t>(std::min<int64_t>(topUp, INT32_MAX));
  AdManager::Instance()->PlayRewarded(
      [self, amount] {
        if (AdMiniGame* ad = self.get()) ad->Gain(amount);
      },
      [self] {
        if (AdMiniGame* ad = self.get()) ad->AddFailed();
      });
}

void AdMiniGame::Gain(int32_t amount) {
  // The part beyond the flying bills: a top-up of 100 leaves 70 to pay directly, one of 10 leaves
  // -20.
  const int32_t a = amount - kTopUpBills;
  MiniGameBalance* balance = miniGameBalance.get();
  // The bills show kTopUpBills of the top-up. When the top-up is smaller, the bills'
  // surplus is held back instead of taking it from the balance first, which could
  // take the balance below zero; the total paid is the same.
  if (a >= 0)
    CurrencyManager::Instance()->Gain(a, CurrencyType::Cash);
  else if (balance)
    balance->HoldBack(-a);
  if (balance) balance->IncreaseBalance(a);
  if (UIMoneySpawner* spawner = uIMoneySpawner.get())
    spawner->SpawnMoneyCaller(nullptr, kTopUpBills);
  if (engine::Button* b = claim_button.get()) b->gameObject()->SetActive(false);
  if (MiniGameEnd* end = miniGameEnd.get()) end->DisableNoThanksButton();
  StartCoroutine(GoBack(kPaidLeaveDelay, true));
}

void AdMiniGame::AddFailed() {
  if (MiniGameEnd* end = miniGameEnd.get()) end->DisableNoThanksButton();
  if (engine::Button* b = claim_button.get()) b->gameObject()->SetActive(false);
  // Nothing is paid here; the player leaves with the plain earnings.
  StartCoroutine(GoBack(0.0f, false));
}

Routine AdMiniGame::GoBack(float seconds, bool fromAd) {
  if (seconds > 0.0f)
    co_await WaitSeconds{seconds};
  else
    co_await NextFrame{};
  if (MiniGameMenu* menu = miniGameMenu.get()) menu->GoBackToMainScene(fromAd);
}

}  // namespace game
