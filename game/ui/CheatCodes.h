#pragma once

#include <cstdint>

#include "game/core/Engine.h"

namespace game {

class GameUI;
class SpawnManager;

// Developer shortcuts for the buttons of the HUD's "Cheats" root: money, coins, empty
// areas, every map open for travel, and a keying-green sky for screen recordings. The
// buttons exist only where Enabled() says so (a debug build's window, or a run asked
// for them); a player of a release build never sees them.
class CheatCodes : public Behaviour {
 public:
  static constexpr int32_t kMoneyHackCash = 999;
  static constexpr int32_t kCoinHackCoins = 99;
  static constexpr const char* kGreenScreenColor = "#04F404";

  // Raised by AreaClearedHack for each area it empties, with the count it had: the
  // pieces still on the water that no count holds any more.
  static inline Event<SpawnManager*, int32_t> OnAreaEmptied;

  Ref<GameUI> gameUI;  // found among its parents when it starts
  bool greenScreenBool = false;

  // Whether the scene builds the cheat buttons (and the log window captures); the
  // runner sets it before the game scene is built. = false
  static bool Enabled();
  static void SetEnabled(bool enabled);

  void Start() override;

  void MoneyHack();
  void CoinHack();
  // Every open area of the current level counts as empty: its next sale clears it.
  void AreaClearedHack();
  void MapHack();
  void GreenScreenHack();

 private:
  GameUI* FindGameUI();
};

}  // namespace game
