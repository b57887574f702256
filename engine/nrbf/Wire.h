#pragma once

#include <cstdint>
#include <string>

#include "engine/nrbf/Schema.h"

// Numeric codes of the binary format, shared by the reader and the writer.
namespace engine::nrbf::wire {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

inline constexpr std::uint8_t Code(RecordType t) {
  return static_cast<std::uint8_t>(t);
}
inline constexpr std::uint8_t Code(BinaryType t) {
  return static_cast<std::uint8_t>(t);
}
inline constexpr std::uint8_t Code(PrimitiveType t) {
  return static_cast<std::uint8_t>(t);
}

// "ClassWithId (1)"; unknown codes read "unknown record type (200)".
std::string RecordTypeName(std::uint8_t code);
std::string BinaryTypeName(std::uint8_t code);
std::string PrimitiveTypeName(std::uint8_t code);

BinaryType BinaryTypeOf(MemberKind kind);
// Only meaningful for kinds whose BinaryTypeOf is Primitive.
PrimitiveType PrimitiveTypeOf(MemberKind kind);

// A DateTime is one little-endian 64-bit word: ticks in bits 0-61, kind in bits 62-63.
inline constexpr int kDateTimeKindShift = 62;
inline constexpr std::uint64_t kDateTimeTicksMask = (std::uint64_t{1} << 62) - 1;
// The kind bits of a local time in the hour that repeats when daylight saving ends.
inline constexpr std::uint8_t kDateTimeKindLocalAmbiguousDst = 3;

}  // namespace engine::nrbf::wire
