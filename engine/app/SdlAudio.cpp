/*
 * Plays named sound effects through an SDL audio device that pulls mixed samples from a callback.
 * Add renders a recipe into the mixer, Play starts a voice there, and SDL's audio thread runs
 * Callback to mix what is playing. The mixer is shared between that thread and the callers, so
 * changes to it are made under the device lock.
 */
#include "engine/app/SdlAudio.h"

#include <SDL.h>

#include "engine/sdk/AudioListener.h"

namespace engine {

struct SdlAudio::Impl {
  SDL_AudioDeviceID device = 0;
  bool started = false;  // the audio subsystem was initialised here
  SoundMixer mixer;

  // SDL holds the device lock while this runs. len counts bytes, so 2048 bytes are 512 mono
  // floats.
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Impl*>(user);
    self->mixer.Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float),
                    AudioListener::volume());
  }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

SdlAudio::~SdlAudio() {
  Close();
}

bool SdlAudio::Open(std::string& error) {
  if (impl_->device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  impl_->started = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: short enough that a pick-up sounds at once
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioSpec got{};
  // The final 0 allows no changes to the wanted format, so SDL converts for the hardware and
  // Callback can rely on mono floats at kSampleRate.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!impl_->device) {
    // Read before Close, whose SDL calls could replace the message.
    error = SDL_GetError();
    Close();
    return false;
  }
  // SDL opens devices paused; Callback first runs after this.
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}

void SdlAudio::Close() {
  if (impl_->device) {
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
  }
  if (impl_->started) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->started = false;
  }
}

bool SdlAudio::isOpen() const {
  return impl_->device != 0;
}

void SdlAudio::Add(const std::string& name, const SoundRecipe& recipe) {
  // Rendered before taking the lock, so a long recipe doesn't hold up the callback. With no device
  // there is no callback, hence no lock, and the sound is kept for a later Open.
  std::vector<float> samples = RenderSound(recipe, kSampleRate);
  if (impl_->device) SDL_LockAudioDevice(impl_->device);
  impl_->mixer.Add(name, std::move(samples));
  if (impl_->device) SDL_UnlockAudioDevice(impl_->device);
}

void SdlAudio::Play(const std::string& name, float volume) {
  if (!impl_->device) return;
  SDL_LockAudioDevice(impl_->device);
  impl_->mixer.Start(name, volume);
  SDL_UnlockAudioDevice(impl_->device);
}

Sound::Backend SdlAudio::backend() {
  return [this](const std::string& name, float volume) { Play(name, volume); };
}

// While paused, SDL doesn't call Callback, so the mixer stands still.
void SdlAudio::SetPaused(bool paused) {
  if (impl_->device) SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

}  // namespace engine
