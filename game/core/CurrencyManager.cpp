#include "game/core/CurrencyManager.h"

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

void CurrencyManager::Init() {
  Listen(GameData::StatsLoaded, [this](const PlayerStats& stats) { OnStatsLoaded(stats); });
}

void CurrencyManager::OnStatsLoaded(const PlayerStats& stats) {
  Transaction.Invoke(stats.Balance - balance, CurrencyType::Cash);
  balance = stats.Balance;
  Transaction.Invoke(stats.BalanceCoin - balance_coin, CurrencyType::Coin);
  balance_coin = stats.BalanceCoin;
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

void CurrencyManager::Gain(int32_t gainedAmount, CurrencyType currencyType) {
  if (currencyType == CurrencyType::Coin) {
    Transaction.Invoke(gainedAmount, currencyType);
    balance_coin += gainedAmount;
    BalanceChanged.Invoke(balance_coin, CurrencyType::Coin);
  } else if (currencyType == CurrencyType::Cash) {
    Transaction.Invoke(gainedAmount, currencyType);
    balance += gainedAmount;
    BalanceChanged.Invoke(balance, CurrencyType::Cash);
  }
}

void CurrencyManager::Spend(int32_t spentAmount, CurrencyType currencyType) {
  if (currencyType == CurrencyType::Coin) {
    Transaction.Invoke(-spentAmount, currencyType);
    balance_coin -= spentAmount;
    BalanceChanged.Invoke(balance_coin, CurrencyType::Coin);
  } else if (currencyType == CurrencyType::Cash) {
    Transaction.Invoke(-spentAmount, currencyType);
    balance -= spentAmount;
    BalanceChanged.Invoke(balance, CurrencyType::Cash);
  }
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
  Transaction.Invoke(-balance, CurrencyType::Cash);
  balance = 0;
  Gain(200, CurrencyType::Cash);
}

}  // namespace game
