/*
 * Translates SDL mouse, finger, keyboard and controller button events into InputFeed calls,
 * keeping a record of what is held. Handle sorts the events and converts their positions; Key and
 * the button and finger branches feed a press only if it isn't held yet, and a release only if its
 * press was fed. ReleaseAll uses the same records to let go of everything at once. This keeps
 * presses and releases paired even when ImGui captures input or the window loses focus.
 */
#include "engine/app/SdlInput.h"

#include "engine/input/InputFeed.h"

namespace engine {

// The three ranges map by offset, so KeyCode must number its letters, digits and function keys
// consecutively, as SDL does: SDLK_c is 2 past SDLK_a and gives KeyCode::A + 2. Keys without a
// match give nullopt, and Handle ignores them.
std::optional<KeyCode> SdlInput::KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // Android's back button
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LGUI:
      return KeyCode::LeftCommand;
    case SDLK_RGUI:
      return KeyCode::RightCommand;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    default:
      return std::nullopt;
  }
}

// Gives buttons the KeyCodes of keyboard keys, so code that reads the keyboard works with a
// controller too.
std::optional<KeyCode> SdlInput::KeyFromController(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::Return;
    default:
      return std::nullopt;
  }
}

// Scales window points to drawable pixels and flips y. With a 400 x 300 window on an 800 x 600
// drawable, the mouse at (100, 50) becomes (200, 600 - 100) = (200, 500). A window size of 0 is
// taken as 1 to avoid dividing by zero.
Vector2 SdlInput::MousePixels(int x, int y, const Surface& s) const {
  const float sx = static_cast<float>(s.drawableWidth) /
                   static_cast<float>(s.windowWidth > 0 ? s.windowWidth : 1);
  const float sy = static_cast<float>(s.drawableHeight) /
                   static_cast<float>(s.windowHeight > 0 ? s.windowHeight : 1);
  return {static_cast<float>(x) * sx,
          static_cast<float>(s.drawableHeight) - static_cast<float>(y) * sy};
}

// capture blocks presses only. A blocked press isn't recorded, so its release finds nothing to
// erase and isn't fed either. Sources that share a KeyCode, such as Return and the keypad's Enter,
// share one entry: the second press is dropped and the first release ends it.
void SdlInput::Key(KeyCode key, bool down, bool capture) {
  if (down) {
    if (capture || heldKeys_.count(key)) return;
    heldKeys_.insert(key);
    InputFeed::KeyDown(key);
  } else if (heldKeys_.erase(key)) {
    InputFeed::KeyUp(key);
  }
}

void SdlInput::Handle(const SDL_Event& e, const Surface& s, bool captureMouse,
                      bool captureKeyboard) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      pointer_ = MousePixels(e.motion.x, e.motion.y, s);
      InputFeed::PointerMove(pointer_);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      // Stays -1 for extra mouse buttons, which are dropped before they could index heldButtons_.
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) return;
      pointer_ = MousePixels(e.button.x, e.button.y, s);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (captureMouse || heldButtons_[button]) return;
        heldButtons_[button] = true;
        InputFeed::PointerDown(pointer_, button);
      } else if (heldButtons_[button]) {
        heldButtons_[button] = false;
        InputFeed::PointerUp(pointer_, button);
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window with y pointing down, so they scale
      // by the drawable size directly: (0.25, 0.25) on 800 x 600 becomes (200, 450).
      const Vector2 at(e.tfinger.x * static_cast<float>(s.drawableWidth),
                       (1.0f - e.tfinger.y) * static_cast<float>(s.drawableHeight));
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end() || captureMouse) return;
        // Takes the lowest id not in use: with fingers 0 and 1 down, lifting 0 lets the next
        // finger be 0 again while 1 keeps its id.
        int id = 0;
        while (fingerPositions_.count(id)) ++id;
        fingers_[e.tfinger.fingerId] = id;
        fingerPositions_[id] = at;
        InputFeed::TouchBegin(id, at);
      } else if (it != fingers_.end()) {
        const int id = it->second;
        if (e.type == SDL_FINGERMOTION) {
          // Remembered so that ReleaseAll can cancel the touch where it last was.
          fingerPositions_[id] = at;
          InputFeed::TouchMove(id, at);
        } else {
          fingers_.erase(it);
          fingerPositions_.erase(id);
          InputFeed::TouchEnd(id, at);
        }
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Key would drop repeats of a held key, but not those of a key whose press was captured:
      // once capture ended, a repeat would look like a new press.
      if (e.key.repeat) return;
      if (std::optional<KeyCode> key = KeyFromSdl(e.key.keysym.sym))
        Key(*key, e.type == SDL_KEYDOWN, captureKeyboard);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Passes false for capture: an ImGui window that wants the keyboard doesn't block the
      // controller.
      if (std::optional<KeyCode> key = KeyFromController(e.cbutton.button))
        Key(*key, e.type == SDL_CONTROLLERBUTTONDOWN, false);
      return;
    default:
      return;
  }
}

// Clears the records as well, so the real releases that may arrive later are dropped as unknown,
// and a finger still on the screen is ignored until it touches down anew. Buttons are released at
// the last pointer position.
void SdlInput::ReleaseAll() {
  for (KeyCode key : heldKeys_) InputFeed::KeyUp(key);
  heldKeys_.clear();
  for (int b = 0; b < 3; ++b)
    if (heldButtons_[b]) {
      heldButtons_[b] = false;
      InputFeed::PointerUp(pointer_, b);
    }
  for (const auto& [id, at] : fingerPositions_) InputFeed::TouchCancel(id, at);
  fingers_.clear();
  fingerPositions_.clear();
}

}  // namespace engine
