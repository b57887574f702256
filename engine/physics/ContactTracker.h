#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairTable.h"

class btCollisionObject;
class btDispatcher;

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

// Turns the touching pairs of each step into enter/stay/exit messages and delivers
// them. Pairs are keyed by the colliders' simulation ids, which are fresh each time
// a collider starts simulating, so a stale pair can never be mistaken for a new one.
//
// Triggers touch while their shapes overlap (contact distance <= 0). Solids touch
// while Bullet keeps a contact point for them, that is within its contact breaking
// threshold (about 2% of the smaller shape's size): the solver already acts there,
// so the enter comes with the velocity of the approach and resting contacts do not
// flicker.
//
// A message reaches the behaviours on the collider's object and on its rigidbody's
// object, on both sides. Handlers may do anything to the world: every delivery
// re-checks that both colliders still live and that the pair still exists, and a
// side only gets an exit after it got the enter.
class ContactTracker {
 public:
  ContactTracker();
  ~ContactTracker();

  // After a step: reads the dispatcher's manifolds and queues the messages.
  void Gather(btDispatcher* dispatcher, uint32_t stepSerial);
  // Delivers what Gather queued.
  void Deliver();
  // A collider (whose simulation id was simId) left the simulation: drops its pairs
  // and, when notify, delivers their exits now.
  void EndContacts(Collider* collider, uint32_t simId, bool notify);
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  enum class Kind : uint8_t { Enter, Stay, Exit };
  // a has the lower simulation id; the key is (idA << 32) | idB.
  struct Pair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    // The bodies when the contact began: its messages go to the same objects from
    // enter to exit, even if a collider changes owner meanwhile.
    Ref<Rigidbody> bodyA, bodyB;
    uint32_t seenStep = 0;
    bool trigger = false;
    bool announcedA = false;  // side a got its enter
    bool announcedB = false;
  };
  struct Message {
    uint64_t key = 0;
    Kind kind = Kind::Enter;
    bool trigger = false;
    bool announcedA = false;  // exits: which sides had their enter
    bool announcedB = false;
    uint32_t idA = 0, idB = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;  // the pair's
    Vector3 relativeVelocity;     // b's velocity minus a's
    uint32_t contactBegin = 0, contactCount = 0;
  };
  struct Point {
    Vector3 point;
    Vector3 normal;  // towards a
    float separation;
  };
  // Per nesting level of delivery (a handler may end contacts, which delivers).
  struct Scratch {
    Collision collision;
    std::vector<Ref<Behaviour>> receivers;
  };

  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  Vector3 ContactVelocity(const Rigidbody* body) const;
  int Touch(Collider* a, Collider* b, bool trigger);
  void QueueExit(uint64_t key, const Pair& pair, std::vector<Message>& out) const;
  void DeliverOne(const Message& m);
  Pair* LivePair(const Message& m);
  void SendSide(const Message& m, bool sideA);

  PairTable<Pair> pairs_;
  std::vector<Message> messages_;
  std::vector<Point> points_;
  std::vector<uint64_t> exitKeys_;
  std::vector<std::unique_ptr<Scratch>> scratch_;
  int depth_ = 0;
  uint32_t step_ = 0;  // the world's step count, as of the last Gather
};

}  // namespace engine::detail
