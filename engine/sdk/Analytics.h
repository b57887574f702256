#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Named integer parameters of an analytics event.
using AnalyticsParams = std::map<std::string, int, std::less<>>;

enum class AnalyticsEventType { LevelStart, LevelComplete, LevelFail, Custom };
// "level_start", "level_complete", "level_fail", "custom"
const char* AnalyticsEventTypeName(AnalyticsEventType type);

struct AnalyticsEvent {
  AnalyticsEventType type;
  std::string name;  // a level event's type name, or the custom event's name
  int level;
  AnalyticsParams params;
  double time;  // game time of the call, seconds
};

// An analytics service: level progress events and custom events, each with a level
// number. Sending never fails towards the caller; delivery is the service's business.
//
// The public calls stamp the event with the game time, raise Analytics::OnEvent
// (the trace listens) and hand it to the implementation.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  void LevelStart(int level);
  void LevelComplete(int level);
  void LevelFail(int level);
  // An empty name is refused with an error and sends nothing.
  void CustomEvent(std::string_view name, int level, const AnalyticsParams& params = {});

  // Pushes out anything buffered (the app calls it at quit).
  virtual void Flush() {}

 protected:
  virtual void Record(const AnalyticsEvent& event) = 0;

 private:
  void Send(AnalyticsEventType type, std::string name, int level, const AnalyticsParams& params);
};

// The process-wide analytics service. Until the app installs one, and after
// Set(nullptr), events are raised through OnEvent and then dropped.
class Analytics {
 public:
  static void Set(std::unique_ptr<IAnalytics> service);
  static IAnalytics& Get();
  // Every event sent through any service, after it was stamped.
  static Event<const AnalyticsEvent&>& OnEvent();
};

}  // namespace engine
