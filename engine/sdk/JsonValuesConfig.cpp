/*
 * Looks up JSON values by key and converts them strictly to the type asked for. Each getter goes
 * through Find, then a To... helper that gives nullopt for an unsuitable value, then WarnRejected
 * before it falls back to the default. An absent key gives the default without a warning. values_
 * is read without a lock, so it must not be changed while another thread may be in a getter;
 * warnedMutex_ guards only warned_.
 */
#include "engine/sdk/JsonValuesConfig.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/JsonPreview.h"

namespace engine {
namespace {

using nlohmann::json;

// Whole-string parse: no sign but '-', no spaces, nothing after the number.
template <typename T>
std::optional<T> ParseWhole(const std::string& s) {
  T value{};
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12abc" parses as 12 but leaves ptr
  // short of the end. An empty string and a number too large for T set ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<float> FloatInRange(double d) {
  // Halfway between the largest float and 2^128: below it the value rounds to a finite float.
  constexpr double kLimit = 0x1.ffffffp+127;
  // Written as a negated "less than" so that NaN, for which every comparison is false, is rejected
  // as well. 1e39 is a fine double but fails here; casting it to float would be undefined.
  if (!(std::fabs(d) < kLimit)) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> ToInt(const json& v) {
  // Must come before the is_number_integer test, which is also true for unsigned values:
  // 18446744073709551615 read as int64_t would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return static_cast<int>(i);
  }
  if (v.is_string()) return ParseWhole<int>(v.get_ref<const std::string&>());
  // Floating-point JSON numbers end up here, even whole ones such as 12.0.
  return std::nullopt;
}

std::optional<float> ToFloat(const json& v) {
  // JSON integers are accepted as well, so 12 reads as 12.0f.
  if (v.is_number()) return FloatInRange(v.get<double>());
  if (v.is_string()) {
    auto d = ParseWhole<double>(v.get_ref<const std::string&>());
    // from_chars also reads "nan" and "inf", which no tuning value should be.
    if (d && std::isfinite(*d)) return FloatInRange(*d);
  }
  return std::nullopt;
}

// Numbers are not taken as truth values, and the strings are case-sensitive: 1 and "True" are both
// rejected.
std::optional<bool> ToBool(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "true") return true;
    if (s == "false") return false;
  }
  return std::nullopt;
}

std::optional<std::string> ToString(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  return std::nullopt;
}

std::string ValueText(const json& v) {
  // A stray object can be huge or deep; the log line only needs enough to find it.
  return engine::JsonPreview(v, 80);
}

}  // namespace

// The pointer leads into values_ and holds only until the values change. A key holding JSON null
// is found, so HasKey is true for it although every getter rejects it.
const json* JsonValuesConfig::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool JsonValuesConfig::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void JsonValuesConfig::WarnRejected(std::string_view key, const json& value,
                                    std::string_view expected, std::string_view defaultText) const {
  {
    // The lock covers only the set and is released before logging, so a slow log call does not
    // hold up other getters.
    std::lock_guard lock(warnedMutex_);
    std::string id = std::string(expected) + ":" + std::string(key);
    // insert reports false for an id already present. The id includes the expected type, so
    // reading "abc" through both GetInt and GetFloat warns once for each.
    if (!warned_.insert(std::move(id)).second) return;
  }
  Debug::LogWarning(
      Format("Remote config: '{0}' holds {1}, which is not {2}; using the default {3}", key,
             ValueText(value), expected, defaultText));
}

int JsonValuesConfig::GetInt(std::string_view key, int defaultValue) const {
  const json* v = Find(key);
  if (!v) return defaultValue;
  if (auto i = ToInt(*v)) return *i;
  WarnRejected(key, *v, "an int", std::to_string(defaultValue));
  return defaultValue;
}

float JsonValuesConfig::GetFloat(std::string_view key, float defaultValue) const {
  const json* v = Find(key);
  if (!v) return defaultValue;
  if (auto f = ToFloat(*v)) return *f;
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, defaultValue).ptr;
  // to_chars writes no terminating null, so the length has to be passed along.
  WarnRejected(key, *v, "a float", std::string_view(text, static_cast<std::size_t>(end - text)));
  return defaultValue;
}

bool JsonValuesConfig::GetBool(std::string_view key, bool defaultValue) const {
  const json* v = Find(key);
  if (!v) return defaultValue;
  if (auto b = ToBool(*v)) return *b;
  WarnRejected(key, *v, "a bool", defaultValue ? "true" : "false");
  return defaultValue;
}

std::string JsonValuesConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  const json* v = Find(key);
  if (!v) return std::string(defaultValue);
  if (auto s = ToString(*v)) return std::move(*s);
  // The default is wrapped as a JSON string so that it gets the same shortened preview as the
  // rejected value.
  WarnRejected(key, *v, "a string", ValueText(json(std::string(defaultValue))));
  return std::string(defaultValue);
}

void JsonValuesConfig::ReplaceValues(json values) {
  // Find and SetValue rely on values_ being an object, so anything else becomes an empty one.
  values_ = values.is_object() ? std::move(values) : json::object();
  std::lock_guard lock(warnedMutex_);
  // New values deserve new warnings, even under keys that were reported before.
  warned_.clear();
}

void JsonValuesConfig::SetValue(std::string_view key, json value) {
  values_[std::string(key)] = std::move(value);
  std::lock_guard lock(warnedMutex_);
  warned_.clear();
}

void JsonValuesConfig::RemoveValue(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
