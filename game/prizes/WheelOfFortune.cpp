/*
 * Turns a finished rewarded video into a weighted prize. Spin picks a sector from the draw list,
 * builds a target angle inside it and hands the turning to a tween; the tween drives SetWheel, and
 * its end calls Prize, which reads the sector back from the angle the wheel stopped at. The
 * spinning_ flag spans that whole path and keeps a second spin out. The zone opens the panel after
 * a short stay and closes it when the boat leaves.
 */
#include "game/prizes/WheelOfFortune.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/boosters/BoosterManager.h"
#include "game/core/MapData.h"
#include "game/core/Tags.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {
constexpr float kFourTurns = 1440.0f;       // degrees of extra turns, half of the spins
constexpr float kThreeTurns = 1080.0f;      // degrees, the other half
constexpr float kTickPeriod = 0.13962635f;  // 2π/45: one pointer period per sector
}  // namespace

void WheelOfFortune::Awake() {
  BuildAngles();
}

// Repeats each sector's angle as often as its chance, so that an even draw over the list is
// weighted. The default chances add up to 164: entries 0 to 59 are sector 0, 60 to 81 are sector 1
// at 45 degrees, and entry 151 alone is sector 6.
void WheelOfFortune::BuildAngles() {
  angles.clear();
  for (int i = 0; i < kSectors; ++i)
    for (int n = 0; n < chance[static_cast<std::size_t>(i)]; ++n)
      angles.push_back(kSectorDegrees * static_cast<float>(i));
}

void WheelOfFortune::OnEnable() {
  if (engine::Button* b = SpinButton.get()) b->onClick.AddListener([this] { OnClick(); });
}

void WheelOfFortune::OnDisable() {
  if (engine::Button* b = SpinButton.get()) b->onClick.RemoveAllListeners();
}

// The tween's callbacks hold a bare `this`, so it must not outlive the wheel.
void WheelOfFortune::OnDestroy() {
  spin_.Kill();
}

void WheelOfFortune::OnClick() {
  // Nothing happens without a finished video; a press during a spin is locked out.
  if (spinning_) return;
  AdManager::Instance()->PlayRewarded([self = Ref<WheelOfFortune>(this)] {
    if (WheelOfFortune* w = self.get()) w->Spin();
  });
}

void WheelOfFortune::Spin() {
  // A second finished video while the wheel turns would start a spin whose prize the
  // first one's end pays; it waits for the wheel instead.
  if (spinning_) return;
  if (angles.empty()) BuildAngles();
  TT_ASSERT(!angles.empty(), "a wheel needs a sector with a positive chance");
  if (angles.empty()) return;
  const int index = random_.Range(0, static_cast<int>(angles.size()));
  Debug::LogWarning(Format("Wheel draw {0}", index));
  const float sector = angles[static_cast<std::size_t>(index)];
  const float turns = random_.value() <= 0.5f ? kFourTurns : kThreeTurns;
  const float offset = random_.Range(kMinOffset, kMaxOffset);
  const float duration = random_.Range(kMinSpin, kMaxSpin);
  lastDrawn_ = static_cast<int>(sector / kSectorDegrees);
  SetButtons(false);
  spinning_ = true;
  ++spins_;
  spin_.Kill();
  // Drops the last spin's whole turns without moving the wheel visibly. The target is at least
  // 1080 + 2 degrees, so more than two full turns remain. For sector 3 with four turns and an
  // offset of 20 it is 135 + 1440 + 20 = 1595, which SectorAt reduces to 155 and maps back to 3.
  const float from = std::fmod(wheelAngle_, 360.0f);
  spin_ = Tweens::To<float>(Wheel.get(), from, sector + turns + offset, duration,
                            [this](float z) { SetWheel(z); })
              .SetEase(Ease::OutQuad)
              .OnComplete([this] { Prize(); });
  OnSpinStarted.Invoke(lastDrawn_);
  AnalyticsManager::SendCustomEvent(kSpinEvent, MapData::mapId);
}

void WheelOfFortune::SetWheel(float degrees) {
  wheelAngle_ = degrees;
  if (Transform* w = Wheel.get()) w->set_localRotation(Quaternion::Euler(0, 0, degrees));
  if (Transform* a = Arrow.get())
    a->set_localRotation(Quaternion::Euler(0, 0, ArrowAngle(degrees)));
}

// Keeps only the negative half of a cubed sine: the pointer rests at 0 for the first 22.5 degrees
// of a sector, dips to -25 near 39 degrees and is back at 0 at 45. The inner sine shifts the dip
// towards the border.
float WheelOfFortune::ArrowAngle(float degrees) {
  const float w = degrees * kTickPeriod;
  const float s = std::sin(w + std::sin(w));
  return kArrowSwing * std::min(s * s * s, 0.0f);
}

int WheelOfFortune::SectorAt(float degrees) {
  float reduced = std::fmod(degrees, 360.0f);
  if (reduced < 0.0f) reduced += 360.0f;
  const int whole = static_cast<int>(reduced);
  // A tiny negative angle can round to exactly 360 when the turn is added, which would give sector
  // 8; the cap keeps it at 7.
  return std::min(whole / static_cast<int>(kSectorDegrees), kSectors - 1);
}

void WheelOfFortune::Prize() {
  SetButtons(true);
  spinning_ = false;
  const int sector = SectorAt(wheelAngle_);
  lastSector_ = sector;
  Debug::LogWarning(Format("Wheel sector {0}", sector));
  const SectorPrize& p = kPrizes[static_cast<std::size_t>(sector)];
  OnPrizePaying.Invoke(sector);
  UIMoneySpawner* icons = moneySpawner.get();
  switch (p.kind) {
    case PrizeKind::Cash:
      // The balance is credited here and the icons are shown separately, so a panel without a
      // spawner still pays.
      CurrencyManager::Instance()->Gain(p.amount, CurrencyType::Cash);
      if (icons) icons->SpawnMoneyCaller(nullptr, p.icons);
      break;
    case PrizeKind::Coins:
      CurrencyManager::Instance()->Gain(p.amount, CurrencyType::Coin);
      if (icons) icons->SpawnCoinCaller(nullptr, p.icons);
      break;
    case PrizeKind::Booster:
      BoosterManager::Instance()->SpawnBoosterWheel(p.amount);
      break;
  }
  OnPrizePaid.Invoke(sector);
}

void WheelOfFortune::Close() {
  gameObject()->SetActive(false);
}

void WheelOfFortune::SetButtons(bool interactable) {
  if (engine::Button* b = SpinButton.get()) b->set_interactable(interactable);
  if (engine::Button* b = ExitButton.get()) b->set_interactable(interactable);
}

void WheelOfFortuneZone::Start() {
  if (!WheelOfFortunePanel)
    if (WheelOfFortune* w = FindObjectOfType<WheelOfFortune>(true))
      WheelOfFortunePanel = w->gameObject();
}

void WheelOfFortuneZone::OnTriggerEnter(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  playerOnSpot = true;
  // A new stay starts its own half second: leaving and coming back within one does
  // not open the panel early.
  StopCoroutine(opening_);
  opening_ = StartCoroutine(OpenAfterStay());
}

void WheelOfFortuneZone::OnTriggerExit(engine::Collider* other) {
  if (!other->gameObject()->CompareTag(Tags::Interactable)) return;
  playerOnSpot = false;
  // Cancels an opening still waiting, so a stay shorter than kOpenDelay does not show the panel.
  StopCoroutine(opening_);
  if (GameObject* p = WheelOfFortunePanel.get()) p->SetActive(false);
}

Routine WheelOfFortuneZone::OpenAfterStay() {
  co_await WaitSeconds{kOpenDelay};
  if (playerOnSpot)
    if (GameObject* p = WheelOfFortunePanel.get()) p->SetActive(true);
}

}  // namespace game
