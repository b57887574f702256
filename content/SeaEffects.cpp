#include "content/SeaEffects.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "game/boat/TrashController.h"
#include "game/core/Engine.h"
#include "game/core/Tags.h"
#include "game/map/AreaController.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace content {

using namespace engine;

namespace {
constexpr float kWakeSpacing = 0.35f;  // metres the boat moves between two wake puffs
constexpr float kSaleGap = 0.05f;      // seconds between two sale bursts
constexpr int kConfetti = 90;
constexpr int kMaxShadows = 2000;       // blobs a frame at most
constexpr float kShadowHeight = 0.03f;  // metres over the water plane
constexpr float kShadowGrow = 1.5f;     // the blob's width over the piece's
constexpr float kShadowMin = 0.5f;      // metres across, however thin the piece
constexpr float kShadowShift = 0.15f;   // of its width, along the sunlight
constexpr float kSunkDepth = 0.6f;      // metres a rising look's top is under water at no blob
constexpr int kBlobSide = 64;           // pixels of the blob's texture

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

// A dark disc that fades from its centre to nothing at its rim, for soft shadows.
std::shared_ptr<Texture2D> SoftBlob() {
  static std::weak_ptr<Texture2D> kept;
  if (auto t = kept.lock()) return t;
  auto t = std::make_shared<Texture2D>(kBlobSide, kBlobSide);
  t->name = "SoftBlob";
  t->wrapMode = TextureWrapMode::Clamp;
  std::vector<Color> pixels(static_cast<std::size_t>(kBlobSide * kBlobSide));
  for (int y = 0; y < kBlobSide; ++y)
    for (int x = 0; x < kBlobSide; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kBlobSide * 2.0f - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / kBlobSide * 2.0f - 1.0f;
      // Dense in the middle, thinning to nothing at the rim with no step.
      const float r = std::min(1.0f, std::sqrt(u * u + v * v));
      const float fall = 1.0f - r * r * (3.0f - 2.0f * r);
      pixels[static_cast<std::size_t>(y * kBlobSide + x)] = Color(1, 1, 1, fall);
    }
  t->SetPixels(pixels);
  t->Apply();
  kept = t;
  return t;
}

// A soft blob on the water under each floating piece in the main camera's view: one
// mesh of a quad per piece, rebuilt each frame and drawn in one blended draw, however
// many pieces the map holds. Pieces in a hold (no longer tagged as floating trash),
// handed to a bin, inactive or with their look hidden cast none; a look still rising
// from below has a smaller blob the deeper it is, and none while fully under water.
class PieceShadows : public Behaviour {
 public:
  std::vector<Ref<game::SpawnManager>> spawners;
  Ref<MeshRenderer> blobs;
  std::shared_ptr<Mesh> mesh;

  void LateUpdate() override {
    MeshRenderer* r = blobs.get();
    if (!r || !mesh) return;
    corners_.clear();
    uvs_.clear();
    triangles_.clear();
    Camera* camera = Camera::main();
    if (camera) Collect(*camera);
    r->set_enabled(!corners_.empty());
    if (corners_.empty()) return;
    mesh->SetGeometry(corners_, triangles_);
    mesh->SetUVs(uvs_);
  }

 private:
  void Collect(const Camera& camera) {
    const Frustum frustum = camera.frustum();
    Vector3 sun = Vector3::down;
    for (Light* light : Light::activeLights())
      if (light->type == LightType::Directional) {
        sun = light->direction();
        break;
      }
    const Vector3 along = Vector3(sun.x, 0, sun.z).sqrMagnitude() > 1e-6f
                              ? Vector3(sun.x, 0, sun.z).normalized()
                              : Vector3::zero;
    for (const Ref<game::SpawnManager>& ref : spawners) {
      game::SpawnManager* s = ref.get();
      if (!s || !s->gameObject()->activeInHierarchy()) continue;
      Transform* pieces = s->transform();
      for (int i = 0; i < pieces->childCount(); ++i) {
        if (static_cast<int>(corners_.size()) >= kMaxShadows * 4) return;
        GameObject* go = pieces->GetChild(i)->gameObject();
        if (!go->activeInHierarchy() || !go->CompareTag(game::Tags::Enemy)) continue;
        const Vector3 at = go->transform()->position();
        if (!frustum.Intersects(Bounds({at.x, 0, at.z}, Vector3::one * 3.0f))) continue;
        auto* piece = go->GetComponent<game::Collectible>();
        GameObject* model = piece ? piece->Model.get() : nullptr;
        if (!model || piece->trashed()) continue;
        MeshRenderer* look = model->GetComponentInChildren<MeshRenderer>();
        if (!look || !look->isActiveAndEnabled()) continue;
        // The look's own box: a piece may come up body and all, or as its look alone.
        const Bounds box = look->bounds();
        const Vector3 size = box.size();
        float width = std::max(kShadowMin, kShadowGrow * std::max(size.x, size.z));
        const float top = box.max().y;
        if (top < 0.0f) width *= std::max(0.0f, 1.0f + top / kSunkDepth);
        if (width <= 0.0f) continue;
        Quad(Vector3(at.x, kShadowHeight, at.z) + along * (kShadowShift * width), width * 0.5f);
      }
    }
  }

  void Quad(const Vector3& centre, float half) {
    const auto first = static_cast<uint32_t>(corners_.size());
    corners_.push_back(centre + Vector3(-half, 0, -half));
    corners_.push_back(centre + Vector3(-half, 0, half));
    corners_.push_back(centre + Vector3(half, 0, half));
    corners_.push_back(centre + Vector3(half, 0, -half));
    uvs_.insert(uvs_.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Clockwise seen from above: the quad faces up.
    triangles_.insert(triangles_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }

  std::vector<Vector3> corners_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> triangles_;
};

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
  // The 10 m plane carrying the soft blob, a little wider than the hull.
  blob->transform()->set_localScale({0.4f, 1.0f, 0.72f});
  auto* r = blob->AddComponent<MeshRenderer>();
  r->set_mesh(MeshKind::Plane);
  auto dark = std::make_shared<Material>("Unlit");
  dark->name = "BoatShadow";
  dark->set_color(Color(0.0f, 0.05f, 0.12f, 0.5f));
  dark->set_mainTexture(SoftBlob());
  r->set_sharedMaterial(dark);
  fx->shadow = shadow->transform();

  // Under the floating pieces: one mesh for all of their shadows.
  GameObject* under = GameObject::Create("PieceShadows", t);
  auto* shadows = under->AddComponent<PieceShadows>();
  for (game::SpawnManager* s : levelRoot->GetComponentsInChildren<game::SpawnManager>(true))
    shadows->spawners.emplace_back(s);
  shadows->mesh = Mesh::Custom({Vector3::zero, Vector3::forward, Vector3::right});
  auto* blobs = under->AddComponent<MeshRenderer>();
  blobs->set_mesh(shadows->mesh);
  auto soft = std::make_shared<Material>("Unlit");
  soft->name = "PieceShadow";
  soft->set_color(Color(0.0f, 0.05f, 0.12f, 0.5f));
  soft->set_mainTexture(SoftBlob());
  blobs->set_sharedMaterial(soft);
  blobs->set_enabled(false);
  shadows->blobs = blobs;

  // Puffs of foam with no rim, growing as they fade.
  fx->wake = Burst("Wake", t, Color(1, 1, 1, 0.62f), 0.8f, 2.6f, Vector3::zero, 1.5f);
  fx->wake->softness = 1.0f;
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
