/*
 * Plays the map screen against a running game: which maps can be travelled to, how a left map is
 * locked for a day, and how coins or a video lift that lock early. Play brings the game to a map
 * and fetches the manager from the HUD; the tests then set the static map data and refresh dates,
 * open the screen and click its buttons. Dates written by hand reach the panels through Init, and
 * the labels and expiry are updated by running frames. One more test covers the zoom buttons.
 */
#include <string>

#include "UiFixture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/map/MapManager.h"
#include "game/map/ZoomController.h"

namespace game::test {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// The game on map `map` in play, with the HUD and its map screen up.
struct MapScreenTest : UiTest {
  // The jump is skipped when the game is already on that map. The manager is read last, from the
  // HUD of the running game.
  void Play(int map) {
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(30);
    if (map != MapData::mapId) LevelManager::Instance()->SetCurrentLevel(map, true);
    RunFrames(2);
    mm = Hud()->mapManager.get();
    ASSERT_NE(mm, nullptr);
  }
  std::string Card(int i, const std::string& rest) {
    return "HUD/MapScreen/MapUI/Box/Scroll/Viewport/Content/Map" + std::to_string(i) + "/" + rest;
  }
  bool Shown(const Ref<GameObject>& go) const { return go && go->activeInHierarchy(); }
  // Reads the panel's own flag, so it also works while the screen around it is closed.
  bool PanelShown(int i) const {
    return mm->RemainingPanels[static_cast<std::size_t>(i)]->activeSelf();
  }
  // Counts the events that match in both name and level; each comparison adds 0 or 1.
  int Sent(const std::string& name, int level) const {
    int n = 0;
    for (const auto& e : analytics_->events) n += e.name == name && e.level == level;
    return n;
  }
  MapManager* mm = nullptr;
};

TEST_F(MapScreenTest, TheScreenOpensReachedMapsMarksTheCurrentOneAndScrollsToIt) {
  // Map 1 must be reached before Play travels there.
  MapData::unlockedMapId = 1;
  Play(1);
  mm->ShowUI(true);
  EXPECT_TRUE(Shown(mm->mapUI));
  EXPECT_TRUE(Shown(mm->travelButtons[0]));
  EXPECT_FALSE(Shown(mm->lockIcons[0]));
  EXPECT_FALSE(Shown(mm->travelButtons[1]));  // here: the mark instead of the button
  EXPECT_TRUE(Shown(mm->youAreHereText[1]));
  for (std::size_t i : {2u, 3u}) {
    EXPECT_FALSE(Shown(mm->travelButtons[i])) << i;
    EXPECT_TRUE(Shown(mm->lockIcons[i])) << i;
  }
  EXPECT_NEAR(mm->scrollRect->verticalNormalizedPosition(), 0.3f, 1e-4f);
  EXPECT_FALSE(Shown(mm->mapTutorial));

  // A map opened while the screen is up shows at once.
  MapData::UnlockMap();
  // ShowUI is not called again, so the unlock itself has to refresh the open screen.
  EXPECT_TRUE(Shown(mm->travelButtons[2]));
  EXPECT_FALSE(Shown(mm->lockIcons[2]));

  // Leaving the spot closes it; the close button does too.
  mm->ShowUI(false);
  EXPECT_FALSE(Shown(mm->mapUI));
  mm->ShowUI(true);
  ButtonAt("HUD/MapScreen/MapUI/Box/CloseButton")->onClick.Invoke();
  EXPECT_FALSE(Shown(mm->mapUI));
}

TEST_F(MapScreenTest, OnTheTutorialTheHintShowsAndTheScrollPositionStays) {
  Play(-1);
  // A value set by hand, so that any scrolling on opening would show.
  mm->scrollRect->set_verticalNormalizedPosition(0.6f);
  mm->ShowUI(true);
  EXPECT_TRUE(Shown(mm->mapTutorial));
  EXPECT_TRUE(Shown(mm->travelButtons[0]));
  EXPECT_NEAR(mm->scrollRect->verticalNormalizedPosition(), 0.6f, 1e-4f);
}

TEST_F(MapScreenTest, LeavingAMapWithMoreThanThreeClearedAreasLocksItForADay) {
  struct Case {
    int32_t clearedBits;
    bool locked;
  };
  Play(0);
  // Three bits are not more than three, four are. The unlocked case runs first, because a lock
  // from the other would still be in force.
  for (const Case& c : {Case{0b111, false}, Case{0b1111, true}}) {
    SCOPED_TRACE(c.clearedBits);
    MapData::area_cleared_bitmask = c.clearedBits;
    mm->ShowUI(true);
    mm->ChangeLevel(0);  // the chosen map is the current one: no travel, but the lock holds
    EXPECT_FALSE(Shown(mm->mapUI));
    EXPECT_EQ(MapData::mapId, 0);
    EXPECT_EQ(PanelShown(0), c.locked);
    EXPECT_EQ(MapManager::IsLocked(0), c.locked);
    if (c.locked) {
      // Exact equality holds only if the clock stands still between ChangeLevel and this line.
      EXPECT_EQ(MapManager::map_00_refresh, DateTime::Now().AddDays(1));
      std::optional<Save> save;
      // The date is read back from storage, so ChangeLevel must have saved it and not just set the
      // static.
      ASSERT_TRUE(SaveLoadManager::Load(save));
      EXPECT_EQ(save->map_00_refresh, MapManager::map_00_refresh);
    }
  }
}

TEST_F(MapScreenTest, TheLabelCountsDownAndThePanelGoesAMinuteBeforeTheEnd) {
  // With a fixed clock the remaining time changes only when the test moves it.
  engine::DateTime::SetClock(engine::Clock::Fixed(DateTime(2026, 12, 22, 10, 0, 0).Ticks()));
  MapData::unlockedMapId = 1;
  Play(0);
  MapData::area_cleared_bitmask = 0b11111;
  mm->ChangeLevel(1);
  ASSERT_EQ(MapData::mapId, 1);
  EXPECT_EQ(MapManager::map_00_refresh, DateTime(2026, 12, 23, 10, 0, 0));
  DateTime::AdvanceClock(TimeSpan::FromSeconds(1));
  mm->ShowUI(true);
  RunFrames(1);
  // One second after leaving, 23:59:59 remain; the label drops the seconds instead of rounding up
  // to 24:00.
  EXPECT_EQ(mm->remainingTimeText[0]->text, "Refresh In: \n 23:59");
  EXPECT_TRUE(PanelShown(0));

  // Exactly one minute is left here and the panel still shows; 1.5 s later, with 58.5 s left, it
  // is gone.
  DateTime::SetClock(engine::Clock::Fixed(DateTime(2026, 12, 23, 9, 59, 0).Ticks()));
  RunFrames(1);
  EXPECT_EQ(mm->remainingTimeText[0]->text, "Refresh In: \n 00:01");
  EXPECT_TRUE(PanelShown(0));
  DateTime::AdvanceClock(TimeSpan::FromMilliseconds(1500));  // 9:59:01.5
  RunFrames(1);
  EXPECT_FALSE(PanelShown(0));
  // The lock ran out: the areas stay cleared.
  EXPECT_EQ(MapData::ClearProgress(0), 5);

  // A panel is rebuilt from the saved dates when the screen initialises.
  MapManager::map_02_refresh = DateTime::Now().AddHours(3);
  // Init brings the panel up straight from the date, before any frame has run.
  mm->Init();
  EXPECT_TRUE(PanelShown(2));
  RunFrames(1);
  EXPECT_TRUE(PanelShown(2));
  EXPECT_FALSE(PanelShown(0));  // back in its last minute, the next frame hides it again
}

TEST_F(MapScreenTest, CoinsRefreshOnlyTheirMapsClearedBitsAndOnlyWithTwentyCoins) {
  MapData::unlockedMapId = 3;
  Play(0);
  MapManager::map_02_refresh = DateTime::Now().AddHours(5);
  mm->Init();
  mm->ShowUI(true);
  // All bits are set, so a bit cleared for the wrong map would be noticed.
  MapData::area_cleared_bitmask = static_cast<int32_t>(0xFFFFFFFFu);
  engine::Button* coins = ButtonAt(Card(2, "RemainingPanel/CoinButton"));
  ASSERT_NE(coins, nullptr);

  // One coin short of the price: the click must change neither coins, panel nor bits.
  Money()->Gain(19, CurrencyType::Coin);
  coins->onClick.Invoke();
  EXPECT_EQ(Money()->BalanceCoin(), 19);
  EXPECT_TRUE(PanelShown(2));
  EXPECT_EQ(MapData::area_cleared_bitmask, static_cast<int32_t>(0xFFFFFFFFu));

  Money()->Gain(6, CurrencyType::Coin);
  coins->onClick.Invoke();
  // 19 + 6 = 25 coins, less the 20 of the refresh.
  EXPECT_EQ(Money()->BalanceCoin(), 5);
  EXPECT_FALSE(PanelShown(2));
  // Each map has eight bits of the mask, starting at 8 times its number: map 2 owns bits 16 to 23,
  // and only those become zero.
  EXPECT_EQ(static_cast<uint32_t>(MapData::area_cleared_bitmask), 0xFF00FFFFu);
  // The refresh date moves a day into the past, which is what ends the lock.
  EXPECT_EQ(MapManager::map_02_refresh, DateTime::Now().AddDays(-1));
  EXPECT_FALSE(MapManager::IsLocked(2));
}

TEST_F(MapScreenTest, TheVideoRefreshIsReportedWhateverItsOutcomeAndPaysOnlyWhenWatched) {
  Play(0);
  MapManager::map_01_refresh = DateTime::Now().AddHours(5);
  mm->Init();
  // Exactly the byte of map 1, so a refresh leaves the mask at 0.
  MapData::area_cleared_bitmask = 0xFF00;
  mm->ShowUI(true);
  engine::Button* video = ButtonAt(Card(1, "RemainingPanel/VideoButton"));
  ASSERT_NE(video, nullptr);

  video->onClick.Invoke();
  EXPECT_EQ(Sent("RW_UnlockMap", 1), 1);  // sent at the request
  // A skipped video leaves panel and bits alone, although its request has been counted.
  ads_->Deliver(engine::RewardedResult::Skipped);
  EXPECT_TRUE(PanelShown(1));
  EXPECT_EQ(MapData::area_cleared_bitmask, 0xFF00);

  video->onClick.Invoke();
  EXPECT_EQ(Sent("RW_UnlockMap", 1), 2);
  // Answers the second request; only this outcome refreshes the map.
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_FALSE(PanelShown(1));
  EXPECT_EQ(MapData::area_cleared_bitmask, 0);
}

TEST_F(MapScreenTest, ZoomingOutRaisesTheLevelsWideCameraAndALevelChangeResetsTheButtons) {
  Play(0);
  ZoomController* zoom = FindObjectOfType<ZoomController>();
  ASSERT_NE(zoom, nullptr);
  ButtonAt("HUD/Zoom/ZoomOutButton")->onClick.Invoke();
  ASSERT_NE(zoom->camera(), nullptr);
  EXPECT_EQ(zoom->camera()->priority, ZoomController::kZoomedOutPriority);
  EXPECT_FALSE(zoom->zoomOutButton->activeSelf());
  EXPECT_TRUE(zoom->zoomInButton->activeSelf());
  ButtonAt("HUD/Zoom/ZoomInButton")->onClick.Invoke();
  EXPECT_EQ(zoom->camera()->priority, 0);
  EXPECT_TRUE(zoom->zoomOutButton->activeSelf());

  // Zooms out again so that the level change has a state to reset.
  zoom->ZoomOut();
  MapData::unlockedMapId = 1;
  LevelManager::Instance()->SetCurrentLevel(1, true);
  EXPECT_TRUE(zoom->zoomOutButton->activeSelf());
  EXPECT_FALSE(zoom->zoomInButton->activeSelf());
}

}  // namespace
}  // namespace game::test
