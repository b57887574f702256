#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

namespace engine {

// Loadable assets by name: JSON files under the resources folder
// (assets/resources/<name>.json) whose "type" field names a registered asset type.
//
//   Resources::RegisterType<GameConfig>("GameConfig", &GameConfig::FromJson);
//   std::shared_ptr<GameConfig> c = Resources::Load<GameConfig>("Game Config");
//
// Load<T> gives null when the file is missing, unreadable, or of another type.
class Resources {
 public:
  static void SetRoot(std::string folder);
  static const std::string& root();

  template <typename T>
  static void RegisterType(std::string typeName,
                           std::function<std::shared_ptr<T>(const nlohmann::json&)> parse) {
    RegisterRaw(std::type_index(typeid(T)), std::move(typeName),
                [parse](const nlohmann::json& j) -> std::shared_ptr<void> { return parse(j); });
  }

  template <typename T>
  static std::shared_ptr<T> Load(const std::string& name) {
    return std::static_pointer_cast<T>(LoadRaw(std::type_index(typeid(T)), name));
  }

  // The raw JSON of a resource, for assets without a C++ type (lists, tables).
  static bool LoadJson(const std::string& name, nlohmann::json& out);

 private:
  using Parser = std::function<std::shared_ptr<void>(const nlohmann::json&)>;
  static void RegisterRaw(std::type_index type, std::string typeName, Parser parse);
  static std::shared_ptr<void> LoadRaw(std::type_index type, const std::string& name);
};

}  // namespace engine
