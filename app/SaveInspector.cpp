#include "app/SaveInspector.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "game/core/Save.h"

namespace app {

using game::Save;
using nlohmann::json;

namespace {
const char* KindName(engine::DateTimeKind k) {
  switch (k) {
    case engine::DateTimeKind::Utc:
      return "Utc";
    case engine::DateTimeKind::Local:
      return "Local";
    default:
      return "Unspecified";
  }
}

json DateJson(const engine::DateTime& d) {
  return {{"iso", d.ToIsoString()}, {"ticks", d.Ticks()}, {"kind", KindName(d.Kind())}};
}

json StringJson(const std::optional<std::string>& s) {
  return s ? json(*s) : json(nullptr);
}

// The fields of the record in file order, with how to read and write each.
struct Field {
  const char* name;
  enum Kind { Str, Int, Date } kind;
  std::optional<std::string> Save::*str = nullptr;
  int32_t Save::*i = nullptr;
  engine::DateTime Save::*date = nullptr;
};

const std::vector<Field>& Fields() {
  static const std::vector<Field> f{
      {"Version", Field::Str, &Save::Version},
      {"LevelId", Field::Int, nullptr, &Save::LevelId},
      {"Balance", Field::Int, nullptr, &Save::Balance},
      {"BalanceCoin", Field::Int, nullptr, &Save::BalanceCoin},
      {"AudioMode", Field::Int, nullptr, &Save::AudioMode},
      {"VibrationMode", Field::Int, nullptr, &Save::VibrationMode},
      {"TutorialMode", Field::Int, nullptr, &Save::TutorialMode},
      {"shipRank", Field::Int, nullptr, &Save::shipRank},
      {"shipSpeedRank", Field::Int, nullptr, &Save::shipSpeedRank},
      {"shipSizeRank", Field::Int, nullptr, &Save::shipSizeRank},
      {"PaidAmounts", Field::Str, &Save::PaidAmounts},
      {"cleared", Field::Int, nullptr, &Save::cleared},
      {"unlocked", Field::Int, nullptr, &Save::unlocked},
      {"unlockedMapId", Field::Int, nullptr, &Save::unlockedMapId},
      {"mapId", Field::Int, nullptr, &Save::mapId},
      {"map_00_refresh", Field::Date, nullptr, nullptr, &Save::map_00_refresh},
      {"map_01_refresh", Field::Date, nullptr, nullptr, &Save::map_01_refresh},
      {"map_02_refresh", Field::Date, nullptr, nullptr, &Save::map_02_refresh},
      {"map_03_refresh", Field::Date, nullptr, nullptr, &Save::map_03_refresh},
      {"DailyQuestTime", Field::Date, nullptr, nullptr, &Save::DailyQuestTime},
  };
  return f;
}

bool ParseDate(const json& v, engine::DateTime& out, std::string& error) {
  // Either {"ticks": N, "kind": "Local"} (ticks win) or {"iso": "...", "kind": ...}, or
  // an ISO string (kind Local unless it ends in Z).
  engine::DateTimeKind kind = engine::DateTimeKind::Local;
  if (v.is_string()) {
    if (!engine::DateTime::TryParseIso(v.get<std::string>(), out)) {
      error = "not an ISO date-time like 2026-12-22T00:00:00";
      return false;
    }
    if (out.Kind() != engine::DateTimeKind::Utc) out = engine::DateTime(out.Ticks(), kind);
    return true;
  }
  if (!v.is_object()) {
    error = "expected an ISO text or an object with ticks or iso, and kind";
    return false;
  }
  if (v.contains("kind")) {
    if (!v["kind"].is_string()) {
      error = "kind must be Unspecified, Utc or Local";
      return false;
    }
    std::string k = v["kind"].get<std::string>();
    if (k == "Utc")
      kind = engine::DateTimeKind::Utc;
    else if (k == "Local")
      kind = engine::DateTimeKind::Local;
    else if (k == "Unspecified")
      kind = engine::DateTimeKind::Unspecified;
    else {
      error = "kind must be Unspecified, Utc or Local";
      return false;
    }
  }
  if (v.contains("ticks")) {
    if (!v["ticks"].is_number_integer() || v["ticks"].get<int64_t>() < 0 ||
        v["ticks"].get<int64_t>() > engine::DateTime::MaxTicks) {
      error = "ticks must be a whole number from 0 to 3155378975999999999";
      return false;
    }
    out = engine::DateTime(v["ticks"].get<int64_t>(), kind);
    return true;
  }
  if (v.contains("iso") && v["iso"].is_string()) {
    engine::DateTime d;
    if (!engine::DateTime::TryParseIso(v["iso"].get<std::string>(), d)) {
      error = "iso is not a date-time like 2026-12-22T00:00:00";
      return false;
    }
    out = engine::DateTime(d.Ticks(), kind);
    return true;
  }
  error = "expected ticks or iso";
  return false;
}
}  // namespace

int SaveDump(const std::string& file, std::ostream& out, std::ostream& err) {
  engine::ReadResult r = engine::ReadFileBytes(file);
  if (!r.ok()) {
    err << "save dump: "
        << (r.status == engine::ReadStatus::Missing ? file + ": no such file" : r.error) << "\n";
    return 2;
  }
  Save s;
  try {
    s = game::SaveCodec::Decode(r.bytes);
  } catch (const std::exception& e) {
    err << "save dump: " << file << " is not a save file: " << e.what() << "\n";
    return 2;
  }
  json j = json::object();
  for (const Field& f : Fields()) {
    if (f.kind == Field::Str) j[f.name] = StringJson(s.*f.str);
    if (f.kind == Field::Int) j[f.name] = s.*f.i;
    if (f.kind == Field::Date) j[f.name] = DateJson(s.*f.date);
  }
  out << j.dump(2) << "\n";
  return 0;
}

int SaveWrite(const std::string& file, std::istream& in, std::ostream& err) {
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    err << "save write: standard input is not a JSON object\n";
    return 2;
  }
  Save s;
  for (const Field& f : Fields()) {
    if (!j.contains(f.name)) {
      err << "save write: missing field '" << f.name << "'\n";
      return 2;
    }
    const json& v = j[f.name];
    if (f.kind == Field::Str) {
      if (!v.is_null() && !v.is_string()) {
        err << "save write: '" << f.name << "' must be a text or null\n";
        return 2;
      }
      s.*f.str = v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
    } else if (f.kind == Field::Int) {
      if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
        err << "save write: '" << f.name << "' must be a 32-bit whole number\n";
        return 2;
      }
      s.*f.i = static_cast<int32_t>(v.get<int64_t>());
    } else {
      std::string why;
      if (!ParseDate(v, s.*f.date, why)) {
        err << "save write: '" << f.name << "': " << why << "\n";
        return 2;
      }
    }
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const Field& f : Fields()) known = known || it.key() == f.name;
    if (!known) {
      err << "save write: unknown field '" << it.key() << "'\n";
      return 2;
    }
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = game::SaveCodec::Encode(s);
  } catch (const std::exception& e) {
    err << "save write: " << e.what() << "\n";
    return 2;
  }
  engine::FileResult r = engine::WriteFileAtomic(file, bytes);
  if (!r) {
    err << "save write: " << r.error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace app
