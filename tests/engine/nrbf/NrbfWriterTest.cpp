/*
 * Checks the class message writer and reader against bytes assembled by hand, against each other,
 * and against input they must refuse. The hand-made message anchors the format, since a round trip
 * alone would miss a mistake made the same way on both sides. The other tests write values with a
 * schema, then inspect fixed offsets, read the result back or look for a fragment of the exception
 * text. Values are matched to schema members by position, so their order in each list matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using namespace std::string_literals;

using test::Hex;

// class Sample { string Name; string Note; int Score; DateTime When; } in library "Lib",
// with Name = "hi", Note = null, Score = -2 and When = 2020-01-02 03:04:05 local.
const ClassSchema kHandSchema{"Sample",
                              "Lib",
                              {{"Name", MemberKind::String},
                               {"Note", MemberKind::String},
                               {"Score", MemberKind::Int32},
                               {"When", MemberKind::DateTime}}};
// One value per member, in schema order. An empty optional stands for a null string, which is
// different from an empty string.
const std::vector<Value> kHandValues{std::optional<std::string>("hi"), std::optional<std::string>(),
                                     std::int32_t{-2},
                                     DateTimeValue{637135310450000000, kDateTimeLocal}};
// The adjacent literals join into one string, and Hex skips the spaces between the groups. In the
// last value, kind 2 sets bit 63, which turns the top ticks byte from 08 into 88.
const char* const kHandHex =
    // SerializationHeaderRecord: RootId 1, HeaderId -1, version 1.0
    "00 01000000 FFFFFFFF 01000000 00000000"
    // BinaryLibrary: LibraryId 2, "Lib"
    "0C 02000000 03 4C6962"
    // ClassWithMembersAndTypes: ObjectId 1, "Sample", 4 members
    "05 01000000 06 53616D706C65 04000000"
    "04 4E616D65 04 4E6F7465 05 53636F7265 04 5768656E"  // Name Note Score When
    "01 01 00 00"                                        // String String Primitive Primitive
    "08 0D"                                              // Int32 DateTime
    "02000000"                                           // LibraryId 2
    "06 03000000 02 6869"                                // Name: BinaryObjectString 3 "hi"
    "0A"                                                 // Note: ObjectNull
    "FEFFFFFF"                                           // Score: -2
    "80003B6D308FD788"  // When: ticks 0x08D78F306D3B0080, kind 2 in bits 62-63
    "0B";               // MessageEnd

TEST(NrbfHandAssembled, WriterProducesTheBytesExactly) {
  EXPECT_EQ(WriteClassMessage(kHandSchema, kHandValues), Hex(kHandHex));
}

TEST(NrbfHandAssembled, ReaderReadsThemBack) {
  const ClassMessage m = ReadClassMessage(Hex(kHandHex), kHandSchema);
  EXPECT_EQ(m.libraryName, "Lib");
  EXPECT_EQ(m.values, kHandValues);
}

// The string's length prefix sits right after "06 03000000" (offset 65 with library "Lib").
struct PrefixCase {
  std::size_t length;
  const char* prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << c.length << " bytes -> " << c.prefix;
}

class NrbfLengthPrefix : public ::testing::TestWithParam<PrefixCase> {};

// With SampleSchema the bytes before the first value have a fixed size: 17 for the header, 9 for
// the library and 34 for the class record, 60 in all. Only the tested string varies, so its prefix
// can be checked at a constant offset.
TEST_P(NrbfLengthPrefix, UsesSevenBitGroupsAndRoundTrips) {
  const auto& p = GetParam();
  const ClassSchema schema = test::SampleSchema();
  const std::vector<Value> values{std::optional<std::string>(std::string(p.length, 'x')),
                                  std::int32_t{0}, DateTimeValue{}, std::optional<std::string>()};
  const auto bytes = WriteClassMessage(schema, values);
  const auto prefix = Hex(p.prefix);
  // This has to be a fatal check, because the iterator ranges below would run past the end of a
  // shorter buffer.
  ASSERT_GT(bytes.size(), 65 + prefix.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 60, bytes.begin() + 65), Hex("06 03000000"));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 65, bytes.begin() + 65 + prefix.size()),
            prefix);
  // After the text come 4 bytes for the Int32, 8 for the DateTime, 1 for the null string and 1 for
  // the message end.
  EXPECT_EQ(bytes.size(), 60 + 5 + prefix.size() + p.length + 4 + 8 + 1 + 1);
  EXPECT_EQ(ReadClassMessage(bytes, schema).values, values);
}

// The lengths sit on both sides of the points where the prefix grows, 127 to 128 and 16383 to
// 16384, plus the largest allowed string. That one is 1048576 bytes: two empty seven-bit groups
// give 80 80, and the remaining 64 gives 40.
INSTANTIATE_TEST_SUITE_P(
    Lengths, NrbfLengthPrefix,
    ::testing::Values(PrefixCase{0, "00"}, PrefixCase{1, "01"}, PrefixCase{127, "7F"},
                      PrefixCase{128, "8001"}, PrefixCase{200, "C801"}, PrefixCase{16383, "FF7F"},
                      PrefixCase{16384, "808001"}, PrefixCase{kMaxStringBytes, "808040"}),
    [](const auto& info) { return "Bytes" + std::to_string(info.param.length); });

const ClassSchema kAllKinds{"Ns.Outer+AllKinds",
                            "Some.Library, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null",
                            {{"s", MemberKind::String},
                             {"i", MemberKind::Int32},
                             {"t", MemberKind::DateTime},
                             {"b", MemberKind::Boolean},
                             {"l", MemberKind::Int64},
                             {"f", MemberKind::Single},
                             {"d", MemberKind::Double},
                             {"s2", MemberKind::String}}};

// Varies the members with interesting edges and fixes the rest. The literal types matter, as they
// choose what each Value holds: 1.5f for the Single, -0.25 for the Double and an explicit 64-bit
// -1 for the Int64.
std::vector<Value> AllKinds(std::optional<std::string> s, std::int32_t i, DateTimeValue t,
                            std::optional<std::string> s2 = "other") {
  return {std::move(s), i, t, true, std::int64_t{-1}, 1.5f, -0.25, std::move(s2)};
}

// The last case needs the s suffix on its literal: without it the string would stop at the leading
// NUL and be empty.
TEST(NrbfRoundTrip, EdgeValuesSurviveWriteThenRead) {
  const std::vector<std::vector<Value>> cases = {
      AllKinds("", INT32_MIN, {0, kDateTimeUnspecified}),
      AllKinds("plain", INT32_MAX, {kMaxDateTimeTicks, kDateTimeUnspecified}),
      AllKinds("Grüße, 東京 🚤", 0, {0, kDateTimeUtc}),
      AllKinds(std::string(200, 'q'), -1, {kMaxDateTimeTicks, kDateTimeUtc}),
      AllKinds(std::nullopt, 1, {0, kDateTimeLocal}, std::nullopt),
      AllKinds("same", 2, {kMaxDateTimeTicks, kDateTimeLocal}, "same"),
      {std::optional<std::string>("x"), std::int32_t{3}, DateTimeValue{3155378975999999999, 1},
       false, std::numeric_limits<std::int64_t>::min(), -std::numeric_limits<float>::infinity(),
       std::numeric_limits<double>::denorm_min(), std::optional<std::string>("\0nul"s)},
  };
  for (const auto& values : cases) {
    // Sharing may change the bytes but not the values read back. The case with "same" in both
    // string members is where the second one can become a reference that the reader has to
    // resolve.
    for (bool share : {false, true}) {
      const auto bytes = WriteClassMessage(kAllKinds, values, {share});
      const ClassMessage m = ReadClassMessage(bytes, kAllKinds);
      EXPECT_EQ(m.values, values);
      EXPECT_EQ(m.libraryName, kAllKinds.libraryName);
    }
  }
}

// A NaN compares unequal to itself, so comparing the values would fail even after a perfect round
// trip. Writing the values that were read and comparing the bytes shows that sign and payload
// survived.
TEST(NrbfRoundTrip, NanKeepsItsBits) {
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const double nanD = -std::numeric_limits<double>::signaling_NaN();
  std::vector<Value> values = AllKinds("n", 0, {});
  // Positions 5 and 6 are the Single and Double members of kAllKinds.
  values[5] = nanF;
  values[6] = nanD;
  const auto bytes = WriteClassMessage(kAllKinds, values);
  EXPECT_EQ(WriteClassMessage(kAllKinds, ReadClassMessage(bytes, kAllKinds).values), bytes);
}

TEST(NrbfWriter, EqualStringsAreSeparateObjectsUnlessShared) {
  const ClassSchema schema = test::SampleSchema();
  const std::vector<Value> values{std::optional<std::string>("x"), std::int32_t{1},
                                  DateTimeValue{5, kDateTimeUtc}, std::optional<std::string>("x")};
  // Drops the 60 bytes of header, library and class record, leaving the member values and the
  // message end.
  const auto tail = [](const std::vector<std::uint8_t>& b) {
    return std::vector<std::uint8_t>(b.begin() + 60, b.end());
  };
  // The first string gets id 3 because 1 is the root object and 2 the library. The DateTime has
  // ticks 5 and kind 1, which sets bit 62 and makes the last byte 40.
  const char* const commonHead = "06 03000000 01 78  01000000  0500000000000040";
  // Without sharing, the second "x" is a string record of its own with the next id, 4. With
  // sharing it shrinks to a reference to object 3.
  EXPECT_EQ(tail(WriteClassMessage(schema, values)),
            Hex(std::string(commonHead) + "06 04000000 01 78  0B"));
  EXPECT_EQ(tail(WriteClassMessage(schema, values, {.shareEqualStrings = true})),
            Hex(std::string(commonHead) + "09 03000000  0B"));
}

// Each case spoils one thing in a valid set of values, so the expected message fragment points at
// that one cause. The fragment is searched for within the whole text, which leaves the surrounding
// wording free to change.
TEST(NrbfWriter, RejectsValuesItCouldNotReadBack) {
  const ClassSchema schema = test::SampleSchema();
  const auto good = [] {
    return std::vector<Value>{std::optional<std::string>("a"), std::int32_t{1}, DateTimeValue{},
                              std::optional<std::string>()};
  };
  struct Case {
    const char* name;
    std::vector<Value> values;
    const char* message;
  };
  std::vector<Case> cases;
  // The list v is reused for the cases below; push_back stores a copy, so refilling it leaves
  // earlier cases alone.
  auto v = good();
  v.pop_back();
  cases.push_back({"too few values", v, "3 values given for the 4 members"});
  v = good();
  v[1] = std::int64_t{1};
  cases.push_back({"Int64 for an Int32 member", v, "'B' does not hold a Int32"});
  v = good();
  v[0] = std::int32_t{1};
  cases.push_back({"number for a string member", v, "'A' does not hold a String"});
  v = good();
  v[2] = DateTimeValue{-1, 0};
  cases.push_back({"negative ticks", v, "ticks -1"});
  v = good();
  // One past the maximum still fits in 62 bits, so the field width alone would not catch it; the
  // range has to be checked by value.
  v[2] = DateTimeValue{kMaxDateTimeTicks + 1, 0};
  cases.push_back({"ticks one past DateTime's maximum", v,
                   "ticks 3155378976000000000, outside 0..3155378975999999999"});
  v = good();
  v[2] = DateTimeValue{(std::int64_t{1} << 62) - 1, 0};
  cases.push_back({"ticks of all 62 bits", v, "outside 0..3155378975999999999"});
  v = good();
  // This is the first value that no longer fits beside the kind: its single set bit is the lower
  // kind bit.
  v[2] = DateTimeValue{std::int64_t{1} << 62, 0};
  cases.push_back({"ticks past 62 bits", v, "outside 0..3155378975999999999"});
  v = good();
  // Two bits can hold a 3, yet it is not a kind the writer accepts.
  v[2] = DateTimeValue{0, 3};
  cases.push_back({"kind 3", v, "kind 3"});
  v = good();
  v[2] = DateTimeValue{0, kDateTimeUtc, true};
  cases.push_back({"ambiguous flag on a UTC time", v,
                   "'C' is marked as in the repeated daylight-saving hour but has kind 1"});
  v = good();
  v[2] = DateTimeValue{0, kDateTimeUnspecified, true};
  cases.push_back({"ambiguous flag on an unspecified time", v, "but has kind 0"});
  v = good();
  // C3 opens a two-byte sequence, but "(" cannot continue it. The reported position counts from
  // zero: o is 0, k is 1 and C3 is 2.
  v[3] = std::optional<std::string>("ok\xC3(");
  cases.push_back({"invalid UTF-8", v, "'D' is not valid UTF-8 (byte 2)"});
  v = good();
  // One byte more than the longest string in the length prefix test, which must be accepted.
  v[0] = std::optional<std::string>(std::string(kMaxStringBytes + 1, 'a'));
  cases.push_back({"string over the limit", v, "over the 1048576-byte limit"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      WriteClassMessage(schema, c.values);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The schema is checked on both paths, whatever the data. For the writer the message text is
// compared as well; for the reader the exception type is enough.
TEST(NrbfSchema, InvalidSchemasAreRefusedByWriterAndReader) {
  struct Case {
    const char* name;
    ClassSchema schema;
    const char* message;
  };
  ClassSchema twice = test::SampleSchema();
  twice.members[3].name = "A";
  ClassSchema noName = test::SampleSchema();
  noName.className.clear();
  ClassSchema emptyMember = test::SampleSchema();
  emptyMember.members[1].name.clear();
  // The byte FF never occurs in UTF-8, so the name is invalid wherever it stands.
  ClassSchema badLibrary = test::SampleSchema("Lib\xFF");
  ClassSchema huge{"Big", "Lib", {}};
  // The inclusive bound adds one member more than allowed, which gives the 1001 named in the
  // expected message.
  for (std::size_t i = 0; i <= kMaxMembers; ++i) {
    huge.members.push_back({"m" + std::to_string(i), MemberKind::Int32});
  }
  const Case cases[] = {
      {"member declared twice", twice, "member 'A' is declared twice"},
      {"empty class name", noName, "class name is empty"},
      {"empty member name", emptyMember, "member name is empty"},
      {"library name not UTF-8", badLibrary, "library name is not valid UTF-8"},
      {"too many members", huge, "1001 members"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Value> values;
    for (const Member& m : c.schema.members) {
      // Gives every member a value of its own kind, so that the schema is the only thing left to
      // refuse. The final branch can assume Int32 because these schemas use no other kinds.
      values.push_back(m.kind == MemberKind::String     ? Value(std::optional<std::string>())
                       : m.kind == MemberKind::DateTime ? Value(DateTimeValue{})
                                                        : Value(std::int32_t{0}));
    }
    try {
      WriteClassMessage(c.schema, values);
      ADD_FAILURE() << "writer accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The bytes are the well-formed hand-made message, so the refusal is not owed to damaged data.
    EXPECT_THROW(ReadClassMessage(Hex(kHandHex), c.schema), std::invalid_argument);
  }
}

}  // namespace
}  // namespace engine::nrbf
