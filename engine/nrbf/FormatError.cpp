/*
 * Composes the what() text once, while keeping reason and offset separately readable for callers.
 */
#include "engine/nrbf/FormatError.h"

namespace engine::nrbf {

FormatError::FormatError(const std::string& reason, std::size_t offset)
    : std::runtime_error(reason + " (at byte offset " + std::to_string(offset) + ")"),
      reason_(reason),
      offset_(offset) {}

}  // namespace engine::nrbf
