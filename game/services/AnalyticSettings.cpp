/*
 * Builds the analytics settings from JSON and registers that builder under the asset's type name,
 * so the resource loader can use it.
 */
#include "game/services/AnalyticSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Resources.h"

namespace game {

std::shared_ptr<AnalyticSettings> AnalyticSettings::FromJson(const nlohmann::json& j) {
  auto s = std::make_shared<AnalyticSettings>();
  if (j.contains("sdkType")) {
    const auto& v = j.at("sdkType");
    // The value is compared as 64 bits, so 3000000000 is rejected here rather than changed by the
    // narrowing below.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > INT32_MAX)
      throw std::runtime_error("field 'sdkType' must be a non-negative integer of flags");
    s->sdkType = static_cast<AnalyticSdkType>(v.get<int32_t>());
  }
  return s;
}

void AnalyticSettings::RegisterAssetType() {
  engine::Resources::RegisterType<AnalyticSettings>(kAssetType, &AnalyticSettings::FromJson);
}

}  // namespace game
