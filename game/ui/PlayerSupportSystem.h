#pragma once

#include <vector>

#include "game/core/Engine.h"

namespace game {

class BaseLevel;
class GameUI;

// Guides the player after a new map opens: the HUD's ping points, relative to the
// camera's view, towards the nearest exit (map point) of the level until the boat comes
// within kReachDistance of one or travels. It rides on the boat, so distances are the
// boat's.
class PlayerSupportSystem : public Behaviour {
 public:
  static constexpr float kReachDistance = 15.0f;  // units from a map point that end the ping
  static constexpr int kLastMap = 3;              // no ping once the last map opens

  Ref<GameUI> gameUI;
  std::vector<Ref<Transform>> _mapPoints;
  bool _isNewMapUnlocked = false;
  Ref<Transform> _camera;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void OnBuild(BaseLevel* level);
  void OnUnlockMap();
  void OnChangeLevel();

  // The signed angle in degrees from `a` to `b`, both on the water plane (x, z): the
  // unsigned angle with the sign of a.x * b.y - a.y * b.x.
  static float SignedAngle(Vector2 a, Vector2 b);
  // The nearest active map point (a strictly nearer one wins); null when none.
  Transform* NearestMapPoint() const;
  // The angle last handed to the ping (degrees).
  float lastAngle() const { return angle_; }

 private:
  void Ping(bool on);
  float angle_ = 0.0f;
  Connection unlock_, build_, change_;
};

}  // namespace game
