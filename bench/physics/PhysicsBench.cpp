// Floating trash pushed by a boat: the physics step with thousands of resting bodies.
//
// Zero gravity, 50 Hz. 3,500 dynamic boxes 0.6 x 0.4 x 0.6 (mass 1, drag and angular
// drag 0.5, frozen in y and in x/z rotation), 500 spread uniformly (fixed seed) over
// each of 7 discs of radius 20 centred 50 apart on +x from the origin; the boxes
// ignore each other (their layer ignores itself). A kinematic hull 2 x 1 x 4, long
// along its travel, goes at 8 units/s from x = -25 to 325 and back, with a trigger
// box 2.4 x 1 x 4 just ahead of its bow counting the boxes that enter it.
//
// Driven through World::Tick at one fixed step per frame; the time measured is the
// physics FixedStep hook alone (sync, Bullet step, write-back, contact delivery),
// bracketed by two hooks of its own.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kTrashLayer = 8;
constexpr int kDiscs = 7;
constexpr int kPerDisc = 500;
constexpr float kDiscRadius = 20.0f;
constexpr float kDiscSpacing = 50.0f;
constexpr float kBoatSpeed = 8.0f;
constexpr float kTurnLow = -25.0f;
constexpr float kTurnHigh = 325.0f;
constexpr int kWarmup = 250;
constexpr int kMeasured = 3000;

struct Boat : Behaviour {
  Rigidbody* body = nullptr;
  float direction = 1.0f;
  int enters = 0;

  void FixedUpdate() override {
    Vector3 p = body->position();
    p.x += direction * kBoatSpeed * Time::fixedDeltaTime();
    if ((direction > 0 && p.x >= kTurnHigh) || (direction < 0 && p.x <= kTurnLow)) {
      direction = -direction;
      body->set_rotation(Quaternion::Euler(0, direction > 0 ? 90.0f : -90.0f, 0));
    }
    body->MovePosition(p);
  }
  void OnTriggerEnter(Collider* other) override {
    if (other->gameObject()->layer() == kTrashLayer) ++enters;
  }
};

}  // namespace

int main() {
  Debug::SetEcho(false);
  World& world = World::Get();
  world.Reset(true);
  Physics::Install();
  Physics::set_gravity(Vector3::zero);
  Physics::IgnoreLayerCollision(kTrashLayer, kTrashLayer);
  Random::InitState(20240611u);

  std::vector<Rigidbody*> trash;
  trash.reserve(kDiscs * kPerDisc);
  for (int d = 0; d < kDiscs; ++d) {
    for (int i = 0; i < kPerDisc; ++i) {
      const float r = kDiscRadius * std::sqrt(Random::value());
      const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
      GameObject* go = GameObject::Create("Trash");
      go->set_layer(kTrashLayer);
      go->transform()->set_position({d * kDiscSpacing + r * std::cos(a), 0, r * std::sin(a)});
      go->AddComponent<BoxCollider>()->set_size({0.6f, 0.4f, 0.6f});
      auto* rb = go->AddComponent<Rigidbody>();
      rb->set_mass(1.0f);
      rb->set_drag(0.5f);
      rb->set_angularDrag(0.5f);
      rb->set_useGravity(false);
      rb->set_constraints(RigidbodyConstraints::FreezePositionY |
                          RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ);
      trash.push_back(rb);
    }
  }

  GameObject* boatObject = GameObject::Create("Boat");
  boatObject->transform()->SetPositionAndRotation({kTurnLow, 0, 0}, Quaternion::Euler(0, 90, 0));
  boatObject->AddComponent<BoxCollider>()->set_size({2, 1, 4});
  auto* hull = boatObject->AddComponent<Rigidbody>();
  hull->set_isKinematic(true);
  GameObject* scoop = GameObject::Create("Scoop", boatObject->transform());
  scoop->transform()->set_localPosition({0, 0, 4});  // bow at z = 2, the box 4 long
  auto* trigger = scoop->AddComponent<BoxCollider>();
  trigger->set_size({2.4f, 1, 4});
  trigger->set_isTrigger(true);
  auto* boat = boatObject->AddComponent<Boat>();
  boat->body = hull;

  using Clock = std::chrono::steady_clock;
  Clock::time_point started;
  std::vector<double> stepMs;
  stepMs.reserve(kWarmup + kMeasured);
  int steps = 0;
  world.AddHook(
      FramePhase::FixedStep, [&] { started = Clock::now(); }, Physics::kHookOrder - 1);
  world.AddHook(
      FramePhase::FixedStep,
      [&] {
        stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        ++steps;
      },
      Physics::kHookOrder + 1);

  for (int i = 0; i < kWarmup; ++i) world.Tick(Time::fixedDeltaTime());
  const int entersAfterWarmup = boat->enters;
  const auto measureStart = Clock::now();
  for (int i = 0; i < kMeasured; ++i) world.Tick(Time::fixedDeltaTime());
  const double frameMs =
      std::chrono::duration<double, std::milli>(Clock::now() - measureStart).count() / kMeasured;

  if (steps != kWarmup + kMeasured) {
    std::fprintf(stderr, "expected one fixed step per frame, got %d steps\n", steps);
    return 1;
  }
  std::vector<double> measured(stepMs.begin() + kWarmup, stepMs.end());
  double sum = 0;
  for (double t : measured) sum += t;
  std::sort(measured.begin(), measured.end());
  auto percentile = [&](double p) {
    return measured[std::min(measured.size() - 1, static_cast<std::size_t>(p * measured.size()))];
  };
  int asleep = 0;
  for (Rigidbody* rb : trash) asleep += rb->IsSleeping() ? 1 : 0;

  std::printf("physics step, %d boxes, %d measured steps after %d warm-up (World::Tick)\n",
              kDiscs * kPerDisc, kMeasured, kWarmup);
  std::printf("  mean %.3f ms  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", sum / measured.size(),
              percentile(0.50), percentile(0.99), measured.back());
  std::printf("  whole frame (World::Tick) mean %.3f ms\n", frameMs);
  std::printf("  trigger enters: %d in all, %d while measured\n", boat->enters,
              boat->enters - entersAfterWarmup);
  std::printf("  boxes asleep at the end: %d of %d; boat at x = %.2f\n", asleep, kDiscs * kPerDisc,
              hull->position().x);
  world.Reset(true);
  return 0;
}
