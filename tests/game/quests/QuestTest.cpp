/*
 * Runs the daily quest panel on small pools and checks which quests are drawn, when a set is
 * replaced, how game events count towards a row and how a claim pays. Build makes the panel
 * together with the money spawner it needs, and Restart rebuilds it from disk, so only what was
 * really saved survives. Progress comes from raising the game's static events directly, without
 * playing. The clock is set by hand, because a set's life turns on midnight and the minute before
 * it. The last tests read quest pools from JSON instead.
 */
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "../GameFixture.h"
#include "content/Quests.h"
#include "content/UiBuild.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/drones/Rent.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/map/Animals.h"
#include "game/map/Collectible.h"
#include "game/minigames/GarbageTruck.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"
#include "game/minigames/WreckMiniGame.h"
#include "game/quests/DailyQuestPanel.h"
#include "game/quests/QuestInfo.h"

namespace game::test {
namespace {

using content::Rect;
using Type = QuestSO::QuestType;
using Zones = QuestSO::MapZones;

// Unless told otherwise a quest pays 10 in cash, counts in all zones and names no helper. The
// helper is the model name that a SellType quest asks for.
std::shared_ptr<QuestSO> Def(Type type, int32_t count, int32_t reward = 10,
                             CurrencyType currency = CurrencyType::Cash, Zones zones = Zones::All,
                             std::string helper = "") {
  auto q = std::make_shared<QuestSO>();
  q->Description = QuestSO::TypeName(type);
  q->questType = type;
  q->Count = count;
  q->Reward = reward;
  q->currencyType = currency;
  q->CityLimitations = zones;
  q->Helper = std::move(helper);
  return q;
}

// A pool of `n` Sell quests whose counts are 100 + their index, so a row's count tells
// which definition it shows.
std::vector<std::shared_ptr<QuestSO>> SellPool(int n) {
  std::vector<std::shared_ptr<QuestSO>> pool;
  for (int i = 0; i < n; ++i) pool.push_back(Def(Type::Sell, 100 + i));
  return pool;
}

// The HUD's quest panel as the game builds it, over a money spawner with its icon pools,
// on a pool of the test's choosing. A "restart" tears the world down and reads the
// key-value store and the save file back from disk.
struct QuestTest : GameTest {
  DailyQuestPanel* panel = nullptr;
  UIMoneySpawner* spawner = nullptr;

  void Build(std::vector<std::shared_ptr<QuestSO>> pool) {
    // The currency manager is asked for before any widget is built, so that claims have balances
    // to pay into.
    CurrencyManager::Instance();
    GameObject* canvas = content::MakeCanvas("GameCanvas");
    GameObject* hud = content::MakeWidget("HUD", canvas->transform(), Rect::Stretch());
    GameObject* flyer = content::MakeWidget("MoneySpawner", hud->transform(), Rect::Stretch());
    spawner = flyer->AddComponent<UIMoneySpawner>();
    // Makes one pool of 30 hidden icons and returns their parent. Cash and coins get a pool each,
    // and the claim test counts how many icons of the coin pool are active at once.
    auto icons = [&](const char* name) {
      Transform* parent =
          content::MakeWidget(name, flyer->transform(), Rect::Stretch())->transform();
      for (int i = 0; i < 30; ++i)
        content::MakeImage("Icon", parent, Rect::At({0.5f, 0.5f}, {0, 0}, {90, 90}),
                           engine::Color::white, "coin")
            ->gameObject()
            ->SetActive(false);
      return parent;
    };
    spawner->poolParent = icons("CashIcons");
    spawner->coinPoolParent = icons("CoinIcons");
    spawner->endTargetTransform = hud->transform();
    spawner->endCoinTargetTransform = hud->transform();
    panel = content::BuildQuestPanel(hud->transform(), spawner);
    // The test's pool replaces the panel's own before the first frame and Init, since the set is
    // drawn or restored from whatever the pool holds then.
    panel->quests = std::move(pool);
    RunFrames(1);
    panel->Init();
  }
  void Restart(std::vector<std::shared_ptr<QuestSO>> pool) {
    // The old world goes first, then the data in memory, and the store is reopened from its file
    // before Build. A value set in the store but not yet written to disk is therefore lost here,
    // as in a real restart.
    engine::World::Get().Reset(true);
    GameData::Reset();
    engine::Prefs().Open(dir_ / "prefs.json");
    Build(std::move(pool));
  }
  QuestInfo& Row(int i) { return *panel->questInfos[static_cast<std::size_t>(i)].get(); }
  std::vector<int32_t> Counts() {
    std::vector<int32_t> out;
    for (auto& r : panel->questInfos) out.push_back(r->neededCount);
    return out;
  }
  void SetTime(int y, int mo, int d, int h, int mi) {
    // The clock is fixed and does not advance while frames run, so a test stays within its minute
    // until it calls this again.
    engine::DateTime::SetClock(engine::Clock::Fixed(engine::DateTime(y, mo, d, h, mi, 0).Ticks()));
  }
  void Open() {
    panel->DailyQuestButton->onClick.Invoke();
    RunFrames(1);
  }
  std::string Label(int i) { return Row(i).ProgressText->text; }
};

TEST_F(QuestTest, TheFirstStartDrawsAndTheSameDayRestoresUntilMidnightDrawsAgain) {
  Build(SellPool(12));  // the fixture's clock: 2026-12-22 15:30
  ASSERT_TRUE(SaveLoadManager::Exists()) << "the first start writes the save file";
  // The stored time is when the set expires, which is the next midnight, and not when it was
  // drawn.
  EXPECT_EQ(DailyQuestPanel::DailyQuestTime.Ticks(), engine::DateTime(2026, 12, 23).Ticks());
  const std::vector<int32_t> drawn = Counts();
  for (int i = 0; i < 3; ++i) {
    // A row is stored as its position in the pool. SellPool's counts start at 100, so a row that
    // needs 104 must be stored as 4.
    EXPECT_EQ(engine::Prefs().GetInt(DailyQuestPanel::KeyId(i), -1), drawn[i] - 100);
    EXPECT_EQ(engine::Prefs().GetInt(Row(i).KeyClaim(), -1), 0);
  }
  EXPECT_NE(drawn[0], drawn[1]);

  // Progress, a claim, then a start later the same day.
  for (int k = 0; k < drawn[0]; ++k) TrashController::OnSell.Invoke(nullptr);
  // All three rows are Sell quests without a zone limit, so one sale counts on every unfinished
  // row. Row 1 thus gathers progress of its own to restore.
  for (int k = 0; k < 7; ++k) TrashController::OnSell.Invoke(nullptr);  // row 0 is done
  ASSERT_TRUE(Row(0).claimable());
  Row(0).ClaimButton->onClick.Invoke();
  Open();  // opening the panel writes the progress
  const int32_t row1 = Row(1).currentCount;
  // The time is moved before the restart because the new panel compares it with the stored expiry.
  // 23:00 is still outside the last minute, which would draw a new set.
  SetTime(2026, 12, 22, 23, 0);
  Restart(SellPool(12));
  EXPECT_EQ(Counts(), drawn);
  EXPECT_TRUE(Row(0).claimed());
  EXPECT_FALSE(Row(0).claimable());
  EXPECT_TRUE(Row(0).Claimed->activeSelf());
  EXPECT_EQ(Row(1).currentCount, row1);
  EXPECT_GT(row1, 0);

  // After midnight: a new set with nothing counted or claimed.
  SetTime(2026, 12, 23, 0, 5);
  Restart(SellPool(12));
  EXPECT_EQ(DailyQuestPanel::DailyQuestTime.Ticks(), engine::DateTime(2026, 12, 24).Ticks());
  for (int i = 0; i < 3; ++i) {
    // The stored progress is checked below as well as the row's own count, since an old value left
    // in the store would come back at the next restart.
    EXPECT_EQ(Row(i).currentCount, 0);
    EXPECT_FALSE(Row(i).claimed());
    EXPECT_EQ(engine::Prefs().GetInt(Row(i).KeyInt(), -1), 0);
  }
}

TEST_F(QuestTest, EachRowStepsOneToFourOnModuloThePool) {
  // Found by trying seeds: the stream that puts row 0 on index 3 and steps by 4.
  for (uint32_t seed = 1; seed < 10000; ++seed) {
    // Repeats the panel's first two random calls in their order, the start index and then the
    // step. The upper bound is exclusive, so the step is 1 to 4 in a pool of 5.
    engine::Random::InitState(seed);
    const int first = engine::Random::Range(0, 5);
    const int step = engine::Random::Range(1, 5);
    if (first != 3 || step != 4) continue;
    // The trial above used up two numbers, so the stream is wound back for the panel. The match
    // also relies on nothing in Build taking a random number before the draw.
    engine::Random::InitState(seed);
    Build(SellPool(5));
    EXPECT_EQ(panel->RowIndices()[0], 3);
    // The step wraps round the end of the pool: (3 + 4) % 5 = 2.
    EXPECT_EQ(panel->RowIndices()[1], 2);
    return;
  }
  FAIL() << "no seed gives that draw";
}

TEST_F(QuestTest, ConsecutiveRowsNeverShowTheSameDefinition) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random::InitState(seed);
    engine::World::Get().Reset(true);
    Build(SellPool(5));
    const std::vector<int> r = panel->RowIndices();
    ASSERT_EQ(r.size(), 3u);
    for (std::size_t i = 1; i < r.size(); ++i) {
      // Adding 5 keeps the difference from going negative: index 3 followed by 2 gives (2 - 3 + 5)
      // % 5 = 4. A result of 0 would mean the same quest twice running. Rows 0 and 2 are not
      // compared, because two steps such as 4 and 1 may lead back to the first index.
      const int step = (r[i] - r[i - 1] + 5) % 5;
      EXPECT_GE(step, 1);
      EXPECT_LE(step, 4);
    }
  }
}

TEST_F(QuestTest, TheLastMinuteRedrawsOnceAndShowsTheLock) {
  SetTime(2026, 12, 22, 23, 58);
  Build(SellPool(12));
  Open();
  // The label counts down to 23:59 and not to midnight, so at 23:58 one minute is left, and at
  // 00:00 it starts again from 23:59.
  EXPECT_EQ(panel->RemainingTime->text, "00:01");
  EXPECT_FALSE(panel->Lock->gameObject()->activeSelf());
  const int draws = panel->draws();

  SetTime(2026, 12, 22, 23, 59);
  // Several frames pass within the minute, so a redraw made on every frame would show as more than
  // one.
  RunFrames(3);
  EXPECT_EQ(panel->draws(), draws + 1);
  EXPECT_TRUE(panel->Lock->gameObject()->activeSelf());

  SetTime(2026, 12, 23, 0, 0);
  RunFrames(1);
  EXPECT_FALSE(panel->Lock->gameObject()->activeSelf());
  EXPECT_EQ(panel->RemainingTime->text, "23:59");
  // Midnight itself draws nothing, as the last minute has already dealt the set for the new day.
  EXPECT_EQ(panel->draws(), draws + 1);
}

TEST_F(QuestTest, AClockTurnedBackDealsNoSecondRewardAndKeepsTheDaysProgress) {
  SetTime(2026, 12, 22, 23, 58);
  // With a single definition every row shows the same quest and a redraw brings it back, so only
  // the claim state can stop a second payment.
  Build({Def(Type::EarnCoin, 1, 5, CurrencyType::Coin)});
  Open();
  Coin::OnCoinCollect.Invoke();
  ASSERT_TRUE(Row(0).claimable());
  Row(0).ClaimButton->onClick.Invoke();
  Row(0).ClaimButton->onClick.Invoke();
  EXPECT_EQ(CurrencyManager::Instance()->BalanceCoin(), 5) << "a second click pays nothing";

  // Back and forth across the last minute: the set that expires tonight was drawn at
  // the start; the minute redraws it once.
  SetTime(2026, 12, 22, 23, 59);
  RunFrames(2);
  // Taken after the last minute has made its one redraw; from here on the number must stay as it
  // is.
  const int draws = panel->draws();
  SetTime(2026, 12, 22, 23, 58);
  RunFrames(2);
  SetTime(2026, 12, 22, 23, 59);
  RunFrames(2);
  EXPECT_EQ(panel->draws(), draws);

  // A day earlier, across its last minute and a restart: nothing is drawn again, the
  // claim stays claimed.
  Coin::OnCoinCollect.Invoke();
  // The redrawn set is open again, so the coin just collected completes its first row. This second
  // claim is the one that has to outlive the date changes and the restart below.
  Row(0).ClaimButton->onClick.Invoke();
  SetTime(2026, 12, 21, 23, 59);
  RunFrames(2);
  EXPECT_EQ(panel->draws(), draws);
  Restart({Def(Type::EarnCoin, 1, 5, CurrencyType::Coin)});
  // The number of draws belongs to the panel and starts at 0 in the rebuilt one, so 0 means that
  // the stored set was taken over whole.
  EXPECT_EQ(panel->draws(), 0) << "a set that has not expired is restored";
  EXPECT_TRUE(Row(0).claimed()) << "the claim reached the disk at once";
  const int32_t coins = CurrencyManager::Instance()->BalanceCoin();
  Row(0).ClaimButton->onClick.Invoke();
  EXPECT_EQ(CurrencyManager::Instance()->BalanceCoin(), coins);
}

TEST_F(QuestTest, SalesCountOnlyInTheAllowedZonesAndOfTheNamedModel) {
  Build({Def(Type::Sell, 1)});
  QuestInfo* zone = &Row(0);
  QuestInfo* model = &Row(1);
  // The rows are given their quests by hand in place of the drawn ones. A need of 50 keeps both
  // from completing within the five cases, since a complete row stops counting.
  zone->Init(*Def(Type::Sell, 50, 10, CurrencyType::Cash, Zones::Mexico));
  model->Init(*Def(Type::SellType, 50, 10, CurrencyType::Cash, Zones::All, "Bottle"));
  Row(2).Init(*Def(Type::Travel, 5));

  GameObject* pieceObject = GameObject::Create("Piece");
  auto* piece = pieceObject->AddComponent<Collectible>();
  GameObject* bottle = GameObject::Create("Bottle", pieceObject->transform());
  GameObject* can = GameObject::Create("Can", pieceObject->transform());

  struct Case {
    const char* level;
    GameObject* model;
    int zoneCounts, modelCounts;
  };
  const Case cases[] = {
      {"Antarctica", bottle, 0, 1},  // another zone
      {"Mexico", bottle, 1, 1},
      {"Mexico", can, 1, 0},        // another model
      {"Tutorial", nullptr, 1, 0},  // no zone: every limit passes; no model, no helper match
      {"", can, 1, 0},
  };
  for (const Case& c : cases) {
    GameObject* levelObject = GameObject::Create(c.level);
    auto* level = levelObject->AddComponent<BaseLevel>();
    level->Build();
    piece->Model = c.model;
    // Counts add up over the cases, so each case is judged by its own difference.
    const int32_t z = zone->currentCount, m = model->currentCount;
    TrashController::OnSell.Invoke(piece);
    EXPECT_EQ(zone->currentCount - z, c.zoneCounts) << c.level;
    EXPECT_EQ(model->currentCount - m, c.modelCounts) << c.level;
    // The level is unloaded and given a frame to go, so that the next case finds only its own
    // level. The current zone follows from the name of the level's object.
    level->UnLoad();
    RunFrames(1);
  }
  EXPECT_EQ(QuestInfo::CurrentCity(), Zones::None) << "no level";
}

TEST_F(QuestTest, AmountsLabelsAndCompletion) {
  Build({Def(Type::EarnMoney, 100)});
  Cash::OnCashCollect.Invoke(95);
  // 95 and 10 make 105: the count may pass the need and is shown uncut, but the further 10 no
  // longer reaches the finished row.
  EXPECT_EQ(Label(0), "95/100");
  EXPECT_FALSE(Row(0).claimable());
  Cash::OnCashCollect.Invoke(10);
  EXPECT_EQ(Label(0), "105/100");
  EXPECT_TRUE(Row(0).claimable());
  EXPECT_TRUE(Row(0).ClaimNotification->activeSelf());
  Cash::OnCashCollect.Invoke(10);
  EXPECT_EQ(Label(0), "105/100") << "a complete row listens no more";

  Restart({Def(Type::Travel, 50)});
  PlayerMovement::OnTravel.Invoke(12.9f);
  // The label drops the fraction while the bar keeps it, so 12.9 of 50 reads as 12 but fills
  // 0.258.
  EXPECT_EQ(Label(0), "12/50");
  EXPECT_NEAR(Row(0).ProgressBar->fillAmount(), 12.9f / 50.0f, 1e-6f);
  Open();
  // Distance is saved as a float under a key of its own; rows that count whole things use KeyInt.
  EXPECT_FLOAT_EQ(engine::Prefs().GetFloat(Row(0).KeyFloat(), -1.0f), 12.9f);
}

TEST_F(QuestTest, DroneAndMiniGameRowsCountTheirEvents) {
  Build({Def(Type::Drone, 2)});
  // Row 1 is switched to another type so that both events can be raised in turn, which shows that
  // neither row counts the other's event.
  Row(1).Init(*Def(Type::MiniGame, 1));
  Rent::OnRent.Invoke();
  MinigameManager::OnMiniGameEnd.Invoke();
  EXPECT_EQ(Label(0), "1/2");
  EXPECT_TRUE(Row(1).claimable());
  Rent::OnRent.Invoke();
  EXPECT_TRUE(Row(0).claimable());
}

TEST_F(QuestTest, ASpotAnimalRowCountsEachAnimalSpotted) {
  EXPECT_TRUE(QuestInfo::Counted(Type::SpotAnimal));
  Build({Def(Type::SpotAnimal, 3, 2, CurrencyType::Coin)});
  Critter::OnSeenAnimal.Invoke();
  Critter::OnSeenAnimal.Invoke();
  EXPECT_EQ(Label(0), "2/3");
  Critter::OnSeenAnimal.Invoke();
  EXPECT_TRUE(Row(0).claimable());
}

TEST_F(QuestTest, AShredRowCountsEachObjectLetGoOfInTheShredder) {
  EXPECT_TRUE(QuestInfo::Counted(Type::Shred));
  Build({Def(Type::Shred, 2)});
  ShredObject::OnShred.Invoke();
  EXPECT_EQ(Label(0), "1/2");
  ShredObject::OnShred.Invoke();
  EXPECT_TRUE(Row(0).claimable());
}

TEST_F(QuestTest, ACrushRowCountsEachCrushedItem) {
  EXPECT_TRUE(QuestInfo::Counted(Type::Crush));
  Build({Def(Type::Crush, 2)});
  PaletteItem::OnCrush.Invoke();
  EXPECT_EQ(Label(0), "1/2");
  PaletteItem::OnCrush.Invoke();
  EXPECT_TRUE(Row(0).claimable());
}

TEST_F(QuestTest, AFillTrucksRowCountsEachTruckFilledHalfway) {
  EXPECT_TRUE(QuestInfo::Counted(Type::FillTrucks));
  Build({Def(Type::FillTrucks, 2)});
  // The event is raised by hand, so this covers only that one event adds one to the row, not when
  // a truck counts as half full.
  GarbageTruck::OnTruckFill.Invoke();
  EXPECT_EQ(Label(0), "1/2");
  GarbageTruck::OnTruckFill.Invoke();
  EXPECT_TRUE(Row(0).claimable());
}

TEST_F(QuestTest, ARestoredCompleteRowIsClaimedOrOffersItsClaim) {
  for (int flag : {1, 0}) {
    engine::World::Get().Reset(true);
    Build({Def(Type::AreaClear, 2)});
    // The claim flag is set after Build and before Init and LoadProgress, so that it is in place
    // when the row is restored.
    engine::Prefs().SetInt(Row(0).KeyClaim(), flag);
    Row(0).Init(*panel->quests[0]);
    // Three of two is past the need, so the row is complete as soon as it is loaded. The flag
    // alone then decides between claimed and claimable, and the 3 is kept in the store uncut.
    Row(0).LoadProgress(3);
    EXPECT_EQ(Row(0).claimable(), flag == 0) << flag;
    EXPECT_EQ(Row(0).Claimed->activeSelf(), flag == 1) << flag;
    EXPECT_EQ(engine::Prefs().GetInt(Row(0).KeyInt(), -1), 3);
  }
}

TEST_F(QuestTest, ACoinClaimPaysItsRewardAndFliesTwentyIcons) {
  Build({Def(Type::UpgradeShip, 1, 5, CurrencyType::Coin)});
  UpgradeManager::OnUpgradeShip.Invoke();
  const int32_t cash = CurrencyManager::Instance()->Balance();
  Row(0).ClaimButton->onClick.Invoke();
  EXPECT_EQ(CurrencyManager::Instance()->BalanceCoin(), 5);
  EXPECT_EQ(CurrencyManager::Instance()->Balance(), cash);
  EXPECT_EQ(engine::Prefs().GetInt(Row(0).KeyClaim(), 0), 1);
  // Icons may appear and vanish at different times, so the peak over two seconds is taken instead
  // of the number in one frame.
  int most = 0;
  for (int f = 0; f < 120; ++f) {
    RunFrames(1);
    int shown = 0;
    for (auto& icon : spawner->coinPoolObjects) shown += icon->activeSelf();
    most = std::max(most, shown);
  }
  EXPECT_EQ(most, QuestInfo::kClaimIcons);
}

TEST_F(QuestTest, AStoredRowThatNamesNoDefinitionDrawsAFreshSet) {
  Build(SellPool(6));
  // Position 40 does not exist in a pool of six. One such row is enough to discard the whole
  // stored set, the two valid rows included.
  engine::Prefs().SetInt(DailyQuestPanel::KeyId(1), 40);
  // Restart reads the store back from its file, so without this the changed position would be lost
  // before the panel saw it.
  engine::Prefs().Save();
  Restart(SellPool(6));
  EXPECT_EQ(panel->draws(), 1);
  for (int i : panel->RowIndices()) {
    EXPECT_GE(i, 0);
    EXPECT_LT(i, 6);
  }
}

TEST_F(QuestTest, ThePoolFileReportsBadEntriesByIndexAndKey) {
  // Entry 0 shows that a currency may be left out and that zones may be a list. The six others
  // each have one fault; every faulty entry is skipped with one message, which gives its position
  // in the file and not among those accepted.
  const nlohmann::json j = nlohmann::json::parse(R"({"quests": [
    {"description": "ok", "type": "Sell", "count": 3, "reward": 1, "zones": "Mexico, Amsterdam"},
    {"description": "no type", "count": 3, "reward": 1},
    {"description": "bad type", "type": "Fish", "count": 3, "reward": 1},
    {"description": "zero count", "type": "Sell", "count": 0, "reward": 1},
    {"description": "bad zone", "type": "Sell", "count": 3, "reward": 1, "zones": "Atlantis"},
    {"description": "bad currency", "type": "Sell", "count": 3, "reward": 1, "currency": "Gold"},
    7
  ]})");
  std::vector<std::string> problems;
  const QuestPool pool = QuestPool::FromJson(j, "test", &problems);
  ASSERT_EQ(pool.quests.size(), 1u);
  // Zones combine as bits, so the two named ones make 5, which is 1 + 4.
  EXPECT_EQ(pool.quests[0]->CityLimitations, static_cast<Zones>(5));
  const std::vector<std::string> expected{
      "test: quests[1]: 'type' is missing",
      "test: quests[2]: 'type' is not a quest type",
      "test: quests[3]: 'count' must be a whole number from 1",
      "test: quests[4]: 'zones' is not a zone list",
      "test: quests[5]: 'currency' must be \"Cash\" or \"Coin\"",
      "test: quests[6]: expected an object"};
  EXPECT_EQ(problems, expected);
}

TEST_F(QuestTest, TheShippedPoolCoversEveryTypeAndZoneAndDrawsFromAPrefix) {
  std::vector<std::string> problems;
  nlohmann::json j;
  ASSERT_TRUE(engine::Resources::LoadJson(QuestPool::kResourceName, j));
  const QuestPool pool = QuestPool::FromJson(j, "pool", &problems);
  // The first problem is read only when the check fails, because the streamed message is not
  // evaluated otherwise; front() on an empty list would be undefined.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GE(pool.quests.size(), 24u);
  std::set<Type> types;
  int32_t zones = 0;
  for (const auto& q : pool.quests) {
    types.insert(q->questType);
    // A quest open to all four zones has the value 15 and adds nothing here; otherwise one
    // unlimited quest would make every zone look covered. Limits of 5 and 10, by contrast, add up
    // to 15.
    if (q->questType == Type::Sell || q->questType == Type::SellType)
      zones |= static_cast<int32_t>(q->CityLimitations) == 15
                   ? 0
                   : static_cast<int32_t>(q->CityLimitations);
  }
  EXPECT_EQ(types.size(), static_cast<std::size_t>(QuestSO::kTypeCount));
  EXPECT_EQ(zones, 15) << "every zone has a quest limited to it";
  // Stored rows are positions in the playable list: the playable definitions come first,
  // so a type that joins later does not move the others.
  const auto playable = DailyQuestPanel::Playable(pool);
  // The pointers are compared, so position i must hold the very same definition in both lists. A
  // quest left out in the middle would shift all those after it, and a stored row would then name
  // a different quest.
  for (std::size_t i = 0; i < playable.size(); ++i) EXPECT_EQ(playable[i], pool.quests[i]) << i;
}

}  // namespace
}  // namespace game::test
