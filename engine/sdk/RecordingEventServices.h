#pragma once

#include <vector>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/SocialEvents.h"

namespace engine {

// Analytics and social services that keep every event in memory, for tests.
class RecordingAnalytics final : public IAnalytics {
 public:
  std::vector<AnalyticsEvent> events;
  int flushes = 0;
  void Flush() override { ++flushes; }

 protected:
  void Record(const AnalyticsEvent& event) override { events.push_back(event); }
};

class RecordingSocialEvents final : public ISocialEvents {
 public:
  std::vector<SocialEvent> events;
  int flushes = 0;
  void Flush() override { ++flushes; }

 protected:
  void Record(const SocialEvent& event) override { events.push_back(event); }
};

}  // namespace engine
