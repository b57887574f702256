#pragma once

#include <string>
#include <vector>

#include "game/core/BaseLevel.h"

namespace game {

class AreaController;
class FilthManager;
class PlayerShip;
class Progress;

// The level type of the maps and of the tutorial.
class LevelController : public BaseLevel {
 public:
  Ref<Progress> _progress;
  Ref<PlayerShip> Player;  // found at build
  Ref<FilthManager> _filthManager;
  Ref<AreaController> _areaController;
  std::vector<Ref<Transform>> MapPoints;
  std::vector<Ref<Transform>> Areas;

  void Build() override;
  void Activate() override { BaseLevel::Activate(); }

  // The build-time rename: every "(Clone)" removed, then every occurrence of the
  // first eight characters of the original name.
  static std::string RenameForBuild(const std::string& name);
};

}  // namespace game
