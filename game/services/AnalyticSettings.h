#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace game {

// Which analytics services are switched on, as bit flags. Only Vostrel, the
// publisher's analytics service, is ever consulted.
enum class AnalyticSdkType : int32_t {
  None = 0,
  Unused1 = 1,
  Vostrel = 2,
  Unused4 = 4,
};

// The settings asset "Analytics Settings" among the game's resources:
//   {"type": "AnalyticSettings", "sdkType": 2}
struct AnalyticSettings {
  AnalyticSdkType sdkType = AnalyticSdkType::None;

  AnalyticSdkType SdkType() const { return sdkType; }
  // Stores only a changed value.
  void set_SdkType(AnalyticSdkType value) {
    if (value != sdkType) sdkType = value;
  }
  bool Has(AnalyticSdkType flag) const {
    return (static_cast<int32_t>(sdkType) & static_cast<int32_t>(flag)) != 0;
  }

  static constexpr const char* kAssetType = "AnalyticSettings";
  static constexpr const char* kResourceName = "Analytics Settings";
  // "sdkType" must be a non-negative integer; anything else throws (the asset then
  // does not load).
  static std::shared_ptr<AnalyticSettings> FromJson(const nlohmann::json& j);
  // Makes Resources::Load<AnalyticSettings> work (idempotent).
  static void RegisterAssetType();
};

}  // namespace game
