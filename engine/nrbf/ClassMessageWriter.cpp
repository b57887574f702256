/*
 * Turns one object's schema and values into the bytes of a BinaryFormatter message. The schema and
 * all values are checked before the first byte is produced, so bad input throws without leaving
 * partial output, and the emitting code can rely on those checks. Records then go out in a fixed
 * order: header, library, class description, member values, end. Numeric ids tie them together.
 */
#include "engine/nrbf/ClassMessageWriter.h"

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Utf8.h"
#include "engine/nrbf/Wire.h"

namespace engine::nrbf {

namespace {

using wire::Code;
using wire::RecordType;

// The header and the class record both carry this id, which marks that object as the root. The
// three starting values differ so that no id is handed out twice.
constexpr std::int32_t kRootObjectId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;

// A null string passes: only the content of a non-null one is measured and scanned.
void CheckValue(const Member& member, const Value& value) {
  if (!ValueFitsKind(value, member.kind)) {
    throw std::invalid_argument(
        Cat("value of member '", member.name, "' does not hold a ", MemberKindName(member.kind)));
  }
  if (const auto* text = std::get_if<std::optional<std::string>>(&value); text && *text) {
    if ((*text)->size() > kMaxStringBytes) {
      throw std::invalid_argument(Cat("member '", member.name, "' is ", (*text)->size(),
                                      " bytes, over the ", kMaxStringBytes, "-byte limit"));
    }
    if (auto bad = FindInvalidUtf8(**text)) {
      throw std::invalid_argument(
          Cat("member '", member.name, "' is not valid UTF-8 (byte ", *bad, ")"));
    }
  }
  if (const auto* date = std::get_if<DateTimeValue>(&value)) {
    if (date->ticks < 0 || date->ticks > kMaxDateTimeTicks) {
      throw std::invalid_argument(Cat("member '", member.name, "' has DateTime ticks ", date->ticks,
                                      ", outside 0..", kMaxDateTimeTicks));
    }
    // Kind 3 is refused even though it exists on the wire; callers request it with kDateTimeLocal
    // plus ambiguousDst.
    if (date->kind > kDateTimeLocal) {
      throw std::invalid_argument(Cat("member '", member.name, "' has DateTime kind ",
                                      static_cast<int>(date->kind), ", expected 0, 1 or 2"));
    }
    if (date->ambiguousDst && date->kind != kDateTimeLocal) {
      throw std::invalid_argument(
          Cat("member '", member.name,
              "' is marked as in the repeated daylight-saving hour but has kind ",
              static_cast<int>(date->kind), ", not local (2)"));
    }
  }
}

// Writes nothing for a string, which the caller has to handle itself because it needs an object
// id.
void WritePrimitive(ByteWriter& out, const Value& value) {
  if (const auto* b = std::get_if<bool>(&value)) {
    out.U8(*b ? 1 : 0);
  } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
    out.I32(*i);
  } else if (const auto* l = std::get_if<std::int64_t>(&value)) {
    out.U64(static_cast<std::uint64_t>(*l));
  } else if (const auto* f = std::get_if<float>(&value)) {
    std::uint32_t bits;
    // Copies the bit pattern unchanged, NaN payloads included, without breaking the aliasing
    // rules.
    std::memcpy(&bits, f, sizeof bits);
    out.U32(bits);
  } else if (const auto* d = std::get_if<double>(&value)) {
    std::uint64_t bits;
    std::memcpy(&bits, d, sizeof bits);
    out.U64(bits);
  } else if (const auto* t = std::get_if<DateTimeValue>(&value)) {
    const std::uint8_t kind = t->ambiguousDst ? wire::kDateTimeKindLocalAmbiguousDst : t->kind;
    // CheckValue has kept ticks within 0..kMaxDateTimeTicks, which is below 2^62, so the OR cannot
    // disturb the kind bits. Ticks 5 with kind 2 give 0x8000000000000005, and with ambiguousDst
    // 0xC000000000000005.
    out.U64(static_cast<std::uint64_t>(t->ticks) |
            (std::uint64_t{kind} << wire::kDateTimeKindShift));
  }
}

}  // namespace

std::vector<std::uint8_t> WriteClassMessage(const ClassSchema& schema,
                                            const std::vector<Value>& values,
                                            const WriteOptions& options) {
  ValidateSchema(schema);
  if (values.size() != schema.members.size()) {
    throw std::invalid_argument(Cat(values.size(), " values given for the ", schema.members.size(),
                                    " members of '", schema.className, "'"));
  }
  for (std::size_t i = 0; i < values.size(); ++i) CheckValue(schema.members[i], values[i]);

  ByteWriter out;
  out.U8(Code(RecordType::SerializedStreamHeader));
  out.I32(kRootObjectId);
  out.I32(-1);  // no header array
  out.I32(1);   // major version
  out.I32(0);   // minor version

  out.U8(Code(RecordType::BinaryLibrary));
  out.I32(kLibraryId);
  out.LengthPrefixedString(schema.libraryName);

  out.U8(Code(RecordType::ClassWithMembersAndTypes));
  out.I32(kRootObjectId);
  out.LengthPrefixedString(schema.className);
  // The cast cannot overflow, as ValidateSchema caps the count at kMaxMembers.
  out.I32(static_cast<std::int32_t>(schema.members.size()));
  for (const Member& m : schema.members) out.LengthPrefixedString(m.name);
  // Types follow in two runs, not interleaved: one byte per member, then one more for primitives
  // only. A String and an Int32 member give 1, 0, then a single 8.
  for (const Member& m : schema.members) out.U8(Code(wire::BinaryTypeOf(m.kind)));
  for (const Member& m : schema.members) {
    if (m.kind != MemberKind::String) out.U8(Code(wire::PrimitiveTypeOf(m.kind)));
  }
  out.I32(kLibraryId);

  std::int32_t nextId = kFirstStringId;
  // The keys are views into values, which outlives this map, so no string is copied.
  std::unordered_map<std::string_view, std::int32_t> written;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto* text = std::get_if<std::optional<std::string>>(&values[i]);
    if (!text) {
      WritePrimitive(out, values[i]);
    } else if (!*text) {
      out.U8(Code(RecordType::ObjectNull));
    } else if (auto it = written.find(**text); options.shareEqualStrings && it != written.end()) {
      out.U8(Code(RecordType::MemberReference));
      out.I32(it->second);
    } else {
      // With sharing off, a repeated string leaves the first entry in place and still gets a new
      // id. For "a", null, "a", "b" the ids are 3, 4, 5; with sharing on the second "a" refers to
      // 3 and "b" becomes 4, since nulls and references use up no id.
      written.emplace(**text, nextId);
      out.U8(Code(RecordType::BinaryObjectString));
      out.I32(nextId++);
      out.LengthPrefixedString(**text);
    }
  }
  out.U8(Code(RecordType::MessageEnd));
  return out.Take();
}

}  // namespace engine::nrbf
