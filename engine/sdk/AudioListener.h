#pragma once

namespace engine {

// The global listener volume (master volume): 0 silent, 1 full. The audio backend
// reads it each time it mixes.
class AudioListener {
 public:
  static float volume() { return volume_; }
  static void set_volume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

 private:
  static inline float volume_ = 1.0f;  // = 1
};

}  // namespace engine
