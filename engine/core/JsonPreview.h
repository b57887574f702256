#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// A value as an error line shows it: compact JSON of at most about `maxChars`
// characters ("..." marks the cut). It never walks deeper than a few levels, so a
// value nested thousands of levels deep (which a plain dump would recurse through
// until the stack runs out) costs no more than a flat one.
std::string JsonPreview(const nlohmann::json& value, std::size_t maxChars);

}  // namespace engine
