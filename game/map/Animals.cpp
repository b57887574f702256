/*
 * Moves the sea animals with tweens and reports when one is first seen. Enabling an animal starts
 * its motion and disabling it kills the tweens, so a hidden group does not keep moving. Dolphin,
 * Penguin and Seal chain their moves: the completion callback of one tween starts the next step,
 * while Crab and Turtle run a single endless tween. Spotting is separate: Animal::Start puts a
 * Critter on the model, and that raises OnSeenAnimal.
 */
#include "game/map/Animals.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"

namespace game {

namespace {
constexpr float kLookSeconds = 0.3f;      // turning to face the next waypoint
constexpr float kCrabStep = 2.5f;         // metres to its left
constexpr float kCrabSeconds = 3.0f;      // each way
constexpr float kCrossingSeconds = 5.0f;  // one dolphin crossing
constexpr float kSwimDepth = -2.85f;      // metres, the crossing's height under the pod
constexpr float kBobLow = -0.05f;         // metres, the dolphin's bob
constexpr float kBobHigh = 0.1f;
constexpr float kBobSeconds = 2.5f;
constexpr float kLapSeconds = 120.0f;  // one turtle lap
constexpr int kLoopPoints = 30;
constexpr int kPathSubdivisions = 16;
const Vector3 kRightEnd(25.8f, 0.0f, -0.9f);
const Vector3 kLeftEnd(-25.23f, 0.0f, -0.8f);

// The crossing runs on the object itself and the bob on its first child, so both transforms have
// to be killed.
void KillTweens(Behaviour* b) {
  DOKill(b->transform());
  if (b->transform()->childCount() > 0) DOKill(b->transform()->GetChild(0));
}
}  // namespace

// ---- Critter -------------------------------------------------------------------------

void Critter::Start() {
  // A model already in view when the critter joins it sends no further message.
  if (auto* r = GetComponent<MeshRenderer>(); r && r->isVisible()) Seen();
}

void Critter::OnBecameVisible() {
  Seen();
}

void Critter::Seen() {
  if (isSeen_) return;
  // Latched before the event goes out, so a listener that leads back here cannot count the animal
  // twice.
  isSeen_ = true;
  OnSeenAnimal.Invoke();
}

// ---- Animal --------------------------------------------------------------------------

void Animal::Start() {
  MeshRenderer* model = GetComponentInChildren<MeshRenderer>();
  if (!model) {
    Debug::LogWarning(Format("Animal '{0}' has no model to be seen by", gameObject()->name()));
    return;
  }
  // The critter must sit on the renderer's own object, because visibility messages arrive there
  // and Critter::Start looks for the renderer beside it. Without a model, critter() stays null.
  critter_ = model->gameObject()->AddComponent<Critter>();
}

// ---- Crab ----------------------------------------------------------------------------

void Crab::OnEnable() {
  Transform* t = transform();
  // The target is measured once, from where the crab stands when enabled; Yoyo then replays the
  // same stretch backwards and forwards.
  DOMove(t, t->position() - t->right() * kCrabStep, kCrabSeconds).SetLoops(-1, LoopType::Yoyo);
}

void Crab::OnDisable() {
  DOKill(transform());
}

// ---- Dolphin -------------------------------------------------------------------------

void Dolphin::OnEnable() {
  Move();
  if (transform()->childCount() == 0) return;
  Transform* body = transform()->GetChild(0);
  // The body starts at the low point, so the yoyo swings between -0.05 and 0.1 and a full bob
  // takes 5 s.
  body->set_localPosition({0, kBobLow, 0});
  DOLocalMoveY(body, kBobHigh, kBobSeconds).SetLoops(-1, LoopType::Yoyo);
}

void Dolphin::Move() {
  fromRight_ = Random::value() <= 0.5f;
  // Facing the way it swims: the model looks along +z and the crossing runs along x.
  if (transform()->childCount() > 0)
    transform()->GetChild(0)->set_localRotation(Quaternion::Euler(0, fromRight_ ? 180.0f : 0, 0));
  const Vector3 r = transform()->right();
  const Vector3 start = fromRight_ ? kRightEnd : kLeftEnd;
  const Vector3 end = fromRight_ ? kLeftEnd : kRightEnd;
  // Start and end are each shifted along the object's right axis by their own random amount, so
  // crossings differ. With the axis at (1, 0, 0) and s = 2, a start from the right is (27.8,
  // -2.85, -0.9).
  const float s = Random::Range(-_radius, _radius);
  transform()->set_localPosition({start.x + s * r.x, s * r.y + kSwimDepth, start.z + s * r.z});
  const float t = Random::Range(-_radius, _radius);
  // Counts crossings begun, not finished.
  ++crossings_;
  DOLocalMove(transform(), {end.x + t * r.x, t * r.y + kSwimDepth, end.z + t * r.z},
              kCrossingSeconds)
      .OnComplete([this] { Move(); });
}

void Dolphin::OnDisable() {
  KillTweens(this);
}

void Dolphin::OnDestroy() {
  KillTweens(this);
}

// ---- Penguin -------------------------------------------------------------------------

void Penguin::OnEnable() {
  // The model below is not yet active in the hierarchy while this object is enabled.
  animator = GetComponentInChildren<Animator>(true);
  Move();
}

void Penguin::Move() {
  if (Animator* a = animator.get()) a->SetTrigger("Start");
  // Flipped before the walk, so the first walk after creation heads for waypoint 1 and waypoint()
  // names the current target.
  i = 1 - i;
  GameObject* next = Waypoints[static_cast<std::size_t>(i)].get();
  targetPos = next ? next->transform() : nullptr;
  // An empty waypoint slot ends the chain: no tween starts, so nothing calls Stop or Move again
  // until the next enable.
  if (!next) return;
  DOMove(transform(), next->transform()->position(), moveTimer).OnComplete([this] { Stop(); });
  DOLookAt(transform(), next->transform()->position(), kLookSeconds);
}

void Penguin::Stop() {
  if (Animator* a = animator.get()) a->SetTrigger("Stop");
  Move();
}

void Penguin::OnDisable() {
  DOKill(transform());
}

// ---- Seal ----------------------------------------------------------------------------

void Seal::Awake() {
  RegisterInvokable("Move", [this] { Move(); });
}

void Seal::OnEnable() {
  // The model below is not yet active in the hierarchy while this object is enabled.
  animator = GetComponentInChildren<Animator>(true);
  Move();
}

// Unlike the penguin, the seal walks to the current index first and flips it on arrival, so its
// first target is waypoint 0.
void Seal::Move() {
  GameObject* next = Waypoints[static_cast<std::size_t>(i)].get();
  targetPos = next ? next->transform() : nullptr;
  if (!next) return;
  DOMove(transform(), next->transform()->position(), moveTimer).OnComplete([this] { Animate(); });
  DOLookAt(transform(), next->transform()->position(), kLookSeconds);
}

void Seal::Animate() {
  if (Animator* a = animator.get()) a->SetTrigger("Start");
  // Flipped before the rest, so waypoint() already names the next target while the seal waits.
  i = 1 - i;
  Invoke("Move", waitTimerOnSpot);
}

void Seal::OnDisable() {
  DOKill(transform());
  // Killing the tween does not stop a rest in progress; the pending call would set a disabled seal
  // walking.
  CancelInvoke("Move");
}

void Seal::OnDestroy() {
  DOKill(transform());
}

// ---- Turtle --------------------------------------------------------------------------

void Turtle::OnEnable() {
  const Vector3 parent = transform()->parent() ? transform()->parent()->position() : Vector3();
  const Vector3 c = parent + Vector3(0, 0.03f, 0) - Vector3(1, 0, 0) - Vector3(0, 0, 1);
  std::vector<Vector3> points;
  for (int k = 0; k < kLoopPoints; ++k) {
    Vector3 p = Random::insideUnitSphere();
    // Flattened, so the loop stays level at the centre's height and within _radius of it
    // horizontally.
    p.y = 0;
    points.push_back(c + p * _radius);
  }
  // The first three points are repeated at the end, making 33, so the path heads back through its
  // beginning before the lap restarts.
  for (int k = 0; k < 3; ++k) points.push_back(points[static_cast<std::size_t>(k)]);
  transform()->set_position(points[0]);
  PathOptions o;
  o.subdivisionsPerSegment = kPathSubdivisions;
  o.orientToPath = true;
  o.lookAhead = 0.01f;
  // Linear easing keeps the pace even, with no slowing at the end of each lap.
  DOPath(transform(), points, kLapSeconds, o).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}

void Turtle::OnDisable() {
  DOKill(transform());
}

void Turtle::OnDestroy() {
  DOKill(transform());
}

// ---- Billboard -----------------------------------------------------------------------

void Billboard::Start() {
  // The camera is looked up once; without a main camera at this moment the object is left
  // unturned.
  if (Camera* cam = Camera::main()) _camera = cam->transform();
}

// Done after the frame's Update calls, so camera movement made in them is already included.
void Billboard::LateUpdate() {
  if (Transform* cam = _camera.get()) transform()->LookAt(cam->position());
}

}  // namespace game
