/*
 * Holds typed values in an ordered map and carries them to and from a JSON file. Open reads the
 * bytes and has ParseStore check them into a temporary map; only a fully valid file replaces
 * entries_, and a bad one goes to SetAsideUnreadable. Setters test for UTF-8 and then go through
 * Put, which sets dirty_. Save turns the map back into JSON and writes only when dirty_ is set.
 */
#include "engine/storage/KeyValueStore.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {
namespace {

using nlohmann::json;

// Save writes this number and ParseStore accepts no other, so raising it alone would make existing
// files count as unusable.
constexpr int kFormatVersion = 1;

// Full UTF-8 rules: no overlong forms, no surrogates, nothing above U+10FFFF. The
// JSON writer refuses such bytes, so they must be stopped before they are stored.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // len is the byte count of the sequence, cp the code point built so far, and min the smallest
    // code point that needs that many bytes.
    std::size_t len = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // Example: the bytes C3 A9 give cp = 3 here, then (3 << 6) | 0x29 = 0xE9 in the loop below.
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    } else {
      // A continuation byte (80..BF) where a lead byte belongs, or one of F8..FF.
      return false;
    }
    // A sequence cut off by the end of the string; this also keeps s[i + k] in bounds.
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Examples: C0 80 decodes to 0, below its min of 0x80 (overlong); ED A0 80 gives the surrogate
    // 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Gives a string for NaN and infinities and a number otherwise; FloatFromJson must understand
// every form made here.
json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // The shortest decimal that reads back as this float ("0.1" rather than the double
  // 0.10000000149011612), carried as the double nearest to it.
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  double shortest = static_cast<double>(f);
  if (ec == std::errc()) std::from_chars(text, end, shortest);
  // Rounding twice (decimal to double to float) could in rare cases land on a
  // neighbour; the float's exact value always round-trips.
  if (std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) !=
      std::bit_cast<std::uint32_t>(f)) {
    // The test above compares bits rather than values, so a change of sign on zero would count as
    // a difference too.
    shortest = static_cast<double>(f);
  }
  return shortest;
}

// Whole numbers are accepted as well, so an entry edited by hand to {"float": 1} loads as 1.0.
std::optional<float> FloatFromJson(const json& v) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  // Halfway between the largest float and 2^128: anything below still rounds to a
  // finite float (the shortest form of the largest float is itself a little above it).
  constexpr double kLimit = 0x1.ffffffp+127;
  // The range is tested before the cast because converting a double outside float's range is
  // undefined. The negated comparison also refuses NaN.
  if (!(std::fabs(d) < kLimit)) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> IntFromJson(const json& v) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // The parser stores non-negative integers as unsigned, and is_number_integer() is true for those
  // too, so they are handled first. 3000000000 is refused here instead of wrapping to a negative
  // int; 3.0 is a floating-point number and fails the next test.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (!v.is_number_integer()) return std::nullopt;
  auto i = v.get<std::int64_t>();
  if (i < kMin || i > kMax) return std::nullopt;
  return static_cast<int>(i);
}

// The one member's name is the type tag that ParseStore dispatches on. The cases follow the order
// of the variant's alternatives, so reordering those means changing this switch.
json ValueToJson(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0:
      return json{{"int", std::get<0>(value)}};
    case 1:
      return json{{"float", FloatToJson(std::get<1>(value))}};
    default:
      return json{{"string", std::get<2>(value)}};
  }
}

// Parses the file text; returns why it is not a valid store, or nothing when it is.
std::optional<std::string> ParseStore(
    const Bytes& bytes,
    std::map<std::string, std::variant<int, float, std::string>, std::less<>>& out) {
  json root;
  try {
    root = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& e) {
    return Format("not valid JSON ({0})", e.what());
  }
  if (!root.is_object()) return std::string("the top level is not an object");
  auto version = root.find("version");
  // The type is checked before get, so a version written as "1" or 1.0 is refused.
  if (version == root.end() || !version->is_number_integer() ||
      version->get<std::int64_t>() != kFormatVersion) {
    return Format("\"version\" is missing or not {0}", kFormatVersion);
  }
  auto entries = root.find("entries");
  if (entries == root.end() || !entries->is_object()) {
    return std::string("\"entries\" is missing or not an object");
  }
  // The first bad entry fails the whole parse, and out may by then hold the entries before it;
  // Open therefore passes a map it can throw away.
  for (const auto& [key, entry] : entries->items()) {
    auto bad = [&key = key](std::string_view why) { return Format("entry '{0}' {1}", key, why); };
    if (!entry.is_object() || entry.size() != 1) return bad("is not a one-member object");
    const std::string& type = entry.begin().key();
    const json& v = entry.begin().value();
    if (type == "int") {
      auto i = IntFromJson(v);
      if (!i) return bad("is not an integer in the int range");
      out.emplace(key, *i);
    } else if (type == "float") {
      auto f = FloatFromJson(v);
      if (!f) return bad("is not a float");
      out.emplace(key, *f);
    } else if (type == "string") {
      if (!v.is_string()) return bad("is not a string");
      out.emplace(key, v.get<std::string>());
    } else {
      return bad(Format("has unknown type \"{0}\"", type));
    }
  }
  return std::nullopt;
}

}  // namespace

// The path is bound before anything is read, so a later Save goes to it whatever status is
// returned.
KeyValueStore::LoadStatus KeyValueStore::Open(std::filesystem::path file) {
  file_ = std::move(file);
  entries_.clear();
  dirty_ = false;

  ReadResult read = ReadFileBytes(file_);
  // A missing file is a normal start, not a problem. dirty_ is still false, so a Save with no
  // change in between writes nothing.
  if (read.status == ReadStatus::Missing) return LoadStatus::Missing;

  std::string problem;
  if (read.ok()) {
    decltype(entries_) loaded;
    if (auto why = ParseStore(read.bytes, loaded)) {
      problem = *why;
    } else {
      entries_ = std::move(loaded);
      return LoadStatus::Loaded;
    }
  } else {
    problem = read.error;
  }
  std::string reason = Format("key-value store unusable, starting empty: {0}", problem);
  // An empty result from SetAsideUnreadable is taken to mean that the bad file is still in place.
  return SetAsideUnreadable(file_, reason).empty() ? LoadStatus::Failed : LoadStatus::SetAside;
}

// Used by the setters only. A getter given such a key just finds nothing.
bool KeyValueStore::AcceptKey(std::string_view key) const {
  if (IsValidUtf8(key)) return true;
  Debug::LogError("KeyValueStore: refused a key that is not valid UTF-8");
  return false;
}

// The map's transparent comparator lets find take the string_view directly, so a std::string key
// is built only for a new entry. Replacing a value may change its type, and dirty_ is set even
// when the new value equals the old.
void KeyValueStore::Put(std::string_view key, Value value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  if (AcceptKey(key)) Put(key, value);
}

// get_if yields null when another type is stored, so nothing is converted: after SetFloat("A", 3),
// GetInt("A", 7) returns 7.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (AcceptKey(key)) Put(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  // The key is checked first, so the message below quotes only a key already known to be valid
  // UTF-8.
  if (!AcceptKey(key)) return;
  if (!IsValidUtf8(value)) {
    Debug::LogError(
        Format("KeyValueStore: refused a value for '{0}' that is not valid UTF-8", key));
    return;
  }
  Put(key, std::string(value));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

// Deleting an absent key leaves dirty_ alone and so causes no needless write.
void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void KeyValueStore::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

FileResult KeyValueStore::Save() {
  FileResult result;
  if (file_.empty()) {
    result.error = "KeyValueStore: cannot save, no file was opened";
  } else if (dirty_) {
    // Starting from object() makes an empty store write "entries": {}. A default json would be
    // null, which ParseStore refuses.
    json entries = json::object();
    for (const auto& [key, value] : entries_) entries[key] = ValueToJson(value);
    json root = {{"version", kFormatVersion}, {"entries", std::move(entries)}};
    // dump throws on invalid UTF-8; the checks in the setters keep such strings out of entries_.
    result = WriteFileAtomic(file_, root.dump(2) + "\n");
  }
  // Returning before dirty_ is cleared lets the next Save try the same changes again.
  if (!result.ok()) {
    Debug::LogError(result.error);
    return result;
  }
  dirty_ = false;
  return result;
}

// Constructed on the first call, and without a file until Open. Its destruction at exit saves
// nothing.
KeyValueStore& Prefs() {
  static KeyValueStore store;
  return store;
}

}  // namespace engine
