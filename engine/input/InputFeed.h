#pragma once

#include <cstddef>
#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One raw device event waiting for the next frame.
struct InputEvent {
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    KeyDown,
    KeyUp,
    PadStick,       // the controller's left stick moved to `position` (each axis -1..1)
    PadButtonDown,  // `id` is the PadButton
    PadButtonUp
  };
  Kind kind = Kind::PointerMove;
  int id = 0;        // mouse button (0 primary, 1 secondary, 2 middle), finger id or pad button
  Vector2 position;  // pixels, origin at the bottom left
  KeyCode key = KeyCode::None;
};

// The device side of Input. The windowed app turns window events into these calls,
// the headless script runner calls them directly. Positions are screen pixels with
// the origin at the BOTTOM left: a window system with y going down feeds
// (x, Screen::height() - y).
//
// Nothing fed is visible at once: Input takes the queue in the next frame's
// FrameStart hook. Each key, the pointer and each finger make at most one
// press/release transition per frame; a later event of the same device waits for the
// following frame, so a press and release fed together still give one frame with
// the press and a later frame with the release (quick taps are never lost). Moves
// before a transition are merged into that frame; moves after it wait with it.
//
// Every call also (re)installs Input's frame hook, so feeding works after
// World::Reset(true) without an explicit Input::Install().
//
// Bad arguments (a button outside 0..2, KeyCode::None, a pad button outside PadButton, a
// non-finite position) throw
// std::invalid_argument. Inconsistent sequences from a device (a move for a finger
// that is not down, a second press of a held key) are resolved when the frame takes
// them: duplicates are dropped, unknown fingers are logged as errors.
class InputFeed {
 public:
  static void PointerDown(Vector2 position, int button = 0);
  static void PointerMove(Vector2 position);
  static void PointerUp(Vector2 position, int button = 0);
  static void TouchBegin(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchEnd(int fingerId, Vector2 position);
  // The system took the touch away (a call, a gesture); no click comes of it.
  static void TouchCancel(int fingerId, Vector2 position);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // The game controller: the left stick's tilt (x right, y up, clamped to the unit
  // disc) and its buttons. Several controllers act as one.
  static void PadStick(Vector2 tilt);
  static void PadButtonDown(PadButton button);
  static void PadButtonUp(PadButton button);

  // Validates and queues any event.
  static void Push(const InputEvent& event);
  // Events waiting for a coming frame.
  static std::size_t pendingCount();

  // Sees every event that is queued, after its checks (a recorder of the game's input).
  // One listener at a time; null removes it.
  using Listener = std::function<void(const InputEvent&)>;
  static void SetListener(Listener listener);
};

}  // namespace engine
