/*
 * Loads named JSON assets as typed objects. RegisterRaw stores a parser and a type name per C++
 * type; LoadRaw looks that up, reads the file through LoadJson, checks its "type" field and runs
 * the parser. Nothing is cached here, so each load reads the file again.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

#ifndef TT_ASSETS_DIR
#define TT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
struct Entry {
  std::string typeName;
  std::function<std::shared_ptr<void>(const nlohmann::json&)> parse;
};
// Built on first use, so types can be registered during static initialization in any order.
std::map<std::type_index, Entry>& Types() {
  static std::map<std::type_index, Entry> types;
  return types;
}
std::string& Root() {
  static std::string root = std::string(TT_ASSETS_DIR) + "/resources";
  return root;
}
}  // namespace

void Resources::SetRoot(std::string folder) {
  Root() = std::move(folder);
}
const std::string& Resources::root() {
  return Root();
}

void Resources::RegisterRaw(std::type_index type, std::string typeName, Parser parse) {
  Types()[type] = Entry{std::move(typeName), std::move(parse)};
}

bool Resources::LoadJson(const std::string& name, nlohmann::json& out) {
  // Resource names are plain names, never paths.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    Debug::LogError(Format("Resources: '{0}' is not a resource name", name));
    return false;
  }
  std::ifstream in(Root() + "/" + name + ".json");
  // A file that cannot be opened yields false without a log entry, unlike a bad name or bad JSON.
  if (!in) return false;
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded()) {
    Debug::LogError(Format("Resources: '{0}' is not valid JSON", name));
    return false;
  }
  return true;
}

std::shared_ptr<void> Resources::LoadRaw(std::type_index type, const std::string& name) {
  auto it = Types().find(type);
  if (it == Types().end()) {
    Debug::LogError(Format(
        "Resources: no asset type registered for '{0}'; call Resources::RegisterType first", name));
    return nullptr;
  }
  nlohmann::json j;
  if (!LoadJson(name, j)) return nullptr;
  if (!j.is_object() || !j.contains("type") || j["type"] != it->second.typeName) return nullptr;
  // Parser failures are logged and turned into null here; only exceptions derived from
  // std::exception are caught.
  try {
    return it->second.parse(j);
  } catch (const std::exception& e) {
    Debug::LogError(Format("Resources: '{0}' could not be read: {1}", name, e.what()));
    return nullptr;
  }
}

}  // namespace engine
