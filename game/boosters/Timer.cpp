/*
 * Counts down in LateUpdate while timerCounting is set, and redraws fill and number from the time
 * left. At zero the virtual StopTimer runs first, so a kind ends its booster or raises its event
 * before the red pulse starts. Colour and scale return to rest when the pulse completes or the
 * object is disabled.
 */
#include "game/boosters/Timer.h"

#include <cmath>
#include <string>

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boosters/BoosterBase.h"

namespace game {

void Timer::Start() {
  tempTime = givenTime;
  restScale_ = transform()->localScale();
  OnTimerStart();
}

void Timer::StartTimer() {
  timerCounting = true;
}

void Timer::StopTimer() {
  timerCounting = false;
}

void Timer::SetCurrentTimer(float time) {
  tempTime = time;
}

void Timer::RefreshTimer() {
  tempTime = givenTime;
}

void Timer::LateUpdate() {
  if (!timerCounting) return;
  // A frame longer than what is left ends the count at zero, not below it.
  tempTime = std::max(0.0f, tempTime - Time::deltaTime());
  // 7.5 of 30 seconds left fills 0.25; a zero givenTime shows empty instead of dividing by zero.
  if (engine::Image* fill = fillImage.get())
    fill->set_fillAmount(givenTime > 0.0f ? tempTime / givenTime : 0.0f);
  ShowTime();
  if (tempTime > 0.0f) return;
  // Clears timerCounting, without which the next frame would reach zero again and repeat the end.
  StopTimer();
  if (engine::Image* fill = fillImage.get()) fill->set_fillAmount(1.0f);
  SetColour(Color::red);
  Pulse();
}

void Timer::OnDisable() {
  // A pulse cut short leaves the timer at rest, in white.
  if (pulse_.IsActive()) {
    pulse_.Kill();
    transform()->set_localScale(restScale_);
    SetColour(Color::white);
  }
}

// Rounds up, so 0.2 seconds left still reads 1 and 0 appears just when the count ends.
void Timer::ShowTime() {
  engine::Text* t = timerText.get();
  if (!t) return;
  const std::string n = std::to_string(static_cast<int>(std::ceil(tempTime)));
  t->text = _noZeros ? n : "00:" + n;
}

void Timer::Pulse() {
  pulse_.Kill();
  // A punch started from a half-swung scale would take that as its base.
  transform()->set_localScale(restScale_);
  pulse_ = engine::DOPunchScale(transform(), Vector3::one * kPulseScale, kPulseTime, kPulseVibrato,
                                kPulseElasticity)
               .OnComplete([this] { SetColour(Color::white); });
}

void Timer::SetColour(const Color& c) {
  if (engine::Image* fill = fillImage.get()) fill->color = c;
  if (engine::Text* t = timerText.get()) t->color = c;
}

// Reads the flag before the base clears it, so stopping an idle timer raises nothing.
void MiniGameTimer::StopTimer() {
  const bool wasCounting = timerCounting;
  Timer::StopTimer();
  if (wasCounting) OnCountdownEnd.Invoke();
}

void BoosterTimer::StopTimer() {
  Timer::StopTimer();
  if (BoosterBase* b = boosterBase.get()) b->DisableBooster();
}

void DroneTimer::StopTimer() {
  Timer::StopTimer();
  OnTimeOut.Invoke();
}

}  // namespace game
