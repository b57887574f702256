/*
 * Takes a level through build, activation, end and unload, announcing build and end through static
 * events. The level built last is kept in current_. LevelStats separately settles one outcome from
 * its two conditions.
 */
#include "game/core/BaseLevel.h"

namespace game {

void BaseLevel::Build() {
  if (Transform* p = LevelParent.get()) p->gameObject()->SetActive(true);
  current_ = this;
  OnBuild.Invoke(this);
}

void BaseLevel::Activate() {
  IsActive = true;
}

void BaseLevel::UnLoad() {
  // A newer level may already have been built, and its reference must survive this unload.
  if (current_.get() == this) current_ = nullptr;
  Object::Destroy(gameObject());
}

void BaseLevel::LevelEnd(LevelEndStatus status) {
  IsActive = false;
  if (status == LevelEndStatus::Fail) LevelEndFail();
  if (status == LevelEndStatus::Complete) LevelEndComplete();
  OnLevelEnd.Invoke(status, LevelId);
}

// OnBuild listeners run while the content is still active; it is hidden afterwards.
void Level::Build() {
  BaseLevel::Build();
  if (Transform* p = LevelParent.get()) p->gameObject()->SetActive(false);
}

void Level::Activate() {
  BaseLevel::Activate();
  if (Transform* p = LevelParent.get()) p->gameObject()->SetActive(true);
}

void LevelStats::LevelStatsUpdate() {
  if (ended_) return;
  if (CheckCompleteCondition()) {
    status_ = LevelEndStatus::Complete;
    // Set before the event, so a listener that calls back in returns at once.
    ended_ = true;
    completed_ = true;
    OnLevelEnd.Invoke(LevelEndStatus::Complete);
  } else if (CheckFailCondition()) {
    failed_ = true;
    ended_ = true;
    status_ = LevelEndStatus::Fail;
    OnLevelEnd.Invoke(LevelEndStatus::Fail);
  }
}

}  // namespace game
