#include "content/SeaEffects.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "game/boat/TrashController.h"
#include "game/core/Engine.h"
#include "game/map/AreaController.h"
#include "game/map/Collectible.h"

namespace content {

using namespace engine;

namespace {
constexpr float kWakeSpacing = 0.35f;  // metres the boat moves between two wake puffs
constexpr float kSaleGap = 0.05f;      // seconds between two sale bursts
constexpr int kConfetti = 90;

const Color kConfettiColors[] = {{1.0f, 0.35f, 0.35f, 1}, {1.0f, 0.85f, 0.2f, 1},
                                 {0.3f, 0.85f, 0.4f, 1},  {0.3f, 0.6f, 1.0f, 1},
                                 {0.85f, 0.45f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}};

ParticleBurst* Burst(const char* name, Transform* parent, Color colour, float start, float end,
                     Vector3 gravity, float drag) {
  GameObject* go = GameObject::Create(name, parent);
  auto* b = go->AddComponent<ParticleBurst>();
  b->playOnAwake = false;
  b->count = 0;
  b->startColor = colour;
  b->startSize = start;
  b->endSize = end;
  b->gravity = gravity;
  b->drag = drag;
  return b;
}

class SeaEffects : public Behaviour {
 public:
  Ref<Transform> boat;
  Ref<Transform> shadow;
  Ref<ParticleBurst> wake, splash, bills, sparkle, confetti;
  Ref<game::AreaController> areas;
  Ref<GameObject> shown;

  void Awake() override {
    Listen(game::TrashController::OnPieceCollected, [this] { Splash(); });
    Listen(game::TrashController::OnSell, [this](game::Collectible* c) { Sale(c); });
    Listen(game::AreaController::OnAreaUnlock, [this](int k) { Confetti(k); });
  }

  void LateUpdate() override {
    const bool on = RenderSettings::effectsShown();
    if (shown && shown->activeSelf() != on) shown->SetActive(on);
    if (!on || !boat) return;
    const Vector3 at = boat->position();
    const Vector3 forward = boat->forward();
    if (shadow) {
      shadow->SetPositionAndRotation({at.x, 0.04f, at.z},
                                     Quaternion::LookRotation(Vector3(forward.x, 0, forward.z)));
    }
    // A puff of foam each time the boat has moved on a little, from both sides of the
    // stern, drifting outwards.
    const Vector3 moved = at - lastWake_;
    if (moved.sqrMagnitude() > 25.0f) lastWake_ = at;  // a jump (a new map, a reset)
    if (wake && moved.sqrMagnitude() >= kWakeSpacing * kWakeSpacing) {
      const Vector3 flat = Vector3(forward.x, 0, forward.z).normalized();
      const Vector3 side(flat.z, 0, -flat.x);
      for (int s = -1; s <= 1; s += 2) {
        ParticleBurst::Particle p;
        // High enough that the billboard's lower half, tilted towards the camera, stays
        // above the water as it grows.
        p.position = Vector3(at.x, 0.7f, at.z) - flat * (2.0f + Range(-0.3f, 0.3f)) +
                     side * (0.55f * s + Range(-0.2f, 0.2f));
        p.velocity = side * (0.8f * s + Range(-0.2f, 0.2f)) - flat * 0.4f;
        p.lifetime = Range(1.2f, 1.8f);
        p.size = wake->startSize;
        p.color = wake->startColor;
        wake->Add(p);
      }
      lastWake_ = at;
    }
  }

 private:
  uint32_t dice_ = 0x2545f491u;
  Vector3 lastWake_;
  float lastSale_ = -1.0f;
  float clock_ = 0.0f;

  float Range(float a, float b) {
    dice_ = dice_ * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(dice_ >> 8) / 16777216.0f;
  }
  Vector3 Upward(float spread, float speedMin, float speedMax) {
    const float a = Range(0.0f, 6.2832f), r = Range(0.0f, spread);
    return Vector3(std::cos(a) * r, 1.0f, std::sin(a) * r).normalized() * Range(speedMin, speedMax);
  }
  void Spray(ParticleBurst* burst, Vector3 at, int n, float spread, float vmin, float vmax,
             float life, bool colours = false) {
    if (!burst || !RenderSettings::effectsShown()) return;
    for (int i = 0; i < n; ++i) {
      ParticleBurst::Particle p;
      p.position = at;
      p.velocity = Upward(spread, vmin, vmax);
      p.lifetime = Range(life * 0.7f, life * 1.3f);
      p.size = burst->startSize;
      p.color = colours ? kConfettiColors[i % 6] : burst->startColor;
      burst->Add(p);
    }
  }

  void Splash() {
    if (!boat) return;
    Spray(splash.get(), boat->position() + boat->forward() * 2.4f + Vector3(0, 0.2f, 0), 7, 0.9f,
          2.5f, 4.5f, 0.55f);
  }

  void Sale(game::Collectible* piece) {
    clock_ = static_cast<float>(Time::timeAsDouble());
    if (clock_ - lastSale_ < kSaleGap) return;
    lastSale_ = clock_;
    Vector3 at = boat ? boat->position() : Vector3::zero;
    if (piece) at = piece->transform()->position();
    Spray(bills.get(), at + Vector3(0, 1.0f, 0), 8, 0.8f, 4.0f, 8.0f, 1.0f);
    Spray(sparkle.get(), at + Vector3(0, 1.5f, 0), 8, 1.2f, 2.0f, 5.5f, 0.7f);
  }

  void Confetti(int k) {
    Vector3 at = boat ? boat->position() : Vector3::zero;
    if (areas && k >= 0 && k < static_cast<int>(areas->areas.size()) && areas->areas[k])
      at = areas->areas[k]->transform()->position();
    Spray(confetti.get(), at + Vector3(0, 1.0f, 0), kConfetti, 0.7f, 9.0f, 16.0f, 2.4f, true);
  }
};
}  // namespace

void BuildSeaEffects(GameObject* levelRoot, Transform* content, Transform* boat) {
  if (!RenderSettings::rendering()) return;
  GameObject* root = GameObject::Create("SeaEffects", content);
  GameObject* shown = GameObject::Create("Shown", root->transform());
  auto* fx = root->AddComponent<SeaEffects>();
  fx->boat = boat;
  fx->shown = shown;
  fx->areas = levelRoot->GetComponent<game::AreaController>();
  Transform* t = shown->transform();

  GameObject* shadow = GameObject::Create("BoatShadow", t);
  GameObject* blob = GameObject::Create("Blob", shadow->transform());
  blob->transform()->set_localScale({2.6f, 0.01f, 5.0f});
  auto* r = blob->AddComponent<MeshRenderer>();
  r->set_mesh(MeshKind::Cylinder);
  auto dark = std::make_shared<Material>("Unlit");
  dark->set_color(Color(0.0f, 0.05f, 0.12f, 0.28f));
  r->set_sharedMaterial(dark);
  fx->shadow = shadow->transform();

  fx->wake = Burst("Wake", t, Color(1, 1, 1, 0.38f), 0.7f, 2.2f, Vector3::zero, 1.5f);
  fx->splash =
      Burst("Splash", t, Color(0.85f, 0.95f, 1.0f, 0.95f), 0.35f, 0.12f, {0, -12.0f, 0}, 0.5f);
  fx->bills = Burst("Bills", t, Color(0.35f, 0.85f, 0.4f, 1.0f), 0.8f, 0.5f, {0, -9.0f, 0}, 0.8f);
  fx->sparkle =
      Burst("Sparkle", t, Color(1.0f, 0.92f, 0.45f, 1.0f), 0.6f, 0.05f, {0, -2.0f, 0}, 1.0f);
  fx->confetti = Burst("Confetti", t, Color(1, 1, 1, 1), 0.45f, 0.3f, {0, -6.0f, 0}, 1.2f);
  fx->confetti->ownColors = true;
  shown->SetActive(RenderSettings::effectsShown());
}

}  // namespace content
