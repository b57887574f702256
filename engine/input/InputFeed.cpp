/*
 * Checks device events and passes them on to Input's queue. The named calls each build an
 * InputEvent and hand it to Push, which validates it, limits the stick, shows the result to the
 * listener and enqueues it. Nothing is applied here; that happens when Input takes the queue.
 */
#include "engine/input/InputFeed.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Built on first use, so feeding or setting a listener works even during static initialisation.
InputFeed::Listener& TheListener() {
  static InputFeed::Listener listener;
  return listener;
}

InputEvent Make(InputEvent::Kind kind, int id, Vector2 position) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = position;
  return e;
}
}  // namespace

// All checks come first, so an event that throws reaches neither the listener nor the queue.
void InputFeed::Push(const InputEvent& e) {
  using K = InputEvent::Kind;
  if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))
    throw std::invalid_argument("InputFeed: the position is not a finite number");
  // These ids and keys later index fixed-size state in Input without another check, so the ranges
  // here must match it. Finger ids are looked up by value and may be any int.
  switch (e.kind) {
    case K::PointerDown:
    case K::PointerUp:
      if (e.id < 0 || e.id > 2)
        throw std::invalid_argument(Format("InputFeed: mouse button {0} is not 0, 1 or 2", e.id));
      break;
    case K::KeyDown:
    case K::KeyUp: {
      int k = static_cast<int>(e.key);
      if (k <= 0 || k >= kKeyCodeCount)
        throw std::invalid_argument(Format("InputFeed: {0} is not a key", k));
      break;
    }
    case K::PadButtonDown:
    case K::PadButtonUp:
      if (e.id < 0 || e.id >= kPadButtonCount)
        throw std::invalid_argument(Format("InputFeed: {0} is not a pad button", e.id));
      break;
    default:
      break;
  }
  InputEvent queued = e;
  // Only tilts outside the unit disc are scaled: (1, 1) becomes about (0.71, 0.71), while (0.3,
  // 0.4), of length 0.5, passes unchanged.
  if (e.kind == K::PadStick && queued.position.magnitude() > 1.0f)
    queued.position = queued.position.normalized();
  // The listener gets the clamped event before it is queued; if it throws, the event is not
  // queued.
  if (const Listener& listener = TheListener()) listener(queued);
  Input::Enqueue(queued);
}

void InputFeed::SetListener(Listener listener) {
  TheListener() = std::move(listener);
}

void InputFeed::PadStick(Vector2 tilt) {
  Push(Make(InputEvent::Kind::PadStick, 0, tilt));
}
void InputFeed::PadButtonDown(PadButton button) {
  Push(Make(InputEvent::Kind::PadButtonDown, static_cast<int>(button), Vector2::zero));
}
void InputFeed::PadButtonUp(PadButton button) {
  Push(Make(InputEvent::Kind::PadButtonUp, static_cast<int>(button), Vector2::zero));
}

void InputFeed::PointerDown(Vector2 position, int button) {
  Push(Make(InputEvent::Kind::PointerDown, button, position));
}
void InputFeed::PointerMove(Vector2 position) {
  // The 0 is a filler, as a move belongs to no button.
  Push(Make(InputEvent::Kind::PointerMove, 0, position));
}
void InputFeed::PointerUp(Vector2 position, int button) {
  Push(Make(InputEvent::Kind::PointerUp, button, position));
}
void InputFeed::TouchBegin(int fingerId, Vector2 position) {
  Push(Make(InputEvent::Kind::TouchBegin, fingerId, position));
}
void InputFeed::TouchMove(int fingerId, Vector2 position) {
  Push(Make(InputEvent::Kind::TouchMove, fingerId, position));
}
void InputFeed::TouchEnd(int fingerId, Vector2 position) {
  Push(Make(InputEvent::Kind::TouchEnd, fingerId, position));
}
void InputFeed::TouchCancel(int fingerId, Vector2 position) {
  Push(Make(InputEvent::Kind::TouchCancel, fingerId, position));
}
// Filled in by hand because Make takes no key.
void InputFeed::KeyDown(KeyCode key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.key = key;
  Push(e);
}
void InputFeed::KeyUp(KeyCode key) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.key = key;
  Push(e);
}

std::size_t InputFeed::pendingCount() {
  return Input::QueuedCount();
}

}  // namespace engine
