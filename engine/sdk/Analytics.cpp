/*
 * Turns level and custom event calls into one stamped event record and delivers it twice: first to
 * the process-wide OnEvent listeners, then to the service the call was made on. The public methods
 * all meet in Send, which does both steps. Analytics holds the installed service, or a fallback
 * whose Record does nothing.
 */
#include "engine/sdk/Analytics.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"

namespace engine {

const char* AnalyticsEventTypeName(AnalyticsEventType type) {
  switch (type) {
    case AnalyticsEventType::LevelStart:
      return "level_start";
    case AnalyticsEventType::LevelComplete:
      return "level_complete";
    case AnalyticsEventType::LevelFail:
      return "level_fail";
    case AnalyticsEventType::Custom:
      return "custom";
  }
  return "unknown";
}

void IAnalytics::LevelStart(int level) {
  Send(AnalyticsEventType::LevelStart, AnalyticsEventTypeName(AnalyticsEventType::LevelStart),
       level, {});
}

void IAnalytics::LevelComplete(int level) {
  Send(AnalyticsEventType::LevelComplete, AnalyticsEventTypeName(AnalyticsEventType::LevelComplete),
       level, {});
}

void IAnalytics::LevelFail(int level) {
  Send(AnalyticsEventType::LevelFail, AnalyticsEventTypeName(AnalyticsEventType::LevelFail), level,
       {});
}

void IAnalytics::CustomEvent(std::string_view name, int level, const AnalyticsParams& params) {
  // Returning here keeps a nameless event from both the listeners and the service.
  if (name.empty()) {
    Debug::LogError(Format("Analytics: a custom event needs a name (level {0}); not sent", level));
    return;
  }
  Send(AnalyticsEventType::Custom, std::string(name), level, params);
}

void IAnalytics::Send(AnalyticsEventType type, std::string name, int level,
                      const AnalyticsParams& params) {
  // Name and parameters are held by the event itself, and the time is read once, so listeners and
  // service see identical data.
  const AnalyticsEvent event{type, std::move(name), level, params, Time::timeAsDouble()};
  // Listeners run before Record, so they see the event even when the service discards it.
  Analytics::OnEvent().Invoke(event);
  Record(event);
}

namespace {

class NoAnalytics final : public IAnalytics {
 protected:
  void Record(const AnalyticsEvent&) override {}
};

std::unique_ptr<IAnalytics>& Installed() {
  static std::unique_ptr<IAnalytics> service;
  return service;
}

}  // namespace

void Analytics::Set(std::unique_ptr<IAnalytics> service) {
  // Frees the previous service, which makes references from an earlier Get() invalid.
  Installed() = std::move(service);
}

IAnalytics& Analytics::Get() {
  static NoAnalytics none;
  IAnalytics* s = Installed().get();
  return s ? *s : none;
}

Event<const AnalyticsEvent&>& Analytics::OnEvent() {
  // Kept apart from the services, so subscriptions survive a change of service.
  static Event<const AnalyticsEvent&> event;
  return event;
}

}  // namespace engine
