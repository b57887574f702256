/*
 * Checks that sounds and haptic pulses follow the player's settings, by reading the play counters
 * of the engine's Sound and Haptics. Game events are raised directly and reach the counters
 * through a SoundEffects component, button clicks go through the button itself, and AudioManager
 * is driven through its own table. The counters are shared by the whole process, so the fixture
 * resets them before each test.
 */
#include "../GameFixture.h"
#include "content/UiBuild.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/Sound.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundEffects.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/economy/Coin.h"
#include "game/map/AreaController.h"
#include "game/util/FeedBackManager.h"

namespace game::test {
namespace {

struct AudioTest : GameTest {
  void SetUp() override {
    GameTest::SetUp();
    engine::Sound::ResetCounts();
    engine::Haptics::ResetCounts();
  }
};

TEST_F(AudioTest, EveryHapticPulseHonoursTheVibrationSetting) {
  for (int on : {0, 1}) {
    // Without this reset the second round would add to the first one's count.
    engine::Haptics::ResetCounts();
    gameData.VibrationMode = on;
    for (int t = 0; t < engine::kHapticTypeCount; ++t)
      FeedBackManager::FeedHaptic(static_cast<engine::HapticType>(t));
    EXPECT_EQ(engine::Haptics::TotalPlayCount(),
              on ? static_cast<uint64_t>(engine::kHapticTypeCount) : 0u)
        << "vibration " << on;
  }
}

TEST_F(AudioTest, TheGamesEventsPlayTheirEffectsOnlyWithTheAudioOn) {
  // The component has to exist before the events are raised, since it turns them into sounds.
  GameObject::Create("SoundEffects")->AddComponent<SoundEffects>();
  auto raise = [] {
    TrashController::OnPieceCollected.Invoke();
    TrashController::OnPieceCollected.Invoke();  // the same moment: one scoop
    Coin::OnCoinCollect.Invoke();
    AreaController::OnAreaUnlock.Invoke(1);
    AreaController::OnAreaUnlock.Invoke(2);  // each unlock sounds
    UpgradeManager::OnUpgradeShip.Invoke();
  };
  // The silent round comes first, so the total must still be zero. It must not start the scoop's
  // gap either: no frame runs before the second round, whose first piece has to sound.
  gameData.AudioMode = 0;
  raise();
  EXPECT_EQ(engine::Sound::TotalPlayCount(), 0u);
  gameData.AudioMode = 1;
  raise();
  EXPECT_EQ(engine::Sound::PlayCount("scoop"), 1u);
  EXPECT_EQ(engine::Sound::PlayCount("coin"), 1u);
  EXPECT_EQ(engine::Sound::PlayCount("unlock"), 2u);
  EXPECT_EQ(engine::Sound::PlayCount("upgrade"), 1u);
  RunFrames(6);  // past the gap
  TrashController::OnPieceCollected.Invoke();
  EXPECT_EQ(engine::Sound::PlayCount("scoop"), 2u);

  // A button the player clicks clicks; one that swallows the click does not.
  GameObject* canvas = content::MakeCanvas("C");
  engine::Button* b =
      content::MakeButton("B", canvas->transform(), content::Rect::Stretch(), engine::Color::white);
  engine::PointerEventData e;
  b->OnPointerClick(e);
  // Audio is still on here, so only the button's own state can hold back the second click.
  b->set_interactable(false);
  b->OnPointerClick(e);
  EXPECT_EQ(engine::Sound::PlayCount("click"), 1u);
}

TEST_F(AudioTest, TheSoundTablePlaysAnItemOfTheType) {
  auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  AudioItem tap;
  tap.Clip = "click";
  // With a single item in the list the result is the same however an item is chosen.
  audio->TapToPlay.push_back(tap);
  // Init builds the dictionary from the lists, so the item has to be added before it.
  audio->Init();
  ASSERT_EQ(audio->AudioDictionary.size(), 5u);
  EXPECT_FLOAT_EQ(audio->AudioDictionary[AudioItemType::TapToPlay][0].Volume,
                  AudioManager::kItemVolume);
  audio->PlayAudio(AudioItemType::TapToPlay);
  audio->PlayAudio(AudioItemType::PlayerHit);  // an empty list plays nothing
  EXPECT_EQ(engine::Sound::PlayCount("click"), 1u);
  EXPECT_EQ(engine::Sound::TotalPlayCount(), 1u);
}

}  // namespace
}  // namespace game::test
