#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query sees trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The physics world: settings, queries and the step.
//
// The step runs in the frame loop's FramePhase::FixedStep hook (once per fixed step of
// Time::fixedDeltaTime()): it moves moved transforms into the simulation, steps
// Bullet, writes dynamic bodies back to their transforms, then delivers the trigger
// and collision messages gathered in the step. The hook installs itself when the first
// collider or rigidbody starts simulating, and again after World::Reset(true) has
// cleared it; Uninstall() turns that off (for driving Simulate by hand).
//
// Contacts: a pair reports only when one side has a rigidbody. Two solids report
// OnCollision* when one of them is a simulated (non-kinematic) body, as only then does
// anything push; a trigger reports OnTrigger* with any other collider. A message goes
// to the behaviours (enabled or not) on the collider's object and on its rigidbody's
// object, on both sides: enter at the first step of a contact, stay at every later
// one, exit at the first step without it, or at once when a collider stops simulating.
// Layers the matrix keeps apart never meet; resting bodies sleep, and a kinematic body
// wakes what it touches only while it moves.
//
// Queries see the world as of the last step or SyncTransforms(), plus colliders
// added, removed or resized since.
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kHookOrder = 0;  // order of the FixedStep hook

  static Vector3 gravity();  // default (0, -9.81, 0)
  static void set_gravity(const Vector3& g);
  // Whether queries see triggers by default (default true).
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool value);
  // Mass-normalised kinetic energy below which a resting body may fall asleep after
  // Bullet's deactivation time (2 s); default 0.005, that is about 0.1 units/s.
  static float sleepThreshold();
  static void set_sleepThreshold(float energy);

  // Velocity iterations of the contact solver per step (default 6); more make stacks
  // stiffer and cost more. At least 1.
  static int defaultSolverIterations();
  static void set_defaultSolverIterations(int iterations);

  // Layers 0..31. Ignored pairs of layers neither touch nor trigger each other.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest collider hit within maxDistance on a layer in layerMask.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider touching or inside the sphere, on a layer in layerMask.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Moves every moved transform into the simulation now, not at the next step.
  static void SyncTransforms();
  // Bodies asked to join late (Rigidbody::JoinLate) that are not in yet.
  static std::size_t bodiesWaitingToJoin();
  // One step of `step` seconds, messages included. Not from inside a message.
  static void Simulate(float step);

  static void Install();
  static void Uninstall();
  static bool IsInstalled();
};

}  // namespace engine
