#pragma once

#include <string>
#include <string_view>

namespace engine {

// Tuning values delivered from outside the build (a remote-configuration service or
// a file standing in for one). Every getter answers at once from what is already
// loaded; a key that is absent or holds an unusable value gives the caller's default,
// so game code always has a working number.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

}  // namespace engine
