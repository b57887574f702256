/*
 * Checks the path from loading the game scene to a playable level. The first frame raises the
 * balances and enters the main menu, and entering that state builds a level; starting play then
 * activates it. Because so much happens in that one frame, listeners and settings have to be in
 * place before it runs: Boot connects its recorders first, and tests that must change a manager
 * beforehand load the scene themselves instead. Later tests cover mode toggles, timed boards, area
 * bits in the map data, level replacement, and two plain string and vector helpers.
 */
#include <fstream>

#include "GameFixture.h"
#include "content/Scenes.h"
#include "engine/sdk/Analytics.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/util/ExtensionMethods.h"

namespace game::test {
namespace {

// Balance and state changes go into one list of strings, so a test can compare the order across
// both signals, not just the values of each.
struct StartupTest : GameTest {
  std::vector<std::string> events;
  // Builds the game scene and records balance and state events from the first frame.
  GameManager* Boot() {
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kGameScene);
    auto* gm = GameManager::Instance();
    // Both listeners are connected between loading the scene and the first frame. Connected after
    // RunFrames, they would miss the start-up events that the first test lists.
    c1 = CurrencyManager::Instance()->BalanceChanged.Connect([this](int v, CurrencyType t) {
      events.push_back(std::string(CurrencyTypeName(t)) + "=" + std::to_string(v));
    });
    c2 = gm->OnStateChanged.Connect(
        [this](GameState s) { events.push_back(std::string("state ") + GameStateName(s)); });
    RunFrames(1);
    return gm;
  }
  // Members rather than locals of Boot, so the handles outlive it while tests go on recording.
  engine::Connection c1, c2;
};

TEST_F(StartupTest, AFirstStartUsesDefaultsRaisesBothBalancesThenEntersTheMainMenu) {
  GameManager* gm = Boot();
  EXPECT_TRUE(Logged("Save does not exists."));
  EXPECT_TRUE(Logged("Using Default"));
  // The main menu builds the tutorial map, which starts a new player with 200 cash.
  EXPECT_EQ(events, (std::vector<std::string>{"Cash=0", "Coin=0", "state MAIN_MENU", "Cash=200"}));
  EXPECT_EQ(gm->CurrentGameState(), GameState::MAIN_MENU);
  EXPECT_EQ(gm->Stats.LevelId, 1);
  EXPECT_EQ(gm->Stats.TutorialMode, 1);
  EXPECT_EQ(gm->AudioMode, 1);
  ASSERT_NE(gm->Config(), nullptr);
  EXPECT_EQ(gm->Config()->environmentChangeFrequency, 5);
  EXPECT_TRUE(GameInformation::IsNotPlayState());
  // Starting play flips the state the two GameInformation checks look at; until then the main menu
  // counts as not playing.
  gm->OnGameStartState();
  EXPECT_TRUE(GameInformation::IsPlayState());
}

TEST_F(StartupTest, AConfigWithAnInitialBalanceStartsANewPlayerWithIt) {
  const auto root = dir_ / "res";
  std::filesystem::create_directories(root);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Boot can look for the file.
  std::ofstream(root / "Game Config.json")
      << R"({"type":"GameConfig","initialBalance":50,"defaultAudioMode":0})";
  engine::Resources::SetRoot(root.string());
  GameManager* gm = Boot();
  // The configured 50 is still there after the first frame; the 200 cash of a start without a
  // config file is not applied here.
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 50);
  EXPECT_EQ(gm->Stats.BalanceCoin, 0);
  EXPECT_EQ(gm->AudioMode, 0);
  EXPECT_EQ(gm->Stats.shipRank + gm->Stats.shipSizeRank + gm->Stats.shipSpeedRank, 0);
}

TEST_F(StartupTest, AMissingConfigGivesModesOfOneAndNoMoney) {
  // This folder is not created here, so no config is found under it. Config() is then null, unlike
  // the plain first start, and the modes still have to come out as 1.
  engine::Resources::SetRoot((dir_ / "nothing").string());
  GameManager* gm = Boot();
  EXPECT_EQ(gm->Config(), nullptr);
  EXPECT_EQ(gm->Stats.AudioMode, 1);
  EXPECT_EQ(gm->Stats.VibrationMode, 1);
  EXPECT_EQ(gm->Stats.TutorialMode, 1);
  EXPECT_EQ(gm->Stats.Balance, 0);
}

TEST_F(StartupTest, SetStateRaisesOnlyOnAChangeUnlessForced) {
  GameManager* gm = Boot();
  events.clear();
  gm->SetState(GameState::MAIN_MENU, false);
  EXPECT_TRUE(events.empty());
  gm->SetState(GameState::MAIN_MENU, true);
  gm->OnContinue();  // ChangeState raises even without a change
  // Entering the main menu again can also raise balance events, so entries that do not begin with
  // "state" are dropped: "Cash=200" goes, "state MAIN_MENU" stays.
  std::erase_if(events, [](const std::string& e) { return e.rfind("state", 0) != 0; });
  EXPECT_EQ(events, (std::vector<std::string>{"state MAIN_MENU", "state MAIN_MENU"}));
}

TEST_F(StartupTest, AnInitialStateEqualToStartRaisesNothing) {
  content::RegisterScenes();
  engine::SceneManager::LoadScene(content::kGameScene);
  // Has to be set before the first frame, which is why Boot is not used. With no state change
  // raised, no level is built either, as the count below confirms.
  GameManager::Instance()->InitialState = GameState::START;
  auto c = GameManager::Instance()->OnStateChanged.Connect(
      [this](GameState s) { events.push_back(GameStateName(s)); });
  int built = 0;
  auto l = LevelManager::Instance()->LevelLoaded.Connect([&](BaseLevel*) { ++built; });
  RunFrames(2);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(built, 0);
}

TEST_F(StartupTest, TogglesFlipModesLogAndSaveAndAnOddModeBecomesOne) {
  GameManager* gm = Boot();
  gm->ChangeAudioMode();
  EXPECT_TRUE(Logged("Audio Mode: 0"));
  EXPECT_TRUE(SaveLoadManager::Exists());
  // Neither 0 nor 1, to pin down the rule: 1 goes to 0, but 7 goes to 1. A toggle computed as 1 -
  // mode would give -6.
  gm->AudioMode = 7;
  gm->ChangeAudioMode();
  EXPECT_EQ(gm->AudioMode, 1);
  gm->ChangeVibrationMode();
  EXPECT_TRUE(Logged("Vibration mode: 0"));
  std::optional<Save> s;
  ASSERT_TRUE(SaveLoadManager::Load(s));
  EXPECT_EQ(s->AudioMode, 1);
  EXPECT_EQ(s->VibrationMode, 0);  // the file takes the modes from the manager
}

TEST_F(StartupTest, TheRankBoardHidesFourSecondsAfterTheFirstOfTwoShows) {
  GameManager* gm = Boot();
  auto* board = GameObject::Create("RankBoard");
  board->AddComponent<RankSystem>();
  board->SetActive(false);
  gm->rankSystem = board->GetComponent<RankSystem>();
  // At 60 frames a second the first call's hide falls due at frame 240 and the second's, made at
  // frame 120, at frame 360. The checks come at frames 243 and 363, a few frames late to leave
  // some slack.
  gm->EnableRankSystem();
  for (int i = 0; i < 120; ++i) RunFrames(1);  // 2 s
  gm->EnableRankSystem();
  EXPECT_TRUE(board->activeSelf());
  RunFrames(123);  // 4.05 s after the first call
  EXPECT_FALSE(board->activeSelf());
  // Switched on by hand so that the second hide has something to do; it shows that the second call
  // neither cancels nor postpones the first.
  gm->rankSystem->gameObject()->SetActive(true);
  RunFrames(120);  // the second call's own hide
  EXPECT_FALSE(board->activeSelf());
}

TEST_F(StartupTest, TheLookupMakesAnObjectNamedAfterTheTypeAndTheFirstInstanceWins) {
  LevelManager* made = LevelManager::Instance();
  EXPECT_EQ(made->gameObject()->name(), "LevelManager");
  EXPECT_EQ(LevelManager::Instance(), made);
  auto* second = GameObject::Create("Another");
  second->AddComponent<LevelManager>();
  // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
  // and could not be tested after the frame.
  engine::Ref<GameObject> ref = second;
  RunFrames(1);
  EXPECT_FALSE(ref);  // destroyed: the first instance wins
  EXPECT_EQ(LevelManager::Instance(), made);
}

TEST_F(StartupTest, AreaBookkeepingSetsMapBitsAndSavesButNotOnTheTutorialMap) {
  Boot();
  // The start-up writes the file already (the daily quests' first draw): count the
  // writes the bookkeeping makes.
  int writes = 0;
  engine::Connection counting =
      SaveLoadManager::OnSaveWritten.Connect([&](const Save&, bool) { ++writes; });
  MapData::mapId = -1;
  LevelManager::Instance()->AreaCleared(2);
  LevelManager::Instance()->AreaUnlocked(2);
  EXPECT_EQ(MapData::area_cleared_bitmask, 0);
  EXPECT_EQ(MapData::area_unlocked_bitmask, 0x01010101);
  EXPECT_EQ(writes, 0);
  // Each map has eight bits. Clearing area 2 of map 1 sets bit 8 * 1 + 2 - 1 = 9, while unlocking
  // it sets bit 8 * 1 + 2 = 10. The lowest bit of each byte is already set in 0x01010101. For map
  // 3, area 7 the unlock bit is 24 + 7 = 31.
  MapData::mapId = 1;
  LevelManager::Instance()->AreaCleared(2);
  LevelManager::Instance()->AreaUnlocked(2);
  EXPECT_EQ(MapData::area_cleared_bitmask, 1 << 9);
  EXPECT_EQ(MapData::area_unlocked_bitmask, 0x01010101 | (1 << 10));
  EXPECT_EQ(writes, 2);
  EXPECT_TRUE(SaveLoadManager::Exists());
  MapData::mapId = 3;
  LevelManager::Instance()->AreaUnlocked(7);  // bit 31, the sign bit, is a flag like any
  EXPECT_LT(MapData::area_unlocked_bitmask, 0);
}

// A stand-in level template: a named root with a level controller.
Prefab TestLevel(const char* name) {
  // The name "root" does not last: the built level carries the template's name plus "(Clone)",
  // which the logs below rely on.
  return Prefab{name, [](Transform* parent) {
                  auto* root = GameObject::Create("root", parent);
                  root->AddComponent<LevelController>();
                  return root;
                }};
}

TEST_F(StartupTest, TheMainMenuBuildsTheCurrentMapAndPlayActivatesIt) {
  content::RegisterScenes();
  engine::SceneManager::LoadScene(content::kGameScene);
  LevelManager* lm = LevelManager::Instance();
  // The templates must be replaced before the first frame, since entering the main menu builds
  // from them.
  lm->tutorialLevel = TestLevel("Tutorial");
  lm->LevelPrefabs = {TestLevel("Level_0_Mexico"), TestLevel("Level_1_Antarctica")};
  std::vector<std::string> log;
  // LevelLoaded comes before the build renames the level and OnBuild after it, so the same level
  // is logged under two names.
  auto a = lm->LevelLoaded.Connect([&](BaseLevel* l) { log.push_back("loaded " + l->name()); });
  auto b = BaseLevel::OnBuild.Connect([&](BaseLevel* l) { log.push_back("built " + l->name()); });
  int starts = 0;
  auto c = engine::Analytics::OnEvent().Connect([&](const engine::AnalyticsEvent& e) {
    if (e.type != engine::AnalyticsEventType::LevelStart) return;
    log.push_back("start " + std::to_string(e.level));
    ++starts;
  });
  // None of this 3000 survives the first frame, which leaves the player with 200.
  CurrencyManager::Instance()->balance = 3000;
  RunFrames(1);
  // A new player is on the tutorial map; its build renames the level to nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded Tutorial(Clone)", "built "}));
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), 200);
  EXPECT_EQ(lm->CurrentLevel->LevelId, -1);
  GameManager::Instance()->OnGameStartState();
  EXPECT_TRUE(lm->CurrentLevel->IsActive);
  EXPECT_EQ(starts, 1);
  log.clear();
  engine::Ref<BaseLevel> old = lm->CurrentLevel;
  // Index 1 picks the second entry of LevelPrefabs and becomes the map id. The level start is
  // logged within the call, without a frame or a start of play in between.
  lm->SetCurrentLevel(1, true);  // travel: built and activated at once
  EXPECT_EQ(log, (std::vector<std::string>{"loaded Level_1_Antarctica(Clone)", "built Antarctica",
                                           "start 1"}));
  EXPECT_EQ(MapData::mapId, 1);
  EXPECT_TRUE(old);  // the old level leaves at the end of the frame
  RunFrames(1);
  EXPECT_FALSE(old);
}

TEST_F(StartupTest, TheMessageBoardShowsItsTextAndStaysUp) {
  GameManager* gm = Boot();
  auto* board = GameObject::Create("MessageBoard");
  auto* label = GameObject::Create("Text", board->transform())->AddComponent<engine::Text>();
  board->SetActive(false);
  gm->MessageBoard = board;
  gm->message = label;
  gm->NewGamePlusMessage();
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(label->text,
            "Thanks for playing, you can restart your game for New Game+ \n New content is "
            "coming soon");
  // Ten seconds, well past the four after which the rank board hides.
  RunFrames(600);
  EXPECT_TRUE(board->activeSelf());  // nothing hides it again
}

TEST_F(StartupTest, EnteringTheMainMenuTwiceBuildsTheLevelTwice) {
  content::RegisterScenes();
  engine::SceneManager::LoadScene(content::kGameScene);
  LevelManager* lm = LevelManager::Instance();
  lm->tutorialLevel = TestLevel("Tutorial");
  int loaded = 0, built = 0;
  auto a = lm->LevelLoaded.Connect([&](BaseLevel*) { ++loaded; });
  auto b = BaseLevel::OnBuild.Connect([&](BaseLevel*) { ++built; });
  RunFrames(1);
  // Also keeps the comparison below meaningful: the old level still exists until the frame ends,
  // so the two addresses cannot coincide through reuse.
  engine::Ref<BaseLevel> first = lm->CurrentLevel;
  // Builds within the call: the counts reach 2 before another frame runs, one build from the first
  // frame and one from here.
  GameManager::Instance()->OnContinue();  // MAIN_MENU again
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(built, 2);
  EXPECT_NE(lm->CurrentLevel.get(), first.get());
  EXPECT_FALSE(lm->CurrentLevel->IsActive);  // built, not activated
  RunFrames(1);
  EXPECT_FALSE(first);  // the old one left at the end of the frame
}

// "Level_0_" has 8 characters and "(Clone)" has 7, so "Tutorial(Clone)", 15 long, leaves nothing.
// In the doubled case, cutting 8 characters once would leave "Level_0_X"; the expected "X" means
// the repeated prefix goes too. A name shorter than the prefix gives an empty string rather than
// failing.
TEST(LevelController, TheBuildRenameKeepsTheZoneName) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Level_0_Mexico(Clone)", "Mexico"},
               {"Level_3_NewYork(Clone)", "NewYork"},
               {"Tutorial(Clone)", ""},
               {"Level_0_Level_0_X(Clone)", "X"},
               {"Short", ""}};
  for (const Case& c : cases) EXPECT_EQ(LevelController::RenameForBuild(c.in), c.out) << c.in;
}

TEST(ExtensionMethods, FlattenAndAlpha) {
  // The flat 2D form carries z in its second component, while the 3D form keeps z in place and
  // zeroes y.
  EXPECT_EQ(ExtensionMethods::XZ_2(engine::Vector3(1, 2, 3)), engine::Vector2(1, 3));
  EXPECT_EQ(ExtensionMethods::XZ_3(engine::Vector3(1, 2, 3)), engine::Vector3(1, 0, 3));
  // A copy, because SetAlpha changes its argument in place.
  engine::Color red = engine::Color::red;
  ExtensionMethods::SetAlpha(red, 0.5f);
  EXPECT_EQ(red, engine::Color(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace game::test
