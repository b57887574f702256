/*
 * Writes a JSON value as compact text and cuts it to length. Append recurses through arrays and
 * objects into one shared string and stops adding elements once that string passes the limit;
 * JsonPreview then trims the excess.
 */
#include "engine/core/JsonPreview.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
constexpr int kDeepest = 8;  // levels shown before the rest is "..."

void Append(const nlohmann::json& v, std::string& out, std::size_t limit, int depth) {
  if (out.size() > limit) return;
  if (v.is_structured() && depth >= kDeepest) {
    out += "...";
    return;
  }
  if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& e : v) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      Append(e, out, limit, depth + 1);
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, e] : v.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      // Keys go through Append as JSON strings, so they get the same escaping and shortening.
      Append(nlohmann::json(key), out, limit, depth + 1);
      out += ':';
      Append(e, out, limit, depth + 1);
    }
    out += '}';
  } else if (v.is_string()) {
    // Only the part that can show is copied out of a long text.
    const std::string& s = v.get_ref<const std::string&>();
    // One character beyond the limit is enough to trigger the final cut. The replace handler keeps
    // dump from throwing when substr splits a UTF-8 character.
    out += nlohmann::json(s.substr(0, limit + 1))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += v.dump();
  }
}
}  // namespace

std::string JsonPreview(const nlohmann::json& value, std::size_t maxChars) {
  std::string out;
  Append(value, out, maxChars, 0);
  if (out.size() > maxChars) out = out.substr(0, maxChars) + "...";
  return out;
}

}  // namespace engine
