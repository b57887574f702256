/*
 * Implements .NET-style dates and time spans as counts of 100-nanosecond ticks, dates being
 * counted from 1 January of year 1. Two helpers convert between ticks and calendar fields, and the
 * constructor, parser and property getters rest on them. The current time comes from one
 * replaceable Clock plus a shift that AdvanceClock adds to; both are process-wide and unlocked.
 * Local time is the shifted UTC reading plus the clock's offset for that moment.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Assert.h"
#include "engine/core/Debug.h"

namespace engine {

const TimeSpan TimeSpan::Zero{0};
const DateTime DateTime::MinValue{0, DateTimeKind::Unspecified};
const DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified};

namespace {
// 719,162 days of 864,000,000,000 ticks each.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

// .NET rounds a double amount of some unit to whole milliseconds.
int64_t RoundToMillisTicks(double value, double millisPerUnit) {
  // Adding a half away from zero makes the truncating cast round to nearest: 1.2346 s gives 1235.1
  // and so 1235 ms, and -1.2346 s gives -1235 ms.
  double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

// Days of the year before each month. The thirteenth entry lets days[m] - days[m - 1] give the
// length of December too; for a leap February it is 60 - 31 = 29.
const int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool IsLeap(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

int64_t DateToTicks(int year, int month, int day) {
  const int* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
  int y = year - 1;
  // Counts the days of the full years before this one, then those within it. For 1970-01-01, y is
  // 1969: 718,685 + 492 - 19 + 4 = 719,162, which matches kUnixEpochTicks.
  int64_t n = static_cast<int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

// 0 = year, 1 = month, 2 = day
int DatePart(int64_t ticks, int part) {
  // Peels off whole cycles of 400, 100, 4 and 1 years, which hold 146097, 36524, 1461 and 365
  // days.
  int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
  int y400 = n / 146097;
  n -= y400 * 146097;
  int y100 = n / 36524;
  // The last day of a 400-year cycle, n = 146096, divides to 4 and would land in a fifth century;
  // the cap keeps it on 31 December. The cap on y1 does the same for day 1460 of a four-year
  // group.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  int y4 = n / 1461;
  n -= y4 * 1461;
  int y1 = n / 365;
  if (y1 == 4) y1 = 3;
  int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  if (part == 0) return year;
  n -= y1 * 365;
  // The fourth year of a group is leap unless it closes a century (y4 is 24), and even then in the
  // fourth century: 1900 has y100 = 2 and is common, 2000 has y100 = 3 and is leap.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // No month is longer than 31 days, so dividing by 32 never guesses too late a month and the loop
  // only steps forward. Day 59 of a common year starts at 2 and moves to 3, giving 1 March.
  int m = (n >> 5) + 1;
  while (n >= days[m]) ++m;
  if (part == 1) return m;
  return n - days[m - 1] + 1;
}

int64_t SystemUtcTicks() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

int64_t SystemOffset(int64_t utcTicks) {
  // The offset is looked up for the given instant, so it includes daylight saving when that
  // applies then.
  std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

Clock& CurrentClock() {
  static Clock clock = Clock::System();
  return clock;
}
int64_t g_clockShift = 0;
}  // namespace

// ---- TimeSpan --------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds)
    : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
             seconds * TicksPerSecond) {}

TimeSpan TimeSpan::FromDays(double v) {
  return TimeSpan(RoundToMillisTicks(v, 86'400'000.0));
}
TimeSpan TimeSpan::FromHours(double v) {
  return TimeSpan(RoundToMillisTicks(v, 3'600'000.0));
}
TimeSpan TimeSpan::FromMinutes(double v) {
  return TimeSpan(RoundToMillisTicks(v, 60'000.0));
}
TimeSpan TimeSpan::FromSeconds(double v) {
  return TimeSpan(RoundToMillisTicks(v, 1000.0));
}
TimeSpan TimeSpan::FromMilliseconds(double v) {
  return TimeSpan(RoundToMillisTicks(v, 1.0));
}

std::string TimeSpan::ToString() const {
  int64_t t = ticks_;
  std::string out;
  // The sign is written once and the fields come from the absolute value: minus 90 minutes prints
  // as -01:30:00. Days and the seven-digit fraction appear only when they are not zero.
  if (t < 0) {
    out += '-';
    t = -t;
  }
  TimeSpan a(t);
  char buf[64];
  if (a.Days() != 0) {
    std::snprintf(buf, sizeof buf, "%d.", a.Days());
    out += buf;
  }
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", a.Hours(), a.Minutes(), a.Seconds());
  out += buf;
  int64_t frac = t % TicksPerSecond;
  if (frac != 0) {
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(frac));
    out += buf;
  }
  return out;
}

std::string TimeSpan::ToString(const std::string& format) const {
  // The sign is dropped here, so a caller that wants a minus has to add it.
  TimeSpan a(ticks_ < 0 ? -ticks_ : ticks_);
  std::string out;
  char buf[32];
  for (std::size_t i = 0; i < format.size();) {
    char c = format[i];
    // A run of the same letter forms one field: "hh" pads to two digits, "h" does not, and days
    // pad to the length of the run.
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    auto pad = [&](long long v, int width) {
      std::snprintf(buf, sizeof buf, "%0*lld", width, v);
      out += buf;
    };
    switch (c) {
      case 'd':
        pad(a.Days(), static_cast<int>(run));
        i += run;
        break;
      case 'h':
        pad(a.Hours(), run >= 2 ? 2 : 1);
        i += run;
        break;
      case 'm':
        pad(a.Minutes(), run >= 2 ? 2 : 1);
        i += run;
        break;
      case 's':
        pad(a.Seconds(), run >= 2 ? 2 : 1);
        i += run;
        break;
      case 'f': {
        int digits = static_cast<int>(run > 7 ? 7 : run);
        long long frac = a.Ticks() % TicksPerSecond;
        // Cuts digits off without rounding: a fraction of 1234567 ticks under "ff" is divided five
        // times and prints 12.
        for (int k = digits; k < 7; ++k) frac /= 10;
        pad(frac, digits);
        i += run;
        break;
      }
      case '\\':
        if (i + 1 < format.size()) out += format[i + 1];
        i += 2;
        break;
      case '\'':
      case '"': {
        std::size_t close = format.find(c, i + 1);
        // An unclosed quote takes the rest of the format as literal text.
        if (close == std::string::npos) close = format.size();
        out += format.substr(i + 1, close - i - 1);
        i = close + 1;
        break;
      }
      default:
        out += c;
        ++i;
    }
  }
  return out;
}

// ---- Clock -----------------------------------------------------------------------

Clock Clock::System() {
  return Clock{SystemUtcTicks, SystemOffset};
}

Clock Clock::Fixed(int64_t localTicks, int64_t offset) {
  // Now adds the same offset back, so it returns localTicks exactly until AdvanceClock moves the
  // time.
  return Clock{[localTicks, offset] { return localTicks - offset; },
               [offset](int64_t) { return offset; }};
}

void DateTime::SetClock(Clock clock) {
  CurrentClock() = std::move(clock);
  // Without this, a new clock would start out shifted by earlier AdvanceClock calls.
  g_clockShift = 0;
}
void DateTime::ResetClock() {
  SetClock(Clock::System());
}
void DateTime::AdvanceClock(TimeSpan by) {
  g_clockShift += by.Ticks();
}

// ---- DateTime --------------------------------------------------------------------

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : kind_(kind) {
  // The month is tested before the day, because it indexes the table. Bad fields are logged and
  // leave tick 0, with the kind kept.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > (IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365)[month] -
                (IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365)[month - 1] ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    Debug::LogError("DateTime: year, month, day, hour, minute or second out of range");
    ticks_ = 0;
    return;
  }
  ticks_ = DateToTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

// Where the assertion is compiled out, the flag is simply dropped for a kind other than Local.
DateTime::DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousDst)
    : ticks_(ticks), kind_(kind), ambiguousDst_(ambiguousDst && kind == DateTimeKind::Local) {
  TT_ASSERT(!ambiguousDst || kind == DateTimeKind::Local,
            "only a local time can fall in the repeated daylight-saving hour; pass "
            "DateTimeKind::Local or leave ambiguousDst false");
}

DateTime DateTime::UtcNow() {
  return DateTime(CurrentClock().utcNowTicks() + g_clockShift, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  int64_t utc = CurrentClock().utcNowTicks() + g_clockShift;
  // Asking for the offset at the shifted time lets daylight saving follow an advanced clock.
  return DateTime(utc + CurrentClock().utcOffset(utc), DateTimeKind::Local);
}

DateTime DateTime::Today() {
  return Now().Date();
}

int DateTime::Year() const {
  return DatePart(ticks_, 0);
}
int DateTime::Month() const {
  return DatePart(ticks_, 1);
}
int DateTime::Day() const {
  return DatePart(ticks_, 2);
}
int DateTime::DayOfWeek() const {
  // Day 0 was a Monday, so adding 1 makes Sunday 0. For 1970-01-01, 719,163 % 7 = 4, a Thursday.
  return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Compares against the room left instead of adding first, which could overflow. A result out of
  // range is logged and clamped to the nearer end.
  if ((ticks > 0 && ticks_ > MaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
    Debug::LogError("DateTime: the added or subtracted value results in an un-representable date");
    return WithTicks(ticks > 0 ? MaxTicks : 0);
  }
  return WithTicks(ticks_ + ticks);
}

DateTime DateTime::AddDays(double v) const {
  return AddTicks(RoundToMillisTicks(v, 86'400'000.0));
}
DateTime DateTime::AddHours(double v) const {
  return AddTicks(RoundToMillisTicks(v, 3'600'000.0));
}
DateTime DateTime::AddMinutes(double v) const {
  return AddTicks(RoundToMillisTicks(v, 60'000.0));
}
DateTime DateTime::AddSeconds(double v) const {
  return AddTicks(RoundToMillisTicks(v, 1000.0));
}
// Like the other double-based adds, this works in whole milliseconds, so adding 0.4 changes
// nothing.
DateTime DateTime::AddMilliseconds(double v) const {
  return AddTicks(RoundToMillisTicks(v, 1.0));
}

DateTime DateTime::FromBinaryRaw(uint64_t raw) {
  // The low 62 bits hold the ticks and the top two the kind, so DateTimeKind's values must match
  // them; 3 means a local time in the repeated daylight-saving hour.
  const auto ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
  const auto bits = static_cast<unsigned>(raw >> 62);
  if (bits == 3) return DateTime(ticks, DateTimeKind::Local, true);
  return DateTime(ticks, static_cast<DateTimeKind>(bits));
}

std::string DateTime::ToIsoString() const {
  char buf[48];
  // Only UTC is marked, so a local time written here parses back as Unspecified.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", Year(), Month(), Day(),
                Hour(), Minute(), Second(),
                static_cast<long long>(ticks_ % TimeSpan::TicksPerSecond),
                kind_ == DateTimeKind::Utc ? "Z" : "");
  return buf;
}

bool DateTime::TryParseIso(const std::string& text, DateTime& out) {
  int y, mo, d, h, mi, s;
  int consumed = 0;
  // The %n count must be 19, which rejects unpadded fields such as "2024-1-05T10:00:00", 18
  // characters long.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) !=
          6 ||
      consumed != 19)
    return false;
  std::size_t pos = 19;
  int64_t frac = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7) {
      frac = frac * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
    // Scales a short fraction up to ticks: ".5" becomes 5,000,000.
    for (; digits < 7; ++digits) frac *= 10;
  }
  DateTimeKind kind = DateTimeKind::Unspecified;
  if (pos < text.size() && text[pos] == 'Z') {
    kind = DateTimeKind::Utc;
    ++pos;
  }
  // Leftover text fails the parse, be it an offset such as +02:00 or an eighth fraction digit.
  if (pos != text.size()) return false;
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return false;
  const int* days = IsLeap(y) ? kDaysToMonth366 : kDaysToMonth365;
  if (d > days[mo] - days[mo - 1]) return false;
  // The only write to out, so a failed parse leaves the caller's value as it was.
  out = DateTime(DateToTicks(y, mo, d) + h * TimeSpan::TicksPerHour +
                     mi * TimeSpan::TicksPerMinute + s * TimeSpan::TicksPerSecond + frac,
                 kind);
  return true;
}

}  // namespace engine
