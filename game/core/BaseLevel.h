#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Engine.h"

namespace game {

enum class LevelEndStatus : int32_t { NotEnded = 0, Fail = 1, Complete = 2 };

// The base of all level types: one instantiated template per map.
class BaseLevel : public Behaviour {
 public:
  bool IsActive = false;
  int32_t LevelId = 0;         // the map id it was loaded for (-1: the tutorial map)
  Ref<Transform> LevelParent;  // root of the visible content, set in the template
  int32_t GainedBalance = 0;

  static inline Event<LevelEndStatus, int32_t> OnLevelEnd;
  static inline Event<BaseLevel*> OnBuild;

  // The level built last and not yet unloaded (the level manager keeps exactly one
  // alive), or null. Features that ask which map they are on read it.
  static BaseLevel* Current() { return current_.get(); }

  virtual void Build();
  virtual void Activate();
  virtual void UnLoad();
  virtual void LevelEndComplete() {}
  virtual void LevelEndFail() {}
  void LevelEnd(LevelEndStatus status);

 private:
  static inline Ref<BaseLevel> current_;
};

// A level whose content is hidden after building and shown on activation.
class Level : public BaseLevel {
 public:
  void Build() override;
  void Activate() override;
};

// Win and lose conditions for level types that end.
class LevelStats {
 public:
  virtual ~LevelStats() = default;
  bool LevelIsEnded() const { return ended_; }
  bool LevelIsCompleted() const { return completed_; }
  bool LevelIsFailed() const { return failed_; }
  LevelEndStatus CurrentLevelEndStatus() const { return status_; }
  Event<LevelEndStatus> OnLevelEnd;

  virtual bool CheckFailCondition() = 0;
  virtual bool CheckCompleteCondition() = 0;
  // Completion is tested first; nothing happens once the level has ended.
  void LevelStatsUpdate();

 private:
  bool ended_ = false, completed_ = false, failed_ = false;
  LevelEndStatus status_ = LevelEndStatus::NotEnded;
};

}  // namespace game
