/*
 * Reads typed fields from one JSON entry, where a fault leaves the output untouched and goes
 * through Fail, after which ok() stays false.
 */
#include "game/util/JsonEntry.h"

#include "engine/core/Format.h"

namespace game {

void JsonEntry::Fail(const std::string& key, const std::string& what) {
  if (report_) report_(engine::Format("{0}: '{1}' {2}", where_, key, what));
  ok_ = false;
}

void JsonEntry::Text(const char* key, std::string& out, bool required) {
  if (!e_.contains(key)) {
    if (required) Fail(key, "is missing");
    return;
  }
  if (!e_[key].is_string()) return Fail(key, "must be a string");
  out = e_[key].get<std::string>();
}

void JsonEntry::Int(const char* key, int32_t& out, int64_t min, bool required) {
  if (!e_.contains(key)) {
    if (required) Fail(key, "is missing");
    return;
  }
  const nlohmann::json& v = e_[key];
  // The type is tested first because get would throw on a string. The range is checked in 64 bits
  // before the cast, so 2147483648 is refused rather than narrowed.
  if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > INT32_MAX)
    return Fail(key, engine::Format("must be a whole number from {0}", min));
  out = static_cast<int32_t>(v.get<int64_t>());
}

}  // namespace game
