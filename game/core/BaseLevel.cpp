#include "game/core/BaseLevel.h"

#include "game/boat/PlayerShip.h"
#include "game/map/AreaController.h"
#include "game/map/Progress.h"

namespace game {

void BaseLevel::Build() {
  if (Transform* p = LevelParent.get()) p->gameObject()->SetActive(true);
  OnBuild.Invoke(this);
}

void BaseLevel::Activate() {
  IsActive = true;
}

void BaseLevel::UnLoad() {
  Object::Destroy(gameObject());
}

void BaseLevel::LevelEnd(LevelEndStatus status) {
  IsActive = false;
  if (status == LevelEndStatus::Fail) LevelEndFail();
  if (status == LevelEndStatus::Complete) LevelEndComplete();
  OnLevelEnd.Invoke(status, LevelId);
}

void Level::Build() {
  BaseLevel::Build();
  if (Transform* p = LevelParent.get()) p->gameObject()->SetActive(false);
}

void Level::Activate() {
  BaseLevel::Activate();
  if (Transform* p = LevelParent.get()) p->gameObject()->SetActive(true);
}

std::string LevelController::RenameForBuild(const std::string& name) {
  auto removeAll = [](std::string s, const std::string& what) {
    if (what.empty()) return s;
    for (std::size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
    return s;
  };
  const std::string prefix = name.substr(0, std::min<std::size_t>(8, name.size()));
  return removeAll(removeAll(name, "(Clone)"), prefix);
}

void LevelController::Build() {
  gameObject()->set_name(RenameForBuild(gameObject()->name()));
  Player = GetComponentInChildren<PlayerShip>();
  if (AreaController* a = _areaController.get()) a->Init();
  if (Progress* p = _progress.get()) p->Init();
  if (PlayerShip* ship = Player.get()) ship->Init();
  // The filth layer initialises here, after the boat.
  BaseLevel::Build();
}

void LevelStats::LevelStatsUpdate() {
  if (ended_) return;
  if (CheckCompleteCondition()) {
    status_ = LevelEndStatus::Complete;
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
