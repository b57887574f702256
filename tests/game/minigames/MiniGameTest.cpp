/*
 * Plays mini-game visits from the boat's entry zone to the way back: an entry is paid with coins
 * or a video, the scene loads, a tap starts play, the stop credits the earnings and the exit
 * restores the main scene. Coins, cash and analytics events are compared before and after, as they
 * are what a visit leaves behind. What a call does at once is checked before another frame runs,
 * while loads, countdowns and delays are stepped through with RunFrames and Seconds. Helpers that
 * go through Game() need the mini-game scene loaded, so they come after the frames that follow an
 * entry.
 */
#include "MiniGameFixture.h"
#include "engine/sdk/MemoryRemoteConfig.h"

namespace game::test {
namespace {

TEST_F(MiniGameTest, MapsHaveTheClawMachineZoneAndTheTutorialNone) {
  ASSERT_NE(Zone(), nullptr);
  EXPECT_EQ(Zone()->SceneIndex(), kClaw);
  EXPECT_EQ(Zone()->minigameCost, 10);
  // A kind whose scene is not in this build has no zone.
  EXPECT_EQ(engine::FindObjectsOfType<MiniGames>(true).size(), RegisteredKinds());
  LevelManager::Instance()->SetCurrentLevel(-1, true);
  RunFrames(2);
  // The search includes inactive objects, so an empty result means no zone was built at all, not
  // that zones are hidden.
  EXPECT_TRUE(engine::FindObjectsOfType<MiniGames>(true).empty());
}

TEST_F(MiniGameTest, TheRemoteSwitchHidesTheZonesOnTheNextLevelBuild) {
  auto remote = std::make_unique<engine::MemoryRemoteConfig>();
  remote->SetBool("_Minigame", false);
  engine::RemoteConfig::Set(std::move(remote));
  // The fixture has already built map 0 with the zones on, so the level is built again for the
  // switch to be read.
  LevelManager::Instance()->SetCurrentLevel(0, true);
  RunFrames(2);
  EXPECT_TRUE(engine::FindObjectsOfType<MiniGames>().empty());
  // Counting inactive objects too finds the full set: the zones are still built, only switched
  // off.
  EXPECT_EQ(engine::FindObjectsOfType<MiniGames>(true).size(), RegisteredKinds());
}

TEST_F(MiniGameTest, WithoutEnoughCoinsTheCoinButtonIsOffAndTheVideoStillEntersForFree) {
  SetCoins(5);
  MiniGames* zone = Zone();
  zone->OnTriggerEnter(BoatZone());
  EXPECT_TRUE(zone->popupShown());
  EXPECT_FALSE(zone->coinButton->interactable());
  // Pressed anyway (the button swallows it, the call is made here): the alert, no spend.
  zone->PlayWithCoin();
  EXPECT_FALSE(Mgr()->inMiniGame);
  EXPECT_TRUE(Mgr()->notEnoughCoinAlertUI->activeSelf());
  EXPECT_EQ(Money()->BalanceCoin(), 5);
  // The alert goes away by itself; 3.1 s is 186 frames.
  Seconds(3.1f);
  EXPECT_FALSE(Mgr()->notEnoughCoinAlertUI->activeSelf());

  zone->OnTriggerEnter(BoatZone());
  zone->PlayWithAd();
  EXPECT_FALSE(Mgr()->inMiniGame);  // not before the video has paid
  ads_->Deliver(engine::RewardedResult::Finished);
  EXPECT_TRUE(Mgr()->inMiniGame);
  // Still the 5 coins from the start, though the zone costs 10: the video's entry is free.
  EXPECT_EQ(Money()->BalanceCoin(), 5);
  EXPECT_EQ(Events("RW_GameMachine_MiniGame_Enter"), 1);
  EXPECT_EQ(Events("GameMachine_MiniGame_Enter"), 0);
}

TEST_F(MiniGameTest, AFailedVideoEntersNothing) {
  SetCoins(0);
  Zone()->OnTriggerEnter(BoatZone());
  Zone()->PlayWithAd();
  ads_->Deliver(engine::RewardedResult::Failed);
  RunFrames(3);
  EXPECT_FALSE(Mgr()->inMiniGame);
  EXPECT_EQ(Events("RW_GameMachine_MiniGame_Enter"), 0);
}

TEST_F(MiniGameTest, ASecondEntryWhileOneIsUnderWayIsIgnored) {
  SetCoins(50);
  Mgr()->MiniGameScene(kClaw, 10, false);
  Mgr()->MiniGameScene(kClaw, 10, false);
  // All three calls come before any frame runs, so the first must block the others at once and not
  // when its scene has loaded. One charge is left, 50 - 10 = 40, and the free entry is dropped
  // without an event of its own.
  Mgr()->MiniGameScene(kClaw, 10, true);
  RunFrames(3);
  EXPECT_EQ(Money()->BalanceCoin(), 40);
  EXPECT_EQ(Events("GameMachine_MiniGame_Enter"), 1);
  EXPECT_EQ(Events("RW_GameMachine_MiniGame_Enter"), 0);
  EXPECT_EQ(engine::FindObjectsOfType<MiniGameMachine>().size(), 1u);
}

TEST_F(MiniGameTest, AnEntryToASceneThisBuildLacksSpendsNothing) {
  SetCoins(50);
  Mgr()->MiniGameScene(3, 10, false);
  RunFrames(3);
  EXPECT_FALSE(Mgr()->inMiniGame);
  EXPECT_FALSE(Mgr()->entered);
  EXPECT_EQ(Money()->BalanceCoin(), 50);
}

// While the mini-game runs nothing of the sea ticks; leaving brings it back as it was.
TEST_F(MiniGameTest, TheMainSceneIsSwitchedOffWhileInsideAndComesBackWhole) {
  PlayerShip* ship = Ship();
  TrashController* hold = ship->GetComponent<TrashController>();
  int ended = 0;
  engine::Connection c = MinigameManager::OnMiniGameEnd.Connect([&] { ++ended; });
  Seconds(3);  // the boat takes in the pieces it starts among

  SetCoins(50);
  Mgr()->MiniGameScene(kClaw, 10, false);
  EXPECT_TRUE(Mgr()->inMiniGame);
  EXPECT_TRUE(AdManager::miniGameRunning());
  EXPECT_TRUE(MainRootsActive());  // until the load completes
  RunFrames(3);
  EXPECT_FALSE(MainRootsActive());
  // The snapshot is taken once the roots are off, so later differences can only come from
  // something that ticked during the game or changed on the way back. The spawn managers are
  // inactive by now, hence the search with true.
  const Vector3 at = ship->transform()->position();
  const int load = hold->trashCounter;
  std::vector<int> counts;
  for (SpawnManager* s : engine::FindObjectsOfType<SpawnManager>(true))
    counts.push_back(s->currentTrashOnThisArea);
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), Mgr()->miniGameScene());
  // The manager has to outlive the switch-off to run the way back, so it cannot sit under one of
  // the main scene's roots.
  EXPECT_TRUE(MinigameManager::Registered()->gameObject()->activeInHierarchy());
  Seconds(5);
  EXPECT_EQ(ship->transform()->position(), at);
  Tap();
  Game()->StopMiniGame();
  Seconds(2.1f);
  ASSERT_TRUE(Game()->_endCanvas->noThanksButton->activeSelf());
  Game()->_endCanvas->noThanksButton->GetComponent<engine::Button>()->onClick.Invoke();
  // The flags fall within the click itself; the scene change needs the frames run below.
  EXPECT_FALSE(Mgr()->inMiniGame);
  EXPECT_FALSE(AdManager::miniGameRunning());
  RunFrames(3);
  EXPECT_TRUE(MainRootsActive());
  // Inactive objects are searched as well, so the mini-game is gone and not merely switched off.
  EXPECT_EQ(engine::FindObjectOfType<MiniGame>(true), nullptr);
  EXPECT_EQ(ship->transform()->position(), at);
  EXPECT_EQ(hold->trashCounter, load);
  std::vector<int> after;
  for (SpawnManager* s : engine::FindObjectsOfType<SpawnManager>(true))
    after.push_back(s->currentTrashOnThisArea);
  EXPECT_EQ(after, counts);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Events("GameMachine_MiniGame_Exit"), 1);
}

TEST_F(MiniGameTest, TheExitEventCarriesTheVideoPrefixOnlyAfterAClaimedVideo) {
  struct Case {
    bool fromAd;
    const char* name;
  };
  for (const Case& k :
       {Case{true, "RW_GameMachine_MiniGame_Exit"}, Case{false, "GameMachine_MiniGame_Exit"}}) {
    SCOPED_TRACE(k.name);
    // Both rounds pay their entry with coins, so the prefix can only come from the argument given
    // on leaving.
    EnterWithCoins();
    Game()->_menuCanvas->GoBackToMainScene(k.fromAd);
    RunFrames(3);
    EXPECT_EQ(Events(k.name), 1);
    // Events() counts over the whole list, so the second round needs an empty one.
    analytics_->events.clear();
  }
}

TEST_F(MiniGameTest, NoTimerShowsNoCountdownAndOnlyTheGameEndsIt) {
  EnterWithCoins();
  Game()->noTimer = true;
  Tap();
  EXPECT_TRUE(Game()->_started);
  EXPECT_FALSE(Game()->_timer->gameObject()->activeSelf());
  // Longer than the countdown, which ends a game after about 30 s.
  Seconds(40);
  EXPECT_FALSE(Game()->stopped());
  // The claw machine ends by its ducks.
  for (int i = 0; i < 5; ++i) FindObjectOfType<DuckUI>()->DestroyOneDuck();
  // No frame runs after the fifth duck, so the stop happens inside that last call.
  EXPECT_TRUE(Game()->stopped());
}

TEST_F(MiniGameTest, TheCountdownStopsTheGame) {
  EnterWithCoins();
  Tap();
  EXPECT_TRUE(Game()->_timer->timerCounting);
  // The two waits bracket the countdown: still running after 29.5 s, over by 30.5 s.
  Seconds(29.5f);
  EXPECT_FALSE(Game()->stopped());
  Seconds(1);
  EXPECT_TRUE(Game()->stopped());
  EXPECT_TRUE(Game()->_endCanvas->gameObject()->activeSelf());
  EXPECT_FALSE(Game()->_menuCanvas->gameObject()->activeSelf());
  EXPECT_EQ(engine::Haptics::PlayCount(engine::HapticType::Success), 1u);
}

TEST_F(MiniGameTest, EarningsOfZeroCreditNothingAndShowZero) {
  EnterWithCoins();
  const int32_t cash = Money()->Balance();
  int changes = 0;
  // Counting the transactions also catches a credit of 0, which comparing balances would miss.
  engine::Connection c = CurrencyManager::Transaction.Connect(
      [&](int32_t, CurrencyType t) { changes += t == CurrencyType::Cash; });
  Tap();
  Game()->StopMiniGame();
  EXPECT_EQ(Balance()->earned(), 0);
  EXPECT_EQ(Game()->_endCanvas->balance->text, "0");
  EXPECT_EQ(Money()->Balance(), cash);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Gauge()->totalMoney, 0);
}

TEST_F(MiniGameTest, BillsAfterTheStopAddOneEachToTheFigureAndTheCash) {
  EnterWithCoins();
  const int32_t cash = Money()->Balance();
  Tap();
  Balance()->IncreaseBalance(7);
  Game()->StopMiniGame();
  EXPECT_EQ(Money()->Balance(), cash + 7);
  // The stop has credited the 7 in one go. From here each bill goes straight to the label and the
  // cash, 7 + 1 + 1 = 9, with no frame needed.
  Balance()->IncreaseBalance(1);
  Balance()->IncreaseBalance(1);
  EXPECT_EQ(Game()->_endCanvas->balance->text, "9");
  EXPECT_EQ(Money()->Balance(), cash + 9);
}

TEST_F(MiniGameTest, TheNoThanksButtonShowsTwoSecondsAfterTheEndPanel) {
  EnterWithCoins();
  Tap();
  Game()->StopMiniGame();
  MiniGameEnd* end = Game()->_endCanvas.get();
  Seconds(1.9f);
  EXPECT_FALSE(end->noThanksButton->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(end->noThanksButton->activeSelf());
  end->DisableNoThanksButton();
  EXPECT_FALSE(end->noThanksButton->activeSelf());
  end->ForceActivateNoThanksButton();
  EXPECT_TRUE(end->noThanksButton->activeSelf());
}

TEST_F(MiniGameTest, TheMultiplierZonesFollowTheArrowsDistanceFromTheMiddle) {
  struct Case {
    float t;
    int m;
  };
  // The distance is taken from 0.5 and works alike on both sides: 0.6 is 0.1 away and still gives
  // 5, 0.625 and 0.37 are 0.125 and 0.13 away and give 4, 0.2 and 0.14 give 3, 0.09 is 0.41 away
  // and gives 2.
  for (Case k : {Case{0.5f, 5}, Case{0.0f, 2}, Case{1.0f, 2}, Case{0.37f, 4}, Case{0.625f, 4},
                 Case{0.14f, 3}, Case{0.2f, 3}, Case{0.09f, 2}, Case{0.6f, 5}})
    EXPECT_EQ(AdMiniGame::ZoneMultiplier(k.t), k.m) << k.t;
}

// Earnings, multiplier 2 at the arc's end: the top-up credits earnings + 1 in all, and
// the balance never goes below what the stop left.
TEST_F(MiniGameTest, AClaimedDoubleTopsUpByTheEarningsPlusOneWithoutADip) {
  for (int32_t earned : {0, 10}) {
    SCOPED_TRACE(earned);
    EnterWithCoins();
    Tap();
    Balance()->_balanceInt += earned;
    Game()->StopMiniGame();
    const int32_t afterStop = Money()->Balance();
    AdMiniGame* gauge = Gauge();
    // The arrow's own movement is ended first, or it could carry the arrow off 0 before the labels
    // are read.
    gauge->_tweener.Kill();
    gauge->SetArrowPosition(0.0f);
    RunFrames(1);
    EXPECT_EQ(gauge->multiplier->text, "x2");
    EXPECT_EQ(gauge->money->text, "+" + std::to_string(2 * earned));
    gauge->Claim();
    gauge->Claim();  // a second press is ignored
    Seconds(1.1f);
    // Followed at each transaction, so a withdrawal made good within the same frame would still
    // show.
    int32_t lowest = Money()->Balance();
    engine::Connection c = CurrencyManager::Transaction.Connect(
        [&](int32_t, CurrencyType) { lowest = std::min(lowest, Money()->Balance()); });
    ads_->Deliver(engine::RewardedResult::Finished);
    Seconds(1.9f);
    // With 10 earned the stop has paid 10 and the label reads +20, but the claim adds 11, for 21
    // in all. With 0 earned it still adds 1.
    EXPECT_EQ(Money()->Balance(), afterStop + earned + 1);
    EXPECT_GE(lowest, afterStop);
    EXPECT_TRUE(Mgr()->inMiniGame);
    // The exit after a paid video falls between 1.9 s and 2.1 s after its result.
    Seconds(0.2f);
    RunFrames(3);
    EXPECT_FALSE(Mgr()->inMiniGame);
    EXPECT_EQ(Events("RW_GameMachine_MiniGame_Exit"), 1);
    analytics_->events.clear();
  }
}

TEST_F(MiniGameTest, NoNoThanksAfterAClaimEvenWhenItsDelayEndsLater) {
  EnterWithCoins();
  Tap();
  Game()->StopMiniGame();
  RunFrames(2);
  Gauge()->Claim();
  // Past the button's two seconds, which were still running at the claim. No video result is
  // delivered, so the end panel is still there to look at.
  Seconds(2.5f);
  EXPECT_FALSE(Game()->_endCanvas->noThanksButton->activeSelf());
}

TEST_F(MiniGameTest, AFailedClaimLeavesAtOnceWithThePlainEarnings) {
  EnterWithCoins();
  Tap();
  Balance()->_balanceInt += 12;
  Game()->StopMiniGame();
  const int32_t cash = Money()->Balance();
  Gauge()->Claim();
  Seconds(1.1f);
  ads_->Deliver(engine::RewardedResult::Failed);
  // A failed video has no closing delay: two frames are enough to be out.
  RunFrames(2);
  EXPECT_FALSE(Mgr()->inMiniGame);
  // The 12 were credited by the stop, before this figure was read, so leaving neither adds to them
  // nor takes them back.
  EXPECT_EQ(Money()->Balance(), cash);
  EXPECT_EQ(Events("GameMachine_MiniGame_Exit"), 1);
  EXPECT_EQ(Events("RW_GameMachine_MiniGame_Exit"), 0);
}

// A sale still paying out runs in the main scene; an entry would cut it off halfway.
TEST_F(MiniGameTest, NoEntryIsTakenWhileTheLastSaleIsStillPayingOut) {
  SetCoins(50);
  TrashController* hold = Ship()->GetComponent<TrashController>();
  hold->_inEmptyTrash = true;
  Zone()->OnTriggerEnter(BoatZone());
  EXPECT_FALSE(Zone()->coinButton->interactable());
  EXPECT_FALSE(Zone()->videoButton->interactable());
  // Both ways in are tried past the disabled buttons, so the refusal must also hold in the calls
  // themselves.
  Mgr()->MiniGameScene(kClaw, 10, false);
  Zone()->PlayWithAd();
  RunFrames(3);
  EXPECT_FALSE(Mgr()->inMiniGame);
  EXPECT_EQ(Money()->BalanceCoin(), 50);
  hold->_inEmptyTrash = false;
  // The boat does not enter the zone again: the open popup notices by itself that the sale is
  // over.
  Seconds(0.3f);
  EXPECT_TRUE(Zone()->coinButton->interactable());
  EXPECT_TRUE(Zone()->videoButton->interactable());
}

// A root of the main scene that something else took over meanwhile (the pool parks
// pieces under its own root) is not switched back on.
TEST_F(MiniGameTest, ARootTakenOverDuringTheGameIsNotSwitchedBackOn) {
  engine::GameObject* stray = engine::GameObject::Create("Stray");
  engine::GameObject* keeper = engine::GameObject::Create("Keeper");
  // Keeps the new parent out of the main scene's roots, so it is not switched off along with them.
  engine::DontDestroyOnLoad(keeper);
  EnterWithCoins();
  EXPECT_FALSE(stray->activeSelf());
  // Moved while switched off, it is no longer a root when the main scene comes back.
  stray->transform()->SetParent(keeper->transform(), false);
  Game()->_menuCanvas->GoBackToMainScene(false);
  RunFrames(3);
  EXPECT_TRUE(MainRootsActive());
  // activeSelf reads the object's own flag, so the active parent does not hide the result.
  EXPECT_FALSE(stray->activeSelf());
}

}  // namespace
}  // namespace game::test
