/*
 * Drives the menu, HUD, settings panel and money spawner of a fully booted game scene through
 * their buttons and public methods, then checks visibility, labels and sprites. The fixture has
 * loaded the scene and run one frame, so a test begins as a new player on the tutorial map with
 * the menu showing. Fades and pulses progress as RunFrames steps the game, 60 frames to a second,
 * so many checks come in pairs: one right after the action and one when the animation has had time
 * to end. Widget finds a widget by its canvas path and gives null while it is hidden, whereas Menu
 * and Hud reach their views in either state.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/flow/LevelManager.h"
#include "game/ui/SettingsPanel.h"

namespace game::test {
namespace {

using ScreensTest = UiTest;

TEST_F(ScreensTest, ANewPlayerSeesTheMenuThenPlayShowsTheHudAndASecondTapDoesNothing) {
  ASSERT_NE(Menu(), nullptr);
  ASSERT_NE(Hud(), nullptr);
  EXPECT_TRUE(Menu()->IsActive());
  EXPECT_FALSE(Hud()->IsActive());
  ASSERT_NE(Widget("MainMenu/PlayButton"), nullptr);
  EXPECT_EQ(Widget("HUD"), nullptr);  // hidden until Play

  int plays = 0;
  // Adding the result of the comparison counts the PLAY notifications and ignores those for other
  // states.
  auto c = gm_->OnStateChanged.Connect([&](GameState s) { plays += s == GameState::PLAY; });
  Menu()->PlayButton->onClick.Invoke();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(gm_->CurrentGameState(), GameState::PLAY);
  // The menu fades out over a quarter second while the HUD is already shown.
  EXPECT_TRUE(Hud()->IsActive());
  EXPECT_TRUE(Menu()->IsActive());
  // The second tap lands while the menu is still active in its fade. It calls the handler
  // directly, so the count staying at 1 can't be owed to a button that stopped taking clicks.
  Menu()->OnPlayButtonClicked();
  // Thirty frames are half a second, twice the length of the fade.
  RunFrames(30);
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(Menu()->IsActive());
  EXPECT_EQ(Widget("MainMenu"), nullptr);
  EXPECT_NE(Widget("HUD/CashCounter"), nullptr);
}

TEST_F(ScreensTest, StartAndPauseHideEveryView) {
  for (GameState from : {GameState::MAIN_MENU, GameState::PLAY}) {
    for (GameState to : {GameState::START, GameState::PAUSE}) {
      UIManager* ui = UIManager::Instance();
      // Settling first in a state that shows a view makes the next change a real hide. Without it
      // the views could be hidden already and the checks would prove nothing.
      ui->ChangeUIState(from);
      RunFrames(30);
      ui->ChangeUIState(to);
      RunFrames(30);
      for (auto& view : ui->ALLUIArray) {
        ASSERT_NE(view.get(), nullptr);
        EXPECT_FALSE(view->IsActive()) << GameStateName(from) << " -> " << GameStateName(to);
        EXPECT_FALSE(view->UIParent()->gameObject()->activeSelf());
      }
    }
  }
}

TEST_F(ScreensTest, TheTutorialMapHidesTheMapButtonAndLabelsLevelMinusOne) {
  // The labels below follow from this id: the current level reads -1 and the next one -1 + 1 = 0.
  ASSERT_EQ(MapData::mapId, -1);
  EXPECT_EQ(TextAt("MainMenu/LevelText"), "Level -1");
  EXPECT_EQ(Hud()->levelText->text, "Level -1");
  EXPECT_EQ(Hud()->nextLevelText->text, "0");
  EXPECT_FALSE(Hud()->mapUIButton->activeSelf());
  LevelManager::Instance()->SetCurrentLevel(0, false);
  RunFrames(1);
  EXPECT_TRUE(Hud()->mapUIButton->activeSelf());
  EXPECT_EQ(TextAt("MainMenu/LevelText"), "Level 0");
}

TEST_F(ScreensTest, ACoinGainMovesOnlyTheHudCoinLabelWhileTheMenuLabelTakesEveryChange) {
  // The tutorial map starts a new player with 200 cash.
  EXPECT_EQ(Hud()->balanceText->text, "200");
  EXPECT_EQ(Hud()->coinText->text, "0");
  EXPECT_EQ(TextAt("MainMenu/Balance/CoinText"), "200");
  // The menu has one label for both currencies and it shows the balance that changed last: 200
  // cash, then 7 coins, then 1200 cash. The HUD keeps a label for each, so a gain in one must
  // leave the other alone.
  Money()->Gain(7, CurrencyType::Coin);
  EXPECT_EQ(Hud()->coinText->text, "7");
  EXPECT_EQ(Hud()->balanceText->text, "200");
  EXPECT_EQ(TextAt("MainMenu/Balance/CoinText"), "7");
  Money()->Gain(1000, CurrencyType::Cash);
  EXPECT_EQ(Hud()->balanceText->text, "1200");
  EXPECT_EQ(Hud()->coinText->text, "7");
  EXPECT_EQ(TextAt("MainMenu/Balance/CoinText"), "1200");
}

TEST_F(ScreensTest, TheNodeStripHoldsThreeToTenNodesWithLargerEnds) {
  struct Case {
    int frequency;
    std::vector<float> xs;
    float width;
  };
  // A cycle of 2 is raised to three nodes and one of 15 is cut to ten. The first step is 69 wide
  // and later ones 30, so node 9 sits at 69 + 8 x 30 = 309. The container reaches 51 past the last
  // node: 99 + 51 = 150 and 309 + 51 = 360.
  for (const Case& c :
       {Case{2, {0, 69, 99}, 150}, Case{15, {0, 69, 99, 129, 159, 189, 219, 249, 279, 309}, 360}}) {
    MainMenuUI* menu = Menu();
    menu->CreateLevelNodes(c.frequency);
    ASSERT_EQ(menu->levelNodes.size(), c.xs.size()) << c.frequency;
    EXPECT_EQ(menu->levelNodesContainer->sizeDelta(), engine::Vector2(c.width, 64));
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      auto* rt = engine::RectTransform::Of(menu->levelNodes[i].get());
      EXPECT_FLOAT_EQ(rt->anchoredPosition().x, c.xs[i]) << c.frequency << " node " << i;
      const bool end = i == 0 || i + 1 == c.xs.size();
      EXPECT_EQ(rt->sizeDelta(), end ? engine::Vector2(54, 59) : engine::Vector2(24, 28));
    }
  }
}

TEST_F(ScreensTest, LevelNodesLightByThePlaceInTheSceneryCycle) {
  MainMenuUI* menu = Menu();  // the default cycle of 5 levels: a strip of 5
  // A node counts as lit when its first child is active, so the child order inside a node matters
  // here.
  auto lit = [menu] {
    std::vector<bool> v;
    for (auto& n : menu->levelNodes)
      v.push_back(n->transform()->GetChild(0)->gameObject()->activeSelf());
    return v;
  };
  // Showing the menu at level index 0 lit the whole cycle.
  EXPECT_EQ(lit(), (std::vector<bool>(5, true)));
  // Place n lights the first n nodes and switches the rest off, which shows here because all five
  // were lit before.
  menu->SetLevelNode(1);
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false, false}));
  menu->SetLevelNode(3);
  EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
  menu->SetLevelNode(-2);  // no place in the cycle: nothing changes
  EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
  menu->SetLevelNode(5);
  EXPECT_EQ(lit(), (std::vector<bool>(5, true)));
  // A cycle longer than the strip lights what the strip has.
  gm_->config->environmentChangeFrequency = 15;
  // The strip is rebuilt for the same cycle of 15 that the config now holds. Place 14 is then
  // valid but lies beyond the ten nodes, so lighting has to stop at the strip's end.
  menu->CreateLevelNodes(15);
  menu->SetLevelNode(14);
  EXPECT_EQ(lit(), (std::vector<bool>(10, true)));
}

TEST_F(ScreensTest, TheSettingsTogglesFlipTheModesAndTheirPictures) {
  Menu()->OpenSettingsMenu();
  RunFrames(40);
  ASSERT_NE(Widget("MainMenu/Settings/Box/AudioButton"), nullptr);
  SettingsPanel* panel = Menu()->SettingsPanel.get();
  EXPECT_EQ(panel->audioButtonImage->sprite->name, "sound_on");
  // No frame runs between a click and its checks: the mode and the picture must both change within
  // the click itself.
  panel->audioButton->onClick.Invoke();
  EXPECT_EQ(gm_->AudioMode, 0);
  EXPECT_EQ(panel->audioButtonImage->sprite->name, "sound_off");
  panel->vibrationButton->onClick.Invoke();
  EXPECT_EQ(gm_->VibrationMode, 0);
  EXPECT_EQ(panel->vibrationButtonImage->sprite->name, "vibration_off");
  // The effects switch lives in the player prefs and drives the renderer's flag.
  EXPECT_TRUE(engine::RenderSettings::effects());
  EXPECT_EQ(panel->effectsButtonImage->sprite->name, "effects_on");
  panel->effectsButton->onClick.Invoke();
  EXPECT_FALSE(engine::RenderSettings::effects());
  // The fallback of 1 means that a missing key would read as on, so a 0 proves that the click
  // stored the setting.
  EXPECT_EQ(engine::Prefs().GetInt(SettingsPanel::kEffectsKey, 1), 0);
  EXPECT_EQ(panel->effectsButtonImage->sprite->name, "effects_off");
  EXPECT_FALSE(SettingsPanel::LoadEffects());
  panel->effectsButton->onClick.Invoke();
  EXPECT_TRUE(engine::RenderSettings::effects());
  panel->exitButton->onClick.Invoke();
  EXPECT_TRUE(panel->IsActive());  // fading out
  RunFrames(40);
  EXPECT_FALSE(panel->IsActive());
  EXPECT_EQ(Widget("MainMenu/Settings"), nullptr);
}

TEST_F(ScreensTest, TheMapPingPulsesAfterItsDelayAndStopsWhenSwitchedOff) {
  GameUI* hud = Hud();
  Menu()->OnPlayButtonClicked();
  RunFrames(2);
  Transform* note = hud->mapNotification->transform();
  hud->TutorialPing(true);
  EXPECT_TRUE(hud->compass->activeSelf());
  RunFrames(12);  // 0.2 s: still in the delay
  EXPECT_FLOAT_EQ(note->localScale().x, 1.0f);
  // This makes 36 frames, or 0.6 s, since the ping was switched on.
  RunFrames(24);
  EXPECT_GT(note->localScale().x, 1.0f);
  hud->TutorialPing(false);
  // The scale is taken right after the stop and compared ten frames later. Equal values show that
  // the pulse itself has ended, not just that its object is hidden; the scale need not return to
  // 1.
  const float stopped = note->localScale().x;
  RunFrames(10);
  EXPECT_FLOAT_EQ(note->localScale().x, stopped);
  EXPECT_FALSE(hud->compass->activeSelf());
  EXPECT_FALSE(hud->mapNotification->activeSelf());
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(ScreensTest, TheHudsMoneyIconsFlyIntoTheCashCounterAndGoBack) {
  GameManager::Instance()->OnGameStartState();  // the HUD shows; its spawner starts
  RunFrames(2);
  UIMoneySpawner* spawner = Hud()->uIMoneySpawner.get();
  ASSERT_NE(spawner, nullptr);
  Transform* pool = spawner->poolParent.get();
  EXPECT_GT(pool->childCount(), 0);
  // The cash icons shown under the spawner, in its pool or on their way.
  auto active = [pool] {
    // Icons are matched by sprite name and by ancestry under the pool's parent, so one that has
    // left the pool to fly still counts. Icons waiting in the pool are inactive and are not found,
    // which is why the count starts at 0 although the pool has children.
    int n = 0;
    for (engine::Image* img : engine::FindObjectsOfType<engine::Image>())
      n +=
          img->sprite && img->sprite->name == "cash" && img->transform()->IsChildOf(pool->parent());
    return n;
  };
  EXPECT_EQ(active(), 0);
  spawner->SpawnMoneyCaller(nullptr, 3);
  // Six frames are enough to release all three icons, yet too few for the first to land.
  RunFrames(6);  // one icon a frame
  EXPECT_EQ(active(), 3);
  RunFrames(120);
  EXPECT_EQ(active(), 0);  // landed and back in the pool
}

}  // namespace
}  // namespace game::test
