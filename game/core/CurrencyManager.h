#pragma once

#include <cstdint>
#include <string>

#include "game/core/GameConfig.h"
#include "game/core/Singleton.h"

namespace game {

enum class CurrencyType : int32_t { Cash = 0, Coin = 1, Diamond = 2 };

const char* CurrencyTypeName(CurrencyType type);

// A picture set in the scene: the renderer resolves it by name in its icon atlas.
struct SpriteRef {
  std::string name;
};

// Holds the cash and coin balances; the only place that changes them. Every change
// is announced through BalanceChanged, after the balance has changed.
class CurrencyManager : public Singleton<CurrencyManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "CurrencyManager";
  static constexpr int32_t kTutorialCash = 200;  // the tutorial map's starting money

  int32_t balance = 0;
  int32_t balance_coin = 0;
  SpriteRef moneyIconSprite{"cash"};
  SpriteRef goldIconSprite{"coin"};
  SpriteRef diamondIconSprite{"diamond"};
  Event<int32_t, CurrencyType> BalanceChanged;
  // Every change of a balance, as a signed amount, just before its BalanceChanged:
  // gains, spends, the loaded balances and the tutorial's reset. The balances are the
  // sum of these; nothing else writes them. A change wider than 32 bits (a balance
  // near one limit replaced by one near the other) comes in steps, each followed by
  // its BalanceChanged.
  static inline Event<int32_t, CurrencyType> Transaction;

  int32_t Balance() const { return balance; }
  int32_t BalanceCoin() const { return balance_coin; }

  void Init() override;
  void EndInit() override {}

  bool HasEnoughBalance(int32_t amount, CurrencyType currencyType) const;
  // A gain does not write the save file; it reaches the file with the next write. A
  // balance stops at the 32-bit limits, and the announced amount is the change made.
  void Gain(int32_t gainedAmount, CurrencyType currencyType);
  // Checks nothing: the caller makes sure the amount is affordable. Always writes the
  // save file, even for a currency without a balance. Stops at the limits as Gain does.
  void Spend(int32_t spentAmount, CurrencyType currencyType);
  // Throws std::out_of_range naming "currencyType" for a value outside the three.
  const SpriteRef& GetCurrencyIcon(CurrencyType currencyType) const;
  // The tutorial map's starting money: cash becomes kTutorialCash with one event.
  void SetTutorialMoney();

 private:
  void OnStatsLoaded(const PlayerStats& stats);
  // Adds `amount` to a balance, within the 32-bit limits, and announces the change.
  void Change(int64_t amount, CurrencyType currencyType);
  // Sets a balance to `target` and raises its Transaction (no BalanceChanged unless the
  // change is too large for one announcement).
  void MoveBalance(int32_t& balanceOf, int32_t target, CurrencyType type);
};

}  // namespace game
