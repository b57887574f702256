/*
 * Turns a script with one JSON object per line into a list of commands sorted by time and ready to
 * start. LoadScript checks a line's time and name, then has the registry prepare it: the command's
 * reader pulls its values out of ScriptFields, and a field it did not ask about is rejected.
 * ScriptFields keeps the first fault while reads carry on with usable values, so a reader needs no
 * error test between reads. Execute later calls the stored start with the session.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Assert.h"
#include "engine/core/JsonPreview.h"

namespace app {

using nlohmann::json;

namespace {
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Range(double lo, double hi) {
  return "[" + Num(lo) + ", " + Num(hi) + "]";
}

// A field's value as the error shows it: short, and readable for any JSON.
std::string Shown(const json& v) {
  return engine::JsonPreview(v, 37);
}

// The type is tested first because get<double> throws on a value that is not a number. Both bounds
// are included.
bool Fits(const json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && d >= lo && d <= hi;
}

// `last` stands before the final name only: a, b, c with " or " gives "a, b or c". No names give
// an empty string.
std::string List(const std::vector<std::string>& names, const char* last) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? last : ", ";
    out += names[i];
  }
  return out;
}
}  // namespace

// Records the key even when the line lacks it, since RejectUnknown compares with known_ and lists
// it in its message; a key asked for twice is recorded once. The pointer leads into line_, so it
// is good only while the caller's JSON lives.
const json* ScriptFields::Find(const char* key) {
  if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.emplace_back(key);
  auto it = line_.find(key);
  return it == line_.end() ? nullptr : &*it;
}

bool ScriptFields::Has(const char* key) {
  return Find(key) != nullptr;
}

bool ScriptFields::IsString(const char* key) {
  const json* v = Find(key);
  return v && v->is_string();
}

// Later faults are dropped, but reads after a fault still work; it is Prepare that throws the
// result away.
void ScriptFields::Fail(std::string what) {
  if (error_.empty()) error_ = std::move(what);
}

void ScriptFields::Wrong(const char* key, const std::string& expected, const json& got) {
  Fail("\"" + std::string(key) + "\" must be " + expected + ", got " + Shown(got));
}

// Both kinds of fault, a missing field and an unfit one, return lo, so the caller still holds a
// number within its range.
double ScriptFields::Number(const char* key, const char* what, double lo, double hi) {
  const json* v = Find(key);
  if (!v) {
    Fail("needs \"" + std::string(key) + "\": " + what);
    return lo;
  }
  return Number(key, what, lo, hi, lo);
}

// The fallback is not checked against the range, so a caller may pick one outside it to recognise
// a missing field.
double ScriptFields::Number(const char* key, const char* what, double lo, double hi,
                            double fallback) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!Fits(*v, lo, hi)) {
    Wrong(key, std::string(what) + ": a number in " + Range(lo, hi), *v);
    return fallback;
  }
  return v->get<double>();
}

void ScriptFields::ReadNumbers(const char* key, const char* what, double lo, double hi, double* out,
                               std::size_t n) {
  // These zeros are what the caller gets after a fault, even where 0 lies outside [lo, hi].
  std::fill(out, out + n, 0.0);
  const json* v = Find(key);
  if (!v) {
    Fail("needs \"" + std::string(key) + "\": " + what);
    return;
  }
  bool fits = v->is_array() && v->size() == n;
  // Stops at the first unfit element, and does not start when the size is wrong, so a short array
  // is not indexed past its end.
  for (std::size_t i = 0; fits && i < n; ++i) fits = Fits((*v)[i], lo, hi);
  if (!fits) {
    Wrong(key, std::string(what) + ": " + std::to_string(n) + " numbers in " + Range(lo, hi), *v);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = (*v)[i].get<double>();
}

std::string ScriptFields::String(const char* key, const char* what) {
  const json* v = Find(key);
  if (!v) {
    Fail("needs \"" + std::string(key) + "\": " + what);
    return {};
  }
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    Wrong(key, what, *v);
    return {};
  }
  return v->get<std::string>();
}

std::string ScriptFields::Choice(const char* key, std::initializer_list<std::string_view> choices,
                                 std::string fallback) {
  return Choice(key, std::vector<std::string>(choices.begin(), choices.end()), std::move(fallback));
}

std::string ScriptFields::Choice(const char* key, const std::vector<std::string>& choices,
                                 std::string fallback) {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_string())
    for (const std::string& c : choices)
      if (v->get_ref<const std::string&>() == c) return c;
  Wrong(key, List(choices, " or "), *v);
  return fallback;
}

void ScriptFields::RejectUnknown(const std::string& command) {
  // An earlier fault stands, as a reader that gave up early may not have asked about all its
  // fields yet.
  if (!ok()) return;
  for (auto& [key, value] : line_.items()) {
    if (key == "t" || key == "do") continue;
    if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
    Fail(
        "unknown field \"" + key + "\" (" +
        (known_.empty() ? command + " takes no fields" : command + " takes " + List(known_, ", ")) +
        ")");
    return;
  }
}

// Registering a name again replaces the earlier command.
void CommandRegistry::AddReader(std::string name, Reader reader) {
  commands_[std::move(name)] = std::move(reader);
}

void CommandRegistry::Add(std::string name, std::function<ScriptTask(Session&)> start) {
  // The reader hands out a copy of start on each call, so any number of script lines can use the
  // command.
  AddReader(std::move(name), [start = std::move(start)](ScriptFields&) { return start; });
}

ScriptStart CommandRegistry::Prepare(const std::string& name, ScriptFields& fields,
                                     std::string& error) const {
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    error = "unknown command '" + name + "' (known: " + List(Names(), ", ") + ")";
    return nullptr;
  }
  // The reader goes first because its reads fill known_, which RejectUnknown needs. After a fault
  // it may still return a start built from fallbacks; the ok() test discards it.
  ScriptStart start = it->second(fields);
  fields.RejectUnknown(name);
  if (!fields.ok()) {
    error = name + ": " + fields.error();
    return nullptr;
  }
  return start;
}

ScriptTask CommandRegistry::Execute(const ScriptCommand& cmd, Session& session) const {
  TT_ASSERT(cmd.start, "a script command runs only after LoadScript checked it");
  return cmd.start ? cmd.start(session) : nullptr;
}

std::vector<std::string> CommandRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [k, v] : commands_) names.push_back(k);
  return names;
}

bool LoadScript(const std::string& path, const CommandRegistry& registry,
                std::vector<ScriptCommand>& out, std::string& error) {
  std::error_code ec;
  // Some platforms open a folder as a stream and fail only on reading, so it is ruled out by name
  // first.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a script file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the script file";
    return false;
  }
  // Failures above leave `out` untouched; those below leave the lines accepted so far, unsorted.
  out.clear();
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;  // blank lines are allowed
    auto where = path + ":" + std::to_string(lineNo) + ": ";
    // With exceptions turned off, malformed text comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = where + "not a JSON object";
      return false;
    }
    // Keeps a reference to j, which ends with this iteration, so a start must own the values it
    // uses.
    ScriptFields fields(j);
    const auto t = j.find("t");
    if (t == j.end() || !Fits(*t, 0.0, kMaxScriptSeconds)) {
      error = where + "\"t\" must be a number of seconds in " + Range(0.0, kMaxScriptSeconds) +
              (t == j.end() ? std::string() : ", got " + Shown(*t));
      return false;
    }
    if (!j.contains("do") || !j["do"].is_string()) {
      error = where + "\"do\" must name a command";
      return false;
    }
    ScriptCommand cmd;
    cmd.t = t->get<double>();
    cmd.name = j["do"].get<std::string>();
    cmd.line = lineNo;
    std::string bad;
    cmd.start = registry.Prepare(cmd.name, fields, bad);
    if (!cmd.start) {
      error = where + bad;
      return false;
    }
    out.push_back(std::move(cmd));
  }
  // getline also ends the loop on a read error, which must not pass for the end of the file. The
  // failing line was not counted, hence the + 1.
  if (in.bad()) {
    error = path + ":" + std::to_string(lineNo + 1) + ": cannot read the script file";
    return false;
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.t < b.t; });
  return true;
}

}  // namespace app
