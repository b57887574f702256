#pragma once

#include <filesystem>
#include <string_view>

#include "engine/sdk/JsonValuesConfig.h"

namespace engine {

// Remote configuration read once from a JSON object, e.g.
//   {"_SpeedStart": 12, "_AreaCosts": "200,400"}
// Getters follow the rules of JsonValuesConfig. A load replaces everything loaded
// before; a load that fails leaves no values at all, so every getter gives defaults
// rather than a mix of old and new.
class JsonRemoteConfig : public JsonValuesConfig {
 public:
  enum class LoadResult {
    Loaded,
    Missing,  // no file: normal when no configuration ships; logged as plain info
    Invalid,  // unreadable, not JSON, or not an object: logged as an error
  };

  LoadResult LoadFile(const std::filesystem::path& path);
  // `source` names the text in error messages.
  LoadResult LoadText(std::string_view text, std::string_view source = "remote config text");
};

}  // namespace engine
