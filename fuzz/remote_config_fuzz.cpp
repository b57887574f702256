// Reads arbitrary bytes as the remote-config file, then asks for every value it holds
// with each typed getter and for every tuning key through the game's readers. The
// getters must keep their documented rules (engine/sdk/JsonValuesConfig.h): a value
// is taken or the caller's default comes back, nothing in between; a rejected value
// logs one warning naming the key, once per key and getter; an absent key logs
// nothing. The tuning readers must give what the getters give when the key's table
// entry allows it (its range, its list length, the keys it may not exceed), and
// otherwise the table's default with a warning naming the key.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/sdk/JsonRemoteConfig.h"
#include "engine/sdk/RemoteConfig.h"
#include "fuzz/ScratchFolder.h"
#include "game/core/TuningKeys.h"

namespace {

using engine::JsonRemoteConfig;
using nlohmann::json;

constexpr std::size_t kKeysAsked = 64;  // keys of one input asked with every getter

[[noreturn]] void Fail(std::string_view key, const std::string& what) {
  std::fprintf(stderr, "remote config fuzz: key '%.*s': %s\n", static_cast<int>(key.size()),
               key.data(), what.c_str());
  std::abort();
}

// The log lines written while the fuzzer's input is read.
struct LogCapture {
  std::vector<engine::LogEntry> lines;
  engine::Connection connection =
      engine::Debug::OnMessage().Connect([this](const engine::LogEntry& e) { lines.push_back(e); });
  ~LogCapture() { connection.Disconnect(); }
  std::size_t Take() {
    const std::size_t n = lines.size();
    last = n ? lines.back() : engine::LogEntry{};
    lines.clear();
    return n;
  }
  engine::LogEntry last;
};

enum class Answer { Taken, Rejected };

// Asks `get` twice with two different defaults. Taken: both calls give the same value,
// and nothing is logged. Rejected: each call gives its own default, the first logs one
// warning naming the key and the second none (the warning is given once).
template <typename T, typename Get>
Answer Ask(LogCapture& log, std::string_view key, bool present, T first, T second, Get get,
           T& value) {
  log.Take();
  const T a = get(first);
  const std::size_t logsA = log.Take();
  const engine::LogEntry warning = log.last;
  const T b = get(second);
  const std::size_t logsB = log.Take();
  if (!present) {
    if (!(a == first && b == second)) Fail(key, "an absent key did not give the default");
    if (logsA + logsB) Fail(key, "an absent key logged");
    return Answer::Rejected;
  }
  if (a == b) {
    if (logsA + logsB) Fail(key, "a value that was taken logged: " + warning.message);
    value = a;
    return Answer::Taken;
  }
  if (!(a == first && b == second)) Fail(key, "neither the value nor the default came back");
  if (logsA != 1 || warning.type != engine::LogType::Warning)
    Fail(key, "a rejected value did not log exactly one warning");
  if (warning.message.find(std::string(key)) == std::string::npos)
    Fail(key, "the warning does not name the key: " + warning.message);
  if (logsB) Fail(key, "a rejected value warned twice for one getter");
  return Answer::Rejected;
}

// A string that is exactly a decimal integer: an optional '-', then digits only. Its
// value saturates at the ends of long long, far outside any int.
bool DecimalInteger(const std::string& s, long long& out) {
  std::size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  out = std::strtoll(s.c_str(), nullptr, 10);
  return true;
}

void AskEveryGetter(const JsonRemoteConfig& config, LogCapture& log, const std::string& key,
                    const json* v) {
  const bool present = v != nullptr;

  int i = 0;
  const Answer intAnswer = Ask<int>(
      log, key, present, 7, -9, [&](int d) { return config.GetInt(key, d); }, i);
  if (present) {
    const bool inRange =
        v->is_number_integer() && !v->is_number_unsigned()
            ? v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  v->get<std::int64_t>() <= std::numeric_limits<int>::max()
            : v->is_number_unsigned() && v->get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (inRange && (intAnswer != Answer::Taken || i != v->get<long long>()))
      Fail(key, "an int32 value was not taken as it stands");
    long long parsed = 0;
    const bool decimal = v->is_string() && DecimalInteger(v->get<std::string>(), parsed);
    if (v->is_string() && intAnswer == Answer::Taken && (!decimal || parsed != i))
      Fail(key, "a string that is not exactly the integer was taken as an int");
    if (decimal && parsed >= std::numeric_limits<int>::min() &&
        parsed <= std::numeric_limits<int>::max() && intAnswer != Answer::Taken)
      Fail(key, "a decimal integer string in range was rejected as an int");
    if (!v->is_number_integer() && !v->is_string() && intAnswer == Answer::Taken)
      Fail(key, "a value that is neither an integer nor a string was taken as an int");
  }

  float f = 0;
  const Answer floatAnswer = Ask<float>(
      log, key, present, 0.5f, -3.0f, [&](float d) { return config.GetFloat(key, d); }, f);
  if (present) {
    if (floatAnswer == Answer::Taken && !std::isfinite(f))
      Fail(key, "a float that is not finite was taken");
    if (v->is_number() && std::fabs(v->get<double>()) <= std::numeric_limits<float>::max() &&
        (floatAnswer != Answer::Taken || f != static_cast<float>(v->get<double>())))
      Fail(key, "a number within float range was not taken as it stands");
    if (v->is_string() && floatAnswer == Answer::Taken) {
      const std::string& text = v->get_ref<const std::string&>();
      char* end = nullptr;
      const double d = std::strtod(text.c_str(), &end);
      if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
          end != text.c_str() + text.size() || static_cast<float>(d) != f)
        Fail(key, "a string that is not exactly the number was taken as a float");
    }
    if (!v->is_number() && !v->is_string() && floatAnswer == Answer::Taken)
      Fail(key, "a value that is neither a number nor a string was taken as a float");
  }

  bool b = false;
  const Answer boolAnswer = Ask<bool>(
      log, key, present, true, false, [&](bool d) { return config.GetBool(key, d); }, b);
  if (present) {
    const bool isBool = v->is_boolean() || *v == "true" || *v == "false";
    if (isBool != (boolAnswer == Answer::Taken)) Fail(key, "the bool rule was not kept");
    if (isBool && b != (v->is_boolean() ? v->get<bool>() : *v == "true"))
      Fail(key, "a bool came back as the other value");
  }

  std::string s;
  const Answer stringAnswer = Ask<std::string>(
      log, key, present, std::string("first default"), std::string("second default"),
      [&](const std::string& d) { return config.GetString(key, d); }, s);
  if (present) {
    const bool scalar = v->is_string() || v->is_number() || v->is_boolean();
    if (scalar != (stringAnswer == Answer::Taken)) Fail(key, "the string rule was not kept");
    if (scalar && s != (v->is_string() ? v->get<std::string>() : v->dump()))
      Fail(key, "a string came back changed");
  }
}

bool Warned(const LogCapture& log, std::string_view key) {
  for (const engine::LogEntry& e : log.lines)
    if (e.type == engine::LogType::Warning && e.message.find(key) != std::string::npos) return true;
  return false;
}

// What a tuning reader must give for `got`, the getter's answer with the table's
// default: the default as it stands, or a value within the key's range (and not above
// the keys it may not exceed); anything else gives the default, with a warning.
template <typename T>
void CheckTuning(const game::TuningEntry& e, LogCapture& log, T got, T fallback, T read) {
  bool fits = got >= e.min && got <= e.max;
  const bool warned = Warned(log, e.name);
  for (game::TuningKey other : e.notAbove)
    fits = fits && got <= static_cast<T>(game::Tuning::Int(other));
  if (got == fallback || fits) {
    if (read != got) Fail(e.name, "a value the table allows did not come back");
  } else {
    if (read != fallback) Fail(e.name, "a value outside the table's range came back");
    if (!warned) Fail(e.name, "a value outside the table's range was dropped without a warning");
  }
}

void AskEveryTuningKey(const JsonRemoteConfig& config, LogCapture& log) {
  using game::Tuning;
  using game::TuningType;
  for (const game::TuningEntry& e : game::AllTuningKeys()) {
    switch (e.type) {
      case TuningType::Int: {
        const int32_t fallback = std::stoi(e.defaultValue);
        const int32_t got = config.GetInt(e.name, fallback);
        log.Take();
        const int32_t read = Tuning::Int(e.key);
        CheckTuning<int32_t>(e, log, got, fallback, read);
        break;
      }
      case TuningType::Float: {
        const float fallback = std::stof(e.defaultValue);
        const float got = config.GetFloat(e.name, fallback);
        log.Take();
        const float read = Tuning::Float(e.key);
        if (!std::isfinite(read)) Fail(e.name, "a tuning float is not finite");
        CheckTuning<float>(e, log, got, fallback, read);
        break;
      }
      case TuningType::Bool:
        if (Tuning::Bool(e.key) !=
            config.GetBool(e.name, std::string_view(e.defaultValue) == "true"))
          Fail(e.name, "the tuning reader and the getter disagree");
        break;
      case TuningType::List: {
        const std::string text = config.GetString(e.name, e.defaultValue);
        log.Take();
        const std::vector<int32_t> read = Tuning::List(e.key);
        std::vector<int32_t> parsed, fallback;
        if (!Tuning::ParseList(e.defaultValue, fallback)) Fail(e.name, "the default is no list");
        bool fits = Tuning::ParseList(text, parsed) && parsed.size() <= e.maxLength;
        for (int32_t v : parsed) fits = fits && v >= e.min && v <= e.max;
        if (read.empty()) Fail(e.name, "a tuning list is empty");
        if (text == e.defaultValue || fits) {
          if (read != parsed) Fail(e.name, "a list the table allows came back changed");
        } else {
          if (read != fallback) Fail(e.name, "a list the table refuses did not give the default");
          if (!Warned(log, e.name)) Fail(e.name, "a list was dropped without a warning");
        }
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Debug::SetEcho(false), true);
  (void)quiet;
  static const fuzz::ScratchFolder scratch("tt-fuzz-remote");
  const auto path = scratch.Write("remote-config.json", data, size);

  // What the file holds, read on its own, to know which keys are there and what they hold.
  const json expected = json::parse(data, data + size, nullptr, false);
  const bool isObject = !expected.is_discarded() && expected.is_object();

  LogCapture log;
  auto owned = std::make_unique<JsonRemoteConfig>();
  JsonRemoteConfig& config = *owned;
  JsonRemoteConfig::LoadResult result{};
  try {
    result = config.LoadFile(path);
  } catch (const std::exception& e) {
    Fail("", std::string("the load threw: ") + e.what());
  }
  if ((result == JsonRemoteConfig::LoadResult::Loaded) != isObject)
    Fail("", isObject ? "a JSON object was not loaded" : "what is no JSON object was loaded");
  bool errors = false, warnings = false;
  for (const engine::LogEntry& e : log.lines) {
    errors |= e.type == engine::LogType::Error;
    warnings |= e.type == engine::LogType::Warning;
  }
  if (!isObject && !errors) Fail("", "a file that was ignored logged no error");
  if (isObject && (errors || warnings)) Fail("", "a file that was loaded logged a fault");
  log.Take();

  // Each key once (a getter warns once per key): the file's first keys, the tuning
  // keys, present or not, and one key a file rarely holds.
  std::set<std::string> asked;
  auto ask = [&](const std::string& key) {
    if (!asked.insert(key).second) return;
    const json* v = isObject && expected.contains(key) ? &expected.at(key) : nullptr;
    AskEveryGetter(config, log, key, v);
  };
  if (isObject) {
    for (const auto& [key, value] : expected.items()) {
      if (asked.size() == kKeysAsked) break;
      ask(key);
    }
  }
  for (const game::TuningEntry& e : game::AllTuningKeys()) ask(e.name);
  ask("\x01 no such key");

  engine::RemoteConfig::Set(std::move(owned));
  AskEveryTuningKey(config, log);
  engine::RemoteConfig::Set(nullptr);
  return 0;
}
