#pragma once

namespace game {

// The end-of-level screens' buttons, routed to the game manager.
struct UIProxy {
  static void OnContinue();  // back to the main menu, then logs "On Continue"
  static void OnRetry();     // back to the main menu
};

}  // namespace game
