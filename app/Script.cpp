#include "app/Script.h"

#include <algorithm>
#include <fstream>

namespace app {

void CommandRegistry::Add(std::string name, Check check, Run run) {
  commands_[std::move(name)] = Entry{std::move(check), std::move(run)};
}

std::string CommandRegistry::CheckArgs(const std::string& name, const nlohmann::json& args) const {
  auto it = commands_.find(name);
  if (it == commands_.end()) return "unknown command '" + name + "'";
  return it->second.check ? it->second.check(args) : std::string();
}

ScriptTask CommandRegistry::Execute(const ScriptCommand& cmd, Session& session) const {
  return commands_.at(cmd.name).run(cmd.args, session);
}

std::vector<std::string> CommandRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [k, v] : commands_) names.push_back(k);
  return names;
}

bool LoadScript(const std::string& path, const CommandRegistry& registry,
                std::vector<ScriptCommand>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the script file";
    return false;
  }
  out.clear();
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;  // blank lines are allowed
    auto where = path + ":" + std::to_string(lineNo) + ": ";
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = where + "not a JSON object";
      return false;
    }
    if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) {
      error = where + "\"t\" must be a number of seconds >= 0";
      return false;
    }
    if (!j.contains("do") || !j["do"].is_string()) {
      error = where + "\"do\" must name a command";
      return false;
    }
    ScriptCommand cmd;
    cmd.t = j["t"].get<double>();
    cmd.name = j["do"].get<std::string>();
    cmd.args = j;
    cmd.line = lineNo;
    if (!registry.Has(cmd.name)) {
      std::string known;
      for (auto& n : registry.Names()) known += (known.empty() ? "" : ", ") + n;
      error = where + "unknown command '" + cmd.name + "' (known: " + known + ")";
      return false;
    }
    std::string bad = registry.CheckArgs(cmd.name, j);
    if (!bad.empty()) {
      error = where + cmd.name + ": " + bad;
      return false;
    }
    out.push_back(std::move(cmd));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.t < b.t; });
  return true;
}

}  // namespace app
