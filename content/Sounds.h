#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/Sound.h"

namespace content {

// The game's sound effects, made from tones and noise (no sound files): the names the
// game's SoundEffects plays, with how each sounds.
const std::vector<std::pair<std::string, engine::SoundRecipe>>& SoundEffectRecipes();

// The sound table of the game scene and the listener that plays the game's effects.
void BuildAudio();

}  // namespace content
