/*
 * Presses the developer buttons of the HUD in a running level and checks their effect on money,
 * areas, maps, the camera and the log window. The cheats are switched on by a global flag that
 * decides what the scene contains, so one fixture sets it before the scene is built and clears it
 * afterwards, while a second leaves it off and checks that nothing of the cheats appears. Buttons
 * are found by their path under the HUD and clicked through their own event, as a player's tap
 * would do.
 */
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/map/MapManager.h"
#include "game/map/SpawnManager.h"
#include "game/services/ScreenConsole.h"
#include "game/ui/CheatCodes.h"

namespace game::test {
namespace {

// The game scene built headless with the cheats on (--cheats), in play on map 0.
struct CheatsTest : UiTest {
  void SetUp() override {
    // Both flags must be set before the base SetUp, which builds the scene from them: without the
    // first there would be no cheat buttons, and headless decides whether the log window starts
    // visible.
    CheatCodes::SetEnabled(true);
    wasHeadless_ = engine::Application::isHeadless();
    engine::Application::set_isHeadless(true);
    UiTest::SetUp();
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(30);
    LevelManager::Instance()->SetCurrentLevel(0, true);
    RunFrames(2);
  }
  void TearDown() override {
    UiTest::TearDown();
    CheatCodes::SetEnabled(false);
    // The process-wide flag gets back the value it had before the test, not a fixed one.
    engine::Application::set_isHeadless(wasHeadless_);
  }
  // Presses the cheat button of that name on the HUD.
  void Press(const std::string& name) {
    engine::Button* b = ButtonAt("HUD/Cheats/" + name);
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the null button from
    // being used.
    ASSERT_NE(b, nullptr) << name;
    b->onClick.Invoke();
  }
  // Null if the current level is of another type; the callers rely on SetUp having entered map 0.
  LevelController* Level() const {
    return dynamic_cast<LevelController*>(LevelManager::Instance()->CurrentLevel.get());
  }
  SpawnManager* Area(std::size_t k) const {
    return Level()->Areas[k]->gameObject()->GetComponent<SpawnManager>();
  }
  bool wasHeadless_ = false;
};

TEST_F(CheatsTest, TheMoneyButtonsPayTheirAmounts) {
  const struct {
    const char* button;
    int32_t cash, coins;
  } cases[] = {{"MoneyHack", 999, 0}, {"CoinHack", 0, 99}, {"CheatButton", 10000, 0}};
  for (const auto& c : cases) {
    // Balances are read before each press, so every row checks its own gain whatever the earlier
    // ones added.
    const int32_t cash = Money()->Balance(), coins = Money()->BalanceCoin();
    Press(c.button);
    EXPECT_EQ(Money()->Balance(), cash + c.cash) << c.button;
    EXPECT_EQ(Money()->BalanceCoin(), coins + c.coins) << c.button;
  }
  EXPECT_EQ(TextAt("HUD/CashCounter/Text"), std::to_string(Money()->Balance()));
}

TEST_F(CheatsTest, EmptyingTheAreasTouchesOnlyOpenOnesAndTheirNextSaleClearsThem) {
  ASSERT_GE(Level()->Areas.size(), 3u);
  // Area 1 opened as a purchase opens it; area 2 stays locked, with a count of its own.
  GameObject* second = Level()->Areas[1]->gameObject();
  second->SetActive(true);
  Area(1)->Init();
  ASSERT_FALSE(Level()->Areas[2]->gameObject()->activeSelf());
  Area(2)->currentTrashOnThisArea = 7;
  // Area 1's first scatter is still to come: the cheat brings it up and empties it all.
  ASSERT_GT(Area(1)->scatterLeft(), 0);
  // Area 0 already has its trash out, so its count is the current one; area 1 has yet to scatter,
  // so its count is what is still to come.
  const int32_t had0 = Area(0)->currentTrashOnThisArea, had1 = Area(1)->trashToCome();
  ASSERT_GT(had0, 0);
  ASSERT_GT(had1, 0);
  std::vector<std::pair<SpawnManager*, int32_t>> heard;
  auto c = CheatCodes::OnAreaEmptied.Connect(
      [&](SpawnManager* s, int32_t had) { heard.emplace_back(s, had); });

  Press("AreaClearedHack");
  EXPECT_EQ(Area(0)->currentTrashOnThisArea, 0);
  EXPECT_EQ(Area(1)->currentTrashOnThisArea, 0);
  EXPECT_EQ(Area(1)->scatterLeft(), 0);
  EXPECT_EQ(Area(2)->currentTrashOnThisArea, 7) << "a locked area is left alone";
  // One report for each open area, in area order, with the count from before the emptying, and
  // none for area 2.
  EXPECT_EQ(heard,
            (std::vector<std::pair<SpawnManager*, int32_t>>{{Area(0), had0}, {Area(1), had1}}));

  // The pieces are still out; selling one of area 0 (the collector's report) clears it.
  EXPECT_FALSE(Area(0)->isClear);
  // The count was already 0 and now drops to -1, so clearing has to cope with a count below zero.
  Area(0)->currentTrashOnThisArea -= 1;
  SpawnManager::OnCollected.Invoke(Area(0));
  EXPECT_TRUE(Area(0)->isClear);
  // Area 1 is empty as well, but no sale of its own has been reported yet.
  EXPECT_FALSE(Area(1)->isClear);
}

TEST_F(CheatsTest, TheMapButtonOpensTravelToEveryMap) {
  MapManager* maps = Hud()->mapManager.get();
  ASSERT_NE(maps, nullptr);
  // The screen is opened first, since activeInHierarchy is true only when every parent is active
  // too.
  maps->ShowUI(true);
  EXPECT_FALSE(maps->travelButtons[1]->activeSelf()) << "map 1 is not reached yet";
  Press("MapHack");
  for (std::size_t i = 0; i < MapManager::kMaps; ++i)
    EXPECT_TRUE(maps->travelButtons[i]->activeInHierarchy()) << i;
}

TEST_F(CheatsTest, TheGreenScreenTogglesBetweenKeyingGreenAndTransparentBlack) {
  engine::Camera* camera = Hud()->gameCamera.get();
  ASSERT_NE(camera, nullptr);
  auto* cheats = engine::FindObjectOfType<CheatCodes>();
  ASSERT_NE(cheats, nullptr);
  EXPECT_EQ(cheats->gameUI.get(), Hud());
  const engine::Color green(4 / 255.0f, 244 / 255.0f, 4 / 255.0f, 1);
  // The start colour must differ from transparent black, or the second press could not show that
  // the original is not restored.
  ASSERT_NE(camera->backgroundColor, engine::Color(0, 0, 0, 0));
  Press("GreenScreenHack");
  EXPECT_EQ(camera->backgroundColor, green);
  EXPECT_TRUE(cheats->greenScreenBool);
  Press("GreenScreenHack");
  EXPECT_EQ(camera->backgroundColor, engine::Color(0, 0, 0, 0)) << "not the sky it had";
  EXPECT_FALSE(cheats->greenScreenBool);
  Press("GreenScreenHack");
  EXPECT_EQ(camera->backgroundColor, green);
}

TEST_F(CheatsTest, TheLogWindowCapturesAndItsButtonSwitchesItOff) {
  auto* console = engine::FindObjectOfType<screenConsole>(true);
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->enabled());
  EXPECT_FALSE(console->show) << "headless, the window waits for its key";
  engine::Debug::Log("seen by the console");
  EXPECT_EQ(console->logs.back().message, "seen by the console");
  Press("ToggleConsole");
  EXPECT_FALSE(console->enabled());
}

// Without the cheats (a player's release build, any headless run without --cheats)
// the HUD has no developer buttons and the log window captures nothing.
struct NoCheatsTest : UiTest {};

TEST_F(NoCheatsTest, TheHudHasNoDeveloperButtonsAndTheLogWindowIsOff) {
  ASSERT_FALSE(CheatCodes::Enabled());
  // Inactive objects are searched too, so a component that is merely hidden would fail the check.
  EXPECT_EQ(engine::FindObjectOfType<CheatCodes>(true), nullptr);
  for (GameObject* go : engine::World::Get().allGameObjects())
    EXPECT_NE(go->name(), "CheatButton") << "the +10K button is a cheat too";
  auto* console = engine::FindObjectOfType<screenConsole>(true);
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(console->enabled());
  engine::Debug::Log("nobody keeps this");
  EXPECT_TRUE(console->logs.empty());
}

}  // namespace
}  // namespace game::test
