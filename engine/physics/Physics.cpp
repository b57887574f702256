/*
 * Static entry points that check their arguments and forward to the one PhysicsWorld, the layer
 * matrix and the query code. Bad settings are logged and dropped, so the previous value stays in
 * force. Settings, stepping and installing go through PhysicsWorld::Get(), which builds the world
 * on first use. The layer calls work on the static matrix and tell a world about a change only
 * when one exists. Queries resolve the trigger option to a plain bool before passing it on.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/physics/PhysicsFilter.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Guards the 32-row matrix behind the layer calls: a layer outside 0..31 would index past its rows
// or shift by an invalid count.
bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer <= 31) return true;
  Debug::LogError(Format("{0}: layer {1} is not between 0 and 31.", what, layer));
  return false;
}

bool HitsTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::UseGlobal)
    return detail::PhysicsWorld::Get().queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}

}  // namespace

Vector3 Physics::gravity() {
  return detail::PhysicsWorld::Get().gravity();
}

void Physics::set_gravity(const Vector3& g) {
  detail::PhysicsWorld::Get().SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  return detail::PhysicsWorld::Get().queriesHitTriggers;
}

void Physics::set_queriesHitTriggers(bool value) {
  detail::PhysicsWorld::Get().queriesHitTriggers = value;
}

float Physics::sleepThreshold() {
  return detail::PhysicsWorld::Get().sleepThreshold();
}

void Physics::set_sleepThreshold(float energy) {
  // Written as a negated comparison so that NaN, for which NaN >= 0 is false, is refused along
  // with negative values.
  if (!(energy >= 0.0f)) {
    Debug::LogError("Physics.sleepThreshold must not be negative; the value is ignored.");
    return;
  }
  detail::PhysicsWorld::Get().SetSleepThreshold(energy);
}

int Physics::defaultSolverIterations() {
  return detail::PhysicsWorld::Get().solverIterations();
}

void Physics::set_defaultSolverIterations(int iterations) {
  if (iterations < 1) {
    Debug::LogError("Physics.defaultSolverIterations must be at least 1; the value is ignored.");
    return;
  }
  detail::PhysicsWorld::Get().SetSolverIterations(iterations);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision"))
    return;
  // Colliding is the opposite of ignoring, so a match with !ignore means nothing would change and
  // the world is spared a refilter.
  if (detail::LayerMatrix::Collide(layer1, layer2) == !ignore) return;
  detail::LayerMatrix::Set(layer1, layer2, !ignore);
  // A world built later reads the matrix as it then stands, so there is no need to create one
  // here.
  if (auto* world = detail::PhysicsWorld::IfAlive()) world->LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1, "GetIgnoreLayerCollision") ||
      !ValidLayer(layer2, "GetIgnoreLayerCollision"))
    return false;
  return !detail::LayerMatrix::Collide(layer1, layer2);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // The limit applies to the squared length, so a direction shorter than about 0.71 is refused as
  // well as a zero one.
  if (ray.direction.sqrMagnitude() < 0.5f) {
    Debug::LogError("Physics.Raycast needs a non-zero direction.");
    return false;
  }
  // A negative or NaN distance is a silent miss that leaves hit untouched; infinity passes and is
  // capped in the query.
  if (!(maxDistance >= 0.0f)) return false;
  return detail::PhysicsQueries::Raycast(ray, hit, maxDistance, static_cast<uint32_t>(layerMask),
                                         HitsTriggers(triggers));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  // Zero is accepted and asks about a single point; negative and NaN give the empty list.
  if (!(radius >= 0.0f)) {
    Debug::LogError("Physics.OverlapSphere needs a radius of at least 0.");
    return out;
  }
  detail::PhysicsQueries::OverlapSphere(center, radius, static_cast<uint32_t>(layerMask),
                                        HitsTriggers(triggers), out);
  return out;
}

void Physics::SyncTransforms() {
  detail::PhysicsWorld::Get().SyncTransforms();
}

std::size_t Physics::bodiesWaitingToJoin() {
  return detail::PhysicsWorld::Get().waitingToJoin();
}

void Physics::Simulate(float step) {
  detail::PhysicsWorld::Get().Step(step);
}

void Physics::Install() {
  detail::PhysicsWorld::Get().Install();
}

void Physics::Uninstall() {
  detail::PhysicsWorld::Get().Uninstall();
}

bool Physics::IsInstalled() {
  return detail::PhysicsWorld::Get().IsInstalled();
}

}  // namespace engine
