// The autopilot's hand in the shredder.
#include "app/MiniGamePilot.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"
#include "game/minigames/Shredder.h"

namespace app {

void MiniGamePilot::PlayShredder(game::ShredderMiniGame& shredder) {
  game::ShredHand* hand = shredder._shredHand.get();
  if (!hand) return;
  // Every segment pays, so it pushes the whole object in; the palm reaches the mouth
  // only after the last one, and lifting then keeps the hand whole. The hand that lets
  // go or is hurt ignores the finger, so the finger stays up until a new object is held.
  const game::ShredObject* object = hand->holding();
  const bool push =
      hand->_started && object && object->_shrededSegmentCount < object->segmentCount();
  if (push == fingerDown_) return;
  const engine::Vector2 at{static_cast<float>(engine::Screen::width()) / 2.0f,
                           static_cast<float>(engine::Screen::height()) / 2.0f};
  if (push)
    engine::InputFeed::PointerDown(at);
  else
    engine::InputFeed::PointerUp(at);
  fingerDown_ = push;
}

}  // namespace app
