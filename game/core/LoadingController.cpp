/*
 * Moves the game from the loading scene to the next one in build order. Start either fills the bar
 * on a timer and loads afterwards, or loads at once while Update shows the real progress. Both
 * ways end in LoadScene, which adds the new scene first and unloads the old one on completion.
 */
#include "game/core/LoadingController.h"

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
    // A quarter second longer than the fill, so the bar is full before loading starts. The string
    // has to match the name registered in Awake.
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
  // Without an active scene the index counts as 0, so scene 1 is loaded.
  LoadScene((active ? active->buildIndex() : 0) + 1);
}

void LoadingController::LoadScene(int sceneIndex) {
  loadingOperation =
      engine::SceneManager::LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Additive);
  if (!loadingOperation) return;
  // The scene active when the load completes is this loading scene.
  completed_ = loadingOperation->completed.Connect([](engine::AsyncOperation*) {
    engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetActiveScene());
  });
}

}  // namespace game
