#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/AtomicFile.h"

namespace engine {

// The game's small settings and flags ("player prefs"): int, float and string
// values under UTF-8 keys. Changes live in memory until Save(), which writes the
// whole store to one JSON file atomically; the app calls Save() at quit and at
// other safe points. Reading a key with the getter of another type gives the
// default, as if the key were absent. Main thread only.
//
// File format (version 1):
//   {"version": 1, "entries": {"Volume": {"float": 0.8}, "Runs": {"int": 3},
//                              "Name": {"string": "Ana"}}}
// Floats are written in their shortest exact form, so 0.1f is stored as 0.1 and reads
// back bit for bit; NaN and infinities, which JSON lacks, as "NaN", "Infinity",
// "-Infinity".
class KeyValueStore {
 public:
  enum class LoadStatus {
    Loaded,    // the file was read
    Missing,   // no file yet: the store starts empty
    SetAside,  // the file was corrupt or unreadable and was renamed; the store starts empty
    Failed,    // the file was unusable and could not even be renamed; the store starts empty
  };

  // A store with no file: values work but Save() reports an error until Open().
  KeyValueStore() = default;

  // Binds the store to `file` and loads it, replacing everything in memory
  // (unsaved changes are dropped). A later Save() writes to `file`.
  LoadStatus Open(std::filesystem::path file);
  const std::filesystem::path& File() const { return file_; }

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  // Keys and string values must be valid UTF-8; anything else is refused with an error log.
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store to its file if anything changed since the last load or save.
  // On failure the error is logged and returned, and the changes stay pending.
  FileResult Save();
  bool HasUnsavedChanges() const { return dirty_; }

 private:
  using Value = std::variant<int, float, std::string>;

  bool AcceptKey(std::string_view key) const;
  void Put(std::string_view key, Value value);

  std::map<std::string, Value, std::less<>> entries_;
  std::filesystem::path file_;
  bool dirty_ = false;
};

// The process-wide store. The app opens it once at start-up, e.g.
// `Prefs().Open(dataDir / "prefs.json")`, and saves it at quit; game code reads and
// writes it with `Prefs().GetInt("Key", 0)` and friends.
KeyValueStore& Prefs();

}  // namespace engine
