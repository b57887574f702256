/*
 * Holds the rules that decide whether a schema is usable and whether a value matches a member's
 * kind. ValidateSchema runs each name through CheckName and then looks for repeats, stopping at
 * the first problem with an exception that describes it.
 */
#include "engine/nrbf/Schema.h"

#include <stdexcept>
#include <unordered_set>

#include "engine/nrbf/Text.h"
#include "engine/nrbf/Utf8.h"

namespace engine::nrbf {

const char* MemberKindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::String:
      return "String";
    case MemberKind::Boolean:
      return "Boolean";
    case MemberKind::Int32:
      return "Int32";
    case MemberKind::Int64:
      return "Int64";
    case MemberKind::Single:
      return "Single";
    case MemberKind::Double:
      return "Double";
    case MemberKind::DateTime:
      return "DateTime";
  }
  // Reached only when kind holds a number outside the enumerators, for instance after a cast.
  return "unknown";
}

// Compares the held alternative exactly, with no numeric conversion: an int32 does not fit Int64.
// A null string does fit String, because the optional itself is the alternative.
bool ValueFitsKind(const Value& value, MemberKind kind) {
  switch (kind) {
    case MemberKind::String:
      return std::holds_alternative<std::optional<std::string>>(value);
    case MemberKind::Boolean:
      return std::holds_alternative<bool>(value);
    case MemberKind::Int32:
      return std::holds_alternative<std::int32_t>(value);
    case MemberKind::Int64:
      return std::holds_alternative<std::int64_t>(value);
    case MemberKind::Single:
      return std::holds_alternative<float>(value);
    case MemberKind::Double:
      return std::holds_alternative<double>(value);
    case MemberKind::DateTime:
      return std::holds_alternative<DateTimeValue>(value);
  }
  return false;
}

namespace {

// The size test comes before the UTF-8 scan, so an oversized name is not scanned. A name of
// exactly kMaxStringBytes passes.
void CheckName(std::string_view name, std::string_view what, bool allowEmpty) {
  if (name.empty() && !allowEmpty) {
    throw std::invalid_argument(Cat("schema: ", what, " is empty"));
  }
  if (name.size() > kMaxStringBytes) {
    throw std::invalid_argument(Cat("schema: ", what, " is ", name.size(), " bytes, over the ",
                                    kMaxStringBytes, "-byte limit"));
  }
  if (auto bad = FindInvalidUtf8(name)) {
    throw std::invalid_argument(Cat("schema: ", what, " is not valid UTF-8 (byte ", *bad, ")"));
  }
}

}  // namespace

void ValidateSchema(const ClassSchema& schema) {
  CheckName(schema.className, "class name", false);
  CheckName(schema.libraryName, "library name", true);
  if (schema.members.size() > kMaxMembers) {
    throw std::invalid_argument(
        Cat("schema: ", schema.members.size(), " members, over the limit of ", kMaxMembers));
  }
  // Views into schema.members, valid because the schema is not modified during the loop. Names
  // compare byte for byte, so "a" and "A" may coexist while a second "a" throws.
  std::unordered_set<std::string_view> seen;
  for (const Member& m : schema.members) {
    CheckName(m.name, "member name", false);
    if (!seen.insert(m.name).second) {
      throw std::invalid_argument(Cat("schema: member '", m.name, "' is declared twice"));
    }
  }
}

}  // namespace engine::nrbf
