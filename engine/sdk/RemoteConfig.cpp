#include "engine/sdk/RemoteConfig.h"

#include <string>
#include <utility>

namespace engine {
namespace {

class EmptyRemoteConfig final : public IRemoteConfig {
 public:
  int GetInt(std::string_view, int defaultValue) const override { return defaultValue; }
  float GetFloat(std::string_view, float defaultValue) const override { return defaultValue; }
  bool GetBool(std::string_view, bool defaultValue) const override { return defaultValue; }
  std::string GetString(std::string_view, std::string_view defaultValue) const override {
    return std::string(defaultValue);
  }
};

std::unique_ptr<IRemoteConfig>& Installed() {
  // A function-local static is built on first use, so calls made during static initialisation work
  // too.
  static std::unique_ptr<IRemoteConfig> config;
  return config;
}

}  // namespace

void RemoteConfig::Set(std::unique_ptr<IRemoteConfig> config) {
  // The move assignment destroys the previously installed config.
  Installed() = std::move(config);
}

const IRemoteConfig& RemoteConfig::Get() {
  static const EmptyRemoteConfig empty;
  const IRemoteConfig* config = Installed().get();
  return config ? *config : empty;
}

}  // namespace engine
