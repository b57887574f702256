// DateTime values on the wire: a 64-bit word of 62 bits of ticks and 2 bits of kind
// (0 unspecified, 1 UTC, 2 local, 3 local in the hour that repeats when daylight saving
// ends). Whatever the reader accepts must go back out as the very same word.
#include <gtest/gtest.h>

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"
#include "engine/nrbf/FormatError.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using test::Bytes;

constexpr std::int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999

// Sample { A = "a", B = 1, C = <word>, D = null } laid out as BinaryFormatter writes it.
std::vector<std::uint8_t> MessageWithDate(std::uint64_t word) {
  return Bytes()
      .Header(1)
      .Library(2, "Lib")
      .SampleClass(1, 2)
      .String(3, "a")
      .I32(1)
      .U64(word)
      .Null()
      .End()
      .Take();
}

struct DateCase {
  const char* name;
  std::int64_t ticks;
  std::uint8_t wireKind;
};

const DateCase kDates[] = {
    {"min, unspecified", 0, 0},
    {"max, unspecified", kMaxTicks, 0},
    {"min, UTC", 0, 1},
    {"max, UTC", kMaxTicks, 1},
    {"min, local", 0, 2},
    {"max, local", kMaxTicks, 2},
    {"min, local in the repeated hour", 0, 3},
    {"max, local in the repeated hour", kMaxTicks, 3},
    {"2020-11-01 01:30, local in the repeated hour", 637397910000000000, 3},
    {"2026-12-22 15:30:00.1234567, local", 639335502001234567, 2},
};

TEST(NrbfDateTime, ReadThenWrittenIsByteIdenticalForEveryKind) {
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(c.name);
    const std::uint64_t word =
        static_cast<std::uint64_t>(c.ticks) | (std::uint64_t{c.wireKind} << 62);
    const auto bytes = MessageWithDate(word);
    ClassMessage m;
    try {
      m = ReadClassMessage(bytes, test::SampleSchema());
    } catch (const FormatError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    const auto& date = std::get<DateTimeValue>(m.values[2]);
    EXPECT_EQ(date.ticks, c.ticks);
    // Kind 3 is a local time like any other; only the flag tells it apart.
    EXPECT_EQ(date.kind, c.wireKind == 3 ? kDateTimeLocal : c.wireKind);
    EXPECT_EQ(date.ambiguousDst, c.wireKind == 3);
    EXPECT_EQ(WriteClassMessage(test::SampleSchema(), m.values), bytes);
  }
}

TEST(NrbfDateTime, TheWriterPutsTheAmbiguousFlagInTheKindBits) {
  const ClassSchema schema = test::SampleSchema();
  const std::vector<Value> values{std::optional<std::string>("a"), std::int32_t{1},
                                  DateTimeValue{637397910000000000, kDateTimeLocal, true},
                                  std::optional<std::string>()};
  EXPECT_EQ(WriteClassMessage(schema, values),
            MessageWithDate(637397910000000000ull | (std::uint64_t{3} << 62)));
}

}  // namespace
}  // namespace engine::nrbf
