/*
 * Checks the rank board, which rolls a list of rivals past the player while the player's number
 * counts down. The fixture presses Play, lets two frames pass and then reaches the board through
 * the GameManager. A showing stores the new number at once, ahead of its animation, so the tests
 * read the stored result first and then step frames to follow the countdown, the roll and the
 * hiding. The step rule, the name pool and the flags are checked without a showing.
 */
#include <set>
#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ScrollRect.h"
#include "game/flow/GameManager.h"
#include "game/rank/RankSystem.h"
#include "game/rank/RivalNames.h"

namespace game::test {
namespace {

// The game scene with its rank board, in play.
struct RankTest : UiTest {
  void SetUp() override {
    UiTest::SetUp();
    Menu()->PlayButton->onClick.Invoke();
    RunFrames(2);
  }
  RankSystem* Board() const { return GameManager::Instance()->rankSystem.get(); }
  // Reads the rows in list order with the player's own among them, so right after a showing starts
  // index 8 holds the number the countdown begins from.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& r : Board()->enemyRankPlayers) out.push_back(r->playerRank->text);
    return out;
  }
};

TEST_F(RankTest, TheFirstShowingWithTheDefaultsStartsFrom16512AndCountsThePlayerDown) {
  ASSERT_NE(Board(), nullptr);
  // With nothing stored the default of 16512 applies: the step is 16512 / 1000 = 16, and ten rows
  // of 16 take 160 off it, which leaves 16352.
  ASSERT_FALSE(engine::Prefs().HasKey(RankSystem::kRankKey));
  Transform* you = Board()->you.get();
  // Remembered before the showing, because the player's row leaves this parent during the roll and
  // has to come back to it.
  Transform* content = you->parent();
  GameManager::Instance()->EnableRankSystem();
  RankSystem* b = Board();
  ASSERT_TRUE(b->gameObject()->activeSelf());
  ASSERT_EQ(b->enemyRankPlayers.size(), 10u);
  EXPECT_TRUE(b->enemyRankPlayers[8]->you);  // second to last
  EXPECT_FLOAT_EQ(b->multiplier, 16.0f);
  EXPECT_FLOAT_EQ(b->lastRank, 16352.0f);
  EXPECT_EQ(engine::Prefs().GetInt(RankSystem::kRankKey), 16352);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"#16366", "#16368", "#16368", "#16400", "#16416",
                                               "#16432", "#16448", "#16464", "#16479", "#16480"}));
  // Every rival has a name from the pool.
  const std::vector<std::string>& names = RivalNames::Names();
  for (const auto& r : b->enemyRankPlayers)
    if (!r->you) {
      EXPECT_NE(std::find(names.begin(), names.end(), r->playerName->text), names.end());
    }
  // The player's number counts down once every 0.1 s after 0.4 s, to 16367.
  std::vector<std::string> counted{b->shownYouRank()};
  bool lifted = false;
  float biggest = 1.0f;
  // Four seconds at 60 frames a second, or fewer if the board hides first. Only a changed text is
  // recorded, so a number that stands for several frames gives one entry.
  for (int f = 0; f < 60 * 4 && b->gameObject()->activeSelf(); ++f) {
    RunFrames(1);
    if (b->shownYouRank() != counted.back()) counted.push_back(b->shownYouRank());
    lifted = lifted || you->parent() != content;
    biggest = std::max(biggest, you->localScale().x);
  }
  std::vector<std::string> expect;
  // Eight numbers, from 16352 + 8 * 16 - 1 = 16479 down to 16367; the next would be 16351, past
  // the limit.
  for (int r = 16479; r > 16352; r -= 16) expect.push_back("#" + std::to_string(r));
  EXPECT_EQ(counted, expect);
  EXPECT_TRUE(lifted);  // it stayed in place while the list rolled
  EXPECT_GT(biggest, 1.25f);
  // Hidden 4 s after it showed: the row is back in its slot at its size, the view at
  // its bottom.
  RunFrames(5);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(you->parent(), content);
  EXPECT_EQ(you->GetSiblingIndex(), 8);
  EXPECT_FLOAT_EQ(you->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(b->_scrollRect->verticalNormalizedPosition(), 0.0f);
  // The next showing goes on from the stored number.
  GameManager::Instance()->EnableRankSystem();
  EXPECT_FLOAT_EQ(b->lastRank, 16352.0f - 160.0f);
  EXPECT_EQ(engine::Prefs().GetInt(RankSystem::kRankKey), 16192);
}

TEST_F(RankTest, TheListRollsToItsEndPositionWithinTheShowing) {
  GameManager::Instance()->EnableRankSystem();
  // Three seconds lie after the roll's end at 2.5 s and before the hiding at 4 s, which puts the
  // view back to the bottom.
  RunFrames(60 * 3);  // 0.5 s growing and 2 s rolling
  EXPECT_NEAR(Board()->_scrollRect->verticalNormalizedPosition(), RankSystem::kRollTo, 0.01f);
}

TEST_F(RankTest, TheStepIsOnePerThousandAndAtLeastOne) {
  struct Case {
    int rank, step;
  };
  // The division drops the remainder, so 1999 still gives 1; 999, zero and negative ranks would
  // give less than 1 and are raised to it.
  for (const Case& c : {Case{16512, 16}, Case{2000, 2}, Case{1999, 1}, Case{1000, 1}, Case{999, 1},
                        Case{0, 1}, Case{-40, 1}})
    EXPECT_EQ(RankSystem::MultiplierFor(c.rank), c.step) << c.rank;
}

TEST_F(RankTest, ARankBelowZeroIsShownAsItComes) {
  // From 3 the step is 1, so the stored number becomes 3 - 10 = -7 and the player starts at -7 + 8
  // - 1 = 0.
  engine::Prefs().SetInt(RankSystem::kRankKey, 3);
  GameManager::Instance()->EnableRankSystem();
  EXPECT_EQ(engine::Prefs().GetInt(RankSystem::kRankKey), -7);
  EXPECT_EQ(Shown().front(), "#-8");
  EXPECT_EQ(Board()->shownYouRank(), "#0");
}

TEST_F(RankTest, ThePoolHolds297InventedNamesAndTheFlagsDiffer) {
  const std::vector<std::string>& names = RivalNames::Names();
  EXPECT_EQ(names.size(), RivalNames::kPoolSize);
  for (const std::string& n : names) EXPECT_FALSE(n.empty());
  EXPECT_FALSE(Logged("Rival Names.json is missing or not JSON; rivals are numbered"));
  const std::vector<FlagPattern> flags = FlagPattern::Generate(40);
  ASSERT_EQ(flags.size(), 40u);
  std::set<std::string> seen;
  for (const FlagPattern& f : flags) {
    std::string key = std::to_string(static_cast<int>(f.layout));
    // Folds a colour into one number, red giving 1, green 2 and blue 4. Colours with equal sums
    // would count as the same, which can only make the check stricter.
    for (const engine::Color& c : f.colors) key += "," + std::to_string(c.r + 2 * c.g + 4 * c.b);
    seen.insert(key);
    EXPECT_FALSE(f.colors[0] == f.colors[1]);
  }
  EXPECT_EQ(seen.size(), flags.size());
}

}  // namespace
}  // namespace game::test
