#pragma once

#include <cstdint>
#include <vector>

#include "engine/nrbf/Schema.h"

namespace engine::nrbf {

struct WriteOptions {
  // Default false. When true, a string equal to one already written goes out as a
  // reference to it, which is what BinaryFormatter does for two fields holding the same
  // string instance; when false every string is its own object, as for distinct instances.
  bool shareEqualStrings = false;
};

// One object of the schema's class as BinaryFormatter lays it out: the header (root id 1),
// the library (id 2), the class record (object id 1) with its member names and types, the
// member values in order (strings as objects numbered 3, 4, ... as they appear, null
// strings as null records, primitives inline) and the end record.
// Throws std::invalid_argument for a bad schema (see ValidateSchema), a value count or
// type that does not match the members, a string that is not UTF-8 or is over
// kMaxStringBytes, or a DateTime outside 0..kMaxDateTimeTicks, with a kind above 2, or
// with ambiguousDst on a kind other than local. An ambiguous local time goes out as kind 3.
std::vector<std::uint8_t> WriteClassMessage(const ClassSchema& schema,
                                            const std::vector<Value>& values,
                                            const WriteOptions& options = {});

}  // namespace engine::nrbf
