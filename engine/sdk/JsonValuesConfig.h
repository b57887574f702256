#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/sdk/IRemoteConfig.h"

namespace engine {

// The getter rules shared by the configs whose values are JSON values under string
// keys. A value is taken when it means the asked type without doubt:
//   int:    a JSON integer in the int32 range, or a string that is exactly one ("-12");
//   float:  any JSON number within float range, or a decimal numeric string ("2.5");
//   bool:   true / false, or exactly the strings "true" / "false";
//   string: a string, or a number or bool as its JSON text (12 -> "12").
// Anything else (2.5 as an int, "abc" as a float, null, objects, arrays) is rejected:
// a warning names the key, the value and the expected type, once per key and
// getter, and the caller gets its default.
//
// Values are meant to be loaded at start-up; getters may then be called from any
// thread.
class JsonValuesConfig : public IRemoteConfig {
 public:
  int GetInt(std::string_view key, int defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  bool GetBool(std::string_view key, bool defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;

  bool HasKey(std::string_view key) const;

 protected:
  // `values` must be a JSON object.
  void ReplaceValues(nlohmann::json values);
  void SetValue(std::string_view key, nlohmann::json value);
  void RemoveValue(std::string_view key);

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void WarnRejected(std::string_view key, const nlohmann::json& value, std::string_view expected,
                    std::string_view defaultText) const;

  nlohmann::json values_ = nlohmann::json::object();
  mutable std::mutex warnedMutex_;
  mutable std::set<std::string, std::less<>> warned_;  // "<getter>:<key>"
};

}  // namespace engine
