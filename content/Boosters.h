#pragma once

#include "engine/core/Transform.h"

namespace game {
class TimerUI;
}

namespace content {

// The HUD's timers strip under the counters: the three booster timers and the
// drone's, each an icon in a radial fill with its number; hidden until used.
game::TimerUI* BuildTimers(engine::Transform* hud);

// The booster manager with its three pick-ups (each with its world-space offer popup)
// and the HUD's not-enough-coins notices; the timers come from the HUD's strip.
void BuildBoosters(engine::Transform* hud, game::TimerUI* timers);

}  // namespace content
