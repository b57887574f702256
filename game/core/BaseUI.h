#pragma once

#include "game/core/Engine.h"
#include "game/core/GameState.h"

namespace game {

// A full-screen view shown in one game state.
class BaseUI : public Behaviour {
 public:
  GameState instanceState = GameState::START;
  Ref<Transform> uiParent;  // root of the view's widgets, set in the scene

  bool IsActive() const { return isActive_; }
  GameState InstanceState() const { return instanceState; }
  Transform* UIParent() const { return uiParent.get(); }

  virtual void OnInit() = 0;
  virtual void OnActivate() = 0;
  virtual void OnDeactivate() = 0;
  virtual void SetUIState() = 0;
  virtual void Init();
  virtual void Activate();
  virtual void Deactivate();
  virtual void Reset();

 protected:
  void SetParentActive(bool active);
  bool isActive_ = false;
};

// A sub-panel that shows and hides its own object.
class UIPanel : public Behaviour {
 public:
  bool IsActive() const { return isActive_; }

  virtual void OnInit() = 0;
  virtual void OnActivate() = 0;
  virtual void OnDeactivate() = 0;
  virtual void Init();
  virtual void Activate();
  virtual void Deactivate();
  virtual void Reset();

 protected:
  bool isActive_ = false;
};

}  // namespace game
