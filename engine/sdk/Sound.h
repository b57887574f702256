#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Short sound effects by name ("scoop", "coin", ...). Every request is counted and
// raised through OnPlay (the trace listens), then handed to the backend when one is set
// (the window's mixer); without a backend a request is only counted, like a haptic
// pulse. The backend applies the listener's master volume.
class Sound {
 public:
  // An empty name is refused with an error.
  static void Play(std::string_view name, float volume = 1.0f);

  using Backend = std::function<void(const std::string& name, float volume)>;
  static void SetBackend(Backend backend);  // null: none
  static bool HasBackend();

  static uint64_t PlayCount(std::string_view name);
  static uint64_t TotalPlayCount();
  // Every name played since the last reset, with its count, in name order.
  static std::vector<std::pair<std::string, uint64_t>> Counts();
  static void ResetCounts();

  static Event<const std::string&>& OnPlay();
};

// How an effect sounds: segments played one after another, each a tone sliding from
// one pitch to another (or a burst of noise) under an attack-decay envelope.
struct SoundRecipe {
  enum class Wave { Sine, Square, Triangle, Noise };
  struct Segment {
    Wave wave = Wave::Sine;
    float startHz = 440.0f, endHz = 440.0f;  // the pitch slides linearly between them
    float seconds = 0.1f;
    float gain = 0.5f;      // 0..1
    float attack = 0.005f;  // seconds to full gain; the rest decays to silence
    float gap = 0.0f;       // seconds of silence after the segment
  };
  std::vector<Segment> segments;
};

// Renders a recipe as mono float samples in -1..1 at `sampleRate`. Noise comes from a
// fixed seed, so an effect sounds the same every time it is made.
std::vector<float> RenderSound(const SoundRecipe& recipe, int sampleRate);

// Mixes the effects that are playing into an output buffer: each request starts a voice
// of its effect's samples; voices add up, scaled by their volume and the master volume,
// and the sum is clipped to -1..1. At most kMaxVoices play at once (the oldest is cut).
// Not thread-safe: the window's audio callback and the game lock around it.
class SoundMixer {
 public:
  static constexpr std::size_t kMaxVoices = 16;

  void Add(std::string name, std::vector<float> samples);
  bool Has(const std::string& name) const;
  // False for a name it has no samples for (nothing starts).
  bool Start(const std::string& name, float volume);
  // Fills `out` with `frames` mono samples; the master volume is applied here.
  void Mix(float* out, std::size_t frames, float master);
  std::size_t playing() const { return voices_.size(); }

 private:
  using Samples = std::shared_ptr<const std::vector<float>>;
  struct Voice {
    Samples samples;  // shared, so replacing an effect never leaves a voice dangling
    std::size_t at;
    float volume;
  };
  std::map<std::string, Samples> effects_;
  std::vector<Voice> voices_;
};

}  // namespace engine
