#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/core/Engine.h"

namespace game {

enum class LoadingMode : int32_t { PlaceHolder = 0, Realtime = 1 };

// The loading screen: loads the next scene additively and unloads itself when that
// scene is in. PlaceHolder fills the bar over a second and loads after 1.25 s;
// Realtime loads at once and shows the load's progress.
class LoadingController : public Behaviour {
 public:
  Ref<engine::Image> loadingBarFill;
  LoadingMode loadingMode = LoadingMode::PlaceHolder;
  std::shared_ptr<engine::AsyncOperation> loadingOperation;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void LoadNextScene();
  void LoadScene(int sceneIndex);

 private:
  engine::Tween fillTween_;
  engine::Connection completed_;
};

}  // namespace game
