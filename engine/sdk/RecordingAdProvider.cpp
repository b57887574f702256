/*
 * Completes the hand-driven provider's initialisation when the test asks for it.
 */
#include "engine/sdk/RecordingAdProvider.h"

namespace engine {

void RecordingAdProvider::FinishInitialisation(const std::string& message) {
  // Set first, so a subscriber that checks IsInitialised sees true.
  initialised_ = true;
  CompleteInitialisation(message);
}

}  // namespace engine
