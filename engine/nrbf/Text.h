#pragma once

#include <sstream>
#include <string>

namespace engine::nrbf {

// Builds an error message from its pieces; keeps this library free of other engine
// subsystems. Pass small integers as int, not as (u)int8_t, or they print as characters.
template <typename... Args>
std::string Cat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace engine::nrbf
