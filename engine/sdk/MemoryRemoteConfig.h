#pragma once

#include <string_view>

#include "engine/sdk/JsonValuesConfig.h"

namespace engine {

// Remote configuration filled in code, for tests and tools. Values keep the type
// they were set with and are read with the same rules as a loaded file, so
// SetString("k", "12") then GetInt("k", 0) gives 12 exactly as the file would.
class MemoryRemoteConfig : public JsonValuesConfig {
 public:
  void SetInt(std::string_view key, long long value);
  void SetFloat(std::string_view key, double value);
  void SetBool(std::string_view key, bool value);
  void SetString(std::string_view key, std::string_view value);
  // Any JSON value written as text ("{\"a\": 1}", "null"), as a service might send it.
  // Returns false and logs an error when the text is not JSON; nothing is set then.
  bool SetJson(std::string_view key, std::string_view jsonText);

  void Remove(std::string_view key);
  void Clear();
};

}  // namespace engine
