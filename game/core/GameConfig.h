#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace game {

// The tuning asset loaded by name ("Game Config") from the game's resources.
// Values are those of a newly created asset unless the file says otherwise.
struct GameConfig {
  int32_t defaultAudioMode = 1;
  int32_t defaultVibrationMode = 1;
  int32_t defaultTutorialMode = 1;
  int32_t initialBalance = 0;
  int32_t environmentChangeFrequency = 5;
  int32_t bonusFrequency = 5;

  int32_t DefaultAudioMode() const { return defaultAudioMode; }
  void set_DefaultAudioMode(int32_t v) { defaultAudioMode = v; }
  int32_t DefaultVibrationMode() const { return defaultVibrationMode; }
  void set_DefaultVibrationMode(int32_t v) { defaultVibrationMode = v; }
  int32_t DefaultTutorialMode() const { return defaultTutorialMode; }
  void set_DefaultTutorialMode(int32_t v) { defaultTutorialMode = v; }
  int32_t InitialBalance() const { return initialBalance; }
  void set_InitialBalance(int32_t v) { initialBalance = v; }
  int32_t EnvironmentChangeFrequency() const { return environmentChangeFrequency; }
  void set_EnvironmentChangeFrequency(int32_t v) { environmentChangeFrequency = v; }
  int32_t BonusFrequency() const { return bonusFrequency; }
  void set_BonusFrequency(int32_t v) { bonusFrequency = v; }

  static constexpr const char* kAssetType = "GameConfig";
  // Reads the asset's fields; a field of the wrong type is an error (the asset then
  // does not load, as a broken asset would not).
  static std::shared_ptr<GameConfig> FromJson(const nlohmann::json& j);
  // Makes Resources::Load<GameConfig> work (idempotent).
  static void RegisterAssetType();
};

// The persisted player values, without the map data.
struct PlayerStats {
  int32_t LevelId = 0;
  int32_t Balance = 0;
  int32_t BalanceCoin = 0;
  int32_t AudioMode = 0;
  int32_t VibrationMode = 0;
  int32_t TutorialMode = 0;
  int32_t shipRank = 0;
  int32_t shipSpeedRank = 0;
  int32_t shipSizeRank = 0;
};

}  // namespace game
