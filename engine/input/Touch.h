#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in the current frame.
struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin at the bottom left
  Vector2 deltaPosition;  // pixels moved since the previous frame; zero when it began
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
