#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// Turns SDL events into InputFeed calls: the mouse as the pointer (buttons 0 left,
// 1 right, 2 middle), fingers as touches (small ids, the lowest free one first), keys
// by their SDL key code (so letters follow the keyboard layout), and a game controller:
// its d-pad as the arrow keys, its left stick and its A B X Y Start Back buttons as the
// pad (South East West North Start Back); a controller unplugged lets go of them.
// Positions become drawable pixels with the origin at the bottom left. Mouse events SDL
// makes up from touches are dropped: touches already drive the pointer (see
// Input::simulateMouseWithTouches).
class SdlInput {
 public:
  struct Surface {
    int drawableWidth = 1, drawableHeight = 1;  // pixels
    int windowWidth = 1, windowHeight = 1;      // points, what mouse events use
  };

  // captureMouse / captureKeyboard: an ImGui window wants them, so presses are not fed
  // (releases still are, so nothing stays held).
  void Handle(const SDL_Event& event, const Surface& surface, bool captureMouse,
              bool captureKeyboard);
  // Releases every held key, button and finger (the window lost focus).
  void ReleaseAll();

  static std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);
  static std::optional<KeyCode> KeyFromController(Uint8 button);
  static std::optional<PadButton> PadButtonFromController(Uint8 button);

 private:
  Vector2 MousePixels(int x, int y, const Surface& s) const;
  void Key(KeyCode key, bool down, bool capture);
  void PadButtonEvent(PadButton button, bool down);
  void ReleasePad();

  std::set<KeyCode> heldKeys_;
  bool heldButtons_[3] = {false, false, false};
  Vector2 pointer_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, Vector2> fingerPositions_;
  bool heldPad_[kPadButtonCount] = {};
  Vector2 stick_;
};

}  // namespace engine
