#include "content/Sounds.h"

#include "game/audio/AudioManager.h"
#include "game/audio/SoundEffects.h"

namespace content {

using Wave = engine::SoundRecipe::Wave;
using Segment = engine::SoundRecipe::Segment;

namespace {
Segment Tone(Wave w, float from, float to, float seconds, float gain, float gap = 0.0f) {
  Segment s;
  s.wave = w;
  s.startHz = from;
  s.endHz = to;
  s.seconds = seconds;
  s.gain = gain;
  s.gap = gap;
  return s;
}
}  // namespace

const std::vector<std::pair<std::string, engine::SoundRecipe>>& SoundEffectRecipes() {
  static const std::vector<std::pair<std::string, engine::SoundRecipe>> recipes = {
      // A wet scoop: a short splash and a rising blip.
      {"scoop",
       {{Tone(Wave::Noise, 0, 0, 0.05f, 0.18f), Tone(Wave::Sine, 380, 720, 0.06f, 0.22f)}}},
      // The bin takes the load: a low thunk and a bell.
      {"sale",
       {{Tone(Wave::Triangle, 160, 90, 0.09f, 0.35f), Tone(Wave::Sine, 1320, 1320, 0.18f, 0.2f)}}},
      // One bundle of cash landing: a short bright tick.
      {"cash", {{Tone(Wave::Square, 1760, 1760, 0.025f, 0.08f)}}},
      // A coin: two rising chimes.
      {"coin",
       {{Tone(Wave::Sine, 988, 988, 0.07f, 0.25f), Tone(Wave::Sine, 1319, 1319, 0.16f, 0.25f)}}},
      // An area opens: an arpeggio up.
      {"unlock",
       {{Tone(Wave::Triangle, 523, 523, 0.08f, 0.3f), Tone(Wave::Triangle, 659, 659, 0.08f, 0.3f),
         Tone(Wave::Triangle, 784, 784, 0.08f, 0.3f),
         Tone(Wave::Triangle, 1047, 1047, 0.25f, 0.3f)}}},
      // An area is clean: a bright sweep with a sparkle.
      {"clear",
       {{Tone(Wave::Sine, 600, 1400, 0.25f, 0.25f), Tone(Wave::Noise, 0, 0, 0.12f, 0.06f)}}},
      // An upgrade: a quick rising whirr.
      {"upgrade",
       {{Tone(Wave::Square, 220, 660, 0.18f, 0.12f), Tone(Wave::Sine, 880, 880, 0.12f, 0.22f)}}},
      // A booster starts: a zap.
      {"booster",
       {{Tone(Wave::Square, 1200, 300, 0.15f, 0.12f), Tone(Wave::Sine, 300, 900, 0.12f, 0.2f)}}},
      // Into a mini-game: a bright fanfare up.
      {"minigame_start",
       {{Tone(Wave::Square, 392, 392, 0.09f, 0.12f), Tone(Wave::Square, 523, 523, 0.09f, 0.12f),
         Tone(Wave::Square, 784, 784, 0.2f, 0.14f)}}},
      // Back to the sea: a soft fall.
      {"minigame_end",
       {{Tone(Wave::Triangle, 784, 523, 0.2f, 0.25f), Tone(Wave::Sine, 392, 392, 0.2f, 0.2f)}}},
      // Scrap crushed under the press: a low thump with a crunch.
      {"crush", {{Tone(Wave::Noise, 0, 0, 0.09f, 0.3f), Tone(Wave::Square, 140, 60, 0.14f, 0.2f)}}},
      // A button: a soft click.
      {"click", {{Tone(Wave::Triangle, 900, 700, 0.03f, 0.18f)}}},
  };
  return recipes;
}

void BuildAudio() {
  auto* audio = engine::GameObject::Create("AudioManager")->AddComponent<game::AudioManager>();
  game::AudioItem click;
  click.Clip = "click";
  audio->TapToPlay.push_back(click);
  audio->ExitButton = click;
  engine::GameObject::Create("SoundEffects")->AddComponent<game::SoundEffects>();
}

}  // namespace content
