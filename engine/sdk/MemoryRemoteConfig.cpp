/*
 * Fills the shared value store from code, each setter wrapping its argument as a JSON value of the
 * matching kind. Reads then follow the strict getter rules, so SetFloat("k", 2.0) followed by
 * GetInt("k", 0) gives 0 and a warning.
 */
#include "engine/sdk/MemoryRemoteConfig.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {

// Takes more than an int holds: 3000000000 is stored whole, and GetInt then rejects it.
void MemoryRemoteConfig::SetInt(std::string_view key, long long value) {
  SetValue(key, value);
}
void MemoryRemoteConfig::SetFloat(std::string_view key, double value) {
  SetValue(key, value);
}
void MemoryRemoteConfig::SetBool(std::string_view key, bool value) {
  SetValue(key, value);
}
void MemoryRemoteConfig::SetString(std::string_view key, std::string_view value) {
  SetValue(key, std::string(value));
}

bool MemoryRemoteConfig::SetJson(std::string_view key, std::string_view jsonText) {
  try {
    // Parsing finishes before SetValue is entered, so a parse error leaves the key's earlier value
    // in place.
    SetValue(key, nlohmann::json::parse(jsonText));
    return true;
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError(Format("Remote config: value for '{0}' is not JSON: {1}", key, e.what()));
    return false;
  }
}

void MemoryRemoteConfig::Remove(std::string_view key) {
  RemoveValue(key);
}
void MemoryRemoteConfig::Clear() {
  ReplaceValues(nlohmann::json::object());
}

}  // namespace engine
