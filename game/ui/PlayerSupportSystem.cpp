/*
 * Turns map unlocks into a compass ping that follows the nearest active map point. The unlock
 * event sets a flag and switches the ping on, and Update then sends a new angle to GameUI while
 * the flag is set. Reaching a point or changing level clears the flag and switches the ping off.
 * The map points come from the build event, or from the parent level in Start if that event was
 * missed.
 */
#include "game/ui/PlayerSupportSystem.h"

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "game/core/BaseLevel.h"
#include "game/core/MapData.h"
#include "game/flow/LevelController.h"
#include "game/flow/UIManager.h"
#include "game/map/MapManager.h"
#include "game/ui/GameUI.h"

namespace game {

void PlayerSupportSystem::Awake() {
  if (UIManager* ui = UIManager::Registered()) gameUI = dynamic_cast<GameUI*>(ui->GameUI.get());
}

// These events are static and can outlive this component, and the handlers capture this.
// Connecting here and disconnecting in OnDisable keeps a disabled component from being called.
void PlayerSupportSystem::OnEnable() {
  unlock_ = MapData::OnUnlockMap.Connect([this] { OnUnlockMap(); });
  build_ = BaseLevel::OnBuild.Connect([this](BaseLevel* l) { OnBuild(l); });
  change_ = MapManager::OnChangeLevel.Connect([this](int) { OnChangeLevel(); });
}

void PlayerSupportSystem::OnDisable() {
  unlock_.Disconnect();
  build_.Disconnect();
  change_.Disconnect();
}

void PlayerSupportSystem::Start() {
  if (engine::Camera* cam = engine::Camera::main()) _camera = cam->transform();
  // Built with its level: the level's build event may have come before it joined.
  if (_mapPoints.empty())
    if (auto* level = GetComponentInParent<LevelController>()) OnBuild(level);
}

void PlayerSupportSystem::OnBuild(BaseLevel* level) {
  auto* map = dynamic_cast<LevelController*>(level);
  // A level of another type leaves the known points as they were.
  if (!map) return;
  _mapPoints = map->MapPoints;
}

void PlayerSupportSystem::OnUnlockMap() {
  if (MapData::mapId == kLastMap) return;
  _isNewMapUnlocked = true;
  Ping(true);
}

void PlayerSupportSystem::OnChangeLevel() {
  _isNewMapUnlocked = false;
  Ping(false);
}

Transform* PlayerSupportSystem::NearestMapPoint() const {
  const Vector3 here = transform()->position();
  Transform* best = nullptr;
  // Starting from infinity lets the first active point win. Squared distances give the same order
  // as real ones and save the square roots.
  float bestSqr = std::numeric_limits<float>::infinity();
  for (const Ref<Transform>& ref : _mapPoints) {
    Transform* p = ref.get();
    if (!p || !p->gameObject()->activeInHierarchy()) continue;
    const float d = (p->position() - here).sqrMagnitude();
    if (d < bestSqr) {
      bestSqr = d;
      best = p;
    }
  }
  return best;
}

// From (1, 0) to (0, 1) the cosine is 0 and the cross term is 1, which gives 90; swapping the two
// gives -90. A vector of almost no length has no direction and yields 0.
float PlayerSupportSystem::SignedAngle(Vector2 a, Vector2 b) {
  const float la = a.magnitude(), lb = b.magnitude();
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const float cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * Mathf::Rad2Deg;
  return a.x * b.y - a.y * b.x < 0.0f ? -angle : angle;
}

void PlayerSupportSystem::Update() {
  if (!_isNewMapUnlocked) return;
  Transform* c = NearestMapPoint();
  // With no active point the ping stays on and the needle keeps its last angle until a point turns
  // up.
  if (!c) return;
  const Vector3 d = c->position() - transform()->position();
  // This distance includes height, while the angle below uses x and z alone.
  if (d.magnitude() < kReachDistance) {
    _isNewMapUnlocked = false;
    Ping(false);
    return;
  }
  const Vector3 n = d.normalized();
  // The world's forward axis stands in when no main camera was found in Start.
  const Vector3 f = _camera ? _camera->forward() : Vector3::forward;
  const float angle = SignedAngle(Vector2(n.x, n.z), Vector2(f.x, f.z));
  angle_ = angle;
  if (GameUI* ui = gameUI.get()) ui->TutorialPingSetPosition(angle);
}

void PlayerSupportSystem::Ping(bool on) {
  if (GameUI* ui = gameUI.get()) ui->TutorialPing(on);
}

}  // namespace game
