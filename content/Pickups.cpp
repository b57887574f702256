/*
 * Defines the two pick-ups as prefabs, each a factory that assembles the object under a given
 * parent. Both start from the same tagged trigger root and add a model, a hidden particle burst
 * and the game component that refers to both. Materials are made on first use and shared by the
 * later copies.
 */
#include "content/Pickups.h"

#include <memory>

#include "content/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "game/core/Tags.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"

namespace content {

using namespace engine;

namespace {
// The two radii add up: a pick-up touches the collector once their centres are within 2 + 1.5 =
// 3.5 units.
constexpr float kPickupRadius =
    1.5f;  // units: the reach of the boat's collector body (2) plus this

// Makes a new material on each call, so the callers below keep the result in a static.
std::shared_ptr<Material> Flat(Color c) {
  auto m = std::make_shared<Material>("Lit");
  m->set_color(c);
  return m;
}

// Sets no position, so the model stays at the root's origin and moves with it.
GameObject* Shape(const char* name, Transform* parent, MeshKind kind, Vector3 scale,
                  const std::shared_ptr<Material>& m) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_localScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_mesh(kind);
  r->set_sharedMaterial(m);
  return go;
}

// Starts inactive and goes inactive again when the burst stops. The object is not destroyed, so a
// pooled bundle still has it on its next use.
GameObject* Burst(Transform* parent, Color c) {
  GameObject* go = GameObject::Create("CollectParticle", parent);
  auto* b = go->AddComponent<ParticleBurst>();
  b->count = 12;
  b->startColor = c;
  b->minSpeed = 1.5f;
  b->maxSpeed = 3.5f;
  b->stopAction = BurstStopAction::Deactivate;
  go->SetActive(false);
  return go;
}

// A trigger on the pick-up layer: no rigidbody, the tweens carry it.
GameObject* PickupRoot(const char* name, Transform* parent) {
  GameObject* root = GameObject::Create(name, parent);
  root->set_layer(kPickup);
  // Coins carry this tag too, so the tag doesn't tell the two apart; the component on the root
  // does.
  root->set_tag(game::Tags::Cash);
  auto* sphere = root->AddComponent<SphereCollider>();
  sphere->set_radius(kPickupRadius);
  sphere->set_isTrigger(true);
  return root;
}
}  // namespace

// The static prefab lives as long as the program, so the returned reference stays valid.
const Prefab& CashBundle() {
  static const Prefab p{"CashBundle", [](Transform* parent) {
                          GameObject* root = PickupRoot("CashBundle", parent);
                          // One material for all bundles: changing its colour through one of them
                          // would recolour the others.
                          static const auto green = Flat(Color(0.35f, 0.8f, 0.35f, 1));
                          GameObject* model = Shape("Model", root->transform(), MeshKind::Box,
                                                    {0.7f, 0.4f, 0.15f}, green);
                          auto* cash = root->AddComponent<game::Cash>();
                          cash->model = model;
                          cash->collectParticle = Burst(root->transform(), Color(0.5f, 1, 0.5f, 1));
                          return root;
                        }};
  return p;
}

// Built like the cash bundle, but with a game::Coin on the root and a flat disc as its model.
const Prefab& CoinPickup() {
  static const Prefab p{"Coin", [](Transform* parent) {
                          GameObject* root = PickupRoot("Coin", parent);
                          static const auto gold = Flat(Color(1.0f, 0.8f, 0.15f, 1));
                          GameObject* model = Shape("Model", root->transform(), MeshKind::Cylinder,
                                                    {0.6f, 0.08f, 0.6f}, gold);
                          auto* coin = root->AddComponent<game::Coin>();
                          coin->model = model;
                          coin->collectParticle = Burst(root->transform(), Color(1, 0.9f, 0.3f, 1));
                          return root;
                        }};
  return p;
}

}  // namespace content
