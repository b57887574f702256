#include "content/Scenes.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/CurrencyManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UIManager.h"

namespace content {

using namespace game;

namespace {
// The game scene: one object per manager, the way the scene holds them.
void BuildGameScene(engine::Scene&) {
  GameObject::Create("FrameRate")->AddComponent<FrameRate>();
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
  GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
  GameObject::Create("UIManager")->AddComponent<UIManager>();
  GameObject::Create("AdManager")->AddComponent<AdManager>();
  GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}
}  // namespace

void BuildLoadingScene(engine::Scene&);

void RegisterScenes() {
  SceneManager::Register(kLoadingScene, "Loading", BuildLoadingScene);
  SceneManager::Register(kGameScene, "Game", BuildGameScene);
}

}  // namespace content
