/*
 * Builds a GameConfig from its JSON asset and registers that reader with the resources under
 * kAssetType.
 */
#include "game/core/GameConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"

namespace game {

namespace {
// A missing key leaves `out` as it was, so the struct's own default stands. A key that is present
// must hold an integer: 5.0 or null throws instead of falling back to the default.
void ReadInt(const nlohmann::json& j, const char* key, int32_t& out) {
  if (!j.contains(key)) return;
  const auto& v = j.at(key);
  if (!v.is_number_integer())
    throw std::runtime_error(std::string("field '") + key + "' must be an integer");
  out = v.get<int32_t>();
}
}  // namespace

std::shared_ptr<GameConfig> GameConfig::FromJson(const nlohmann::json& j) {
  auto c = std::make_shared<GameConfig>();
  ReadInt(j, "defaultAudioMode", c->defaultAudioMode);
  ReadInt(j, "defaultVibrationMode", c->defaultVibrationMode);
  ReadInt(j, "defaultTutorialMode", c->defaultTutorialMode);
  ReadInt(j, "initialBalance", c->initialBalance);
  ReadInt(j, "environmentChangeFrequency", c->environmentChangeFrequency);
  ReadInt(j, "bonusFrequency", c->bonusFrequency);
  return c;
}

void GameConfig::RegisterAssetType() {
  engine::Resources::RegisterType<GameConfig>(kAssetType, &GameConfig::FromJson);
}

}  // namespace game
