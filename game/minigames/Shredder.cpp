/*
 * Runs a loop of filling the hand, pushing and letting go. SpawnObject puts a random object in the
 * hand; held input moves the hand, and a segment that meets the shredder reports to its
 * ShredObject, which pays bills and raises canQuit and canBeHit on the hand. The timer in
 * LateUpdate or a hit then releases the object, the hand glides home, and Restart asks for the
 * next one. StartMiniGame makes the first spawn, and miniGameFinished halts the hand's LateUpdate.
 */
#include "game/minigames/Shredder.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/TransformTweens.h"
#include "game/economy/Feedback.h"
#include "game/economy/UIMoneySpawner.h"

namespace game {

namespace {
Shredder* ShredderOf(engine::Collider* other) {
  return other ? other->gameObject()->GetComponent<Shredder>() : nullptr;
}
}  // namespace

void Shredder::EnabeParticle() {
  GameObject* p = particle.get();
  if (!p) return;
  p->SetActive(true);
  // Each segment sprays its own chips over whatever is still flying.
  if (auto* burst = p->GetComponent<engine::ParticleBurst>()) burst->Emit(kChipsPerShow);
}

void Shredder::DisableParticle() {
  if (GameObject* p = particle.get()) p->SetActive(false);
}

// Objects are instantiated from templates, so the scene's spawner and hand are looked up when the
// object arrives.
void ShredObject::Start() {
  if (!_uIMoneySpawner.get()) _uIMoneySpawner = FindObjectOfType<UIMoneySpawner>();
  if (!_shredHand.get()) _shredHand = FindObjectOfType<ShredHand>();
}

void ShredObject::ShredSegment() {
  ShredHand* hand = _shredHand.get();
  if (Shredder* s = hand ? hand->shredder.get() : nullptr) s->EnabeParticle();
  // A dropped object's segments still throw chips but pay nothing.
  if (_released) return;
  ++_shrededSegmentCount;
  // The bills burst where the object is (the spawner's targetTransform gives their
  // height): the spawner's own widget is no point of the world its camera could place.
  if (UIMoneySpawner* spawner = _uIMoneySpawner.get())
    spawner->SpawnMoneyCaller(transform(), kBillsPerSegment);
  if (!hand) return;
  ++hand->segmentsPaid;
  // The count belongs to the object, so the flags follow its own progress: the second segment
  // starts the release timer, and by the fifth, after 5 x 3 = 15 bills, the hand can be hurt.
  if (_shrededSegmentCount == kQuitSegment) hand->canQuit = true;
  if (_shrededSegmentCount == kHitSegment) hand->canBeHit = true;
}

void ShredObject::Release() {
  if (_released) return;
  OnShred.Invoke();
  _released = true;
  Transform* t = transform();
  Transform* parent = t->parent();
  // Moving up to the hand's parent takes the object out of the hand's hierarchy: holding() no
  // longer finds it, and the returning hand does not drag it along while it shrinks.
  t->SetParent(parent ? parent->parent() : nullptr, true);
  shrink_.Kill();
  // The callback runs after kShrinkTime, when the object or the hand may already be gone, so it
  // keeps Refs and tests what they yield instead of holding raw pointers.
  Ref<ShredHand> hand = _shredHand;
  Ref<GameObject> self = gameObject();
  shrink_ = engine::DOScale(t, 0.0f, kShrinkTime).OnComplete([self, hand] {
    if (GameObject* go = self.get()) Object::Destroy(go);
    ShredHand* h = hand.get();
    if (Shredder* s = h ? h->shredder.get() : nullptr) s->DisableParticle();
  });
}

void Segments::Awake() {
  if (!_shredObject.get()) _shredObject = GetComponentInParent<ShredObject>();
}

void Segments::OnTriggerEnter(engine::Collider* other) {
  if (!ShredderOf(other)) return;
  auto* box = GetComponent<engine::BoxCollider>();
  // A contact reported in the same step as the one that disabled it counts no more.
  if (!box || !box->enabled()) return;
  box->set_enabled(false);
  if (ShredObject* object = _shredObject.get()) object->ShredSegment();
}

void ShredHand::Start() {
  _startPosition = transform()->localPosition();
  // Until this is set, LateUpdate does not glide the hand home, as _startPosition would still be
  // its zero default.
  hasStart_ = true;
  if (!_shredderMiniGame.get()) _shredderMiniGame = GetComponentInParent<ShredderMiniGame>();
}

// The glide home covers a share of the remaining distance per frame, so it closes in without quite
// landing; this tolerance is what ends it.
bool ShredHand::NearStart() const {
  return Vector3::Distance(transform()->localPosition(), _startPosition) <= kHomeReach;
}

// Push, return and refill are tested in that order within one frame. A release by the timer clears
// _started, so the way back begins in the same frame, and a hand already near its start gets its
// next object at once.
void ShredHand::LateUpdate() {
  if (miniGameFinished) return;
  const float dt = Time::deltaTime();
  if (_started) {
    if (canQuit) {
      // The timer runs whether or not the finger is down.
      quitTimer += dt;
      if (quitTimer >= kQuitTime) {
        quitTimer = 0.0f;
        canQuit = false;
        _winOnce = true;
        _started = false;
        ReleaseObject();
      }
    }
    if (_started && engine::Input::GetMouseButton(0)) {
      if (Transform* target = targetTransform.get()) {
        Transform* t = transform();
        // The factor is a share of what is left, so the push slows as it nears the target: a frame
        // of 0.02 s covers 2 percent of the remaining distance. The clamp keeps a frame longer
        // than a second from overshooting.
        t->set_position(
            Vector3::Lerp(t->position(), target->position(), std::clamp(dt, 0.0f, 1.0f)));
      }
      FeedHaptic(engine::HapticType::SelectionChange);
    }
  }
  if (!_started && hasStart_) {
    // The way back works in the parent's space, where the start was taken.
    const float f = _failedOnce ? std::clamp(dt / kRetreatSlowing, 0.0f, 1.0f)
                                : std::clamp(dt * kReturnSpeed, 0.0f, 1.0f);
    Transform* t = transform();
    t->set_localPosition(Vector3::Lerp(t->localPosition(), _startPosition, f));
  }
  if (_failedOnce && NearStart()) {
    Restart();
    SwitchUnDamaged();
  }
  if (_winOnce && NearStart()) {
    Restart();
    _winOnce = false;
    SwitchUnDamaged();
  }
}

void ShredHand::OnTriggerEnter(engine::Collider* other) {
  // Before the fifth segment the hand may touch the shredder unharmed. Once hurt, _failedOnce
  // makes further contacts during the retreat count for nothing until Restart clears it.
  if (!ShredderOf(other) || !canBeHit || _failedOnce) return;
  Debug::LogError("Hit");
  ++hits;
  SwitchDamaged();
  _started = false;
  ReleaseObject();
  _failedOnce = true;
}

void ShredHand::Restart() {
  ShredderMiniGame* game = _shredderMiniGame.get();
  if (HandObjectSpawner* spawner = game ? game->_objectSpawner.get() : nullptr)
    spawner->SpawnObject();
  _started = true;
  _failedOnce = false;
  // Both flags were earned by the object just let go. Carried over, they would run the timer or
  // let the hand be hurt before the new object had lost a segment.
  canBeHit = false;
  canQuit = false;
  // Each object gets its full two seconds: a hit leaves the timer part-run.
  quitTimer = 0.0f;
}

void ShredHand::StartHand(Transform* target) {
  (void)target;  // the object's start point; the hand keeps its own
  _started = true;
}

void ShredHand::StopHand() {
  _started = false;
}

ShredObject* ShredHand::holding() const {
  // The hierarchy itself records what is held: SpawnObject parents the object to the hand and
  // Release moves it away, so there is no separate pointer to keep in step.
  return GetComponentInChildren<ShredObject>();
}

void ShredHand::ReleaseObject() {
  ShredObject* object = holding();
  if (!object) return;
  ++objectsReleased;
  object->Release();
}

void ShredHand::SwitchDamaged() {
  if (GameObject* normal = startHand.get()) normal->SetActive(false);
  if (GameObject* hurt = HitHand.get()) hurt->SetActive(true);
}

void ShredHand::SwitchUnDamaged() {
  GameObject* normal = startHand.get();
  // After a win the normal look is still showing, so there is nothing to swap back.
  if (!normal || normal->activeSelf()) return;
  normal->SetActive(true);
  if (GameObject* hurt = HitHand.get()) hurt->SetActive(false);
}

void HandObjectSpawner::Start() {
  if (!_shredHand.get())
    if (Transform* hand = childHand.get()) _shredHand = hand->GetComponent<ShredHand>();
}

void HandObjectSpawner::SpawnObject() {
  Transform* hand = childHand.get();
  // Looked up here as well, so that a spawn does not depend on this component's Start having run.
  if (!_shredHand.get() && hand) _shredHand = hand->GetComponent<ShredHand>();
  if (!hand || shredObjects.empty()) {
    Debug::LogError("HandObjectSpawner: no hand or no object templates to put in it");
    return;
  }
  const Prefab& pick = shredObjects[Random::Range(0, static_cast<int>(shredObjects.size()))];
  GameObject* go = Instantiate(pick, hand);
  ++spawned;
  auto* object = go->GetComponent<ShredObject>();
  if (!object) Debug::LogError("HandObjectSpawner: the template has no ShredObject");
  if (ShredHand* h = _shredHand.get()) h->StartHand(object ? object->startPosition.get() : nullptr);
}

void ShredderMiniGame::OnStart() {
  MiniGame::OnStart();
  if (!_shredHand.get()) _shredHand = GetComponentInChildren<ShredHand>(true);
  if (!_objectSpawner.get()) _objectSpawner = GetComponentInChildren<HandObjectSpawner>(true);
}

void ShredderMiniGame::StartMiniGame() {
  MiniGame::StartMiniGame();
  if (HandObjectSpawner* spawner = _objectSpawner.get()) spawner->SpawnObject();
}

void ShredderMiniGame::OnStopped() {
  // From its next LateUpdate the hand neither moves, times a release nor asks for another object;
  // one still in its grip stays there.
  if (ShredHand* hand = _shredHand.get()) hand->miniGameFinished = true;
}

}  // namespace game
