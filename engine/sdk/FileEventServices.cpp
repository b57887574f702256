/*
 * Converts analytics and social events into JSON objects and appends each to the file its class
 * owns. Both Record methods follow the same steps: gather the parameters, then append the whole
 * event in one call.
 */
#include "engine/sdk/FileEventServices.h"

namespace engine {

FileAnalytics::FileAnalytics(const std::filesystem::path& folder, std::uintmax_t capBytes)
    : file_(folder / kFileName, capBytes) {}

void FileAnalytics::Record(const AnalyticsEvent& event) {
  // Starts as an empty object, so an event without parameters is written with {} rather than null.
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [name, value] : event.params) params[name] = value;
  file_.Append({{"type", AnalyticsEventTypeName(event.type)},
                {"name", event.name},
                {"level", event.level},
                {"params", std::move(params)},
                {"t", event.time}});
}

FileSocialEvents::FileSocialEvents(const std::filesystem::path& folder, std::uintmax_t capBytes)
    : file_(folder / kFileName, capBytes) {}

void FileSocialEvents::Record(const SocialEvent& event) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [name, value] : event.params) params[name] = value;
  file_.Append({{"type", SocialEventTypeName(event.type)},
                {"name", event.name},
                {"valueToSum", event.valueToSum ? nlohmann::json(*event.valueToSum) : nullptr},
                {"params", std::move(params)},
                {"t", event.time}});
}

}  // namespace engine
