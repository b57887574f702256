#pragma once

#include "game/boosters/Timer.h"
#include "game/core/Engine.h"

namespace game {

// The HUD's strip of timers, through which the boosters and the drone rental find
// their countdowns. The game screen and the booster manager both reference it.
class TimerUI : public Behaviour {
 public:
  Ref<DroneTimer> droneTimer;
  Ref<BoosterTimer> speedBoosterTimer;
  Ref<BoosterTimer> unlimitedCanTimer;
  Ref<BoosterTimer> autoSellTimer;
};

}  // namespace game
