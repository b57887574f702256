#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/pool/IPoolable.h"
#include "engine/tween/Tween.h"
#include "game/core/Engine.h"
#include "game/core/Layers.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class SpawnManager;

// A pooled floating trash piece. Its look is chosen once, when the instance is made;
// its rarity is drawn anew at every spawn. A template either carries its looks built
// (trashModels) or, to keep a full map small, how to build them: then an instance
// builds only the look it drew, and its glow the first time it is rare.
class Collectible : public Behaviour, public engine::IPoolable {
 public:
  Ref<SpawnManager> spawnedFrom;
  Ref<engine::Rigidbody> _rb;  // set on the template
  std::vector<Ref<GameObject>> trashModels;
  Ref<GameObject> Model;
  int32_t trashWeight = 1;
  bool isRare = false;
  std::shared_ptr<engine::Material> Gold, Atlas;
  Ref<GameObject> Glow;
  // Builds look `index` of lookCount under `parent` (inactive), and the glow under the
  // piece (inactive); used when trashModels is empty.
  int32_t lookCount = 0;
  std::function<GameObject*(int index, Transform* parent)> buildLook;
  // The looks' names by index, for a piece whose look is not built (a headless run).
  std::span<const char* const> lookNames;
  std::function<GameObject*(Transform* parent)> buildGlow;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnSpawned() override;
  void OnDespawned() override {}

  // Into a collector's hold: the piece stops floating and moves to its slot.
  void CollectTrash(Transform* collectorCollider, const Vector3& localTarget);
  // Handed to the bin: back to the pool shortly, and a replacement is asked for.
  void Trash();

  bool trashed() const { return trashed_; }
  // Which look it wears (what the daily quests' "helper" names): its model's name, or
  // the name of the look drawn for it when none was built.
  std::string_view lookName() const;

 private:
  Ref<engine::Collider> _cl, _cl1;
  bool trashed_ = false;
  engine::Tween _tween;
  bool lookRises_ = false;  // its look, not its body, comes up from below
  int32_t lookIndex_ = -1;  // the look drawn for it from lookNames
  std::array<Ref<engine::MeshRenderer>, 2> trashRenderers;
};

// The areas a stack of pieces came from, in the order they first appear from the top
// of the stack (its back), with how many pieces each gave; pieces of no area are left
// out.
std::vector<std::pair<SpawnManager*, int32_t>> PiecesByArea(
    const std::vector<Ref<Collectible>>& stack);

// A push away from the boat's push field (physics layer 6) on contact.
class PushTrashes : public Behaviour {
 public:
  static constexpr int kPushLayer = kPushField;
  static constexpr float kPushForce = 300.0f;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

// An endless bob of the object's local height.
class Floating : public Behaviour {
 public:
  float amplitude = 0.1f;
  float time = 2.0f;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Tween tween_;
};

// On an object-pool object: empties the pool's inactive instances on map change.
class PoolExtension : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Connection changeLevel_;
};

}  // namespace game
