#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"

namespace engine {

// Feedback pulses of the platform's haptics, by the platform's numbers.
enum class HapticType : int {
  SelectionChange = 0,
  ImpactLight = 1,
  ImpactMedium = 2,
  ImpactHeavy = 3,
  Success = 4,
  Warning = 5,
  Failure = 6,
};
constexpr int kHapticTypeCount = 7;
const char* HapticTypeName(HapticType type);  // "SelectionChange", "ImpactLight", ...

// Haptic pulses. Every request is counted and raised through OnPlay (the trace
// listens), then handed to the backend when one is set (the window's rumble);
// without a backend a pulse is only counted.
class Haptics {
 public:
  // A value outside HapticType is refused with an error.
  static void Play(HapticType type);

  using Backend = std::function<void(HapticType)>;
  static void SetBackend(Backend backend);  // null: none
  static bool HasBackend();

  static uint64_t PlayCount(HapticType type);
  static uint64_t TotalPlayCount();
  static void ResetCounts();

  static Event<HapticType>& OnPlay();
};

}  // namespace engine
