/*
 * Turns game events into sounds. Awake subscribes one handler per event, and each hands an effect
 * name to Play, which drops it when audio is off or that name played too recently. Times are kept
 * per name, so different effects never hold each other back.
 */
#include "game/audio/SoundEffects.h"

#include "engine/core/Time.h"
#include "engine/sdk/Sound.h"
#include "engine/ui/Button.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/BoosterBase.h"
#include "game/core/GameData.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"
#include "game/map/AreaController.h"
#include "game/map/Progress.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/WreckMiniGame.h"

namespace game {

void SoundEffects::Awake() {
  Listen(TrashController::OnPieceCollected, [this] { Play("scoop"); });
  Listen(TrashController::OnSell, [this](Collectible*) { Play("sale", kSaleGap); });
  Listen(Cash::OnCashCollect, [this](int32_t) { Play("cash"); });
  Listen(Coin::OnCoinCollect, [this] { Play("coin"); });
  // A gap of 0 turns the limit off: elapsed time is not below zero.
  Listen(AreaController::OnAreaUnlock, [this](int) { Play("unlock", 0.0); });
  Listen(Progress::OnAreaCleared, [this](int) { Play("clear", 0.0); });
  Listen(UpgradeManager::OnUpgradeCollector, [this] { Play("upgrade", 0.0); });
  Listen(UpgradeManager::OnUpgradeShip, [this] { Play("upgrade", 0.0); });
  Listen(BoosterBase::OnBoosterStarted, [this](int) { Play("booster", 0.0); });
  Listen(engine::Button::OnAnyClick(), [this](engine::Button*) { Play("click", 0.0); });
  Listen(MinigameManager::OnMainSceneSwitched,
         [this](bool off) { Play(off ? "minigame_start" : "minigame_end", 0.0); });
  Listen(PaletteItem::OnCrush, [this] { Play("crush", 0.0); });
}

void SoundEffects::Play(const std::string& name, double gap) {
  if (gameData.AudioMode != 1) return;
  const double now = engine::Time::unscaledTimeAsDouble();
  auto it = last_.find(name);
  // A dropped play does not renew the stored time: with the one-second sale gap, sales at 0, 0.6
  // and 1.1 s sound at 0 and 1.1.
  if (it != last_.end() && now - it->second < gap) return;
  last_[name] = now;
  engine::Sound::Play(name);
}

}  // namespace game
