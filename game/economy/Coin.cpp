/*
 * Resets a coin when it is enabled and plays its pick-up: the event is raised, the tag removed and
 * the coin flown to the collector, then the model gives way to the particle. Destruction follows 3
 * s after the 0.25 s flight.
 */
#include "game/economy/Coin.h"

#include "engine/tween/TransformTweens.h"
#include "game/core/Tags.h"
#include "game/economy/Feedback.h"

namespace game {

void Coin::OnEnable() {
  gameObject()->set_tag(Tags::Cash);
  collected = false;
  if (GameObject* p = collectParticle.get()) p->SetActive(false);
  if (GameObject* m = model.get()) m->SetActive(true);
}

void Coin::CollectCoin(Transform* t) {
  OnCoinCollect.Invoke();
  gameObject()->set_tag(Tags::Untagged);
  collected = true;
  collectPosition = t;
  engine::Tweens::KillTweensOf(transform());  // ends the jump from the bin
  // The end point is read once, so the coin flies to where the collector was at contact.
  if (t) move_ = engine::DOMove(transform(), t->position(), kCollectTime);
  StartCoroutine(FinishCollect());
}

Routine Coin::FinishCollect() {
  co_await WaitSeconds{kCollectTime};
  if (GameObject* m = model.get()) m->SetActive(false);
  FeedHaptic(engine::HapticType::ImpactMedium);
  if (GameObject* p = collectParticle.get()) p->SetActive(true);
  Object::Destroy(gameObject(), kDestroyDelay);
}

}  // namespace game
