#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Named text parameters of a social app event.
using SocialParams = std::map<std::string, std::string, std::less<>>;

enum class SocialEventType { Initialise, ActivateApp, AppEvent };
const char* SocialEventTypeName(SocialEventType type);  // "initialise", "activate_app", "app_event"

struct SocialEvent {
  SocialEventType type;
  std::string name;  // the app event's name; the type's name for the other two
  std::optional<double> valueToSum;
  SocialParams params;
  double time;  // game time of the call, seconds
};

// A social network SDK's app events: initialisation, app activation and named
// events with text parameters. Sending never fails towards the caller.
//
// The public calls stamp the event with the game time, raise SocialEvents::OnEvent
// (the trace listens) and hand it to the implementation.
class ISocialEvents {
 public:
  virtual ~ISocialEvents() = default;

  bool IsInitialised() const { return initialised_; }
  // Initialises the service and then runs `onInitialised` (if any). A second call
  // only runs the callback.
  void Init(std::function<void()> onInitialised = nullptr);
  // Before Init this is logged as a warning and still sent.
  void ActivateApp();
  // An empty name is refused with an error and sends nothing.
  void LogAppEvent(std::string_view name, std::optional<double> valueToSum = std::nullopt,
                   const SocialParams& params = {});

  // Pushes out anything buffered (the app calls it at quit).
  virtual void Flush() {}

 protected:
  virtual void Record(const SocialEvent& event) = 0;

 private:
  void Send(SocialEventType type, std::string name, std::optional<double> valueToSum,
            const SocialParams& params);
  bool initialised_ = false;
};

// The process-wide social service. Until the app installs one, and after
// Set(nullptr), events are raised through OnEvent and then dropped.
class SocialEvents {
 public:
  static void Set(std::unique_ptr<ISocialEvents> service);
  static ISocialEvents& Get();
  // Every event sent through any service, after it was stamped.
  static Event<const SocialEvent&>& OnEvent();
};

}  // namespace engine
