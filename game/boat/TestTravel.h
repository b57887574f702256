#pragma once

#include "game/core/Engine.h"

namespace game {

// A diagnostic: sums the distance the boat reports as sailed and logs the total, at
// error level so it shows in any log, on every report. No scene of the game carries
// it; a diagnostic that wants the figure adds it to an object and reads `total`.
class TestTravel : public Behaviour {
 public:
  float total = 0.0f;  // units sailed since the component started

  void Start() override;

 private:
  Connection travel_;
};

}  // namespace game
