#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// A fresh world and default physics settings per test, stepped one fixed step per
// frame.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    RestoreSettings();
  }
  void TearDown() override {
    World::Get().Reset(true);
    RestoreSettings();
  }
  static void RestoreSettings() {
    Physics::Install();
    Physics::set_gravity({0.0f, -9.81f, 0.0f});
    Physics::set_queriesHitTriggers(true);
    Physics::set_sleepThreshold(0.005f);
    for (int a = 0; a < 32; ++a)
      for (int b = a; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
  }
  // One frame of exactly one fixed step.
  static void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) World::Get().Tick(Time::fixedDeltaTime());
  }

  static GameObject* MakeBox(const std::string& name, const Vector3& position,
                             const Vector3& size = {1, 1, 1}, bool trigger = false,
                             Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    box->set_isTrigger(trigger);
    return go;
  }
  // A body that stays where the test puts it: no gravity, every axis frozen.
  static Rigidbody* AddPinnedBody(GameObject* go, bool kinematic) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_useGravity(false);
    rb->set_isKinematic(kinematic);
    if (!kinematic) rb->set_constraints(RigidbodyConstraints::FreezeAll);
    return rb;
  }
};

using Log = std::vector<std::string>;

// Records the contact messages it receives as "Kind(other object)".
struct ContactLog : Behaviour {
  std::vector<std::string> entries;
  // Also gets every entry, as "Object:Kind(other)"; outlives the behaviour.
  Log* mirror = nullptr;
  // Runs after the entry is recorded; may do anything to the world.
  std::function<void(const std::string& kind, Collider* other)> onMessage;

  void Note(const char* kind, Collider* other) {
    entries.push_back(std::string(kind) + "(" + (other ? other->gameObject()->name() : "?") + ")");
    if (mirror) mirror->push_back(name() + ":" + entries.back());
    if (onMessage) {
      auto fn = onMessage;  // the handler may destroy this behaviour
      fn(kind, other);
    }
  }
  std::vector<std::string> Take() { return std::exchange(entries, {}); }

  void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider* other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c.collider); }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
};

}  // namespace engine::test
