/*
 * Keeps the input state that game code reads, and advances it one step per frame. Enqueue collects
 * raw events in a queue; BeginFrame clears the previous frame's edges, applies the queued events
 * through Apply and holds back those that must wait. SimulateMouse then lets a finger act as
 * button 0. The getters only read the one shared State, so their answers change when BeginFrame or
 * Install runs.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
// Just a starting value: mouseFingerActive, not this number, tells whether a finger drives the
// mouse, since finger ids are not range-checked.
constexpr int kNoFinger = -1;

struct State {
  std::vector<InputEvent> queue;
  bool held[kButtons] = {};
  bool down[kButtons] = {};
  bool up[kButtons] = {};
  Vector2 mouse;
  std::bitset<kKeyCodeCount> keys, keysDown, keysUp;
  std::vector<Touch> touches;
  Vector2 padStick;
  std::bitset<kPadButtonCount> pad, padDown, padUp;
  int mouseFinger = kNoFinger;  // the finger driving button 0, if any
  bool mouseFingerActive = false;
  World::HookId hook = 0;
};

State& S() {
  static State state;
  return state;
}

// Returns the button so that a getter can check it inside the index expression, before the array
// is read.
int CheckButton(int button) {
  if (button < 0 || button >= kButtons)
    throw std::invalid_argument(Format("Input: mouse button {0} is not 0, 1 or 2", button));
  return button;
}

std::size_t PadIndex(PadButton button) {
  int i = static_cast<int>(button);
  if (i < 0 || i >= kPadButtonCount)
    throw std::invalid_argument(Format("Input: {0} is not a pad button", i));
  return static_cast<std::size_t>(i);
}

// Zero is refused as well as negatives, so KeyCode::None throws here instead of reading as a key
// that is never held.
std::size_t KeyIndex(KeyCode key) {
  int i = static_cast<int>(key);
  if (i <= 0 || i >= kKeyCodeCount)
    throw std::invalid_argument(Format("Input: {0} is not a key", i));
  return static_cast<std::size_t>(i);
}

KeyCode NamedKey(std::string_view name) {
  if (auto k = KeyCodeFromName(name)) return *k;
  throw std::invalid_argument(Format("Input: no key is named '{0}'", std::string(name)));
}

// Events of one device keep their order; different devices are independent.
uint64_t DeviceOf(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      // The three mouse buttons share one device, so pressing buttons 0 and 1 together shows the
      // second press a frame later.
      return 0;
    case K::TouchBegin:
    case K::TouchMove:
    case K::TouchEnd:
    case K::TouchCancel:
      // The high half holds the kind of device and the low half its id: finger 3 gives
      // 0x100000003, key 3 gives 0x200000003. Casting to 32 bits first keeps a negative finger id
      // from spreading its sign into the high half.
      return (uint64_t{1} << 32) | static_cast<uint32_t>(e.id);
    case K::KeyDown:
    case K::KeyUp:
      return (uint64_t{2} << 32) | static_cast<uint32_t>(e.key);
    case K::PadStick:
      return uint64_t{3} << 32;
    case K::PadButtonDown:
    case K::PadButtonUp:
      return (uint64_t{4} << 32) | static_cast<uint32_t>(e.id);
  }
  return 0;
}

// The pointer leads into s.touches, so it must not be kept across a push_back or erase.
Touch* FindTouch(State& s, int fingerId) {
  for (Touch& t : s.touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// Applies one event; true when it was a press or release, which closes the device
// for the rest of this frame.
bool Apply(State& s, const InputEvent& e) {
  using K = InputEvent::Kind;
  // Ids and keys index the arrays below unchecked; InputFeed::Push has already refused those out
  // of range.
  switch (e.kind) {
    case K::PointerMove:
      s.mouse = e.position;
      return false;
    case K::PointerDown:
      s.mouse = e.position;
      // A repeated press still moves the mouse, but gives no new down edge and leaves the device
      // open for this frame's later events.
      if (s.held[e.id]) return false;
      s.held[e.id] = s.down[e.id] = true;
      return true;
    case K::PointerUp:
      s.mouse = e.position;
      if (!s.held[e.id]) return false;
      s.held[e.id] = false;
      s.up[e.id] = true;
      return true;
    case K::TouchBegin:
      // A finger that ended this frame is still listed, yet cannot be mistaken for a live one
      // here: its end closed the device, so a new begin waits until BeginFrame has erased the old
      // entry.
      if (FindTouch(s, e.id)) {
        Debug::LogError(Format("Input: finger {0} began while already down; ignored", e.id));
        return false;
      }
      s.touches.push_back({e.id, e.position, Vector2::zero, TouchPhase::Began});
      return true;
    case K::TouchMove:
    case K::TouchEnd:
    case K::TouchCancel: {
      Touch* t = FindTouch(s, e.id);
      if (!t) {
        Debug::LogError(Format("Input: finger {0} is not down; event ignored", e.id));
        return false;
      }
      // Deltas add up over the frame: moves from x 10 to 14 and then to 20 leave a delta of 10.
      // The last stretch before a lift counts too.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (e.kind == K::TouchMove) {
        // Began is not overwritten here, because the begin closed this finger and its moves come a
        // frame later.
        if (t->deltaPosition != Vector2::zero) t->phase = TouchPhase::Moved;
        return false;
      }
      t->phase = e.kind == K::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case K::KeyDown: {
      std::size_t k = static_cast<std::size_t>(e.key);
      if (s.keys[k]) return false;  // a window system's key repeat
      s.keys[k] = s.keysDown[k] = true;
      return true;
    }
    case K::KeyUp: {
      std::size_t k = static_cast<std::size_t>(e.key);
      if (!s.keys[k]) return false;
      s.keys[k] = false;
      s.keysUp[k] = true;
      return true;
    }
    case K::PadStick:
      s.padStick = e.position;  // the latest tilt of the frame wins
      return false;
    case K::PadButtonDown: {
      std::size_t b = static_cast<std::size_t>(e.id);
      if (s.pad[b]) return false;
      s.pad[b] = s.padDown[b] = true;
      return true;
    }
    case K::PadButtonUp: {
      std::size_t b = static_cast<std::size_t>(e.id);
      if (!s.pad[b]) return false;
      s.pad[b] = false;
      s.padUp[b] = true;
      return true;
    }
  }
  return false;
}

// Must run after the frame's events are applied, since it works from the touch phases they set.
void SimulateMouse(State& s) {
  if (!Input::simulateMouseWithTouches) return;
  if (s.mouseFingerActive) {
    Touch* t = FindTouch(s, s.mouseFinger);
    if (!t) {
      s.mouseFingerActive = false;
      return;
    }
    s.mouse = t->position;
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
      // A real PointerUp may have released button 0 already; without this test the lifting finger
      // would report a second release.
      if (s.held[0]) {
        s.held[0] = false;
        s.up[0] = true;
      }
      s.mouseFingerActive = false;
    }
    return;
  }
  // Keeps a press from sharing a frame with a release of button 0. A finger that begins in such a
  // frame is not adopted later either, as its Began phase lasts one frame.
  if (s.held[0] || s.up[0]) return;
  for (const Touch& t : s.touches) {
    if (t.phase != TouchPhase::Began) continue;
    s.mouseFinger = t.fingerId;
    s.mouseFingerActive = true;
    s.mouse = t.position;
    s.held[0] = s.down[0] = true;
    return;
  }
}

}  // namespace

// The hook id outlives the wipe; if it were lost, the old hook could not be removed and BeginFrame
// would run twice a frame, the second run erasing the first one's edges.
void Input::Install() {
  State& s = S();
  World::HookId hook = s.hook;
  s = State{};
  s.hook = hook;
  EnsureInstalled();
}

void Input::EnsureInstalled() {
  // Hook ids are never reused, so removing a hook a reset already dropped is harmless.
  State& s = S();
  World& world = World::Get();
  world.RemoveHook(s.hook);
  s.hook = world.AddHook(FramePhase::FrameStart, &Input::BeginFrame, kFrameStartOrder);
}

void Input::Uninstall() {
  State& s = S();
  World::Get().RemoveHook(s.hook);
  // World numbers its hooks from 1, so 0 stands for none.
  s.hook = 0;
}

void Input::BeginFrame() {
  State& s = S();
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  s.keysDown.reset();
  s.keysUp.reset();
  s.padDown.reset();
  s.padUp.reset();
  // Finished touches stay readable for one frame and go now. This has to come before the loop
  // below, which would turn their phase into Stationary and keep them for good.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero;
  }

  std::vector<InputEvent> pending;
  pending.swap(s.queue);
  std::vector<InputEvent> later;
  std::vector<uint64_t> closed;  // devices that made their transition this frame
  for (const InputEvent& e : pending) {
    uint64_t device = DeviceOf(e);
    // Once a device is closed, even its moves wait, which keeps its order. Fed Down, Move, Up at
    // once, this frame takes Down and the next takes Move and Up.
    if (std::find(closed.begin(), closed.end(), device) != closed.end()) {
      later.push_back(e);
      continue;
    }
    if (Apply(s, e)) closed.push_back(device);
  }
  s.queue = std::move(later);
  SimulateMouse(s);
}

void Input::Enqueue(const InputEvent& event) {
  S().queue.push_back(event);
  EnsureInstalled();
}

// Includes events a frame has held back, so it need not be zero right after BeginFrame.
std::size_t Input::QueuedCount() {
  return S().queue.size();
}

bool Input::GetMouseButton(int button) {
  return S().held[CheckButton(button)];
}
bool Input::GetMouseButtonDown(int button) {
  return S().down[CheckButton(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return S().up[CheckButton(button)];
}
Vector3 Input::mousePosition() {
  return Vector3(S().mouse);
}

int Input::touchCount() {
  return static_cast<int>(S().touches.size());
}
// The index is a place in the list, which shifts when an earlier finger is erased; follow a finger
// by its fingerId.
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw std::out_of_range(Format("Input::GetTouch({0}): there are {1} touches", index, t.size()));
  return t[static_cast<std::size_t>(index)];
}
// Refers to the live list, so the contents change with the next BeginFrame; copy what must last
// longer.
const std::vector<Touch>& Input::touches() {
  return S().touches;
}

bool Input::GetKey(KeyCode key) {
  return S().keys[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
  return S().keysDown[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
  return S().keysUp[KeyIndex(key)];
}
bool Input::GetKey(std::string_view name) {
  return GetKey(NamedKey(name));
}
bool Input::GetKeyDown(std::string_view name) {
  return GetKeyDown(NamedKey(name));
}
bool Input::GetKeyUp(std::string_view name) {
  return GetKeyUp(NamedKey(name));
}

Vector2 Input::padStick() {
  return S().padStick;
}
bool Input::GetPadButton(PadButton button) {
  return S().pad[PadIndex(button)];
}
bool Input::GetPadButtonDown(PadButton button) {
  return S().padDown[PadIndex(button)];
}
bool Input::GetPadButtonUp(PadButton button) {
  return S().padUp[PadIndex(button)];
}

// Pad buttons don't count, while a finger does when it drives button 0.
bool Input::anyKey() {
  const State& s = S();
  return s.keys.any() || s.held[0] || s.held[1] || s.held[2];
}
bool Input::anyKeyDown() {
  const State& s = S();
  return s.keysDown.any() || s.down[0] || s.down[1] || s.down[2];
}

}  // namespace engine
