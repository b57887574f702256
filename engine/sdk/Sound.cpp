/*
 * Counts requests for named sounds and passes them to a replaceable backend, renders recipes into
 * sample arrays, and mixes playing samples into a buffer. These three parts do not call one
 * another here: code that sets the backend has to connect requests to a mixer. The counts and the
 * backend are process-wide, while each mixer owns its effects and voices. An effect must be added
 * to a mixer before it can start there.
 */
#include "engine/sdk/Sound.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Debug.h"

namespace engine {

namespace {
struct State {
  Sound::Backend backend;
  std::map<std::string, uint64_t, std::less<>> counts;
  uint64_t total = 0;
};
// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
State& S() {
  static State state;
  return state;
}
constexpr float kPi = 3.14159265358979f;
}  // namespace

void Sound::Play(std::string_view name, float volume) {
  if (name.empty()) {
    Debug::LogError("Sound: an effect needs a name");
    return;
  }
  const std::string key(name);
  ++S().counts[key];
  ++S().total;
  // Counted before this call, so a listener reading PlayCount already sees this request included.
  OnPlay().Invoke(key);
  if (S().backend) S().backend(key, std::clamp(volume, 0.0f, 1.0f));
}

void Sound::SetBackend(Backend backend) {
  S().backend = std::move(backend);
}

bool Sound::HasBackend() {
  return static_cast<bool>(S().backend);
}

uint64_t Sound::PlayCount(std::string_view name) {
  // Uses find, not [], so asking about an unplayed name adds no zero entry to Counts.
  auto it = S().counts.find(name);
  return it == S().counts.end() ? 0 : it->second;
}

uint64_t Sound::TotalPlayCount() {
  return S().total;
}

std::vector<std::pair<std::string, uint64_t>> Sound::Counts() {
  return {S().counts.begin(), S().counts.end()};
}

void Sound::ResetCounts() {
  S().counts.clear();
  S().total = 0;
}

Event<const std::string&>& Sound::OnPlay() {
  static Event<const std::string&> event;
  return event;
}

std::vector<float> RenderSound(const SoundRecipe& recipe, int sampleRate) {
  std::vector<float> out;
  if (sampleRate <= 0) return out;
  const float rate = static_cast<float>(sampleRate);
  // Must not be zero: the shifts and xors below would then yield zero forever.
  uint32_t noise = 0x12345678u;
  for (const SoundRecipe::Segment& s : recipe.segments) {
    const auto n = static_cast<std::size_t>(std::max(0.0f, s.seconds) * rate);
    // At least one sample long, so an attack of 0 does not divide by zero below.
    const float attack = std::max(s.attack, 1.0f / rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
      const float hz = s.startHz + (s.endHz - s.startHz) * f;
      // Summing the steps keeps the wave continuous while the pitch slides; 440 Hz at 44100
      // samples a second advances about 0.01 cycle each time.
      phase += static_cast<double>(hz) / static_cast<double>(rate);
      phase -= std::floor(phase);
      const float p = static_cast<float>(phase);
      float v = 0.0f;
      switch (s.wave) {
        case SoundRecipe::Wave::Sine:
          v = std::sin(2.0f * kPi * p);
          break;
        case SoundRecipe::Wave::Square:
          v = p < 0.5f ? 1.0f : -1.0f;
          break;
        case SoundRecipe::Wave::Triangle:
          v = 4.0f * std::abs(p - 0.5f) - 1.0f;
          break;
        case SoundRecipe::Wave::Noise:
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
          break;
      }
      // Up over the attack, then down to silence at the segment's end.
      const float rest = std::max(s.seconds - attack, 1.0f / rate);
      // With 0.1 s and a 0.005 s attack, rest is 0.095 s, so the level at 0.0525 s is 0.5. An
      // attack longer than the segment is cut off before full gain.
      const float env = t < attack ? t / attack : std::max(0.0f, 1.0f - (t - attack) / rest);
      out.push_back(std::clamp(v * env * s.gain, -1.0f, 1.0f));
    }
    out.insert(out.end(), static_cast<std::size_t>(std::max(0.0f, s.gap) * rate), 0.0f);
  }
  return out;
}

void SoundMixer::Add(std::string name, std::vector<float> samples) {
  effects_[std::move(name)] = std::make_shared<const std::vector<float>>(std::move(samples));
}

bool SoundMixer::Has(const std::string& name) const {
  return effects_.count(name) > 0;
}

bool SoundMixer::Start(const std::string& name, float volume) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return false;
  // New voices go to the back and remove_if in Mix keeps their order, so the first is the oldest.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({it->second, 0, std::clamp(volume, 0.0f, 1.0f)});
  return true;
}

void SoundMixer::Mix(float* out, std::size_t frames, float master) {
  std::fill(out, out + frames, 0.0f);
  const float m = std::clamp(master, 0.0f, 1.0f);
  for (Voice& v : voices_) {
    // Cannot wrap below zero, since at advances by no more than what is left.
    const std::size_t left = v.samples->size() - v.at;
    const std::size_t n = std::min(left, frames);
    const float g = v.volume * m;
    for (std::size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * g;
    v.at += n;
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.at >= v.samples->size(); }),
                voices_.end());
  // Clipped only after all voices are summed: 0.8 + 0.7 - 0.6 stays 0.9, where clipping midway
  // would give 0.4.
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
