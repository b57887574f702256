#pragma once

#include "engine/math/Vector2.h"

namespace app {

// The joystick as a thumb holds it, through the input feed: down low in the middle
// of the screen, a small slide that starts the drag (the stick's base lands where the
// drag starts), then out along the direction.
struct Stick {
  int step = 0;
  engine::Vector2 start;
  void Hold(engine::Vector2 dir);
  void Release();
  bool held() const { return step > 0; }
};

// The screen direction that sails along world direction (dx, dz) under the main
// camera's yaw.
engine::Vector2 ScreenDirectionFor(float dx, float dz);

}  // namespace app
