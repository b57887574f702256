#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nrbf/Schema.h"

namespace engine::nrbf {

struct ClassMessage {
  std::string libraryName;    // as the message names it; any name is accepted
  std::vector<Value> values;  // one per schema member, in schema order
};

// Reads a message whose root object is one instance of the schema's class.
// Accepts any consistent choice of ids (root, library and string objects), extra
// BinaryLibrary records before the class and before string values, members listed in any
// order (matched by name), a string given as a reference to an earlier string of the
// message, and nulls given as single or run-length null records.
// Throws FormatError for anything else: other root records, a different class name,
// member set, member type or primitive type, unsupported header versions, bad or duplicate
// ids, references to unknown or non-string objects, DateTime ticks past kMaxDateTimeTicks,
// over-long or out-of-bounds length prefixes, invalid UTF-8, truncation, and any byte after
// MessageEnd. A DateTime of kind 3 reads as a local time with ambiguousDst set.
// Throws std::invalid_argument when the schema itself is invalid (see ValidateSchema).
ClassMessage ReadClassMessage(std::span<const std::uint8_t> bytes, const ClassSchema& schema);

}  // namespace engine::nrbf
