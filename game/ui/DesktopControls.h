#pragma once

#include <string>

#include "game/core/Engine.h"

namespace engine {
class Button;
}

namespace game {

// Keys and a game controller on the screens' buttons, beside the mouse and touch:
// Enter, Space and the controller's south button press the default button of what
// shows; the east button and Escape close the open panel; Start, and Escape with no
// panel open, open the settings.
//
// The default button, first that applies: the first button of an open popup, the
// end panel's claim, the main menu's Play. Closing, first that applies: a popup's
// close or no-thanks button, else the popup itself; the close or exit button of an
// open panel (settings, shop, map, quests); the end panel's no-thanks.
class DesktopControls : public Behaviour {
 public:
  void Update() override;

  // Each returns what it pressed or closed ("" for nothing), for logs and tests.
  static std::string PressDefault();
  static std::string CloseOpen();
  static std::string OpenSettings();

  // The button PressDefault would press now, or null.
  static engine::Button* DefaultButton();
};

}  // namespace game
