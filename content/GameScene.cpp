/*
 * Assembles the main game scene in code and registers it with the loading and mini-game scenes.
 * RegisterScenes hands over the builder functions, and BuildGameScene then creates camera, canvas,
 * managers and interface in one pass. The order matters: the canvas comes before all that hangs on
 * it, the UIManager before its instance is read, and the screens before the boosters, which take
 * their timers from the game screen.
 */
#include "content/Boosters.h"
#include "content/Layers.h"
#include "content/Levels.h"
#include "content/MiniGames.h"
#include "content/Scenes.h"
#include "content/Screens.h"
#include "content/Sounds.h"
#include "content/UiBuild.h"
#include "engine/core/Application.h"
#include "engine/pool/Pool.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/ui/EventSystem.h"
#include "game/boat/Joystick.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/TimerUI.h"
#include "game/core/CurrencyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIManager.h"
#include "game/map/Collectible.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ScreenConsole.h"
#include "game/ui/CheatCodes.h"
#include "game/ui/GameUI.h"

namespace content {

using namespace game;
using engine::Color;
using engine::Image;

namespace {
// The game scene: one object per manager, the way the scene holds them.
// The on-screen stick: a full-screen touch area with the base and the handle.
Joystick* BuildJoystick(Transform* canvas) {
  // Fully transparent but stretched over the whole canvas, so a touch can land anywhere. The two
  // circles below opt out of raycasts so that they don't take touches from this area.
  Image* area = MakeImage("Joystick", canvas, Rect::Stretch(), Color(0, 0, 0, 0));
  auto* stick = area->gameObject()->AddComponent<Joystick>();
  Image* base =
      MakeImage("FirstTouch", area->transform(), Rect::At({0.5f, 0.2f}, {0, 0}, {260, 260}),
                Color(1, 1, 1, 0.35f), "circle");
  base->raycastTarget = false;
  Image* handle = MakeImage("Drag", area->transform(), Rect::At({0.5f, 0.2f}, {0, 0}, {120, 120}),
                            Color(1, 1, 1, 0.8f), "circle");
  handle->raycastTarget = false;
  return stick;
}

void BuildGameScene(engine::Scene&) {
  // The layer rules are set before the scene creates its first object.
  ApplyCollisionMatrix();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->set_tag(engine::Camera::kMainCameraTag);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->backgroundColor = Color(0.55f, 0.8f, 0.95f, 1);
  camera->farClipPlane = 400.0f;
  cam->AddComponent<engine::CameraBrain>();
  // From 26 up and 20 back, a pitch of 52 degrees meets the ground about 20.3 units ahead, so the
  // starting view is centred almost on the world's origin.
  cam->transform()->SetPositionAndRotation({0, 26, -20}, Quaternion::Euler(52, 0, 0));
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<engine::Light>();
  sun->transform()->set_rotation(Quaternion::Euler(50, -30, 0));
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  GameObject* hud = MakeCanvas("GameCanvas");
  // Made first on the canvas, so the screens added later lie above the full-screen touch area and
  // their buttons get touches before it.
  Joystick* stick = BuildJoystick(hud->transform());

  GameObject::Create("FrameRate")->AddComponent<FrameRate>();
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  gm->joyStick = stick;
  GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
  auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  levels->LevelPrefabs = MapLevels();
  levels->tutorialLevel = TutorialLevel();
  GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
  GameObject::Create("UIManager")->AddComponent<UIManager>();
  GameObject::Create("AdManager")->AddComponent<AdManager>();
  GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  BuildAudio();
  // The log window: on where the cheats are, shown at once in a window, hidden headless
  // (its key shows it); off for a player of a release build.
  auto* console = GameObject::Create("Console")->AddComponent<screenConsole>();
  console->show = !engine::Application::isHeadless();
  console->set_enabled(CheatCodes::Enabled());
  BuildScreens(hud->transform());
  // The instance is used without a check, so the UIManager must already exist. If its game screen
  // is missing or of another type the cast gives null, and the boosters are built with null
  // timers.
  auto* gameUI = dynamic_cast<GameUI*>(UIManager::Instance()->GameUI.get());
  BuildBoosters(hud->transform(), gameUI ? gameUI->timerUI.get() : nullptr);
  BuildMiniGames(hud->transform());
  // The pool of trash and cash: its inactive instances go when the map changes.
  engine::Pool::Root()->gameObject()->AddComponent<PoolExtension>();
}
}  // namespace

// Declared by hand, so this signature must match the definition or the program won't link.
void BuildLoadingScene(engine::Scene&);

// Builds nothing itself; it has to run before one of these scenes is loaded.
void RegisterScenes() {
  SceneManager::Register(kLoadingScene, "Loading", BuildLoadingScene);
  SceneManager::Register(kGameScene, "Game", BuildGameScene);
  RegisterMiniGameScenes();
}

}  // namespace content
