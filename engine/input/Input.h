#pragma once

#include <string_view>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// What the player's devices are doing this frame, read by game code. The state only
// changes in Input's FrameStart hook, which takes everything InputFeed queued since
// the previous frame: a "Down"/"Up" answer is true for exactly the one frame in which
// the transition happened, and stays the same however often it is asked.
//
// The hook: Install() clears all state (queued events included) and adds the hook;
// tests call it after World::Reset(true), the app once at start-up. Reset(true)
// drops the hook, so every InputFeed call and the UI system's install put it back
// (EnsureInstalled) without touching the state. The hook runs first among the
// FrameStart hooks (order kFrameStartOrder).
class Input {
 public:
  static constexpr int kFrameStartOrder = -1000;

  static void Install();
  static void EnsureInstalled();
  static void Uninstall();

  // Mouse buttons: 0 primary, 1 secondary, 2 middle; other values throw
  // std::invalid_argument. With simulateMouseWithTouches, the first finger down while
  // button 0 is up also drives button 0 and the mouse position until it lifts.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels, origin at the bottom left; z is 0.
  static Vector3 mousePosition();
  static inline bool simulateMouseWithTouches = true;  // default true

  static int touchCount();
  // Throws std::out_of_range unless 0 <= index < touchCount().
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name (see KeyCodeFromName); an unknown name throws std::invalid_argument.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  // The game controller (all connected ones as one): the left stick's tilt, x right
  // and y up, in the unit disc; zero when none is connected or it rests.
  static Vector2 padStick();
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static bool GetPadButtonUp(PadButton button);

  // Any key or mouse button held / pressed this frame.
  static bool anyKey();
  static bool anyKeyDown();

  // The frame step the hook runs; exposed for drivers that own their own loop.
  static void BeginFrame();

 private:
  friend class InputFeed;
  static void Enqueue(const InputEvent& event);
  static std::size_t QueuedCount();
};

}  // namespace engine
