/*
 * Simulates a burst of particles on the CPU. Play, Emit and Add put particles in the list and
 * raise playing_; Step then ages, moves and removes them. When Step finds the list empty with
 * playing_ still set, it clears the flag and carries out the stop action once.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ParticleBurst::ParticleBurst() {
  RenderWorld::Register(this);
}
ParticleBurst::~ParticleBurst() {
  RenderWorld::Unregister(this);
}

void ParticleBurst::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleBurst::Play() {
  // Activating may call OnEnable, which plays; emit once either way.
  if (!gameObject()->activeSelf()) {
    bool autoPlay = playOnAwake;
    playOnAwake = false;
    gameObject()->SetActive(true);
    playOnAwake = autoPlay;
  }
  // Replaces whatever is in flight. With count at 0 or below, Emit returns early and does not
  // raise playing_.
  Clear();
  Emit(count);
}

void ParticleBurst::Emit(int n) {
  if (n <= 0) return;
  const Vector3 origin = transform()->position();
  const Vector3 axis = transform()->up();
  // Directions are drawn around +z, where the cone's maths is simple, and then turned onto the
  // object's up axis.
  const Quaternion toAxis = Quaternion::FromToRotation(Vector3::forward, axis);
  const float spread = Mathf::Clamp(spreadAngle, 0.0f, 180.0f);
  // Uniform over the spherical cap: cos(theta) uniform in [cos(spread), 1].
  const float minCos = Mathf::Cos(spread * Mathf::Deg2Rad);
  for (int i = 0; i < n; ++i) {
    // A spread of 180 gives minCos = -1, the whole sphere; 90 gives 0, a half sphere; 0 gives 1,
    // straight along the axis. Seeded runs depend on the order of the draws in this loop.
    float cosTheta = Random::Range(minCos, 1.0f);
    float sinTheta = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
    Vector3 local(sinTheta * Mathf::Cos(phi), sinTheta * Mathf::Sin(phi), cosTheta);
    Particle p;
    p.position = origin;
    // A maximum below the minimum counts as equal to it.
    p.velocity = toAxis * local * Random::Range(minSpeed, Mathf::Max(minSpeed, maxSpeed));
    p.lifetime =
        Mathf::Max(1e-3f, Random::Range(minLifetime, Mathf::Max(minLifetime, maxLifetime)));
    p.color = startColor;
    p.size = startSize;
    particles_.push_back(p);
  }
  playing_ = true;
}

void ParticleBurst::Add(const Particle& particle) {
  particles_.push_back(particle);
  // Keeps the lifetime above zero because Step divides by it. The given size lasts until the first
  // Step, which recomputes it from startSize and endSize.
  particles_.back().lifetime = Mathf::Max(1e-3f, particle.lifetime);
  playing_ = true;
}

void ParticleBurst::Stop(bool clear) {
  // With the flag down, Step lets the remaining particles finish but skips the stop action.
  playing_ = false;
  if (clear) Clear();
}

void ParticleBurst::Step(float dt) {
  if (particles_.empty() && !playing_) return;
  // Exponential damping does not depend on the frame rate: two half steps multiply to the same
  // factor as one full step.
  const float damping = Mathf::Exp(-Mathf::Max(drag, 0.0f) * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * damping;
    p.position += p.velocity * dt;
    // At age 0.5 of a lifetime of 2, life is 0.25: alpha is 0.75 of startColor's, and the default
    // size is 0.1625.
    float life = Mathf::Clamp01(p.age / p.lifetime);
    if (!ownColors) p.color = startColor;
    p.color.a = startColor.a * (1.0f - life);
    p.size = Mathf::Lerp(startSize, endSize, life);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!particles_.empty() || !playing_) return;
  // Cleared before the action, so a restart triggered by it is not undone here.
  playing_ = false;
  switch (stopAction) {
    case BurstStopAction::None:
      break;
    case BurstStopAction::Deactivate:
      gameObject()->SetActive(false);
      break;
    case BurstStopAction::Destroy:
      Object::Destroy(gameObject());
      break;
  }
}

}  // namespace engine
