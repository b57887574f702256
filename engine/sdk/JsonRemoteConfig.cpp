/*
 * Loads a JSON object from a file or a text into the values that the inherited getters read.
 * LoadFile reads the bytes and hands them to LoadText, which parses and checks them before
 * ReplaceValues installs them. Each way out that is not Loaded leaves the values empty.
 */
#include "engine/sdk/JsonRemoteConfig.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"

namespace engine {

JsonRemoteConfig::LoadResult JsonRemoteConfig::LoadFile(const std::filesystem::path& path) {
  // Cleared up front because the missing and unopenable cases return without reaching LoadText.
  ReplaceValues(nlohmann::json::object());
  std::error_code ec;
  // Only a definite absence counts as Missing. If the check itself fails, ec is set and the open
  // below decides.
  if (!std::filesystem::exists(path, ec) && !ec) {
    Debug::Log(
        Format("Remote config: no file at '{0}'; every value takes its default", path.string()));
    return LoadResult::Missing;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Saved at once, since building the message could change errno.
    int err = errno;
    Debug::LogError(Format("Remote config: cannot open '{0}': {1}; every value takes its default",
                           path.string(), std::generic_category().message(err)));
    return LoadResult::Invalid;
  }
  std::string text(std::istreambuf_iterator<char>(in), {});
  return LoadText(text, Format("file '{0}'", path.string()));
}

JsonRemoteConfig::LoadResult JsonRemoteConfig::LoadText(std::string_view text,
                                                        std::string_view source) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    ReplaceValues(nlohmann::json::object());
    Debug::LogError(Format("Remote config {0} is not valid JSON and is ignored as a whole: {1}",
                           source, e.what()));
    return LoadResult::Invalid;
  }
  // Valid JSON such as [1,2] or 12 parses but has no keys to look up, so it is refused too.
  if (!parsed.is_object()) {
    ReplaceValues(nlohmann::json::object());
    Debug::LogError(Format("Remote config {0} holds a JSON {1}, not an object, and is ignored",
                           source, parsed.type_name()));
    return LoadResult::Invalid;
  }
  ReplaceValues(std::move(parsed));
  return LoadResult::Loaded;
}

}  // namespace engine
