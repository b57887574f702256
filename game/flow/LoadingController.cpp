#include "game/flow/LoadingController.h"

#include "engine/ui/UiTweens.h"

namespace game {

void LoadingController::Awake() {
  RegisterInvokable("LoadNextScene", [this] { LoadNextScene(); });
}

void LoadingController::Start() {
  if (loadingMode == LoadingMode::PlaceHolder) {
    if (engine::Image* bar = loadingBarFill.get()) {
      bar->set_fillAmount(0.0f);
      fillTween_ = engine::DOFillAmount(bar, 1.0f, 1.0f);
    }
    Invoke("LoadNextScene", 1.25f);
  } else {
    LoadNextScene();
  }
}

void LoadingController::Update() {
  if (loadingMode != LoadingMode::Realtime || !loadingOperation) return;
  if (engine::Image* bar = loadingBarFill.get())
    bar->set_fillAmount(loadingOperation->isDone() ? 1.0f : loadingOperation->progress());
}

void LoadingController::OnDestroy() {
  fillTween_.Kill();
}

void LoadingController::LoadNextScene() {
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  LoadScene((active ? active->buildIndex() : 0) + 1);
}

void LoadingController::LoadScene(int sceneIndex) {
  loadingOperation =
      engine::SceneManager::LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Additive);
  if (!loadingOperation) return;
  // The scene active when the load completes is this loading scene. The loaded scene
  // becomes the active one first, so that what its managers build while this scene is
  // unloading (the level) lands in it and not in the scene that is going away.
  completed_ = loadingOperation->completed.Connect([sceneIndex](engine::AsyncOperation*) {
    engine::Scene* loading = engine::SceneManager::GetActiveScene();
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByBuildIndex(sceneIndex));
    engine::SceneManager::UnloadSceneAsync(loading);
  });
}

}  // namespace game
