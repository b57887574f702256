/*
 * Builds a table from sound type to its clips and plays a random one on request. Init copies the
 * per-type lists into the table, so it must run before PlayAudio can find a clip, and later
 * changes to those lists go unheard until it runs again.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/Random.h"
#include "engine/sdk/Sound.h"

namespace game {

void AudioItem::Init(Transform*, float volume) {
  Volume = volume;
  ready = true;
}

void AudioItem::Play() const {
  if (!Clip.empty()) engine::Sound::Play(Clip, Volume);
}

void AudioManager::Init() {
  AudioDictionary.clear();
  AudioDictionary[AudioItemType::EnemyDeath] = EnemyDeath;
  AudioDictionary[AudioItemType::PlayerHit] = PlayerHit;
  AudioDictionary[AudioItemType::PlayerDeath] = PlayerDeath;
  AudioDictionary[AudioItemType::PlayerLaunch] = PlayerLaunch;
  AudioDictionary[AudioItemType::TapToPlay] = TapToPlay;
  for (auto& [type, items] : AudioDictionary)
    for (AudioItem& item : items) item.Init(transform(), kItemVolume);
  ExitButton.Init(transform(), kItemVolume);
}

void AudioManager::PlayAudio(AudioItemType itemType) {
  auto it = AudioDictionary.find(itemType);
  if (it == AudioDictionary.end() || it->second.empty()) return;
  const auto n = static_cast<int>(it->second.size());
  // The empty check above guarantees n is at least 1 here.
  it->second[static_cast<std::size_t>(engine::Random::Range(0, n))].Play();
}

void AudioManager::PlayStoreExit() {
  ExitButton.Play();
}

}  // namespace game
