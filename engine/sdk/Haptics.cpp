/*
 * Plays haptic feedback by counting the request, telling the listeners and then calling the
 * backend if one is set. The backend and the counts sit in one shared state without a lock, so
 * calls must not overlap across threads.
 */
#include "engine/sdk/Haptics.h"

#include <array>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {

namespace {
struct State {
  Haptics::Backend backend;
  std::array<uint64_t, kHapticTypeCount> counts{};
};
State& S() {
  static State state;
  return state;
}
// Guards the counts array, which is indexed by the enum's integer value; a cast value can fall
// outside it.
bool Valid(HapticType type) {
  const int n = static_cast<int>(type);
  return n >= 0 && n < kHapticTypeCount;
}
}  // namespace

const char* HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::SelectionChange:
      return "SelectionChange";
    case HapticType::ImpactLight:
      return "ImpactLight";
    case HapticType::ImpactMedium:
      return "ImpactMedium";
    case HapticType::ImpactHeavy:
      return "ImpactHeavy";
    case HapticType::Success:
      return "Success";
    case HapticType::Warning:
      return "Warning";
    case HapticType::Failure:
      return "Failure";
  }
  return "Unknown";
}

void Haptics::Play(HapticType type) {
  if (!Valid(type)) {
    Debug::LogError(Format("Haptics: {0} is not a feedback type", static_cast<int>(type)));
    return;
  }
  // Counted first, so a listener that reads PlayCount already sees this play, and plays count
  // without a backend too.
  ++S().counts[static_cast<std::size_t>(type)];
  OnPlay().Invoke(type);
  // The backend is looked up after the listeners ran, so one they install or clear takes effect
  // for this play.
  if (S().backend) S().backend(type);
}

void Haptics::SetBackend(Backend backend) {
  S().backend = std::move(backend);
}

bool Haptics::HasBackend() {
  return static_cast<bool>(S().backend);
}

uint64_t Haptics::PlayCount(HapticType type) {
  return Valid(type) ? S().counts[static_cast<std::size_t>(type)] : 0;
}

uint64_t Haptics::TotalPlayCount() {
  uint64_t n = 0;
  for (uint64_t c : S().counts) n += c;
  return n;
}

void Haptics::ResetCounts() {
  // Only the counts are reset; the backend and the subscriptions stay.
  S().counts.fill(0);
}

Event<HapticType>& Haptics::OnPlay() {
  static Event<HapticType> event;
  return event;
}

}  // namespace engine
