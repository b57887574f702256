#include "game/map/Collectible.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/Pool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameData.h"
#include "game/core/Tags.h"
#include "game/core/TuningKeys.h"
#include "game/map/MapManager.h"
#include "game/map/RiseWatch.h"
#include "game/map/SpawnManager.h"

namespace game {

namespace {
constexpr float kRiseDepth = 10.0f;    // units below the surface a piece starts
constexpr float kRiseTime = 1.0f;      // seconds to come up
constexpr float kRareChance = 0.995f;  // a value above this is a rare piece
constexpr float kBobChance = 0.99f;    // a value above this bobs
constexpr float kBobHeight = 0.15f;    // local height of the bob
constexpr float kBobTime = 4.0f;       // seconds one way
constexpr float kCollectTime = 0.25f;  // seconds into the hold
constexpr float kSettleTime = 0.3f;    // seconds of the squash as it lands there
constexpr float kPieceReach = 1.0f;    // units around a piece its colliders take, at most
}  // namespace

void Collectible::Awake() {
  auto colliders = gameObject()->GetComponents<engine::Collider>();
  if (!colliders.empty()) _cl = colliders[0];
  if (colliders.size() > 1) _cl1 = colliders[1];
  if (!_rb) _rb = GetComponent<engine::Rigidbody>();
  if (trashModels.empty() && buildLook && lookCount > 0 && transform()->childCount() > 0) {
    // The same draw as from built looks, then only that one is made (where it is drawn).
    const int a = Random::Range(0, lookCount);
    lookIndex_ = a;
    Model = buildLook(a, transform()->GetChild(0));
  } else if (!trashModels.empty()) {
    if (GameObject* first = trashModels[0].get()) first->SetActive(false);
    const int a = Random::Range(0, static_cast<int>(trashModels.size()));
    Model = trashModels[static_cast<std::size_t>(a)];
  }
  if (GameObject* m = Model.get()) {
    m->SetActive(true);
    Transform* t = m->transform();
    for (int i = 0; i < 2 && i < t->childCount(); ++i)
      trashRenderers[static_cast<std::size_t>(i)] =
          t->GetChild(i)->gameObject()->GetComponent<engine::MeshRenderer>();
  }
}

std::string_view Collectible::lookName() const {
  if (const GameObject* m = Model.get()) return m->name();
  if (lookIndex_ >= 0 && static_cast<std::size_t>(lookIndex_) < lookNames.size())
    return lookNames[static_cast<std::size_t>(lookIndex_)];
  return {};
}

void Collectible::Start() {
  // A piece scooped up in the frame it appeared already belongs to the hold.
  if (!CompareTag(Tags::Enemy)) return;
  if (SpawnManager* s = spawnedFrom.get()) transform()->SetParent(s->transform());
}

void Collectible::OnSpawned() {
  isRare = Random::value() > kRareChance;
  for (auto& r : trashRenderers)
    if (engine::MeshRenderer* mr = r.get()) mr->set_sharedMaterial(isRare ? Gold : Atlas);
  // The glow goes with the look: it rises and bobs with it.
  Transform* visual = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
  if (isRare && !Glow && buildGlow) Glow = buildGlow(visual);
  if (GameObject* g = Glow.get()) g->SetActive(isRare);

  gameObject()->set_tag(Tags::Enemy);
  if (engine::Rigidbody* rb = _rb.get()) {
    rb->set_isKinematic(false);
    rb->set_detectCollisions(true);
  }
  if (engine::Collider* c = _cl.get()) c->set_enabled(true);
  if (engine::Collider* c = _cl1.get()) c->set_enabled(true);
  trashed_ = false;

  // A piece comes up from below. Where the boat or a drone might reach it on the way, or
  // a buoy ring stands beside it, the whole piece rises through the physics. Elsewhere
  // nothing can touch it until it is up, so only its look rises: the body floats at the
  // surface from the start, asleep, and a map's thousands of pieces do not all move
  // through the physics as they appear.
  lookRises_ = visual != transform() &&
               !RiseWatch::Reachable(transform()->position(), kPieceReach, kRiseTime);
  if (!lookRises_) {
    transform()->set_position(transform()->position() - Vector3::up * kRiseDepth);
    engine::DOMoveY(transform(), 0.0f, kRiseTime).SetEase(engine::Ease::OutQuad);
    visual->set_localPosition(Vector3(0, -kBobHeight, 0));
  } else {
    if (engine::Rigidbody* rb = _rb.get()) {
      rb->Sleep();
      rb->JoinLate();  // nothing meets it before it is up
    }
    // Only where it is drawn: headless, a look's height is nobody's business.
    if (engine::RenderSettings::rendering()) {
      visual->set_localPosition(Vector3(0, -kBobHeight - kRiseDepth, 0));
      engine::DOLocalMoveY(visual, -kBobHeight, kRiseTime).SetEase(engine::Ease::OutQuad);
    } else {
      visual->set_localPosition(Vector3(0, -kBobHeight, 0));
    }
  }
  if (visual == transform()) return;
  if (Random::value() > kBobChance) {
    _tween = engine::DOLocalMoveY(visual, kBobHeight, kBobTime)
                 .SetDelay(Random::Range(0.0f, kBobTime) + (lookRises_ ? kRiseTime : 0.0f))
                 .SetEase(engine::Ease::InOutQuad)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetRecyclable(true);
  }
}

void Collectible::CollectTrash(Transform* collectorCollider, const Vector3& localTarget) {
  _tween.Kill();
  // A piece taken while its look still rises stops rising: its flight into the hold owns
  // it, with the look back in its place.
  engine::Tweens::KillTweensOf(transform());
  if (lookRises_ && transform()->childCount() > 0) {
    Transform* visual = transform()->GetChild(0);
    engine::Tweens::KillTweensOf(visual);
    visual->set_localPosition(Vector3(0, -kBobHeight, 0));
  }
  lookRises_ = false;
  gameObject()->set_tag(Tags::Untagged);
  if (engine::Rigidbody* rb = _rb.get()) {
    rb->set_isKinematic(true);
    rb->set_detectCollisions(false);
  }
  if (engine::Collider* c = _cl.get()) c->set_enabled(false);
  if (engine::Collider* c = _cl1.get()) c->set_enabled(false);
  transform()->SetParent(collectorCollider);
  engine::Tween flight = engine::DOLocalMove(transform(), localTarget, kCollectTime);
  // Where the game is drawn, the piece settles on the stack with a small squash.
  if (engine::RenderSettings::rendering() && engine::RenderSettings::effectsShown() &&
      transform()->childCount() > 0)
    flight.OnComplete([look = Ref<Transform>(transform()->GetChild(0))] {
      if (Transform* t = look.get())
        engine::DOPunchScale(t, Vector3(0.25f, -0.2f, 0.25f), kSettleTime, 6, 0.5f);
    });
}

void Collectible::Trash() {
  if (trashed_) return;
  // In 64 bits: the rank is whatever the game data holds, and a hold has no room below 0.
  const int64_t capacity = std::max<int64_t>(
      0, int64_t{Tuning::Int(TuningKey::CapacityStart)} +
             int64_t{Tuning::Int(TuningKey::CapacityIncrement)} * gameData.ranks.shipSizeRank);
  engine::Pool::Despawn(gameObject(), Time::deltaTime() * 2.0f * static_cast<float>(capacity));
  if (SpawnManager* s = spawnedFrom.get()) s->SpawnNewTrash();
  trashed_ = true;
}

void Collectible::OnDestroy() {
  engine::Tweens::KillTweensOf(transform());
  if (transform()->childCount() > 0) engine::Tweens::KillTweensOf(transform()->GetChild(0));
}

void PushTrashes::OnCollisionEnter(const engine::Collision& collision) {
  // The layer of the collider that touched us (the push field is a child of the boat).
  if (!collision.collider || collision.collider->gameObject()->layer() != kPushLayer) return;
  if (collision.contacts.empty()) return;
  auto* rb = GetComponent<engine::Rigidbody>();
  if (!rb) return;
  const Vector3 toContact = (collision.contacts[0].point - transform()->position()).normalized();
  rb->AddForce(-toContact * kPushForce, engine::ForceMode::Force);
}

void Floating::Start() {
  tween_ = engine::DOLocalMoveY(transform(), amplitude, time)
               .SetDelay(Random::Range(0.0f, time))
               .SetEase(engine::Ease::InOutQuad)
               .SetLoops(-1, engine::LoopType::Yoyo)
               .SetRecyclable(true);
}

void Floating::OnDestroy() {
  tween_.Kill();
}

void PoolExtension::OnEnable() {
  changeLevel_ = MapManager::OnChangeLevel.Connect([](int) { engine::Pool::DestroyAllInactive(); });
}

void PoolExtension::OnDisable() {
  changeLevel_.Disconnect();
}

std::vector<std::pair<SpawnManager*, int32_t>> PiecesByArea(
    const std::vector<Ref<Collectible>>& stack) {
  std::vector<std::pair<SpawnManager*, int32_t>> areas;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const Collectible* c = it->get();
    SpawnManager* area = c ? c->spawnedFrom.get() : nullptr;
    if (!area) continue;
    auto found =
        std::find_if(areas.begin(), areas.end(), [area](auto& a) { return a.first == area; });
    if (found == areas.end())
      areas.emplace_back(area, 1);
    else
      ++found->second;
  }
  return areas;
}

}  // namespace game
