#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}
namespace game {
class BoosterBase;
}

namespace app {

// The joystick as a thumb holds it, through the input feed: down low in the middle
// of the screen, a small slide that starts the drag (the stick's base lands where the
// drag starts), then out along the direction.
//
// A thumb lifted in a frame touches down again in the next one at the earliest: the
// press and the slide that starts the drag must reach the event system in frames of
// their own, or the drag would begin out on the slide and the stick read the wrong way.
struct Stick {
  int step = 0;
  engine::Vector2 start;
  uint64_t releasedAt = ~uint64_t{0};  // the frame of the last lift
  void Hold(engine::Vector2 dir);
  void Release();
  bool held() const { return step > 0; }
};

// The screen direction that sails along world direction (dx, dz) under the main
// camera's yaw.
engine::Vector2 ScreenDirectionFor(float dx, float dz);

// Where the active objects with `tag` are (world positions).
std::vector<engine::Vector3> TaggedPositions(const char* tag);
// The boosters whose pick-ups are on the water now, in index order.
std::vector<game::BoosterBase*> OfferedBoosters();
// Where the booster pick-ups on the water are (the ones offered now).
std::vector<engine::Vector3> OfferedBoosterPositions();
// Taps a widget as a finger would: one on a screen-space canvas through
// engine::FeedTap, one on a world-space canvas (a popup over the water) where the main
// camera shows its centre. False when a world-space widget has no camera to be seen by.
bool TapWidget(const engine::RectTransform* widget);
// The nearest of `places` to `from` over the water (height ignored); false when there
// are none.
bool Nearest(const std::vector<engine::Vector3>& places, const engine::Vector3& from,
             engine::Vector3& out);

}  // namespace app
