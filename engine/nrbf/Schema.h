#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

// Limits the reader enforces on untrusted input and the writer on what it is given, so
// that nothing written here is rejected on the way back in.
inline constexpr std::size_t kMaxStringBytes = 1u << 20;  // UTF-8 bytes of any one string
inline constexpr std::size_t kMaxMembers = 1000;          // members of one class

enum class MemberKind : std::uint8_t { String, Boolean, Int32, Int64, Single, Double, DateTime };

const char* MemberKindName(MemberKind kind);

struct Member {
  std::string name;
  MemberKind kind = MemberKind::Int32;
};

// The class a message carries: its full type name ("Namespace.Outer+Inner"), the full
// name of the library (assembly) that defines it, and its fields in declaration order.
struct ClassSchema {
  std::string className;
  std::string libraryName;
  std::vector<Member> members;
};

inline constexpr std::uint8_t kDateTimeUnspecified = 0;
inline constexpr std::uint8_t kDateTimeUtc = 1;
inline constexpr std::uint8_t kDateTimeLocal = 2;
// DateTime.MaxValue, 9999-12-31T23:59:59.9999999. The wire's 62 bits of ticks could hold
// more, but BinaryFormatter refuses any such value on reading, and so do we.
inline constexpr std::int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

// A DateTime as it travels: 100 ns ticks since 0001-01-01 (0..kMaxDateTimeTicks) and the
// kind (kDateTimeUnspecified, kDateTimeUtc or kDateTimeLocal). No time-zone conversion
// happens anywhere; a local time is stored as the wall-clock ticks it holds.
struct DateTimeValue {
  std::int64_t ticks = 0;
  std::uint8_t kind = kDateTimeUnspecified;
  // Only with kDateTimeLocal: the time falls in the hour that repeats when daylight saving
  // ends, which .NET writes as kind 3 (its DateTime.Kind still reads Local). Kept so that
  // a message read and written back is the same bytes.
  bool ambiguousDst = false;

  bool operator==(const DateTimeValue&) const = default;
};

// One member's value; the alternative must fit the member's kind (String: the optional
// string, nullopt for null, UTF-8).
using Value = std::variant<std::optional<std::string>, bool, std::int32_t, std::int64_t, float,
                           double, DateTimeValue>;

bool ValueFitsKind(const Value& value, MemberKind kind);

// Throws std::invalid_argument when the schema cannot describe a class: empty class or
// member name, repeated member names, too many members, names that are not UTF-8 or are
// longer than kMaxStringBytes.
void ValidateSchema(const ClassSchema& schema);

}  // namespace engine::nrbf
