/*
 * Drives CurrencyManager and checks three things: the balances it ends with, the balance events it
 * raises and how often a save is written. The fixture takes the manager after the base setup and
 * connects two listeners, one storing each event in order and one counting writes. The tests then
 * act on the manager and compare it with these two records.
 */
#include "GameFixture.h"
#include "game/core/CurrencyManager.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"

namespace game::test {
namespace {

struct CurrencyTest : GameTest {
  CurrencyManager* cm = nullptr;
  std::vector<std::pair<int, CurrencyType>> events;
  int writes = 0;
  engine::Connection c1, c2;
  void SetUp() override {
    GameTest::SetUp();
    cm = CurrencyManager::Instance();
    c1 = cm->BalanceChanged.Connect([this](int v, CurrencyType t) { events.emplace_back(v, t); });
    c2 = SaveLoadManager::OnSaveWritten.Connect([this](const Save&, bool) { ++writes; });
  }
};

TEST_F(CurrencyTest, StatsLoadedSetsBothBalancesInOrderAndTheShipRanks) {
  // Init runs before the signal is raised because this test reaches the manager through
  // StatsLoaded; the tests that call its methods directly go without it.
  cm->Init();
  PlayerStats s;
  s.Balance = 120;
  s.BalanceCoin = 7;
  s.shipRank = 1;
  s.shipSpeedRank = 2;
  s.shipSizeRank = 3;
  GameManager::Instance()->StatsLoaded.Invoke(s);
  // Comparing whole vectors fixes the order and the number of events: cash first, then coin, and
  // nothing more.
  EXPECT_EQ(events, (std::vector<std::pair<int, CurrencyType>>{{120, CurrencyType::Cash},
                                                               {7, CurrencyType::Coin}}));
  EXPECT_EQ(PlayerShip::shipSpeedRank, 2);
  EXPECT_EQ(PlayerShip::shipSizeRank, 3);
}

TEST_F(CurrencyTest, HasEnoughBalanceByCurrency) {
  cm->balance = 5;
  cm->balance_coin = 1;
  // A balance equal to the amount is enough and one short is not. Diamond fails even for 0, and a
  // value outside the listed currencies fails even for -1.
  struct Case {
    int amount;
    CurrencyType type;
    bool expect;
  } cases[] = {{5, CurrencyType::Cash, true},     {6, CurrencyType::Cash, false},
               {1, CurrencyType::Coin, true},     {2, CurrencyType::Coin, false},
               {0, CurrencyType::Diamond, false}, {-1, static_cast<CurrencyType>(9), false}};
  for (const Case& c : cases)
    EXPECT_EQ(cm->HasEnoughBalance(c.amount, c.type), c.expect) << c.amount;
}

TEST_F(CurrencyTest, GainsRaiseAndDoNotSaveSpendsRaiseAndAlwaysSave) {
  cm->Gain(10, CurrencyType::Cash);
  cm->Gain(3, CurrencyType::Coin);
  cm->Gain(5, CurrencyType::Diamond);
  EXPECT_EQ(writes, 0);
  cm->Spend(4, CurrencyType::Cash);
  cm->Spend(1, CurrencyType::Diamond);  // no change, no event, still a write
  cm->Spend(20, CurrencyType::Cash);    // unchecked: below zero
  EXPECT_EQ(writes, 3);
  // 10 gained, then 4 and 20 spent: 10 - 4 - 20 = -14.
  EXPECT_EQ(cm->Balance(), -14);
  EXPECT_EQ(cm->BalanceCoin(), 3);
  // Two gains and two cash spends make four events; the two diamond calls add none.
  EXPECT_EQ(events.size(), 4u);
  std::optional<Save> s;
  ASSERT_TRUE(SaveLoadManager::Load(s));
  EXPECT_EQ(s->Balance, -14);
}

TEST_F(CurrencyTest, TutorialMoneyIsTwoHundredCashWithOneEventAndNoWrite) {
  cm->balance = 3000;
  cm->balance_coin = 9;
  cm->SetTutorialMoney();
  EXPECT_EQ(cm->Balance(), 200);
  EXPECT_EQ(cm->BalanceCoin(), 9);
  EXPECT_EQ(events, (std::vector<std::pair<int, CurrencyType>>{{200, CurrencyType::Cash}}));
  EXPECT_EQ(writes, 0);
}

TEST_F(CurrencyTest, IconsByCurrencyAndAnUnknownOneNamesTheArgument) {
  EXPECT_EQ(cm->GetCurrencyIcon(CurrencyType::Coin).name, "coin");
  try {
    // The cast gives a currency without an icon. The line after it runs only if nothing was
    // thrown.
    cm->GetCurrencyIcon(static_cast<CurrencyType>(3));
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("currencyType"), std::string::npos);
  }
}

}  // namespace
}  // namespace game::test
