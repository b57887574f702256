/*
 * Flies a second camera in a circle over the sea while the main menu is up, blending each frame
 * between the game camera's current pose and the circle. BuildMenuView creates that camera
 * switched off and measures the coastline for the circle's centre and radius. From then on
 * LateUpdate steps through idle, drifting and returning. Hand passes the screen between the two
 * cameras, and Finish is the one way back to idle, so each ending also restores the game camera.
 */
#include "content/MenuView.h"

#include <algorithm>
#include <cmath>

#include "content/Scenery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/Engine.h"
#include "game/core/LevelLayout.h"
#include "game/flow/UIManager.h"
#include "game/ui/MainMenuUI.h"

namespace content {

using namespace engine;

namespace {
constexpr float kLapSeconds = 60.0f;      // one circle over the sea
constexpr float kEaseInSeconds = 2.5f;    // from the game camera's pose into the circle
constexpr float kEaseBackSeconds = 1.2f;  // after Play, back onto the game camera's pose
constexpr float kRadiusOfSea = 0.5f;      // the circle's radius over the sea's larger side
constexpr float kMinRadius = 35.0f;       // metres
constexpr float kMaxRadius = 110.0f;
constexpr float kHeightOfRadius = 0.62f;  // metres up per metre out
constexpr float kTau = 6.2831853f;

// Eases with no speed at either end: 0.25 gives 0.156 and 0.5 gives 0.5. The clamp matters because
// the clocks run on past the ease times.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

CameraPose PoseOf(const Camera& camera) {
  CameraPose p;
  p.position = camera.transform()->position();
  p.rotation = camera.transform()->rotation();
  p.fieldOfView = camera.fieldOfView;
  p.orthographicSize = camera.orthographicSize;
  return p;
}

// A pressed start button counts as the menu being gone even while the menu is still active, so the
// way back begins at the press. A missing manager or menu gives false.
bool MenuShown() {
  game::UIManager* ui = game::UIManager::Instance();
  auto* menu = ui ? dynamic_cast<game::MainMenuUI*>(ui->MainMenuUI.get()) : nullptr;
  return menu && menu->IsActive() && !menu->clickedStartButton;
}

class MenuDrift : public Behaviour {
 public:
  Ref<Camera> view;
  Vector3 centre;
  float radius = kMinRadius;

  void LateUpdate() override {
    Camera* game = Camera::main();
    Camera* own = view.get();
    if (!game || !own) return;
    const bool shown = RenderSettings::effectsShown();
    const float dt = Time::unscaledDeltaTime();
    switch (phase_) {
      case Phase::Idle:
        if (!shown || !MenuShown()) return;
        phase_ = Phase::Drifting;
        clock_ = 0.0f;
        // Starting at the game camera's own bearing from the centre keeps the ease in from cutting
        // across the circle.
        startAngle_ = AngleOf(game->transform()->position());
        Hand(game, own, true);
        break;
      case Phase::Drifting:
        clock_ += dt;
        if (!MenuShown()) {
          phase_ = Phase::Returning;
          back_ = 0.0f;
        }
        break;
      // The menu is not checked here: if it shows again on the way back, the return ends first and
      // idle then starts a new drift. The circle's clock keeps running, so the motion does not
      // stop short at Play.
      case Phase::Returning:
        clock_ += dt;
        back_ += dt;
        break;
    }
    // The effects hidden (the switch, or a frame budget's reduction) hide the drift at
    // once; the way back ends on the game camera's pose.
    if (!shown || (phase_ == Phase::Returning && back_ >= kEaseBackSeconds)) {
      Finish();
      return;
    }
    // The two eases are multiplied so that Play during the ease in causes no jump. Pressed at 1.25
    // s the weight is 0.5 and the return factor 1; 0.6 s later it is 0.83 * 0.5, about 0.42.
    float weight = Smooth(clock_ / kEaseInSeconds);
    if (phase_ == Phase::Returning) weight *= 1.0f - Smooth(back_ / kEaseBackSeconds);
    const CameraPose pose = CameraPose::Lerp(PoseOf(*game), Circle(clock_), weight);
    own->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    own->fieldOfView = pose.fieldOfView;
    own->orthographicSize = pose.orthographicSize;
    // The lens and clearing settings are copied each frame, so the picture does not change when
    // the screen is handed over.
    own->orthographic = game->orthographic;
    own->nearClipPlane = game->nearClipPlane;
    own->farClipPlane = game->farClipPlane;
    own->clearFlags = game->clearFlags;
    own->backgroundColor = game->backgroundColor;
    own->cullingMask = game->cullingMask;
    own->depth = game->depth;
    own->rect = game->rect;
  }

  // Disabled in mid-drift, the component must still hand the screen back, or the game camera would
  // stay undrawn.
  void OnDisable() override { Finish(); }

 private:
  enum class Phase { Idle, Drifting, Returning };

  // Where on the circle a point lies, as the angle Circle() takes.
  float AngleOf(const Vector3& p) const { return std::atan2(p.x - centre.x, -(p.z - centre.z)); }

  // Angle 0 lies on the -z side of the centre, matching AngleOf: a point straight towards -z gives
  // atan2(0, positive) = 0. After 15 s the camera is a quarter turn on; a radius of 100 puts it 62
  // m up.
  CameraPose Circle(float seconds) const {
    const float a = startAngle_ + kTau * seconds / kLapSeconds;
    CameraPose p;
    p.position =
        centre + Vector3(std::sin(a) * radius, radius * kHeightOfRadius, -std::cos(a) * radius);
    p.rotation = Quaternion::LookRotation(centre - p.position);
    if (Camera* game = Camera::main()) {
      p.fieldOfView = game->fieldOfView;
      p.orthographicSize = game->orthographicSize;
    }
    return p;
  }

  // The screen to the menu's camera (`toView`) or back to the game's.
  static void Hand(Camera* game, Camera* own, bool toView) {
    if (game) game->drawn = !toView;
    if (own) own->set_enabled(toView);
  }

  void Finish() {
    // Idle means the screen is already with the game camera, so repeated calls change nothing.
    if (phase_ == Phase::Idle) return;
    phase_ = Phase::Idle;
    Hand(Camera::main(), view.get(), false);
  }

  Phase phase_ = Phase::Idle;
  float clock_ = 0.0f;  // seconds since the drift began
  float back_ = 0.0f;   // seconds since Play
  float startAngle_ = 0.0f;
};
}  // namespace

void BuildMenuView(const game::LevelLayout& layout, Transform* content) {
  if (!RenderSettings::rendering() || layout.areas.empty()) return;
  GameObject* root = GameObject::Create("MenuView", content);
  auto* camera = root->AddComponent<Camera>();
  camera->countsForVisibility = false;
  camera->set_enabled(false);
  auto* drift = root->AddComponent<MenuDrift>();
  drift->view = camera;
  const Coastline coast(layout);
  const Vector2 lo = coast.min(), hi = coast.max();
  drift->centre = Vector3((lo.x + hi.x) * 0.5f, 0.0f, (lo.y + hi.y) * 0.5f);
  // A sea 160 by 120 gives a radius of 80; one 40 wide would give 20 and is raised to 35, one 400
  // wide is held at 110.
  drift->radius =
      std::clamp(kRadiusOfSea * std::max(hi.x - lo.x, hi.y - lo.y), kMinRadius, kMaxRadius);
}

}  // namespace content
