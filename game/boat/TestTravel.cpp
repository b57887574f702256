/*
 * Start subscribes to PlayerMovement::OnTravel, keeps the connection in travel_ and adds each
 * reported distance to total.
 */
#include "game/boat/TestTravel.h"

#include <string>

#include "game/boat/PlayerMovement.h"

namespace game {

void TestTravel::Start() {
  travel_ = PlayerMovement::OnTravel.Connect([this](float distance) {
    total += distance;
    Debug::LogError(std::to_string(total));
  });
}

}  // namespace game
