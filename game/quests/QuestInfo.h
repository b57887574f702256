#pragma once

#include <memory>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/Engine.h"
#include "game/quests/QuestSO.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Collectible;
class UIMoneySpawner;

// One row of the daily-quest panel: shows a definition, counts the one game event its
// type listens to, and once the needed amount is reached offers the reward through
// its claim button. Progress and the claim flag live in the key-value store under the
// row's id ("Quest{id}_CurrentInt", "_CurrentFloat", "_Claim"); progress reaches the
// store when the row is enabled (the panel opens), restored or redrawn.
class QuestInfo : public Behaviour {
 public:
  static constexpr int kClaimIcons = 20;       // icons of the claim's fly-in
  static constexpr float kPulseScale = 1.25f;  // the waiting notice's pulse
  static constexpr float kPulseTime = 0.5f;    // seconds of one pulse
  static constexpr float kPulseDelay = 0.32f;  // seconds before the pulse starts

  // Raised after a claim has paid: the row's id, the reward and its currency.
  static inline Event<int32_t, int32_t, CurrencyType> OnClaimed;

  int32_t id = 0;  // the row's position in the panel, set in the scene
  Ref<engine::Text> DescriptionText, RewardText, ProgressText;
  Ref<engine::Image> CurrencyTypeImage;
  Ref<engine::Button> ClaimButton;
  Ref<GameObject> Claimed;  // the mark of a taken reward
  engine::SpritePtr CashSprite, CoinSprite;
  Ref<engine::Image> ProgressBar;
  Ref<GameObject> ClaimNotification;  // carries a Popup
  Ref<UIMoneySpawner> moneySpawner;   // the game screen's fly-in icons

  CurrencyType _currencyType = CurrencyType::Cash;
  int32_t reward = 0;
  QuestSO::QuestType type = QuestSO::QuestType::Drone;
  QuestSO::MapZones zoneLimitations = QuestSO::MapZones::All;
  std::string helper;
  int32_t currentCount = 0;
  float currentCountFloat = 0.0f;
  int32_t neededCount = 1;

  // Whether a quest type has a game event to count today; the panel draws only those.
  static bool Counted(QuestSO::QuestType t);
  // The zone of the current level, by its name; None when it names no zone.
  static QuestSO::MapZones CurrentCity();

  void Init(const QuestSO& quest);
  void LoadProgress(int32_t count);
  void LoadProgress(float distance);
  void OnEnable() override;
  void OnDestroy() override;

  bool complete() const;  // the needed amount is reached
  bool claimed() const;   // the reward was taken (as stored)
  bool claimable() const;

  // Writes the row's progress to the store and flushes it.
  void SaveCurrent();

  std::string KeyInt() const;
  std::string KeyFloat() const;
  std::string KeyClaim() const;

 private:
  void Subscribe(QuestSO::QuestType t);
  void UnsubscribeAll();
  void Add(int32_t n);
  void AddDistance(float d);
  void Progressed();  // shows the new count; a complete row stops counting and may be claimed
  void OnSell(Collectible* piece);
  void Refresh();
  void ActivateClaim();
  void ShowClaimed();
  void Claim();

  engine::Connection subscription_;
  engine::Tween pulse_;
  bool initialised_ = false;
};

}  // namespace game
