#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/Sound.h"

namespace engine {

// The window's sound: an SDL audio device whose callback mixes the effects that play.
// Effects are rendered once from their recipes when added; Play only starts a voice
// under the device's lock, so the frame never waits on the sound card. Without an audio
// device (a server, SDL_AUDIODRIVER=dummy) Open fails and the game stays silent.
class SdlAudio {
 public:
  static constexpr int kSampleRate = 44100;

  SdlAudio();
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open(std::string& error);
  void Close();
  bool isOpen() const;
  // Holds the sound (the game is in the background) or lets it play again.
  void SetPaused(bool paused);

  void Add(const std::string& name, const SoundRecipe& recipe);
  void Play(const std::string& name, float volume);
  // Play as a plain function, for Sound::SetBackend. Valid while this lives.
  Sound::Backend backend();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
