/*
 * Converts a save record to readable JSON and back. SaveDump decodes the file's bytes into a list
 * of typed values and names them after the codec's schema; SaveWrite checks JSON against the same
 * schema, rebuilds the list and encodes it. The lists run parallel to the schema's members, so
 * position ties a value to its name. Both return 0 on success, or 2 after a message on err, and
 * SaveWrite touches the file last, once its checks have passed.
 */
#include "app/SaveInspector.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "game/core/Save.h"
#include "game/core/SaveLoadManager.h"

namespace app {

namespace nrbf = engine::nrbf;
using nlohmann::json;

namespace {
// A local time in the hour that repeats when daylight saving ends has a name of its own,
// so that writing a dump back gives the file's bits again.
const char* KindName(const engine::DateTime& d) {
  switch (d.Kind()) {
    case engine::DateTimeKind::Utc:
      return "Utc";
    case engine::DateTimeKind::Local:
      return d.IsAmbiguousDaylightSavingTime() ? "LocalAmbiguousDst" : "Local";
    default:
      return "Unspecified";
  }
}

// ticks carries the exact value and is what ParseDate takes first; iso is there for reading.
json DateJson(const engine::DateTime& d) {
  return {{"iso", d.ToIsoString()}, {"ticks", d.Ticks()}, {"kind", KindName(d)}};
}

bool ParseDate(const json& v, engine::DateTime& out, std::string& error) {
  // Either {"ticks": N, "kind": "Local"} (ticks win) or {"iso": "...", "kind": ...}, or
  // an ISO string (kind Local unless it ends in Z).
  engine::DateTimeKind kind = engine::DateTimeKind::Local;
  // Set by LocalAmbiguousDst alone, with kind left at Local, so the mark of the repeated hour
  // survives a dump and a write.
  bool ambiguousDst = false;
  if (v.is_string()) {
    if (!engine::DateTime::TryParseIso(v.get<std::string>(), out)) {
      error = "not an ISO date-time like 2026-12-22T00:00:00";
      return false;
    }
    // Just the kind changes: the ticks are kept, so 00:00 stays 00:00 and is not shifted by a time
    // zone.
    if (out.Kind() != engine::DateTimeKind::Utc) out = engine::DateTime(out.Ticks(), kind);
    return true;
  }
  if (!v.is_object()) {
    error = "expected an ISO text or an object with ticks or iso, and kind";
    return false;
  }
  if (v.contains("kind")) {
    const char* const kinds = "kind must be Unspecified, Utc, Local or LocalAmbiguousDst";
    if (!v["kind"].is_string()) {
      error = kinds;
      return false;
    }
    std::string k = v["kind"].get<std::string>();
    if (k == "Utc")
      kind = engine::DateTimeKind::Utc;
    else if (k == "Local")
      kind = engine::DateTimeKind::Local;
    else if (k == "LocalAmbiguousDst")
      ambiguousDst = true;
    else if (k == "Unspecified")
      kind = engine::DateTimeKind::Unspecified;
    else {
      error = kinds;
      return false;
    }
  }
  if (v.contains("ticks")) {
    // A number from 2^63 up turns negative when read as int64_t, so the test for less than 0
    // refuses it too.
    if (!v["ticks"].is_number_integer() || v["ticks"].get<int64_t>() < 0 ||
        v["ticks"].get<int64_t>() > engine::DateTime::MaxTicks) {
      error = "ticks must be a whole number from 0 to 3155378975999999999";
      return false;
    }
    out = engine::DateTime(v["ticks"].get<int64_t>(), kind, ambiguousDst);
    return true;
  }
  if (v.contains("iso") && v["iso"].is_string()) {
    engine::DateTime d;
    if (!engine::DateTime::TryParseIso(v["iso"].get<std::string>(), d)) {
      error = "iso is not a date-time like 2026-12-22T00:00:00";
      return false;
    }
    // The kind comes from the object, or is Local when it names none; what the text itself says
    // about it is not used.
    out = engine::DateTime(d.Ticks(), kind, ambiguousDst);
    return true;
  }
  error = "expected ticks or iso";
  return false;
}
}  // namespace

int SaveDump(const std::string& file, std::ostream& out, std::ostream& err) {
  // Bounded and regular files only: a device or a FIFO given by mistake must not hang
  // the tool or fill its memory.
  engine::ReadResult r = engine::ReadFileBytes(file, game::SaveLoadManager::kMaxFileBytes);
  if (!r.ok()) {
    if (r.status == engine::ReadStatus::Missing)
      err << "save dump: " << file << ": no such file\n";
    else if (r.failure == engine::ReadFailure::NotAFile ||
             r.failure == engine::ReadFailure::TooLarge)
      err << "save dump: " << file << " is not a save file: " << r.error << "\n";
    else
      err << "save dump: " << r.error << "\n";
    return 2;
  }
  std::vector<nrbf::Value> values;
  // Bytes that do not decode are reported by exception, which has to end as a message and a return
  // code, not a crash.
  try {
    values = game::SaveCodec::ToValues(game::SaveCodec::Decode(r.bytes));
  } catch (const std::exception& e) {
    err << "save dump: " << file << " is not a save file: " << e.what() << "\n";
    return 2;
  }
  // Member by member, in file order, as the record's class describes them.
  const auto& members = game::SaveCodec::Schema().members;
  json j = json::object();
  for (std::size_t i = 0; i < members.size(); ++i) {
    const nrbf::Value& v = values[i];
    // The value's own type picks the JSON form. A string may be absent; it becomes null, which
    // SaveWrite takes back as absent, so it stays apart from an empty text.
    if (const auto* str = std::get_if<std::optional<std::string>>(&v))
      j[members[i].name] = *str ? json(**str) : json(nullptr);
    else if (const auto* n = std::get_if<int32_t>(&v))
      j[members[i].name] = *n;
    else if (const auto* d = std::get_if<nrbf::DateTimeValue>(&v))
      j[members[i].name] = DateJson(game::SaveCodec::FromDateValue(*d));
  }
  // json sorts an object's keys, so the text comes out in name order; SaveWrite looks members up
  // by name and does not mind.
  out << j.dump(2) << "\n";
  return 0;
}

int SaveWrite(const std::string& file, std::istream& in, std::ostream& err) {
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    err << "save write: standard input is not a JSON object\n";
    return 2;
  }
  const auto& members = game::SaveCodec::Schema().members;
  std::vector<nrbf::Value> values;
  // Values are added in schema order whatever the order of the JSON, since FromValues gets no
  // names. A missing member is an error, not a default, as one skipped value would shift those
  // after it.
  for (const nrbf::Member& m : members) {
    const char* name = m.name.c_str();
    if (!j.contains(m.name)) {
      err << "save write: missing field '" << name << "'\n";
      return 2;
    }
    const json& v = j[m.name];
    if (m.kind == nrbf::MemberKind::String) {
      if (!v.is_null() && !v.is_string()) {
        err << "save write: '" << name << "' must be a text or null\n";
        return 2;
      }
      values.emplace_back(v.is_null() ? std::nullopt
                                      : std::optional<std::string>(v.get<std::string>()));
    } else if (m.kind == nrbf::MemberKind::Int32) {
      // The parser holds a number from 0 up unsigned: read as signed, one from 2^63 up
      // would turn negative.
      bool fits = false;
      // 3000000000 is parsed as unsigned and fails the first test; -5 is signed and passes the
      // second; 1.5 is neither and leaves fits false.
      if (v.is_number_unsigned())
        fits = v.get<uint64_t>() <= INT32_MAX;
      else if (v.is_number_integer())
        fits = v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
      if (!fits) {
        err << "save write: '" << name
            << "' must be a 32-bit whole number (-2147483648 to 2147483647)\n";
        return 2;
      }
      values.emplace_back(static_cast<int32_t>(v.get<int64_t>()));
    } else {
      // Whatever is neither String nor Int32 is read as a date.
      engine::DateTime d;
      std::string why;
      if (!ParseDate(v, d, why)) {
        err << "save write: '" << name << "': " << why << "\n";
        return 2;
      }
      values.emplace_back(game::SaveCodec::ToDateValue(d));
    }
  }
  // The schema's members are known to be present by now, so this catches extras, such as a second,
  // misspelt name, that would otherwise be dropped without a word.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const nrbf::Member& m : members) known = known || it.key() == m.name;
    if (!known) {
      err << "save write: unknown field '" << it.key() << "'\n";
      return 2;
    }
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = game::SaveCodec::Encode(game::SaveCodec::FromValues(values));
  } catch (const std::exception& e) {
    err << "save write: " << e.what() << "\n";
    return 2;
  }
  // The game refuses a larger file unread, so writing one would only hand it a save it
  // sets aside.
  if (bytes.size() > game::SaveLoadManager::kMaxFileBytes) {
    err << "save write: the record takes " << bytes.size() << " bytes, more than a save file may ("
        << game::SaveLoadManager::kMaxFileBytes << "); shorten PaidAmounts or Version\n";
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
