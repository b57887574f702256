/*
 * Reads Bullet's contact manifolds after a step, keeps a table of the collider pairs that touch,
 * and turns changes in that table into calls on behaviours. Gather stamps each pair it sees with
 * the step number, queues an enter or stay for it, then queues exits for pairs whose stamp is old.
 * Deliver must follow each Gather, since queued messages refer to ranges of the shared points_
 * list that it clears. EndContacts works outside that cycle with its own list, even from inside a
 * handler. The announced flags in the table tie the two paths together.
 */
#include "engine/physics/ContactTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

namespace {

// The cast comes before the shift, or the upper id would be lost. Ids 3 and 7 give
// 0x0000000300000007. Non-zero ids keep the key non-zero, which PairTable needs because zero marks
// an empty slot.
uint64_t KeyOf(uint32_t idA, uint32_t idB) {
  return (static_cast<uint64_t>(idA) << 32) | idB;
}

bool Receives(const Behaviour* b) {
  // Disabled behaviours still hear about contacts, so they can enable themselves.
  return b->awoken() && b->gameObject()->activeInHierarchy();
}

}  // namespace

// The collider a manifold point belongs to: compound children are told apart by the
// child index Bullet stores in the point.
Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
  auto* handle = static_cast<const PhysicsHandle*>(object->getUserPointer());
  if (!handle) return nullptr;
  if (handle->kind != PhysicsHandle::Kind::Body) return handle->collider;
  const std::vector<Collider*>& solids = handle->body->solids_;
  if (solids.empty()) return nullptr;
  // Without a compound the index is no child index: Bullet may leave -1 or a triangle number
  // there. With one, the lookup below relies on solids_ having the order of the compound's
  // children.
  if (!handle->body->compound_) return solids.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return nullptr;
  return solids[static_cast<std::size_t>(childIndex)];
}

// Gives the velocity from before the step, because by the time of Gather the solver has already
// changed the body's own. A collider without a body counts as standing still.
Vector3 ContactTracker::ContactVelocity(const Rigidbody* body) const {
  if (!body) return Vector3::zero;
  if (body->isKinematic()) return body->velocity();
  // A body asleep before the step was at rest.
  return body->preStepSerial_ == step_ ? body->preStepVelocity_ : Vector3::zero;
}

ContactTracker::ContactTracker() = default;
ContactTracker::~ContactTracker() = default;

void ContactTracker::Gather(btDispatcher* dispatcher, uint32_t stepSerial) {
  // Set first: Touch and ContactVelocity both compare against it.
  step_ = stepSerial;
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    // Bullet keeps a manifold while the bounds overlap, even with no points in it. Such a pair
    // gets no stamp and so parts below.
    if (n == 0) continue;
    auto* h0 = static_cast<const PhysicsHandle*>(m->getBody0()->getUserPointer());
    auto* h1 = static_cast<const PhysicsHandle*>(m->getBody1()->getUserPointer());
    if (!h0 || !h1) continue;
    const bool trigger = h0->trigger || h1->trigger;
    const btScalar limit = trigger ? btScalar(0) : m->getContactBreakingThreshold();
    // No real key is zero, so the first accepted point opens a message.
    uint64_t groupKey = 0;
    int message = -1;
    bool flipped = false;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > limit) continue;
      Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
      // A zero id would break the key, and a collider has no contact with itself.
      if (!c0 || !c1 || !c0->simId_ || !c1->simId_ || c0 == c1) continue;
      // The lower id becomes side a whatever order Bullet chose, so a pair has a single key. If
      // body0's collider has id 9 and body1's has 4, they swap, and the normal is negated below to
      // point towards 4.
      flipped = c0->simId_ > c1->simId_;
      if (flipped) std::swap(c0, c1);
      const uint64_t key = KeyOf(c0->simId_, c1->simId_);
      // One manifold between compounds can hold points of several child pairs, so the message
      // changes with the key.
      if (key != groupKey) {
        groupKey = key;
        message = Touch(c0, c1, trigger);
      }
      // Triggers need only the fact of touching, and -1 means the pair was already handled this
      // step.
      if (message < 0 || trigger) continue;
      // Bullet's normal points from body1 to body0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      if (flipped) normal = -normal;
      const Vector3 at = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
      // Points are appended right after their message was opened, so contactBegin and contactCount
      // describe one unbroken range.
      points_.push_back({at, normal, pt.getDistance()});
      ++messages_[static_cast<std::size_t>(message)].contactCount;
    }
  }

  // Pairs not seen this step have parted.
  exitKeys_.clear();
  // Keys are collected first because the table must not be erased from during ForEach.
  pairs_.ForEach([&](uint64_t key, Pair& p) {
    if (p.seenStep != step_) exitKeys_.push_back(key);
  });
  for (uint64_t key : exitKeys_) {
    Pair p;
    pairs_.Erase(key, &p);
    // These are plain pointers, so a collider must have gone through EndContacts before it is
    // destroyed.
    --p.a->pairCount_;
    --p.b->pairCount_;
    QueueExit(key, p, messages_);
  }
}

// Stamps the pair as seen and queues its enter or stay. Returns the message's index, or -1 if the
// pair already has one this step. The caller passes the collider with the lower id as a.
int ContactTracker::Touch(Collider* a, Collider* b, bool trigger) {
  const uint64_t key = KeyOf(a->simId_, b->simId_);
  Kind kind = Kind::Stay;
  Pair* p = pairs_.Find(key);
  if (p) {
    if (p->seenStep == step_) return -1;  // a second manifold of the same pair
    p->seenStep = step_;
  } else {
    Pair fresh;
    fresh.a = a;
    fresh.b = b;
    fresh.bodyA = a->body_;
    fresh.bodyB = b->body_;
    fresh.seenStep = step_;
    fresh.trigger = trigger;
    p = &pairs_.Insert(key, fresh);
    ++a->pairCount_;
    ++b->pairCount_;
    kind = Kind::Enter;
  }
  Message msg;
  msg.key = key;
  msg.kind = kind;
  msg.trigger = trigger;
  msg.idA = a->simId_;
  msg.idB = b->simId_;
  msg.a = a;
  msg.b = b;
  msg.bodyA = p->bodyA;
  msg.bodyB = p->bodyB;
  // Uses the bodies stored in the pair, not the colliders' current ones, so the velocity matches
  // the objects that get the message.
  msg.relativeVelocity = ContactVelocity(p->bodyB.get()) - ContactVelocity(p->bodyA.get());
  msg.contactBegin = static_cast<uint32_t>(points_.size());
  messages_.push_back(msg);
  return static_cast<int>(messages_.size() - 1);
}

void ContactTracker::QueueExit(uint64_t key, const Pair& p, std::vector<Message>& out) const {
  // If neither side heard of the enter, nobody is owed an exit.
  if (!p.announcedA && !p.announcedB) return;
  Message msg;
  msg.key = key;
  msg.kind = Kind::Exit;
  msg.trigger = p.trigger;
  msg.announcedA = p.announcedA;
  msg.announcedB = p.announcedB;
  msg.idA = static_cast<uint32_t>(key >> 32);
  msg.idB = static_cast<uint32_t>(key);
  msg.a = p.a;
  msg.b = p.b;
  msg.bodyA = p.bodyA;
  msg.bodyB = p.bodyB;
  msg.relativeVelocity = ContactVelocity(p.bodyB.get()) - ContactVelocity(p.bodyA.get());
  out.push_back(msg);
}

// Takes all of the collider's pairs out of the table before any handler runs, so a handler that
// ends further contacts finds the table and the counts consistent. The id is a parameter because
// the keys hold the one the collider simulated under. The scan covers the whole table, hence the
// early return on a zero count.
void ContactTracker::EndContacts(Collider* collider, uint32_t simId, bool notify) {
  if (collider->pairCount_ == 0) return;
  std::vector<uint64_t> keys;
  pairs_.ForEach([&](uint64_t key, Pair&) {
    if (static_cast<uint32_t>(key >> 32) == simId || static_cast<uint32_t>(key) == simId)
      keys.push_back(key);
  });
  std::vector<Message> exits;
  for (uint64_t key : keys) {
    Pair p;
    pairs_.Erase(key, &p);
    Collider* other = p.a == collider ? p.b : p.a;
    --other->pairCount_;
    if (notify) QueueExit(key, p, exits);
  }
  collider->pairCount_ = 0;
  for (const Message& m : exits) DeliverOne(m);
}

void ContactTracker::Deliver() {
  // Index loop: nested deliveries (exits of colliders removed by a handler) use their
  // own list, so this one does not change under us.
  for (std::size_t i = 0; i < messages_.size(); ++i) DeliverOne(messages_[i]);
  messages_.clear();
  points_.clear();
}

// Comparing ids also rejects a collider that left and re-entered the simulation since the message
// was queued. The result holds only until the table next changes.
ContactTracker::Pair* ContactTracker::LivePair(const Message& m) {
  Collider* a = m.a.get();
  Collider* b = m.b.get();
  if (!a || !b || a->simId_ != m.idA || b->simId_ != m.idB) return nullptr;
  return pairs_.Find(m.key);
}

void ContactTracker::DeliverOne(const Message& m) {
  // The pair has already left the table, so the flags copied into the message decide who hears the
  // exit.
  if (m.kind == Kind::Exit) {
    if (m.announcedA) SendSide(m, true);
    if (m.announcedB) SendSide(m, false);
    return;
  }
  // The first side's handlers may have ended the pair before the second side's turn.
  for (bool sideA : {true, false}) {
    // Looked up again for each side, as handlers can move or erase the entry. The flag is set
    // before sending, so a contact ended inside the enter handler still gives this side its exit.
    Pair* p = LivePair(m);
    if (!p) return;
    (sideA ? p->announcedA : p->announcedB) = true;
    SendSide(m, sideA);
  }
}

void ContactTracker::SendSide(const Message& m, bool sideA) {
  const Ref<Collider>& selfRef = sideA ? m.a : m.b;
  const Ref<Collider>& otherRef = sideA ? m.b : m.a;
  const Ref<Rigidbody>& selfBodyRef = sideA ? m.bodyA : m.bodyB;
  const Ref<Rigidbody>& otherBodyRef = sideA ? m.bodyB : m.bodyA;
  Collider* self = selfRef.get();
  if (!self || !otherRef) return;

  // Each nesting level has its own scratch, so a nested delivery can't overwrite the Collision an
  // outer handler is reading. The unique_ptr keeps outer references valid when the vector grows.
  if (static_cast<std::size_t>(depth_) == scratch_.size())
    scratch_.push_back(std::make_unique<Scratch>());
  Scratch& s = *scratch_[static_cast<std::size_t>(depth_)];
  ++depth_;
  // Restores the depth on every way out, including the early returns below.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};

  // Copied: a handler may change the objects' components, and with them the caches.
  s.receivers = self->receivers_.Of(self->gameObject());
  // A body on the collider's own object is skipped, or its behaviours would be called twice.
  if (Rigidbody* selfBody = selfBodyRef.get();
      selfBody && selfBody->gameObject() != self->gameObject()) {
    const auto& more = selfBody->receivers_.Of(selfBody->gameObject());
    s.receivers.insert(s.receivers.end(), more.begin(), more.end());
  }
  if (s.receivers.empty()) return;

  const bool withContacts = !m.trigger && m.kind != Kind::Exit;
  Collision& col = s.collision;
  if (!m.trigger) {
    // The stored value is b minus a, which is already other minus self for side a. With a at rest
    // and b moving at -3 along x, a receives -3 and b receives 3. Normals flip in the same way.
    col.relativeVelocity = sideA ? m.relativeVelocity : -m.relativeVelocity;
    col.contacts.clear();
    if (withContacts) {
      for (uint32_t i = 0; i < m.contactCount; ++i) {
        const Point& p = points_[m.contactBegin + i];
        ContactPoint cp;
        cp.point = p.point;
        cp.normal = sideA ? p.normal : -p.normal;
        cp.separation = p.separation;
        col.contacts.push_back(cp);
      }
    }
  }

  for (const Ref<Behaviour>& r : s.receivers) {
    // Anything may have died in the previous handler.
    Collider* me = selfRef.get();
    Collider* other = otherRef.get();
    if (!me || !other) return;
    Behaviour* b = r.get();
    // Checked at each turn, since an earlier handler may have deactivated this object.
    if (!b || !Receives(b)) continue;
    if (m.trigger) {
      switch (m.kind) {
        case Kind::Enter:
          b->OnTriggerEnter(other);
          break;
        case Kind::Stay:
          b->OnTriggerStay(other);
          break;
        case Kind::Exit:
          b->OnTriggerExit(other);
          break;
      }
      continue;
    }
    col.collider = other;
    // Resolved anew for each receiver: if the body has died meanwhile, the collider's own object
    // stands in.
    col.rigidbody = otherBodyRef.get();
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    col.transform = col.gameObject->transform();
    for (ContactPoint& cp : col.contacts) {
      cp.thisCollider = me;
      cp.otherCollider = other;
    }
    switch (m.kind) {
      case Kind::Enter:
        b->OnCollisionEnter(col);
        break;
      case Kind::Stay:
        b->OnCollisionStay(col);
        break;
      case Kind::Exit:
        b->OnCollisionExit(col);
        break;
    }
  }
}

}  // namespace engine::detail
