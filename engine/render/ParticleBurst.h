#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// What happens when a burst's last particle dies.
enum class BurstStopAction { None, Deactivate, Destroy };

// A one-shot spray of particles: Play() emits `count` at the object's position with
// random speeds, directions and lifetimes (engine Random, so seeded runs repeat). They
// fly in world space under gravity and drag, fade out and shrink over their life; the
// burst stops playing when the last one dies. Simulated each frame in game time after
// every Update (see RenderWorld); the backend draws particles().
class ParticleBurst : public Behaviour {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 0.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  ParticleBurst();
  ~ParticleBurst() override;

  int count = 20;
  float minSpeed = 2.0f;  // world units per second
  float maxSpeed = 5.0f;
  float minLifetime = 0.5f;  // seconds
  float maxLifetime = 1.0f;
  float startSize = 0.2f;  // world units; sizes go linearly from start to end
  float endSize = 0.05f;
  // The colour at birth; alpha falls linearly to 0 at the end of each life.
  Color startColor = Color::white;
  Vector3 gravity{0.0f, -9.81f, 0.0f};  // world units per second squared
  float drag = 0.0f;                    // per second: speed falls by exp(-drag * t)
  // Emission directions: within spreadAngle degrees of the object's up axis; 180 sends
  // them every way.
  float spreadAngle = 180.0f;
  bool playOnAwake = true;  // Play() whenever it is enabled
  BurstStopAction stopAction = BurstStopAction::None;
  bool ignoreTimeScale = false;
  // Each particle keeps the colour it was added with (see Add); only its alpha fades
  // from startColor's alpha. = false: every particle takes startColor.
  bool ownColors = false;
  // How the round sprite fades towards its rim: 0 a crisp edge over the outer fifth of
  // the radius, 1 a soft puff whose opacity falls from the centre outwards. = 0
  float softness = 0.0f;

  // Shows it (activating its object if needed), clears it and emits `count`.
  void Play();
  // Adds n particles to what is there and keeps playing.
  void Emit(int n);
  // Adds one particle as given (an emitter with a pattern and random numbers of its own)
  // and keeps playing.
  void Add(const Particle& particle);
  // Stops playing; the particles in flight finish their lives unless clear.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }

  // Particles are still flying that came from the last Play or Emit.
  bool isPlaying() const { return playing_; }
  // Any particle alive, playing or not.
  bool IsAlive() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Moves everything on by dt seconds (RenderWorld calls it each frame).
  void Step(float dt);

  void OnEnable() override;

 private:
  bool playing_ = false;
  std::vector<Particle> particles_;
};

}  // namespace engine
