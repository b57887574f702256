#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

// One timed command of a script file: {"t": 1.5, "do": "dump", ...}.
struct ScriptCommand {
  double t = 0;
  std::string name;
  nlohmann::json args;
  int line = 0;
};

// Something a command keeps doing over several frames (holding the stick, sailing
// somewhere). Tick runs once per frame before the game's frame; true means done.
using ScriptTask = std::function<bool()>;

class Session;

// The commands a script may use. Adding one is one Add call: a name, a check of its
// arguments (an error text, or empty when fine) and what it does.
class CommandRegistry {
 public:
  using Check = std::function<std::string(const nlohmann::json& args)>;
  using Run = std::function<ScriptTask(const nlohmann::json& args, Session& session)>;
  void Add(std::string name, Check check, Run run);
  bool Has(const std::string& name) const { return commands_.count(name) > 0; }
  std::string CheckArgs(const std::string& name, const nlohmann::json& args) const;
  ScriptTask Execute(const ScriptCommand& cmd, Session& session) const;
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Check check;
    Run run;
  };
  std::map<std::string, Entry> commands_;
};

// Reads a script file; every line is checked before the run starts, so a bad line
// stops the program with the file name and line number instead of failing midway.
bool LoadScript(const std::string& path, const CommandRegistry& registry,
                std::vector<ScriptCommand>& out, std::string& error);

}  // namespace app
