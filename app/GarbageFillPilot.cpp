/*
 * Plays the garbage fill with one finger in the middle of the screen, deciding once per call
 * whether to press or lift. The caller keeps `fingerDown` between calls, and it must match what
 * was last sent to the input feed. A call sends at most one pointer event, so a lift and the next
 * press fall in separate calls.
 */
#include "app/GarbageFillPilot.h"

#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"
#include "game/boosters/Timer.h"
#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbeFillMiniGame.h"

namespace app {

namespace {
constexpr int kTargetLoad = 22;    // pieces: three short of the burst
constexpr float kLastCall = 0.5f;  // seconds left on the countdown to send what is in

engine::Vector2 ScreenMiddle() {
  return {static_cast<float>(engine::Screen::width()) / 2.0f,
          static_cast<float>(engine::Screen::height()) / 2.0f};
}
}  // namespace

bool PlayGarbageFill(game::MiniGame* g, bool& fingerDown) {
  auto* fill = dynamic_cast<game::GarbeFillMiniGame*>(g);
  game::GarbageBox* box = fill ? fill->_garbageBox.get() : nullptr;
  if (!box) return false;
  const game::MiniGameTimer* timer = fill->_timer.get();
  const bool lastCall = timer && timer->timerCounting && timer->tempTime < kLastCall;
  if (fingerDown) {
    const bool full = box->tempTrashCount >= kTargetLoad;
    // Near the end of the countdown the finger stays down while endPass is false, since that load
    // cannot be sent yet.
    if (full || box->_fillLock || (box->endPass && lastCall)) {
      engine::InputFeed::PointerUp(ScreenMiddle());
      fingerDown = false;
    }
    return true;
  }
  if (box->_started && !box->_fillLock && box->tempTrashCount < kTargetLoad && !lastCall) {
    engine::InputFeed::PointerDown(ScreenMiddle());
    fingerDown = true;
  }
  return true;
}

}  // namespace app
