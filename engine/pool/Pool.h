#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/pool/IPoolable.h"

namespace engine {

class GameObject;
class Transform;

// Pools of template instances, one per template name. Spawn hands out an inactive
// instance of the template if there is one (else instantiates a new one); Despawn
// takes it back: the instance is deactivated and parked under the pool root, a
// "[Pool]" object that survives scene loads. Components implementing IPoolable hear
// of both.
//
// Instances destroyed by other means (with their scene, by Object::Destroy) drop out
// of the counts. The pools notice World::Reset (their root is gone, or the frame hook
// that runs delayed despawns was dropped) and start again empty.
class Pool {
 public:
  struct Counts {
    int active = 0;    // spawned and alive
    int inactive = 0;  // parked, ready for re-use
  };
  struct Stats {
    std::string name;
    Counts counts;
  };

  // An instance of `prefab` at position/rotation (world) under parent (null: a root
  // of the active scene), active. Null (after an error) for a template without builder.
  static GameObject* Spawn(const Prefab& prefab, const Vector3& position,
                           const Quaternion& rotation, Transform* parent = nullptr);
  // The same at the local position and rotation the template gave it.
  static GameObject* Spawn(const Prefab& prefab, Transform* parent = nullptr);
  // Puts a spawned instance back, now or after `delay` seconds of game time. An object
  // that did not come from a pool is destroyed, with a warning.
  static void Despawn(GameObject* instance, float delay = 0.0f);
  static bool IsSpawned(const GameObject* instance);
  // Fills the template's pool up to `count` parked instances (no notifications).
  static void Prewarm(const Prefab& prefab, int count);
  // Destroys every parked instance of every pool; returns how many.
  static int DestroyAllInactive();

  static Counts CountsOf(std::string_view templateName);
  static Counts CountsOf(const Prefab& prefab) { return CountsOf(prefab.name); }
  // Every pool by template name, in order of creation.
  static std::vector<Stats> AllStats();
  // Every live instance the pools know, with its template name and whether it is out
  // (spawned, including one whose delayed despawn is still waiting) or parked; pool by
  // pool in order of creation, then by instance id. The visits go over a snapshot taken
  // first, so the callback may spawn and despawn.
  using InstanceVisitor =
      std::function<void(const GameObject* instance, bool spawned, std::string_view templateName)>;
  static void ForEachInstance(const InstanceVisitor& visit);
  // The object parked instances live under (made on first use).
  static Transform* Root();
};

}  // namespace engine
