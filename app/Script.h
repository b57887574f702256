#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Session;

// Something a command keeps doing over several frames (holding the stick, sailing
// somewhere). Tick runs once per frame before the game's frame; true means done.
using ScriptTask = std::function<bool()>;

// A command whose fields were read and checked when the script loaded: it starts
// with those values only and never looks at the script line again.
using ScriptStart = std::function<ScriptTask(Session&)>;

// The longest span of game time a script line or a flag may name: a week, in seconds.
// Longer spans are typing errors; a run of that length would never end in practice.
inline constexpr double kMaxScriptSeconds = 7.0 * 24.0 * 3600.0;

// One timed command of a script file: {"t": 1.5, "do": "dump", ...}.
struct ScriptCommand {
  double t = 0;
  std::string name;
  int line = 0;
  ScriptStart start;
};

// The fields of one script line as a command's check reads them. Each read names the
// type and the range it accepts and says what the field is for; the first field that
// does not fit becomes the error, and reads after it return their fallback. Every
// field a check asks about, present or not, is one of the command's fields: any
// other field of the line ("t" and "do" aside) is an error too.
class ScriptFields {
 public:
  explicit ScriptFields(const nlohmann::json& line) : line_(line) {}

  // Whether the field is present (it counts as one of the command's fields).
  bool Has(const char* key);
  bool IsString(const char* key);

  // A finite number in [lo, hi]; a missing field is an error.
  double Number(const char* key, const char* what, double lo, double hi);
  // The same, `fallback` when the field is missing.
  double Number(const char* key, const char* what, double lo, double hi, double fallback);
  // N finite numbers in [lo, hi], as a JSON array; a missing field is an error.
  template <std::size_t N>
  std::array<double, N> Numbers(const char* key, const char* what, double lo, double hi) {
    std::array<double, N> out{};
    ReadNumbers(key, what, lo, hi, out.data(), N);
    return out;
  }
  // A non-empty string; a missing field is an error.
  std::string String(const char* key, const char* what);
  // One of `choices`, `fallback` when the field is missing.
  std::string Choice(const char* key, std::initializer_list<std::string_view> choices,
                     std::string fallback);
  // The same with choices known only at run time.
  std::string Choice(const char* key, const std::vector<std::string>& choices,
                     std::string fallback);

  // A fault no single read sees (two fields that exclude each other); the first fault
  // is the one reported.
  void Fail(std::string what);
  // After the command's check: any field it did not ask about is the error.
  void RejectUnknown(const std::string& command);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const nlohmann::json* Find(const char* key);
  void ReadNumbers(const char* key, const char* what, double lo, double hi, double* out,
                   std::size_t n);
  void Wrong(const char* key, const std::string& expected, const nlohmann::json& got);

  const nlohmann::json& line_;
  std::vector<std::string> known_;  // in the order the check asks
  std::string error_;
};

// The commands a script may use. Adding one is one Add call: a name, a check that
// reads the command's fields into the values its start needs, and the start, which
// gets those values and the session. The check is the only code that sees the script
// line, so a start cannot meet a field of the wrong type.
class CommandRegistry {
 public:
  template <typename Check, typename Start>
  void Add(std::string name, Check check, Start start) {
    AddReader(
        std::move(name),
        [check = std::move(check), start = std::move(start)](ScriptFields& fields) -> ScriptStart {
          auto values = check(fields);
          return [values = std::move(values), start](Session& s) { return start(values, s); };
        });
  }
  // A command without fields.
  void Add(std::string name, std::function<ScriptTask(Session&)> start);

  bool Has(const std::string& name) const { return commands_.count(name) > 0; }
  // The command's start for a line's fields; null with the reason in `error` when the
  // command is unknown or its fields do not fit.
  ScriptStart Prepare(const std::string& name, ScriptFields& fields, std::string& error) const;
  ScriptTask Execute(const ScriptCommand& cmd, Session& session) const;
  std::vector<std::string> Names() const;

 private:
  using Reader = std::function<ScriptStart(ScriptFields&)>;
  void AddReader(std::string name, Reader reader);
  std::map<std::string, Reader> commands_;
};

// Reads a script file; every line is checked before the run starts, so a bad line
// stops the program with the file name and line number instead of failing midway.
bool LoadScript(const std::string& path, const CommandRegistry& registry,
                std::vector<ScriptCommand>& out, std::string& error);

}  // namespace app
