#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// One entry of a list in a resource file, read field by field: each fault is reported
// as "<where>: '<key>' <what>" and marks the entry bad, so a reader takes what it can
// and keeps only the entries that read whole.
class JsonEntry {
 public:
  using Report = std::function<void(const std::string&)>;

  JsonEntry(const nlohmann::json& entry, std::string where, Report report)
      : e_(entry), where_(std::move(where)), report_(std::move(report)) {}

  const nlohmann::json& json() const { return e_; }
  bool has(const char* key) const { return e_.contains(key); }
  bool ok() const { return ok_; }

  void Fail(const std::string& key, const std::string& what);
  // A string field; a missing one leaves `out` as it is (and is a fault if required).
  void Text(const char* key, std::string& out, bool required);
  // A whole number from `min` to the int32 limit; a missing one leaves `out` as it is
  // (and is a fault if required).
  void Int(const char* key, int32_t& out, int64_t min, bool required);

 private:
  const nlohmann::json& e_;
  std::string where_;
  Report report_;
  bool ok_ = true;
};

}  // namespace game
