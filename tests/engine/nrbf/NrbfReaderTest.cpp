/*
 * Feeds the reader messages it must accept or refuse and checks what comes out: values and library
 * name, or a FormatError with its reason and byte offset. Accepted messages are put together
 * record by record, while refused ones start from one message made by the writer, which a small
 * mutation then damages at a known position. Those positions are fixed constants, so a layout test
 * checks the main ones against the writer's output. Truncation, Boolean bytes and the UTF-8 check
 * have tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/nrbf/ClassMessageReader.h"
#include "engine/nrbf/ClassMessageWriter.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Utf8.h"
#include "tests/engine/nrbf/NrbfTestSupport.h"

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::Hex;

using Str = std::optional<std::string>;
// Stored with kind 1, so its word has bit 62 set; mutations that replace the date must supply the
// kind bits too.
constexpr DateTimeValue kWhen{637135310450000000, kDateTimeUtc};

// Takes the values in schema order A, B, C, D. It gives both the expected result of a read and the
// input for the writer.
std::vector<Value> Sample(Str a, std::int32_t b, DateTimeValue c, Str d) {
  return {std::move(a), b, c, std::move(d)};
}

struct AcceptCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // In schema order, whatever order the message lists its members in.
  std::vector<Value> values;
  // The name of the library the class refers to, which need not be the first one in the message.
  const char* library;
};

TEST(NrbfReaderAccepts, WhatOtherWritersMayEmit) {
  // Built by hand so that ids, member order and null records can vary freely. In the "ADBC" case A
  // and D are neighbours, so a single run (record 13, count 2) covers both; record 14 does the
  // same with a 32-bit count. The prefix 82 00 means 2 + 0 * 128 = 2 bytes, a longer spelling of
  // 02, followed by 68 69 for "hi".
  const AcceptCase cases[] = {
      {"other positive ids",
       Bytes()
           .Header(7)
           .Library(5, "L")
           .SampleClass(7, 5)
           .String(100, "a")
           .I32(1)
           .DateTime(kWhen.ticks, kWhen.kind)
           .String(42, "d")
           .End()
           .Take(),
       Sample("a", 1, kWhen, "d"), "L"},
      {"string given as a reference to an earlier string",
       Bytes()
           .Header(1)
           .Library(2, "L")
           .SampleClass(1, 2)
           .String(3, "same")
           .I32(2)
           .DateTime(0, 0)
           .Reference(3)
           .End()
           .Take(),
       Sample("same", 2, {}, "same"), "L"},
      {"several libraries, one more before a string value",
       Bytes()
           .Header(1)
           .Library(2, "first")
           .Library(9, "second")
           .SampleClass(1, 9)
           .String(3, "a")
           .I32(3)
           .DateTime(1, 2)
           .Library(4, "unused")
           .Null()
           .End()
           .Take(),
       Sample("a", 3, {1, 2}, std::nullopt), "second"},
      {"members listed in another order",
       Bytes()
           .Header(1)
           .Library(2, "L")
           .SampleClass(1, 2, "DCAB")
           .String(3, "d")
           .DateTime(5, 1)
           .String(4, "a")
           .I32(-4)
           .End()
           .Take(),
       Sample("a", -4, {5, 1}, "d"), "L"},
      {"a null run covering two adjacent string members",
       Bytes()
           .Header(1)
           .Library(2, "L")
           .SampleClass(1, 2, "ADBC")
           .U8(13)
           .U8(2)
           .I32(5)
           .DateTime(0, 0)
           .End()
           .Take(),
       Sample(std::nullopt, 5, {}, std::nullopt), "L"},
      {"a 32-bit null run of one",
       Bytes()
           .Header(1)
           .Library(2, "L")
           .SampleClass(1, 2)
           .U8(14)
           .I32(1)
           .I32(6)
           .DateTime(0, 0)
           .String(3, "d")
           .End()
           .Take(),
       Sample(std::nullopt, 6, {}, "d"), "L"},
      {"any library name, any HeaderId, a non-minimal length prefix",
       Bytes()
           .Header(1, 0)
           .Library(2, "")
           .SampleClass(1, 2)
           .U8(6)
           .I32(3)
           .Raw("82 00")
           .Raw("6869")
           .I32(7)
           .DateTime(0, 0)
           .Null()
           .End()
           .Take(),
       Sample("hi", 7, {}, std::nullopt), ""},
      {"a negative root id",
       Bytes()
           .Header(-3)
           .Library(2, "L")
           .SampleClass(-3, 2)
           .Null()
           .I32(8)
           .DateTime(0, 0)
           .Null()
           .End()
           .Take(),
       Sample(std::nullopt, 8, {}, std::nullopt), "L"},
  };
  // The exception is caught inside the loop, so one refused message does not hide the results of
  // the cases after it.
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const ClassMessage m = ReadClassMessage(c.bytes, test::SampleSchema());
      EXPECT_EQ(m.values, c.values);
      EXPECT_EQ(m.libraryName, c.library);
    } catch (const FormatError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// The good message: Sample { A = "hi", B = 7, C = kWhen, D = "x" } in library "Lib".
std::vector<std::uint8_t> Good() {
  // The mutations count on the ids found here: 1 for the class, 2 for the library and 3 for the
  // string in A. Changing a string's length also shifts the offsets below.
  return WriteClassMessage(test::SampleSchema(), Sample("hi", 7, kWhen, "x"));
}

// Where its fields start.
constexpr std::size_t kRootId = 1, kMajor = 9, kMinor = 13, kLibraryRecord = 17, kLibraryId = 18,
                      kClassRecord = 26, kClassId = 27, kClassName = 31, kMemberCount = 38,
                      kMemberD = 48, kBinaryTypes = 50, kPrimitiveTypes = 54, kClassLibraryId = 56,
                      kStringA = 60, kValueB = 68, kValueC = 72, kStringD = 80, kMessageEnd = 87,
                      kGoodSize = 88;

// Guards the offset constants. The header takes 1 + 4 * 4 = 17 bytes, and the library record 1 + 4
// + 1 + 3 = 9, so the class starts at 26. String A takes 1 + 4 + 1 + 2 = 8 bytes, which puts B at
// 68, C at 72 and D at 80. If this test fails, fix the table before looking at the mutation
// results.
TEST(NrbfReaderRejects, GoodMessageLayoutIsAsTheTableAssumes) {
  const auto g = Good();
  ASSERT_EQ(g.size(), kGoodSize);
  EXPECT_EQ(g[kLibraryRecord], 12);
  EXPECT_EQ(g[kClassRecord], 5);
  // A name starts with its length byte, so the letter sits one past the member's offset.
  EXPECT_EQ(g[kMemberD + 1], 'D');
  EXPECT_EQ(g[kStringA], 6);
  EXPECT_EQ(g[kValueB], 7);
  EXPECT_EQ(g[kStringD], 6);
  EXPECT_EQ(g[kMessageEnd], 11);
  EXPECT_NO_THROW(ReadClassMessage(g, test::SampleSchema()));
}

using Mutation = std::function<void(std::vector<std::uint8_t>&)>;

// Overwrites bytes in place and keeps the length; the hex must fit between the offset and the end,
// as nothing checks it. The lambda keeps the pointer, not the text, so hex has to outlive it, as a
// string literal does.
Mutation Set(std::size_t at, const char* hex) {
  return [=](std::vector<std::uint8_t>& b) {
    auto v = Hex(hex);
    std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
  };
}
// Replaces bytes [from, to) with hex.
Mutation Splice(std::size_t from, std::size_t to, const char* hex) {
  // With from equal to to, nothing is removed and the bytes are just inserted. Otherwise the rest
  // of the message may move: replacing the 7 bytes of string D by the 5 of "09 63000000" brings
  // MessageEnd from 87 to 85.
  return [=](std::vector<std::uint8_t>& b) {
    auto v = Hex(hex);
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(from),
            b.begin() + static_cast<std::ptrdiff_t>(to));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(from), v.begin(), v.end());
  };
}
// Goes through Splice because Set can replace existing bytes but not add any.
Mutation Append(const char* hex) {
  return Splice(kGoodSize, kGoodSize, hex);
}

// One way to damage the good message, with the error it has to cause.
struct RejectCase {
  const char* name;
  Mutation mutate;
  // Counted in the message after the mutation. It marks the field at fault, which may lie
  // elsewhere than the changed bytes: a changed RootId is reported at the class's ObjectId, where
  // the two disagree.
  std::size_t offset;
  // A part of the reason, not all of it.
  const char* message;
};

// Each row should break a single rule, so that the reader gets as far as the expected offset
// before it refuses.
TEST(NrbfReaderRejects, MalformedMessages) {
  // Numbers are little-endian, so 88130000 is 0x1388 = 5000. The date ending in 6B has kind 1 in
  // its top two bits, and the one ending in EB has the same ticks with kind 3. The prefix 81 80 40
  // means 1 + 0 * 128 + 64 * 16384 = 1048577, one over the limit. With 7F at offset 85, only bytes
  // 86 and 87 are left. C1 84 would decode to 'D', the right name, if overlong forms were let
  // through.
  const RejectCase cases[] = {
      {"empty input", [](auto& b) { b.clear(); }, 0, "truncated"},
      {"no header", Set(0, "0C"), 0, "must start with a SerializationHeaderRecord"},
      {"RootId 0", Set(kRootId, "00000000"), kRootId, "RootId is 0"},
      {"RootId not the class", Set(kRootId, "02000000"), kClassId,
       "ObjectId 1 does not match the header's RootId 2"},
      {"MajorVersion 2", Set(kMajor, "02000000"), kMajor, "MajorVersion 2, expected 1"},
      {"MinorVersion 1", Set(kMinor, "01000000"), kMinor, "MinorVersion 1, expected 0"},
      {"LibraryId 0", Set(kLibraryId, "00000000"), kLibraryId, "LibraryId must be positive"},
      {"duplicate LibraryId", Splice(kClassRecord, kClassRecord, "0C 02000000 01 4C"),
       kClassRecord + 1, "duplicate LibraryId 2"},
      {"class refers to an undefined library", Set(kClassLibraryId, "09000000"), kClassLibraryId,
       "LibraryId 9, which no earlier BinaryLibrary defines"},
      {"SystemClassWithMembersAndTypes as root", Set(kClassRecord, "04"), kClassRecord,
       "found SystemClassWithMembersAndTypes (4)"},
      {"ClassWithId as root", Splice(kClassRecord, kStringA, "01 01000000 01000000"), kClassRecord,
       "found ClassWithId (1)"},
      {"ClassWithMembers as root", Set(kClassRecord, "03"), kClassRecord,
       "found ClassWithMembers (3)"},
      {"string as root", Set(kClassRecord, "06"), kClassRecord, "found BinaryObjectString (6)"},
      {"wrong class name", Set(kClassName + 6, "33"), kClassName,
       "class is 'Sampl3', expected 'Sample'"},
      {"member count 3", Set(kMemberCount, "03000000"), kMemberCount, "has 3 members, expected 4"},
      {"member count -1", Set(kMemberCount, "FFFFFFFF"), kMemberCount, "MemberCount -1 is outside"},
      {"member count 5000", Set(kMemberCount, "88130000"), kMemberCount,
       "MemberCount 5000 is outside 0..1000"},
      {"unknown member name", Set(kMemberD + 1, "45"), kMemberD, "'E' is not a member of class"},
      {"member listed twice", Set(kMemberD + 1, "41"), kMemberD, "member 'A' is listed twice"},
      {"string member typed Object", Set(kBinaryTypes, "02"), kBinaryTypes,
       "'A' has binary type Object (2), expected String (1)"},
      {"int member typed String", Set(kBinaryTypes + 1, "01"), kBinaryTypes + 1,
       "'B' has binary type String (1), expected Primitive (0)"},
      {"Int64 for the Int32 member", Set(kPrimitiveTypes, "09"), kPrimitiveTypes,
       "'B' has primitive type Int64 (9), expected Int32 (8)"},
      {"TimeSpan for the DateTime member", Set(kPrimitiveTypes + 1, "0C"), kPrimitiveTypes + 1,
       "'C' has primitive type TimeSpan (12), expected DateTime (13)"},
      {"DateTime ticks one past the maximum", Set(kValueC, "004037F47528CA6B"), kValueC,
       "DateTime member 'C' holds ticks 3155378976000000000, past the maximum "
       "3155378975999999999"},
      {"DateTime ticks of all 62 bits", Set(kValueC, "FFFFFFFFFFFFFF3F"), kValueC,
       "DateTime member 'C' holds ticks 4611686018427387903, past the maximum"},
      {"DateTime ticks past the maximum with kind 3", Set(kValueC, "004037F47528CAEB"), kValueC,
       "DateTime member 'C' holds ticks 3155378976000000000"},
      {"duplicate string id", Set(kStringD + 1, "03000000"), kStringD + 1, "duplicate ObjectId 3"},
      {"string id of the class", Set(kStringD + 1, "01000000"), kStringD + 1,
       "duplicate ObjectId 1"},
      {"string id 0", Set(kStringD + 1, "00000000"), kStringD + 1,
       "string ObjectId must be positive, found 0"},
      {"forward reference", Set(kStringA, "09"), kStringA + 1,
       "'A' refers to object 3, which is not defined earlier"},
      {"reference to an unknown id", Splice(kStringD, kMessageEnd, "09 63000000"), kStringD + 1,
       "'D' refers to object 99, which is not defined earlier"},
      {"reference to the class object", Splice(kStringD, kMessageEnd, "09 01000000"), kStringD + 1,
       "'D' refers to object 1, which is not a string"},
      {"typed primitive for a string member", Splice(kStringD, kMessageEnd, "08 08 01000000"),
       kStringD, "'D' has a MemberPrimitiveTyped (8) record"},
      {"class record for a string member", Set(kStringD, "05"), kStringD,
       "'D' has a ClassWithMembersAndTypes (5) record"},
      {"null run over the int member", Splice(kStringA, kValueB, "0D 02"), kStringA + 1,
       "covers member 'B', which is a Int32, not a string"},
      {"null run of 0", Splice(kStringA, kValueB, "0D 00"), kStringA + 1, "null run of 0"},
      {"null run past the last member", Splice(kStringD, kMessageEnd, "0E 02000000"), kStringD + 1,
       "null run of 2 at member 'D' is longer than the 1 member(s) left"},
      {"length prefix of 6 bytes", Splice(kClassName, kClassName + 1, "86 80 80 80 80 00"),
       kClassName, "length prefix of class name is longer than 5 bytes"},
      {"length prefix past the end", Set(kStringD + 5, "7F"), kStringD + 5,
       "says 127 bytes but only 2 remain"},
      {"string over 1 MiB", Splice(kStringD + 5, kStringD + 6, "81 80 40"), kStringD + 5,
       "string of member 'D' is 1048577 bytes long, over the 1048576-byte limit"},
      {"length over 2^31-1", Splice(kStringD + 5, kStringD + 6, "FF FF FF FF 0F"), kStringD + 5,
       "more than 2^31-1"},
      {"invalid UTF-8 in a string", Set(kStringA + 7, "FF"), kStringA + 7,
       "string of member 'A' is not valid UTF-8"},
      {"overlong UTF-8 in a member name", Splice(kMemberD, kMemberD + 2, "02 C1 84"), kMemberD + 1,
       "member name is not valid UTF-8"},
      {"missing MessageEnd", Set(kMessageEnd, "0C"), kMessageEnd,
       "expected MessageEnd (11) after the members of 'Sample', found BinaryLibrary (12)"},
      {"byte after MessageEnd", Append("00"), kGoodSize, "1 byte(s) follow the MessageEnd"},
      {"record after MessageEnd", Append("0A 0B"), kGoodSize, "2 byte(s) follow the MessageEnd"},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts afresh for each case, since the offsets hold only for the undamaged message.
    auto bytes = Good();
    c.mutate(bytes);
    try {
      ReadClassMessage(bytes, test::SampleSchema());
      // Records the failure without throwing, so the loop goes on with the next case.
      ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
      EXPECT_NE(e.reason().find(c.message), std::string::npos) << e.what();
      // Needed beside the text search below, which would also find "at byte offset 1" inside "at
      // byte offset 17".
      EXPECT_EQ(e.offset(), c.offset) << e.what();
      EXPECT_NE(std::string(e.what()).find("at byte offset " + std::to_string(c.offset)),
                std::string::npos)
          << e.what();
    }
  }
}

// Cuts the message to each length from 0 to 87. Even a cut right between two records must be
// refused, as MessageEnd is then absent.
TEST(NrbfReaderRejects, EveryTruncation) {
  const auto good = Good();
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::uint8_t> cut(good.begin(),
                                        good.begin() + static_cast<std::ptrdiff_t>(n));
    try {
      ReadClassMessage(cut, test::SampleSchema());
      ADD_FAILURE() << "accepted a message cut to " << n << " bytes";
    } catch (const FormatError& e) {
      EXPECT_NE(e.reason().find("truncated"), std::string::npos) << e.what();
      // Just an upper bound: the error may point to the start of the field that was cut, or to the
      // cut itself, so no exact offset is asked for.
      EXPECT_LE(e.offset(), n);
    }
  }
}

TEST(NrbfReaderRejects, ABooleanByteOtherThanZeroOrOne) {
  // With a single Boolean member, its value is the last byte but one, directly before MessageEnd.
  const ClassSchema schema{"Flags", "L", {{"on", MemberKind::Boolean}}};
  auto bytes = WriteClassMessage(schema, {true});
  // Confirms that this byte is the value written for true before it is changed to 2.
  ASSERT_EQ(bytes[bytes.size() - 2], 1);
  bytes[bytes.size() - 2] = 2;
  try {
    ReadClassMessage(bytes, schema);
    ADD_FAILURE() << "accepted";
  } catch (const FormatError& e) {
    EXPECT_NE(e.reason().find("Boolean member 'on' holds byte 2"), std::string::npos) << e.what();
    EXPECT_EQ(e.offset(), bytes.size() - 2);
  }
}

TEST(NrbfUtf8, FindsTheFirstIllFormedByte) {
  struct Case {
    std::string text;
    // The offset where the bad sequence starts, not the byte at which it goes wrong: "ok" followed
    // by E2 82 gives 2, although the text runs out at 4. Empty means the text is well formed.
    std::optional<std::size_t> bad;
  };
  // The last literal is split in two because a hex escape takes in all hex digits that follow, so
  // "\x82A" would be read as one escape.
  const Case cases[] = {
      {"", std::nullopt},
      {"plain ascii", std::nullopt},
      {"\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x9A\xA4 \xF4\x8F\xBF\xBF", std::nullopt},  // é 東 🚤 U+10FFFF
      {"a\x80", 1},             // stray continuation byte
      {"ab\xC0\xAF", 2},        // overlong '/'
      {"\xE0\x80\x80", 0},      // overlong NUL
      {"x\xED\xA0\x80", 1},     // UTF-16 surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},  // lead byte never valid
      {"ok\xE2\x82", 2},        // cut-off sequence
      {"\xE2\x82"
       "A",
       0},  // continuation missing
  };
  for (const Case& c : cases) {
    // PrintToString escapes the bytes, which keeps ill-formed text readable in the failure output.
    EXPECT_EQ(FindInvalidUtf8(c.text), c.bad) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace engine::nrbf
