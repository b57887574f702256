/*
 * Checks dates, time spans and random numbers against values worked out by hand. A DateTime is a
 * count of 100 nanosecond ticks from the start of year 1 plus a two-bit kind, and its raw form
 * packs both into 64 bits with the kind on top. The clock and the random generator are shared
 * state: the test that fixes the clock resets it at the end, and the Random tests set a seed
 * before they draw.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(DateTime, CalendarFieldsAndTicksMatchDotNet) {
  // 2026-12-22 is 639,334,944,000,000,000 ticks in .NET.
  DateTime d(2026, 12, 22);
  EXPECT_EQ(d.Ticks(), 639'334'944'000'000'000);
  EXPECT_EQ(d.Year(), 2026);
  EXPECT_EQ(d.Month(), 12);
  EXPECT_EQ(d.Day(), 22);
  // Days count from Sunday as 0.
  EXPECT_EQ(d.DayOfWeek(), 2);  // a Tuesday
  DateTime leap(2024, 2, 29, 23, 59, 59);
  // One second after the end of 29 February carries through minute, hour and day into March.
  EXPECT_EQ(leap.AddSeconds(1).Month(), 3);
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
  EXPECT_EQ(DateTime::MaxValue.Year(), 9999);
}

TEST(DateTime, TodayAndNowComeFromTheInjectedClockAsLocalTimes) {
  DateTime local(2026, 12, 22, 23, 59, 0);
  // The fixed clock takes local ticks and the offset from UTC. With nine hours of offset, 23:59
  // local is 14:59 UTC.
  DateTime::SetClock(Clock::Fixed(local.Ticks(), TimeSpan(9, 0, 0).Ticks()));
  EXPECT_EQ(DateTime::Now().Ticks(), local.Ticks());
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::UtcNow().Hour(), 14);
  EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 22));
  EXPECT_EQ(DateTime::Today().AddDays(1), DateTime(2026, 12, 23));
  // Two minutes past 23:59 is 00:01, so Today moves to the next date.
  DateTime::AdvanceClock(TimeSpan(0, 2, 0));
  EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 23));
  DateTime::ResetClock();
}

TEST(DateTime, BinaryRawKeepsTicksAndKindAndIsoRoundTrips) {
  DateTime d(2026, 1, 2, 3, 4, 5, DateTimeKind::Local);
  DateTime back = DateTime::FromBinaryRaw(d.ToBinaryRaw());
  EXPECT_EQ(back.Ticks(), d.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // Local is stored as 2 in the top two bits.
  EXPECT_EQ(d.ToBinaryRaw() >> 62, 2u);
  DateTime parsed;
  // These ticks are 0.1234567 seconds, so the round trip is exact only if all seven decimals are
  // written and read.
  ASSERT_TRUE(DateTime::TryParseIso(d.AddTicks(1234567).ToIsoString(), parsed));
  EXPECT_EQ(parsed.Ticks(), d.Ticks() + 1234567);
  // A day that the month does not have is refused, and so is a space in place of the T.
  EXPECT_FALSE(DateTime::TryParseIso("2026-02-30T00:00:00", parsed));
  EXPECT_FALSE(DateTime::TryParseIso("2026-01-01 00:00:00", parsed));
}

// The wire's kind 3 is a local time in the hour that repeats when daylight saving ends.
// It reads as Local for every purpose and keeps its two bits, as .NET's DateTime does.
TEST(DateTime, BinaryRawKeepsAllFourKindsAndKindThreeIsLocal) {
  struct Case {
    uint64_t raw;
    DateTimeKind kind;
  };
  // The largest tick count still fits below bit 62, so a kind can be combined with it without
  // touching the ticks.
  const uint64_t max = static_cast<uint64_t>(DateTime::MaxTicks);
  const Case cases[] = {
      {0, DateTimeKind::Unspecified},
      {max, DateTimeKind::Unspecified},
      {uint64_t{1} << 62, DateTimeKind::Utc},
      {max | uint64_t{1} << 62, DateTimeKind::Utc},
      {uint64_t{2} << 62, DateTimeKind::Local},
      {max | uint64_t{2} << 62, DateTimeKind::Local},
      {uint64_t{3} << 62, DateTimeKind::Local},
      {max | uint64_t{3} << 62, DateTimeKind::Local},
      {639'335'502'001'234'567ull | uint64_t{3} << 62, DateTimeKind::Local},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const DateTime d = DateTime::FromBinaryRaw(c.raw);
    EXPECT_EQ(d.Ticks(), static_cast<int64_t>(c.raw & ((uint64_t{1} << 62) - 1)));
    EXPECT_EQ(d.Kind(), c.kind);
    // Kind 3 reads as Local but must be written back as 3. Rebuilding the bits from Kind() would
    // give 2 and change the value.
    EXPECT_EQ(d.ToBinaryRaw(), c.raw);
  }
}

TEST(DateTime, AnAmbiguousLocalTimeComputesAsLocal) {
  // 2026-11-01 01:30, the repeated hour in New York.
  const DateTime plain(2026, 11, 1, 1, 30, 0, DateTimeKind::Local);
  // The plain time already has kind 2, and 2 | 3 = 3, so only the lowest kind bit changes and the
  // ticks stay the same.
  const DateTime ambiguous = DateTime::FromBinaryRaw(plain.ToBinaryRaw() | uint64_t{3} << 62);
  EXPECT_EQ(ambiguous.Kind(), DateTimeKind::Local);
  // Comparison looks at the ticks alone, which is why values of different kinds can be equal here
  // and below.
  EXPECT_EQ(ambiguous, plain);
  EXPECT_LT(ambiguous, plain.AddTicks(1));
  EXPECT_GT(ambiguous, plain.AddTicks(-1));
  EXPECT_EQ(ambiguous - plain, TimeSpan::Zero);
  EXPECT_EQ(ambiguous.ToIsoString(), "2026-11-01T01:30:00.0000000");
  EXPECT_EQ(ambiguous.Hour(), 1);
  EXPECT_EQ(ambiguous.AddDays(1), DateTime(2026, 11, 2, 1, 30, 0));
  EXPECT_EQ(ambiguous.Date(), DateTime(2026, 11, 1));
  // As in .NET, arithmetic and Date() keep the kind bits they started from.
  EXPECT_EQ(ambiguous.AddDays(1).ToBinaryRaw() >> 62, 3u);
  EXPECT_EQ(ambiguous.Date().ToBinaryRaw() >> 62, 3u);
  // The sum runs past the largest date. Only the kind is checked: it must survive an out of range
  // result too.
  EXPECT_EQ(ambiguous.AddTicks(DateTime::MaxTicks).ToBinaryRaw() >> 62, 3u);
  EXPECT_EQ(plain.AddDays(1).ToBinaryRaw() >> 62, 2u);
}

TEST(TimeSpan, FormatsTheWayTheLabelsNeed) {
  TimeSpan span = TimeSpan(1, 23, 59, 30);
  EXPECT_EQ(span.ToString("hh\\:mm"), "23:59");  // hours of the span, without its days
  EXPECT_EQ(TimeSpan(0, 9, 5).ToString("hh\\:mm\\:ss"), "00:09:05");
  EXPECT_EQ(span.ToString(), "1.23:59:30");
  // 1.0005 seconds is 1000.5 milliseconds, which rounds to 1001, and each millisecond has 10,000
  // ticks.
  EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10'010'000);  // rounded to milliseconds
  EXPECT_DOUBLE_EQ(TimeSpan(2, 30, 0).TotalHours(), 2.5);
}

TEST(Random, RangesFollowTheEngineConventions) {
  Random::InitState(42);
  std::set<int> ints;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(Random::Range(0, 3));
    float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
  }
  // With 20,000 draws from three values, a missing one would point to a wrong range and not to bad
  // luck.
  EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));  // the maximum is excluded
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // An empty range returns its minimum.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Random, TheSameSeedGivesTheSameStream) {
  Random::InitState(7);
  int a = Random::Range(0, 1000000);
  float b = Random::Range(-5.f, 5.f);
  Random::InitState(7);
  // The draws must come in the same order as before, since each one moves the stream on.
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::Range(-5.f, 5.f), b);
}

}  // namespace
}  // namespace engine
