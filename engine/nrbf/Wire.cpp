/*
 * Translates between numeric codes of the binary format and what the rest of the library works
 * with. One half turns raw bytes into readable names for messages, accepting values that match no
 * enumerator. The other half maps a MemberKind to the type codes that describe it in a class
 * record, where a string needs one code and a primitive needs two.
 */
#include "engine/nrbf/Wire.h"

#include "engine/nrbf/Text.h"

namespace engine::nrbf::wire {

namespace {

// Takes the raw byte because it may not be a known code. The cast is well defined for all 256
// values, since RecordType has a fixed underlying type. Labels are string literals, so the
// returned pointer stays valid. A few labels differ from their enumerators, such as
// BinaryMethodCall for MethodCall.
const char* RecordTypeLabel(std::uint8_t code) {
  switch (static_cast<RecordType>(code)) {
    case RecordType::SerializedStreamHeader:
      return "SerializationHeaderRecord";
    case RecordType::ClassWithId:
      return "ClassWithId";
    case RecordType::SystemClassWithMembers:
      return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
      return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
      return "BinaryObjectString";
    case RecordType::BinaryArray:
      return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
      return "MemberReference";
    case RecordType::ObjectNull:
      return "ObjectNull";
    case RecordType::MessageEnd:
      return "MessageEnd";
    case RecordType::BinaryLibrary:
      return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
      return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
      return "ArraySingleObject";
    case RecordType::ArraySingleString:
      return "ArraySingleString";
    case RecordType::MethodCall:
      return "BinaryMethodCall";
    case RecordType::MethodReturn:
      return "BinaryMethodReturn";
  }
  // Codes in the gaps end up here, such as 18 to 20 or anything above 22. With no default label in
  // the switch, a compiler that checks enum switches can point out an enumerator added without a
  // label.
  return "unknown record type";
}

const char* BinaryTypeLabel(std::uint8_t code) {
  switch (static_cast<BinaryType>(code)) {
    case BinaryType::Primitive:
      return "Primitive";
    case BinaryType::String:
      return "String";
    case BinaryType::Object:
      return "Object";
    case BinaryType::SystemClass:
      return "SystemClass";
    case BinaryType::Class:
      return "Class";
    case BinaryType::ObjectArray:
      return "ObjectArray";
    case BinaryType::StringArray:
      return "StringArray";
    case BinaryType::PrimitiveArray:
      return "PrimitiveArray";
  }
  return "unknown binary type";
}

// The numbering has holes: 0 and 4 have no enumerator and come out as unknown, like anything above
// 18.
const char* PrimitiveTypeLabel(std::uint8_t code) {
  switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
    case PrimitiveType::Null:
      return "Null";
    case PrimitiveType::String:
      return "String";
  }
  return "unknown primitive type";
}

}  // namespace

std::string RecordTypeName(std::uint8_t code) {
  // Without the cast to int the code would print as a character; 10 would put a line break in the
  // message instead of "ObjectNull (10)".
  return Cat(RecordTypeLabel(code), " (", static_cast<int>(code), ")");
}

std::string BinaryTypeName(std::uint8_t code) {
  return Cat(BinaryTypeLabel(code), " (", static_cast<int>(code), ")");
}

std::string PrimitiveTypeName(std::uint8_t code) {
  return Cat(PrimitiveTypeLabel(code), " (", static_cast<int>(code), ")");
}

// The result also decides whether a second type byte follows in the class record: Primitive needs
// one from PrimitiveTypeOf, String does not.
BinaryType BinaryTypeOf(MemberKind kind) {
  return kind == MemberKind::String ? BinaryType::String : BinaryType::Primitive;
}

PrimitiveType PrimitiveTypeOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::Boolean:
      return PrimitiveType::Boolean;
    case MemberKind::Int32:
      return PrimitiveType::Int32;
    case MemberKind::Int64:
      return PrimitiveType::Int64;
    case MemberKind::Single:
      return PrimitiveType::Single;
    case MemberKind::Double:
      return PrimitiveType::Double;
    case MemberKind::DateTime:
      return PrimitiveType::DateTime;
    // Listed so that the switch covers each MemberKind; it shares the return below with
    // out-of-range kinds. The writer skips String members before calling this.
    case MemberKind::String:
      break;
  }
  return PrimitiveType::String;
}

}  // namespace engine::nrbf::wire
