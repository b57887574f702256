#pragma once

#include "game/core/Engine.h"

namespace engine {
class Text;
}

namespace game {

// The notice of one booster index that the player lacks coins, and its label.
class BoosterUI : public Behaviour {
 public:
  Ref<Transform> notEnougMoneyUI;
  Ref<engine::Text> buttonText;
};

}  // namespace game
