#include "engine/sdk/SocialEvents.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

const char* SocialEventTypeName(SocialEventType type) {
  switch (type) {
    case SocialEventType::Initialise:
      return "initialise";
    case SocialEventType::ActivateApp:
      return "activate_app";
    case SocialEventType::AppEvent:
      return "app_event";
  }
  // Reached only by a value cast from outside the enum.
  return "unknown";
}

void ISocialEvents::Init(std::function<void()> onInitialised) {
  if (!initialised_) {
    // Set before sending, so a listener that calls Init again does not send a second event.
    initialised_ = true;
    Send(SocialEventType::Initialise, SocialEventTypeName(SocialEventType::Initialise),
         std::nullopt, {});
  }
  // Runs on every call, before Init returns, even when the service was already initialised.
  if (onInitialised) onInitialised();
}

void ISocialEvents::ActivateApp() {
  // Only a warning: the event is still sent.
  if (!initialised_) Debug::LogWarning("Social events: app activation before initialisation");
  Send(SocialEventType::ActivateApp, SocialEventTypeName(SocialEventType::ActivateApp),
       std::nullopt, {});
}

void ISocialEvents::LogAppEvent(std::string_view name, std::optional<double> valueToSum,
                                const SocialParams& params) {
  if (name.empty()) {
    Debug::LogError("Social events: an app event needs a name; not sent");
    return;
  }
  Send(SocialEventType::AppEvent, std::string(name), valueToSum, params);
}

void ISocialEvents::Send(SocialEventType type, std::string name, std::optional<double> valueToSum,
                         const SocialParams& params) {
  const SocialEvent event{type, std::move(name), valueToSum, params, Time::timeAsDouble()};
  // Listeners come before Record, so they have heard the event by the time the service stores it.
  SocialEvents::OnEvent().Invoke(event);
  Record(event);
}

namespace {

class NoSocialEvents final : public ISocialEvents {
 protected:
  void Record(const SocialEvent&) override {}
};

std::unique_ptr<ISocialEvents>& Installed() {
  static std::unique_ptr<ISocialEvents> service;
  return service;
}

}  // namespace

void SocialEvents::Set(std::unique_ptr<ISocialEvents> service) {
  // Destroys the previous service, so references from earlier Get calls must not be used
  // afterwards. The new one has its own initialised_ flag and needs its own Init.
  Installed() = std::move(service);
}

ISocialEvents& SocialEvents::Get() {
  static NoSocialEvents none;
  ISocialEvents* s = Installed().get();
  return s ? *s : none;
}

Event<const SocialEvent&>& SocialEvents::OnEvent() {
  static Event<const SocialEvent&> event;
  return event;
}

}  // namespace engine
