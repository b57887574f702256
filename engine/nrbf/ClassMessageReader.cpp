/*
 * Parses one binary message into values laid out in schema order, throwing FormatError at the
 * first thing that does not fit. Control runs straight through: header, library records, class
 * record, member values, end record. The class record yields a permutation from message order to
 * schema order, which the value step uses to place what it reads. Library and object ids are
 * collected along the way, so a reference can resolve only to something that came earlier.
 */
#include "engine/nrbf/ClassMessageReader.h"

#include <cstring>
#include <unordered_map>

#include "engine/nrbf/ByteReader.h"
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Wire.h"

namespace engine::nrbf {

namespace {

using wire::Code;
using wire::RecordType;

// Holds the state of a single parse: the cursor and the ids seen so far. Run consumes the cursor,
// so an instance serves one message.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const ClassSchema& schema)
      : in_(bytes), schema_(schema) {}

  ClassMessage Run() {
    const std::int32_t rootId = ReadHeader();
    // Here and below, at is taken just before a field is read, so that an error reports where the
    // field starts and not where the cursor stopped.
    std::size_t at = in_.offset();
    std::uint8_t type = in_.U8("record type");
    // The class record looks its library up by id, so the libraries it may name have to be
    // collected first.
    while (type == Code(RecordType::BinaryLibrary)) {
      ReadLibrary();
      at = in_.offset();
      type = in_.U8("record type");
    }
    if (type != Code(RecordType::ClassWithMembersAndTypes)) {
      throw FormatError(Cat("the root object must be a ",
                            wire::RecordTypeName(Code(RecordType::ClassWithMembersAndTypes)),
                            " record, found ", wire::RecordTypeName(type)),
                        at);
    }
    ClassMessage message;
    const std::vector<std::size_t> order = ReadClassRecord(rootId, message.libraryName);
    // Sized up front because values arrive in message order and are stored by schema index.
    message.values.resize(schema_.members.size());
    ReadMemberValues(order, message.values);
    ReadMessageEnd();
    return message;
  }

 private:
  // What a later reference needs to know about an object: whether it is a string and, if so, its
  // text. The root is stored with isString false.
  struct Object {
    bool isString = false;
    std::string text;
  };

  // Checks the header and returns the root id, which the class record must repeat. Negative root
  // ids pass; only 0 is refused.
  std::int32_t ReadHeader() {
    const std::uint8_t type = in_.U8("header record type");
    if (type != Code(RecordType::SerializedStreamHeader)) {
      throw FormatError(Cat("a message must start with a SerializationHeaderRecord (0), found ",
                            wire::RecordTypeName(type)),
                        0);
    }
    std::size_t at = in_.offset();
    const std::int32_t rootId = in_.I32("RootId of the header");
    if (rootId == 0) {
      throw FormatError("header RootId is 0, which names no root object", at);
    }
    in_.I32("HeaderId of the header");  // only meaningful for remoting calls; ignored
    at = in_.offset();
    const std::int32_t major = in_.I32("MajorVersion of the header");
    if (major != 1) {
      throw FormatError(Cat("unsupported header MajorVersion ", major, ", expected 1"), at);
    }
    at = in_.offset();
    const std::int32_t minor = in_.I32("MinorVersion of the header");
    if (minor != 0) {
      throw FormatError(Cat("unsupported header MinorVersion ", minor, ", expected 0"), at);
    }
    return rootId;
  }

  // The record type byte has been read.
  void ReadLibrary() {
    const std::size_t at = in_.offset();
    const std::int32_t id = in_.I32("LibraryId of a BinaryLibrary record");
    if (id <= 0) throw FormatError(Cat("LibraryId must be positive, found ", id), at);
    // Libraries and objects have separate maps, so a library may share its number with an object,
    // but not with another library.
    if (libraries_.count(id)) throw FormatError(Cat("duplicate LibraryId ", id), at);
    libraries_.emplace(id, in_.LengthPrefixedString("library name"));
  }

  // Returns, for each member in the order the message lists them, its schema index.
  std::vector<std::size_t> ReadClassRecord(std::int32_t rootId, std::string& libraryName) {
    std::size_t at = in_.offset();
    const std::int32_t id = in_.I32("ObjectId of the class record");
    if (id != rootId) {
      throw FormatError(
          Cat("class record ObjectId ", id, " does not match the header's RootId ", rootId), at);
    }
    // Registering the root before its members makes a string that reuses its id a duplicate, and
    // makes a member that refers to it fail as "not a string" instead of as unknown.
    objects_.emplace(id, Object{});

    at = in_.offset();
    const std::string name = in_.LengthPrefixedString("class name");
    if (name != schema_.className) {
      throw FormatError(Cat("class is '", name, "', expected '", schema_.className, "'"), at);
    }

    at = in_.offset();
    const std::int32_t count = in_.I32("MemberCount of the class record");
    // The sign is tested before the cast, since -1 would turn into a huge size_t.
    if (count < 0 || static_cast<std::size_t>(count) > kMaxMembers) {
      throw FormatError(Cat("MemberCount ", count, " is outside 0..", kMaxMembers), at);
    }
    // With the counts equal, and unknown and repeated names refused below, the message must list
    // every schema member exactly once. That is why no value can be left unset and no separate
    // check for missing members is needed.
    if (static_cast<std::size_t>(count) != schema_.members.size()) {
      throw FormatError(
          Cat("class '", name, "' has ", count, " members, expected ", schema_.members.size()), at);
    }

    // For schema members a, b, c listed in the message as c, a, b, order becomes 2, 0, 1.
    std::vector<std::size_t> order;
    std::vector<bool> seen(schema_.members.size(), false);
    for (std::int32_t i = 0; i < count; ++i) {
      at = in_.offset();
      const std::string memberName = in_.LengthPrefixedString("member name");
      const std::size_t index = FindMember(memberName);
      if (index == schema_.members.size()) {
        throw FormatError(Cat("'", memberName, "' is not a member of class '", name, "'"), at);
      }
      if (seen[index]) throw FormatError(Cat("member '", memberName, "' is listed twice"), at);
      seen[index] = true;
      order.push_back(index);
    }

    // The type information comes in two passes, both in message order: first one binary type byte
    // for every member, then one primitive type byte for each member that is not a string. Members
    // Int32, String, Int32 therefore take three bytes and then two. Merging the loops would
    // misread the stream.
    for (std::size_t index : order) {
      const Member& m = schema_.members[index];
      at = in_.offset();
      const std::uint8_t type = in_.U8("BinaryTypeEnum", m.name);
      const std::uint8_t expected = Code(wire::BinaryTypeOf(m.kind));
      if (type != expected) {
        throw FormatError(Cat("member '", m.name, "' has binary type ", wire::BinaryTypeName(type),
                              ", expected ", wire::BinaryTypeName(expected)),
                          at);
      }
    }
    for (std::size_t index : order) {
      const Member& m = schema_.members[index];
      // Strings have no entry in the second pass, so reading a byte here would shift everything
      // after it.
      if (m.kind == MemberKind::String) continue;
      at = in_.offset();
      const std::uint8_t type = in_.U8("PrimitiveTypeEnum", m.name);
      const std::uint8_t expected = Code(wire::PrimitiveTypeOf(m.kind));
      if (type != expected) {
        throw FormatError(
            Cat("member '", m.name, "' has primitive type ", wire::PrimitiveTypeName(type),
                ", expected ", wire::PrimitiveTypeName(expected)),
            at);
      }
    }

    at = in_.offset();
    const std::int32_t libraryId = in_.I32("LibraryId of the class record");
    // Library records met later, between the values, come too late to satisfy this lookup.
    auto library = libraries_.find(libraryId);
    if (library == libraries_.end()) {
      throw FormatError(Cat("class record refers to LibraryId ", libraryId,
                            ", which no earlier BinaryLibrary defines"),
                        at);
    }
    libraryName = library->second;
    return order;
  }

  // Returns the member count when the name is unknown, which callers must test for before
  // indexing. The match is exact and case-sensitive.
  std::size_t FindMember(const std::string& name) const {
    for (std::size_t i = 0; i < schema_.members.size(); ++i) {
      if (schema_.members[i].name == name) return i;
    }
    return schema_.members.size();
  }

  // Walks the members in message order. A primitive is a bare value covering one member, while a
  // string is a whole record that may cover several, so the step depends on what was read.
  void ReadMemberValues(const std::vector<std::size_t>& order, std::vector<Value>& values) {
    std::size_t i = 0;
    while (i < order.size()) {
      const Member& m = schema_.members[order[i]];
      if (m.kind != MemberKind::String) {
        values[order[i]] = ReadPrimitive(m);
        ++i;
      } else {
        // The result is at least 1, because empty null runs are refused, so the loop always
        // advances.
        i += ReadStringValue(order, i, values);
      }
    }
  }

  // Reads the raw value that the member's kind calls for. No type byte precedes it, so the kinds
  // checked in the class record are all that keeps the cursor aligned.
  Value ReadPrimitive(const Member& m) {
    const std::string_view what = "value";
    const std::size_t at = in_.offset();
    switch (m.kind) {
      case MemberKind::Boolean: {
        const std::uint8_t b = in_.U8(what, m.name);
        if (b > 1) {
          throw FormatError(Cat("Boolean member '", m.name, "' holds byte ", static_cast<int>(b),
                                ", expected 0 or 1"),
                            at);
        }
        return b == 1;
      }
      case MemberKind::Int32:
        return in_.I32(what, m.name);
      case MemberKind::Int64:
        return static_cast<std::int64_t>(in_.U64(what, m.name));
      case MemberKind::Single: {
        const std::uint32_t bits = in_.U32(what, m.name);
        float f;
        // Copies the bit pattern unchanged, so NaN payloads and negative zero survive; a numeric
        // cast would convert the integer instead.
        std::memcpy(&f, &bits, sizeof f);
        return f;
      }
      case MemberKind::Double: {
        const std::uint64_t bits = in_.U64(what, m.name);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
      }
      case MemberKind::DateTime: {
        const std::uint64_t raw = in_.U64(what, m.name);
        // One 64-bit word carries both parts: the mask selects the ticks and the shift below
        // brings the kind down from the top bits.
        const auto ticks = static_cast<std::int64_t>(raw & wire::kDateTimeTicksMask);
        if (ticks > kMaxDateTimeTicks) {
          throw FormatError(
              Cat("DateTime member '", m.name, "' holds ticks ", ticks, ", past the maximum ",
                  kMaxDateTimeTicks, " (9999-12-31T23:59:59.9999999)"),
              at);
        }
        const auto kind = static_cast<std::uint8_t>(raw >> wire::kDateTimeKindShift);
        // .NET writes 3 for a local time in the repeated hour at the end of daylight
        // saving; it is a local time like any other, and goes back out as 3.
        if (kind == wire::kDateTimeKindLocalAmbiguousDst) {
          return DateTimeValue{ticks, kDateTimeLocal, true};
        }
        return DateTimeValue{ticks, kind};
      }
      case MemberKind::String:
        break;
    }
    // Strings end up here, though ReadMemberValues sends them to ReadStringValue instead. The
    // throw also covers a kind that matches no case.
    throw FormatError(Cat("member '", m.name, "' is not a primitive"), at);
  }

  // Reads the value record(s) of the string member order[i]; returns how many members
  // they cover (more than one for a run of nulls).
  std::size_t ReadStringValue(const std::vector<std::size_t>& order, std::size_t i,
                              std::vector<Value>& values) {
    const Member& m = schema_.members[order[i]];
    const std::string_view what = "value record";
    std::size_t at = in_.offset();
    std::uint8_t type = in_.U8(what, m.name);
    // Libraries may precede a string value. They are recorded for the duplicate check, and at
    // moves on so that errors point at the value record itself.
    while (type == Code(RecordType::BinaryLibrary)) {
      ReadLibrary();
      at = in_.offset();
      type = in_.U8(what, m.name);
    }
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryObjectString: {
        const std::size_t idAt = in_.offset();
        const std::int32_t id = in_.I32("ObjectId of the string", m.name);
        if (id <= 0) {
          throw FormatError(Cat("string ObjectId must be positive, found ", id), idAt);
        }
        // Strings share one id space with the root, so this also catches a string that reuses the
        // root's id.
        if (objects_.count(id)) throw FormatError(Cat("duplicate ObjectId ", id), idAt);
        std::string text = in_.LengthPrefixedString("string", m.name);
        // Stores a copy before the next line moves text away; swapping the two would leave later
        // references with a moved-from string.
        objects_.emplace(id, Object{true, text});
        values[order[i]] = std::move(text);
        return 1;
      }
      case RecordType::MemberReference: {
        const std::size_t idAt = in_.offset();
        const std::int32_t id = in_.I32("IdRef", m.name);
        // Only objects already read are in the map, so forward references fail here.
        auto it = objects_.find(id);
        if (it == objects_.end()) {
          throw FormatError(Cat("member '", m.name, "' refers to object ", id,
                                ", which is not defined earlier in the message"),
                            idAt);
        }
        if (!it->second.isString) {
          throw FormatError(
              Cat("member '", m.name, "' refers to object ", id, ", which is not a string"), idAt);
        }
        // Copied, not moved, because further members may refer to the same string.
        values[order[i]] = it->second.text;
        return 1;
      }
      case RecordType::ObjectNull:
        // An empty optional stands for null, which keeps it distinct from a string of length zero.
        values[order[i]] = std::optional<std::string>{};
        return 1;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        const std::size_t countAt = in_.offset();
        // The two run records differ only in the width of the count, one byte or four. The wider
        // form is signed, so the check below has to refuse negatives as well as 0.
        const std::int64_t count = type == Code(RecordType::ObjectNullMultiple256)
                                       ? std::int64_t{in_.U8("NullCount", m.name)}
                                       : std::int64_t{in_.I32("NullCount", m.name)};
        if (count < 1) {
          throw FormatError(Cat("null run of ", count, " covers no member"), countAt);
        }
        // With 5 members and i at 3, two are left, so a run of 3 is refused. This bound keeps
        // order[i + k] in range in the loop below.
        if (static_cast<std::uint64_t>(count) > order.size() - i) {
          throw FormatError(Cat("null run of ", count, " at member '", m.name,
                                "' is longer than the ", order.size() - i, " member(s) left"),
                            countAt);
        }
        const auto n = static_cast<std::size_t>(count);
        for (std::size_t k = 0; k < n; ++k) {
          // A run follows the message's member order, not the schema's, and must not reach a
          // primitive, which cannot be null. For String, String, Int32 a run of 2 fits and a run
          // of 3 is refused.
          const Member& covered = schema_.members[order[i + k]];
          if (covered.kind != MemberKind::String) {
            throw FormatError(
                Cat("null run of ", count, " at member '", m.name, "' covers member '",
                    covered.name, "', which is a ", MemberKindName(covered.kind), ", not a string"),
                countAt);
          }
          values[order[i + k]] = std::optional<std::string>{};
        }
        return n;
      }
      default:
        throw FormatError(Cat("string member '", m.name, "' has a ", wire::RecordTypeName(type),
                              " record as its value"),
                          at);
    }
  }

  // The end record must also be the end of the span, so a caller has to pass exactly one message
  // without padding or a following one.
  void ReadMessageEnd() {
    const std::size_t at = in_.offset();
    const std::uint8_t type = in_.U8("MessageEnd record");
    if (type != Code(RecordType::MessageEnd)) {
      throw FormatError(Cat("expected MessageEnd (11) after the members of '", schema_.className,
                            "', found ", wire::RecordTypeName(type)),
                        at);
    }
    if (in_.remaining() != 0) {
      throw FormatError(Cat(in_.remaining(), " byte(s) follow the MessageEnd record"),
                        in_.offset());
    }
  }

  ByteReader in_;
  // A reference, so the schema must outlive the parser; ReadClassMessage keeps the parser within a
  // single call.
  const ClassSchema& schema_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::unordered_map<std::int32_t, Object> objects_;
};

}  // namespace

ClassMessage ReadClassMessage(std::span<const std::uint8_t> bytes, const ClassSchema& schema) {
  // Runs first, so an invalid schema is reported before any byte of the message is looked at. The
  // parser is then built afresh, so ids never carry over from one message to the next.
  ValidateSchema(schema);
  return Parser(bytes, schema).Run();
}

}  // namespace engine::nrbf
