/*
 * Checks that a Play call counts the pulse, raises the signal and reaches the backend if one is
 * set, and that a value outside the enum is neither counted nor raised. Counts and backend are
 * static, so the fixture resets both before each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/Haptics.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct HapticsTest : SdkTest {
  void SetUp() override {
    SdkTest::SetUp();
    Haptics::ResetCounts();
    Haptics::SetBackend(nullptr);
  }
  void TearDown() override {
    // A test's backend captures local vectors by reference, so it must not stay installed once the
    // test body has returned.
    Haptics::SetBackend(nullptr);
    SdkTest::TearDown();
  }
};

// The pulse sent before SetBackend is not replayed to it, so played holds two entries where raised
// holds three.
TEST_F(HapticsTest, EveryPulseIsCountedRaisedAndPassedToTheBackend) {
  std::vector<HapticType> raised, played;
  Connection c = Haptics::OnPlay().Connect([&](HapticType t) { raised.push_back(t); });
  Haptics::Play(HapticType::ImpactLight);  // no backend: counted and raised only
  EXPECT_FALSE(Haptics::HasBackend());
  Haptics::SetBackend([&](HapticType t) { played.push_back(t); });
  Haptics::Play(HapticType::ImpactLight);
  Haptics::Play(HapticType::Failure);
  EXPECT_THAT(raised,
              ElementsAre(HapticType::ImpactLight, HapticType::ImpactLight, HapticType::Failure));
  EXPECT_THAT(played, ElementsAre(HapticType::ImpactLight, HapticType::Failure));
  EXPECT_EQ(Haptics::PlayCount(HapticType::ImpactLight), 2u);
  EXPECT_EQ(Haptics::PlayCount(HapticType::Failure), 1u);
  EXPECT_EQ(Haptics::PlayCount(HapticType::Success), 0u);
  EXPECT_EQ(Haptics::TotalPlayCount(), 3u);
  Haptics::ResetCounts();
  EXPECT_EQ(Haptics::TotalPlayCount(), 0u);
}

TEST_F(HapticsTest, TypesKeepThePlatformNumbersAndAnUnknownValueIsRefused) {
  EXPECT_EQ(static_cast<int>(HapticType::SelectionChange), 0);
  EXPECT_EQ(static_cast<int>(HapticType::ImpactHeavy), 3);
  EXPECT_EQ(static_cast<int>(HapticType::Success), 4);
  EXPECT_EQ(static_cast<int>(HapticType::Failure), 6);
  EXPECT_STREQ(HapticTypeName(HapticType::ImpactMedium), "ImpactMedium");
  int raised = 0;
  Connection c = Haptics::OnPlay().Connect([&](HapticType) { ++raised; });
  // 7 and -1 lie just outside the range 0 to 6 on either side, and each costs one error.
  Haptics::Play(static_cast<HapticType>(7));
  Haptics::Play(static_cast<HapticType>(-1));
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Haptics::TotalPlayCount(), 0u);
  EXPECT_EQ(Logged(LogType::Error).size(), 2u);
}

}  // namespace
}  // namespace engine::test
