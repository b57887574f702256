#pragma once

#include <filesystem>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/JsonLinesFile.h"
#include "engine/sdk/SocialEvents.h"

namespace engine {

// Local stand-ins for the analytics and social services: each event becomes one JSON
// line in a file of the given folder (normally the data folder), rotated at a size
// cap (see JsonLinesFile). Lines are buffered; the app flushes at quit, and freeing
// the service flushes too.
//
// analytics.jsonl: {"type":"custom","name":"Drone_Rent","level":2,"params":{"Rank":3},"t":12.5}
class FileAnalytics final : public IAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit FileAnalytics(const std::filesystem::path& folder,
                         std::uintmax_t capBytes = JsonLinesFile::kDefaultCapBytes);
  void Flush() override { file_.Flush(); }
  const JsonLinesFile& file() const { return file_; }

 protected:
  void Record(const AnalyticsEvent& event) override;

 private:
  JsonLinesFile file_;
};

// social.jsonl: {"type":"app_event","name":"Level_Start","valueToSum":null,
//                "params":{"Level":"Level 3"},"t":4.0}
class FileSocialEvents final : public ISocialEvents {
 public:
  static constexpr const char* kFileName = "social.jsonl";

  explicit FileSocialEvents(const std::filesystem::path& folder,
                            std::uintmax_t capBytes = JsonLinesFile::kDefaultCapBytes);
  void Flush() override { file_.Flush(); }
  const JsonLinesFile& file() const { return file_; }

 protected:
  void Record(const SocialEvent& event) override;

 private:
  JsonLinesFile file_;
};

}  // namespace engine
