#pragma once

#include <memory>

#include "engine/sdk/IRemoteConfig.h"

namespace engine {

// The process-wide remote configuration. The app installs one at start-up, before
// game code runs; until then, and after Set(nullptr), Get() answers every key
// with the caller's default.
class RemoteConfig {
 public:
  // Replacing the config invalidates references returned by earlier Get() calls.
  static void Set(std::unique_ptr<IRemoteConfig> config);
  static const IRemoteConfig& Get();
};

}  // namespace engine
