/*
 * Registers a callback that captures nothing and reads global state whenever the section is built.
 */
#include "app/AudioCommands.h"

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/sdk/AudioListener.h"
#include "engine/sdk/Sound.h"
#include "game/core/GameData.h"

namespace app {

using nlohmann::json;

void RegisterAudioCommands(Session& session) {
  session.AddDumpSection("audio", [](json& d) {
    d["masterVolume"] = engine::AudioListener::volume();
    d["AudioMode"] = game::gameData.AudioMode;
    d["device"] = engine::Sound::HasBackend();
    // Starting from an object makes an empty count list come out as {} instead of null.
    json played = json::object();
    for (const auto& [name, count] : engine::Sound::Counts()) played[name] = count;
    d["played"] = played;
  });
}

}  // namespace app
