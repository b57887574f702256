#include "game/core/CurrencyManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/core/GameData.h"
#include "game/core/SaveLoadManager.h"

namespace game {

const char* CurrencyTypeName(CurrencyType type) {
  switch (type) {
    case CurrencyType::Cash:
      return "Cash";
    case CurrencyType::Coin:
      return "Coin";
    case CurrencyType::Diamond:
      return "Diamond";
  }
  return "Unknown";
}

namespace {
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp(v, kMin, kMax));
}
}  // namespace

void CurrencyManager::MoveBalance(int32_t& balanceOf, int32_t target, CurrencyType type) {
  // From near one limit to near the other the change does not fit one announcement: it
  // goes in steps, each balance between them announced, so no listener's running sum
  // of announced amounts leaves 32 bits.
  for (;;) {
    const int64_t step = std::clamp(int64_t{target} - balanceOf, kMin, kMax);
    Transaction.Invoke(static_cast<int32_t>(step), type);
    balanceOf = static_cast<int32_t>(balanceOf + step);
    if (balanceOf == target) return;
    BalanceChanged.Invoke(balanceOf, type);
  }
}

void CurrencyManager::Init() {
  Listen(GameData::StatsLoaded, [this](const PlayerStats& stats) { OnStatsLoaded(stats); });
}

void CurrencyManager::OnStatsLoaded(const PlayerStats& stats) {
  MoveBalance(balance, stats.Balance, CurrencyType::Cash);
  MoveBalance(balance_coin, stats.BalanceCoin, CurrencyType::Coin);
  BalanceChanged.Invoke(balance, CurrencyType::Cash);
  BalanceChanged.Invoke(balance_coin, CurrencyType::Coin);
  // The only place where the saved ship ranks enter the game.
  gameData.ranks = {stats.shipRank, stats.shipSpeedRank, stats.shipSizeRank};
}

bool CurrencyManager::HasEnoughBalance(int32_t amount, CurrencyType currencyType) const {
  switch (currencyType) {
    case CurrencyType::Coin:
      return balance_coin >= amount;
    case CurrencyType::Cash:
      return balance >= amount;
    default:
      return false;
  }
}

void CurrencyManager::Change(int64_t amount, CurrencyType currencyType) {
  int32_t* b = currencyType == CurrencyType::Coin   ? &balance_coin
               : currencyType == CurrencyType::Cash ? &balance
                                                    : nullptr;
  if (!b) return;
  MoveBalance(*b, Saturated(*b + amount), currencyType);
  BalanceChanged.Invoke(*b, currencyType);
}

void CurrencyManager::Gain(int32_t gainedAmount, CurrencyType currencyType) {
  Change(gainedAmount, currencyType);
}

void CurrencyManager::Spend(int32_t spentAmount, CurrencyType currencyType) {
  Change(-int64_t{spentAmount}, currencyType);
  SaveLoadManager::Save();
}

const SpriteRef& CurrencyManager::GetCurrencyIcon(CurrencyType currencyType) const {
  switch (currencyType) {
    case CurrencyType::Cash:
      return moneyIconSprite;
    case CurrencyType::Coin:
      return goldIconSprite;
    case CurrencyType::Diamond:
      return diamondIconSprite;
  }
  throw std::out_of_range(
      Format("Specified argument was out of the range of valid values. (Parameter "
             "'currencyType', actual value {0})",
             static_cast<int32_t>(currencyType)));
}

void CurrencyManager::SetTutorialMoney() {
  // One announcement of the whole change (the old balance taken away and the 200
  // given), so a balance near the lower limit does not add up past 32 bits.
  MoveBalance(balance, kTutorialCash, CurrencyType::Cash);
  BalanceChanged.Invoke(balance, CurrencyType::Cash);
}

}  // namespace game
