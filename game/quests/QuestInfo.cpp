/*
 * Tracks one quest row from its set-up to its payout. Init resets the row and connects it to the
 * one game event its type counts; each event goes through Add or AddDistance to Progressed, which
 * redraws the row and, once the goal is reached, disconnects the event and unlocks the claim
 * button. LoadProgress puts a stored count on top of a fresh Init and leads to the same claimable
 * state, or to the claimed one. Travel counts in a float and the other types in an integer, which
 * is why complete, Refresh and SaveCurrent branch on the type.
 */
#include "game/quests/QuestInfo.h"

#include <cmath>

#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/BaseLevel.h"
#include "game/drones/Rent.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/map/Animals.h"
#include "game/map/Collectible.h"
#include "game/map/Progress.h"
#include "game/minigames/GarbageTruck.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"
#include "game/minigames/WreckMiniGame.h"
#include "game/util/Popup.h"

namespace game {

using Type = QuestSO::QuestType;

// Has to agree with Subscribe: a type accepted here but without a case there would pass the
// panel's Playable filter and never progress.
bool QuestInfo::Counted(Type t) {
  switch (t) {
    case Type::Drone:
    case Type::MiniGame:
    case Type::Shred:
    case Type::Sell:
    case Type::SellType:
    case Type::AreaClear:
    case Type::UpgradePicker:
    case Type::UpgradeShip:
    case Type::EarnMoney:
    case Type::EarnCoin:
    case Type::Travel:
    case Type::SpotAnimal:
    case Type::Crush:
    case Type::FillTrucks:
      return true;
    default:
      return false;
  }
}

QuestSO::MapZones QuestInfo::CurrentCity() {
  BaseLevel* level = BaseLevel::Current();
  if (!level) return QuestSO::MapZones::None;
  return QuestSO::ParseZones(level->gameObject()->name()).value_or(QuestSO::MapZones::None);
}

std::string QuestInfo::KeyInt() const {
  return Format("Quest{0}_CurrentInt", id);
}
std::string QuestInfo::KeyFloat() const {
  return Format("Quest{0}_CurrentFloat", id);
}
std::string QuestInfo::KeyClaim() const {
  return Format("Quest{0}_Claim", id);
}

bool QuestInfo::complete() const {
  if (type == Type::Travel) return currentCountFloat >= static_cast<float>(neededCount);
  return currentCount >= neededCount;
}

bool QuestInfo::claimed() const {
  return engine::Prefs().GetInt(KeyClaim(), 0) != 0;
}

bool QuestInfo::claimable() const {
  const engine::Button* b = ClaimButton.get();
  return b && b->interactable();
}

void QuestInfo::Init(const QuestSO& quest) {
  // Rows are reused, so the previous quest's event, button listener and pulse go first. The stored
  // keys are left alone here; the panel resets them or reads them back.
  UnsubscribeAll();
  if (engine::Button* b = ClaimButton.get()) {
    b->set_interactable(false);
    b->onClick.RemoveAllListeners();
  }
  if (GameObject* c = Claimed.get()) c->SetActive(false);
  pulse_.Kill();
  if (GameObject* n = ClaimNotification.get()) n->SetActive(false);
  _currencyType = quest.currencyType;
  reward = quest.Reward;
  type = quest.questType;
  helper = quest.Helper;
  zoneLimitations = quest.CityLimitations;
  currentCount = 0;
  currentCountFloat = 0.0f;
  Subscribe(type);
  if (engine::Text* t = DescriptionText.get()) t->text = quest.Description;
  if (engine::Text* t = RewardText.get()) t->text = std::to_string(reward);
  if (engine::Image* img = CurrencyTypeImage.get())
    img->sprite = _currencyType == CurrencyType::Cash ? CashSprite : CoinSprite;
  neededCount = quest.Count;
  initialised_ = true;
  Refresh();
}

void QuestInfo::Subscribe(Type t) {
  // Most types count one for each time their event is raised, whatever it carries.
  auto countOne = [this](auto& event) {
    subscription_ = event.Connect([this](auto&&...) { Add(1); });
  };
  switch (t) {
    case Type::Drone:
      countOne(Rent::OnRent);
      break;
    case Type::MiniGame:
      countOne(MinigameManager::OnMiniGameEnd);
      break;
    case Type::Shred:
      countOne(ShredObject::OnShred);
      break;
    case Type::Sell:
    case Type::SellType:
      subscription_ = TrashController::OnSell.Connect([this](Collectible* c) { OnSell(c); });
      break;
    case Type::AreaClear:
      countOne(Progress::OnAreaCleared);
      break;
    case Type::UpgradePicker:
      countOne(UpgradeManager::OnUpgradeCollector);
      break;
    case Type::UpgradeShip:
      countOne(UpgradeManager::OnUpgradeShip);
      break;
    case Type::EarnMoney:
      // Adds the amount collected, whereas EarnCoin below adds 1 per event.
      subscription_ = Cash::OnCashCollect.Connect([this](int32_t gain) { Add(gain); });
      break;
    case Type::EarnCoin:
      countOne(Coin::OnCoinCollect);
      break;
    case Type::Travel:
      subscription_ = PlayerMovement::OnTravel.Connect([this](float d) { AddDistance(d); });
      break;
    case Type::SpotAnimal:
      countOne(Critter::OnSeenAnimal);
      break;
    case Type::Crush:
      countOne(PaletteItem::OnCrush);
      break;
    case Type::FillTrucks:
      countOne(GarbageTruck::OnTruckFill);
      break;
    default:
      break;
  }
}

void QuestInfo::UnsubscribeAll() {
  subscription_.Disconnect();
}

void QuestInfo::OnSell(Collectible* piece) {
  const auto current = static_cast<int32_t>(CurrentCity());
  const auto allowed = static_cast<int32_t>(zoneLimitations);
  // Passes only if every bit of the current zone is allowed: with a current value of 4, an allowed
  // 6 gives 4 & 6 = 4 and passes, while an allowed 2 gives 0 and is refused. A current value of 0
  // passes any limitation.
  if ((current & allowed) != current) return;
  // An empty helper accepts any piece; otherwise the piece must exist and its look name must match
  // exactly.
  if (!helper.empty() && (!piece || piece->lookName() != helper)) return;
  Add(1);
}

void QuestInfo::Add(int32_t n) {
  // Saturating: an EarnMoney row near the top of the range stays complete.
  const int64_t sum = static_cast<int64_t>(currentCount) + n;
  // In 32 bits 2,147,483,000 + 1,000 would overflow; the 64-bit sum is cut to 2,147,483,647
  // instead.
  currentCount = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  Progressed();
}

void QuestInfo::AddDistance(float d) {
  currentCountFloat += d;
  Progressed();
}

void QuestInfo::Progressed() {
  Refresh();
  if (complete()) {
    // This runs inside the event being raised, so the event has to allow a handler to disconnect
    // during its own call. The count then freezes at the value that finished the quest: 480 of 500
    // plus 50 stays at 530.
    UnsubscribeAll();
    ActivateClaim();
  }
}

void QuestInfo::Refresh() {
  // Cut and not rounded: a distance of 99.9 out of 100 reads 99/100 while the quest is unfinished,
  // though the bar shows the fraction.
  const int32_t shown =
      type == Type::Travel ? static_cast<int32_t>(std::trunc(currentCountFloat)) : currentCount;
  if (engine::Text* t = ProgressText.get()) t->text = Format("{0}/{1}", shown, neededCount);
  const float progress =
      type == Type::Travel ? currentCountFloat : static_cast<float>(currentCount);
  if (engine::Image* bar = ProgressBar.get())
    bar->set_fillAmount(neededCount > 0 ? progress / static_cast<float>(neededCount) : 1.0f);
}

void QuestInfo::ActivateClaim() {
  if (engine::Button* b = ClaimButton.get()) {
    b->set_interactable(true);
    // Cleared before adding, so that one click makes one Claim call.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] { Claim(); });
  }
  GameObject* note = ClaimNotification.get();
  if (!note || note->activeSelf()) return;
  note->SetActive(true);
  Transform* t = note->transform();
  pulse_.Kill();
  // A pulse killed midway can leave the icon at an odd scale, so the next one puts it back to one
  // as it starts. The tween repeats without end and holds a bare pointer to the icon's transform,
  // so it has to be killed, as Init, ShowClaimed and OnDestroy do.
  pulse_ = DOScale(t, kPulseScale, kPulseTime)
               .SetDelay(kPulseDelay)
               .OnStart([t] { t->set_localScale(Vector3::one); })
               .SetLoops(-1, LoopType::Yoyo);
}

void QuestInfo::ShowClaimed() {
  if (GameObject* c = Claimed.get()) c->SetActive(true);
  if (engine::Button* b = ClaimButton.get()) {
    b->onClick.RemoveAllListeners();
    b->set_interactable(false);
  }
  pulse_.Kill();
  if (GameObject* note = ClaimNotification.get()) {
    Tweens::KillTweensOf(note->transform());
    if (Popup* p = note->GetComponent<Popup>())
      p->Disable();
    else
      note->SetActive(false);
  }
}

void QuestInfo::Claim() {
  // A second click in the same frame (or a stored claim) pays nothing.
  if (claimed()) {
    ShowClaimed();
    return;
  }
  // Flushed at once: a claim whose flag stayed in memory would pay again after a crash.
  engine::Prefs().SetInt(KeyClaim(), 1);
  engine::Prefs().Save();
  // Paid only after the claim flag is flushed: a crash in between loses this reward but cannot pay
  // it twice.
  CurrencyManager::Instance()->Gain(reward, _currencyType);
  if (UIMoneySpawner* s = moneySpawner.get()) {
    if (_currencyType == CurrencyType::Coin)
      s->SpawnCoinCaller(nullptr, kClaimIcons);
    else if (_currencyType == CurrencyType::Cash)
      s->SpawnMoneyCaller(nullptr, kClaimIcons);
  }
  ShowClaimed();
  // Raised last, so listeners find claimed() true and the reward already credited.
  OnClaimed.Invoke(id, reward, _currencyType);
}

// Needs Init to have run for the same quest. The caller picks the overload by quest type, because
// SaveCurrent chooses its key by type too.
void QuestInfo::LoadProgress(int32_t count) {
  currentCount = count;
  Refresh();
  if (currentCount >= neededCount) {
    UnsubscribeAll();
    if (claimed())
      ShowClaimed();
    else
      ActivateClaim();
  }
  SaveCurrent();
}

// A NaN let through would compare false against the goal and survive every later addition, so the
// row could never finish.
void QuestInfo::LoadProgress(float distance) {
  // A stored value that is not a number or negative restores as no distance.
  currentCountFloat = std::isfinite(distance) && distance > 0.0f ? distance : 0.0f;
  Refresh();
  if (currentCountFloat >= static_cast<float>(neededCount)) {
    UnsubscribeAll();
    if (claimed())
      ShowClaimed();
    else
      ActivateClaim();
  }
  SaveCurrent();
}

void QuestInfo::OnEnable() {
  // Rows are set up by the panel's Init; until then there is nothing to write.
  if (initialised_) SaveCurrent();
}

void QuestInfo::OnDestroy() {
  // The event handler and the tween's callback use bare pointers, so both must end with the row.
  UnsubscribeAll();
  pulse_.Kill();
}

void QuestInfo::SaveCurrent() {
  if (type == Type::Travel)
    engine::Prefs().SetFloat(KeyFloat(), currentCountFloat);
  else
    engine::Prefs().SetInt(KeyInt(), currentCount);
  engine::Prefs().Save();
}

}  // namespace game
