#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A span of time in 100 ns ticks, as .NET counts it.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 600'000'000;
  static constexpr int64_t TicksPerHour = 36'000'000'000;
  static constexpr int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds);

  static TimeSpan FromDays(double v);
  static TimeSpan FromHours(double v);
  static TimeSpan FromMinutes(double v);
  static TimeSpan FromSeconds(double v);
  static TimeSpan FromMilliseconds(double v);
  static const TimeSpan Zero;

  int64_t Ticks() const { return ticks_; }
  int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // "[-][d.]hh:mm:ss[.fffffff]"
  std::string ToString() const;
  // Custom format: d..dddddddd, h/hh, m/mm, s/ss, f..fffffff; '\x' and 'text' are
  // literals. Unknown letters are an error in .NET; here they are copied as-is.
  std::string ToString(const std::string& format) const;

  TimeSpan operator-() const { return TimeSpan(-ticks_); }
  TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t ticks_ = 0;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// Where "now" comes from. The default reads the system clock and time zone; tests
// and QA runs put a fixed or scripted clock in its place.
struct Clock {
  std::function<int64_t()> utcNowTicks;                // ticks since 0001-01-01 UTC
  std::function<int64_t(int64_t utcTicks)> utcOffset;  // local minus UTC, in ticks
  static Clock System();
  // A clock stopped at `localTicks` in a zone `offset` ticks from UTC.
  static Clock Fixed(int64_t localTicks, int64_t offset = 0);
};

// A .NET-style date-time: 64-bit ticks from year 1 and a kind. Comparisons look at
// the ticks only, as .NET's do.
// A local time may also be marked as falling in the hour that repeats when daylight
// saving ends, as .NET marks it (kind bits 3 in the binary form). Kind() still reads
// Local and every computation treats it as Local; the mark only travels with the value
// (through Add*, Date() and the binary form, as in .NET) so that a date read from a file
// is written back with the bits it had.
class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks), kind_(kind) {}
  // `ambiguousDst` marks a local time in the repeated hour; it needs kind Local (on any
  // other kind it is a programmer error, and release builds drop the mark).
  DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousDst);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();
  static const DateTime MinValue;
  static const DateTime MaxValue;

  static void SetClock(Clock clock);
  static void ResetClock();  // back to the system clock
  // Moves a fixed clock on (tests); works on any clock by shifting it.
  static void AdvanceClock(TimeSpan by);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  // True for a local time marked as in the hour that repeats when daylight saving ends.
  bool IsAmbiguousDaylightSavingTime() const { return ambiguousDst_; }
  DateTime Date() const { return WithTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const {
    return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
  }
  int DayOfWeek() const;  // 0 = Sunday

  // Out-of-range results clamp to Min/MaxValue and log an error (.NET throws).
  DateTime AddTicks(int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddDays(double v) const;
  DateTime AddHours(double v) const;
  DateTime AddMinutes(double v) const;
  DateTime AddSeconds(double v) const;
  DateTime AddMilliseconds(double v) const;

  // The wire form of binary serialisers: ticks in bits 0-61, kind in 62-63 (3 for an
  // ambiguous local time). FromBinaryRaw takes the ticks as they are, in range or not.
  uint64_t ToBinaryRaw() const {
    const uint64_t kindBits = ambiguousDst_ ? 3u : static_cast<uint64_t>(kind_);
    return static_cast<uint64_t>(ticks_) | (kindBits << 62);
  }
  static DateTime FromBinaryRaw(uint64_t raw);

  // "2026-12-22T22:35:52.0000000", with "Z" for UTC kind (an ambiguous local time reads
  // as any local time).
  std::string ToIsoString() const;
  // Parses what ToIsoString writes (fraction and Z optional); false on bad text.
  static bool TryParseIso(const std::string& text, DateTime& out);

  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return Add(-s); }
  bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

 private:
  // This value's kind and mark with other ticks.
  DateTime WithTicks(int64_t ticks) const {
    DateTime d(ticks, kind_);
    d.ambiguousDst_ = ambiguousDst_;
    return d;
  }

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  bool ambiguousDst_ = false;  // only ever set with kind_ Local
};

}  // namespace engine
