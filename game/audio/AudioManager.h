#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/core/Singleton.h"

namespace game {

// One playable sound: the effect's name (a clip of the window's mixer) and its volume.
struct AudioItem {
  std::string Clip;
  float Volume = 1.0f;
  bool ready = false;  // set by Init: the item plays at the volume it was given there

  void Init(Transform* parent, float volume);
  void Play() const;
};

enum class AudioItemType : int32_t {
  PlayerDeath = 0,
  EnemyDeath = 1,
  PlayerHit = 2,
  PlayerLaunch = 3,
  TapToPlay = 4,
};

// A typed table of sounds: a type picks one of its items at random.
class AudioManager : public Singleton<AudioManager>, public IManager {
 public:
  static constexpr const char* kTypeName = "AudioManager";
  static constexpr float kItemVolume = 0.7f;

  std::vector<AudioItem> AudioItems;
  std::map<AudioItemType, std::vector<AudioItem>> AudioDictionary;
  std::vector<AudioItem> EnemyDeath, PlayerHit, PlayerDeath, PlayerLaunch, TapToPlay;
  AudioItem ExitButton;

  // Started with the other managers: it needs nothing of them.
  void Start() override { Init(); }
  void Init() override;
  void EndInit() override {}
  void PlayAudio(AudioItemType itemType);
  void PlayStoreExit();
};

// A player icon set that a skin screen may show; nothing in the game reads it yet.
struct SimpleVisual {
  engine::SpritePtr CurrentSprite, CurrentDeadSprite;
  int32_t Price = 0;
  int32_t SpeedFactor = 0;
};

class VisualResources : public Behaviour {
 public:
  static inline VisualResources* Instance = nullptr;
  std::vector<SimpleVisual> PlayerIcons;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
