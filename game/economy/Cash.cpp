#include "game/economy/Cash.h"

#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/Tags.h"
#include "game/core/TuningKeys.h"
#include "game/economy/Feedback.h"

namespace game {

void Cash::OnEnable() {
  gameObject()->set_tag(Tags::Cash);
  collected = false;
  if (GameObject* p = collectParticle.get()) p->SetActive(false);
  if (GameObject* m = model.get()) m->SetActive(true);
}

void Cash::Awake() {
  for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) c->set_enabled(false);
}

void Cash::Start() {
  _cashValue = Tuning::Int(TuningKey::CashValue);
  for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) c->set_enabled(true);
}

void Cash::CollectCash(Transform* t) {
  OnCashCollect.Invoke(_cashValue);
  gameObject()->set_tag(Tags::Untagged);
  collected = true;
  collectPosition = t;
  // The flight into the collector replaces whatever carried the bundle so far (the
  // jump from the bin), so the two never pull the bundle in turn.
  engine::Tweens::KillTweensOf(transform());
  if (t) move_ = engine::DOMove(transform(), t->position(), kCollectTime);
  StartCoroutine(FinishCollect());
}

Routine Cash::FinishCollect() {
  co_await WaitSeconds{kCollectTime};
  if (GameObject* m = model.get()) m->SetActive(false);
  FeedHaptic(engine::HapticType::ImpactLight);
  if (GameObject* p = collectParticle.get()) p->SetActive(true);
  engine::Pool::Despawn(gameObject(), kDespawnDelay);
}

}  // namespace game
