/*
 * Turns a game's input into JSON lines and reads such a file back into frames. The recorder
 * gathers events from InputFeed between frames; FrameStart turns them into the next frame's line,
 * or adds the frame to a run of idle ones that is written later as a single line. Emit sends a
 * line to the attached file, to memory, or to both. LoadReplay undoes this, expanding idle runs to
 * one entry per frame and stopping at the first bad line. Begin comes first, then FrameStart and
 * FrameEnd in pairs, with Flush or Close to write out idle frames still held.
 */
#include "app/Replay.h"

#include <cmath>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/input/KeyCode.h"

namespace app {

using nlohmann::json;
using K = engine::InputEvent::Kind;

namespace {
// A run of idle frames with differing frame times (a window's) is cut at this length so
// no line grows without end.
constexpr std::size_t kMaxIdleRun = 600;

struct KindName {
  K kind;
  const char* name;
};
// Written by NameOf and looked up by EventFromJson, so a new kind needs an entry here, and a
// changed name makes files already recorded unreadable.
constexpr KindName kKinds[] = {
    {K::PointerDown, "pd"}, {K::PointerMove, "pm"},   {K::PointerUp, "pu"},
    {K::TouchBegin, "tb"},  {K::TouchMove, "tm"},     {K::TouchEnd, "te"},
    {K::TouchCancel, "tc"}, {K::KeyDown, "kd"},       {K::KeyUp, "ku"},
    {K::PadStick, "ps"},    {K::PadButtonDown, "bd"}, {K::PadButtonUp, "bu"}};

const char* NameOf(K kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

// A float as JSON: through double, which prints the shortest form that reads back to
// the same double, and so to the same float.
json Exact(float v) {
  return static_cast<double>(v);
}

// Leaves out untouched on failure. Null is not a number, so callers can pass a missing field as
// null and have it refused here.
bool ReadFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  out = static_cast<float>(d);
  return true;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Where(const std::string& path, int line) {
  return path + ":" + std::to_string(line) + ": ";
}
}  // namespace

// Pointer and touch events take the default form of kind, id, x and y, such as ["pd", 0, 540,
// 400]; the other kinds write just what they use. EventFromJson expects exactly these lengths, so
// the two must change together.
json EventToJson(const engine::InputEvent& e) {
  json j = json::array({NameOf(e.kind)});
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
      j.push_back(std::string(engine::KeyCodeName(e.key)));
      break;
    case K::PadButtonDown:
    case K::PadButtonUp:
      j.push_back(std::string(engine::PadButtonName(static_cast<engine::PadButton>(e.id))));
      break;
    case K::PadStick:
      j.push_back(Exact(e.position.x));
      j.push_back(Exact(e.position.y));
      break;
    default:
      j.push_back(e.id);
      j.push_back(Exact(e.position.x));
      j.push_back(Exact(e.position.y));
      break;
  }
  return j;
}

bool EventFromJson(const json& j, engine::InputEvent& out, std::string& error) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    error = "an input event is an array that starts with its kind, got " + j.dump();
    return false;
  }
  const std::string name = j[0].get<std::string>();
  bool known = false;
  for (const KindName& k : kKinds)
    if (name == k.name) {
      out.kind = k.kind;
      known = true;
    }
  if (!known) {
    error = "unknown input event '" + name + "'";
    return false;
  }
  out.id = 0;
  out.position = engine::Vector2::zero;
  out.key = engine::KeyCode::None;
  auto bad = [&] {
    error = "input event " + j.dump() + " does not fit its kind";
    return false;
  };
  switch (out.kind) {
    case K::KeyDown:
    case K::KeyUp: {
      if (j.size() != 2 || !j[1].is_string()) return bad();
      auto key = engine::KeyCodeFromName(j[1].get<std::string>());
      if (!key) return bad();
      out.key = *key;
      return true;
    }
    case K::PadButtonDown:
    case K::PadButtonUp: {
      if (j.size() != 2 || !j[1].is_string()) return bad();
      auto b = engine::PadButtonFromName(j[1].get<std::string>());
      if (!b) return bad();
      out.id = static_cast<int>(*b);
      return true;
    }
    case K::PadStick:
      if (j.size() != 3 || !ReadFloat(j[1], out.position.x) || !ReadFloat(j[2], out.position.y))
        return bad();
      return true;
    default:
      if (j.size() != 4 || !j[1].is_number_integer() || !ReadFloat(j[2], out.position.x) ||
          !ReadFloat(j[3], out.position.y))
        return bad();
      out.id = j[1].get<int>();
      // A pointer's id is its button, 0 to 2; a touch's finger id has no such limit.
      if ((out.kind == K::PointerDown || out.kind == K::PointerUp) && (out.id < 0 || out.id > 2))
        return bad();
      return true;
  }
}

// Takes three bytes at a time as 24 bits and writes them as four 6-bit letters. One or two bytes
// left over are padded with '=': the single byte 0x41 becomes 0x410000, whose top two groups are
// both 16, giving "QQ==".
std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to uint8_t matter: where char is signed, a byte from 0x80 up would otherwise
    // spread sign bits over its neighbours.
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                       static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict about form: the length must be a multiple of four, and line breaks or other foreign
// characters fail. Empty text gives empty bytes. On failure out may hold the bytes decoded so far,
// so callers must drop it.
bool Base64Decode(const std::string& text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts in the last group alone; an '=' in an earlier one has no value and fails.
    // "QQ==" has pad 2, so v is 0x410000 and just its top byte, 0x41, is written.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    // Refuses a group like "QQ=A", where a letter follows the padding.
    if (pad == 1 && text[i + 2] == '=') return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<std::size_t>(k)];
      int d = 0;
      if (k >= 4 - pad) {
        if (c != '=') return false;
      } else if ((d = value(c)) < 0) {
        return false;
      }
      v = v << 6 | static_cast<uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return true;
}

// ---- Recorder ---------------------------------------------------------------------

Recorder::~Recorder() {
  // The listener holds this, so it has to go before the object does. Idle frames still held are
  // not written here; Flush or Close must have run first.
  Stop();
  if (file_) std::fclose(file_);
}

void Recorder::Begin(ReplayStart start, bool keepLines) {
  json files = json::object();
  for (const auto& [name, bytes] : start.files) files[name] = Base64Encode(bytes);
  lines_.clear();
  // The start line is always kept: an Attach writes at least that.
  keepLines_ = true;
  idle_.clear();
  pending_.clear();
  frames_ = 0;
  // FrameStart compares against these, so the first frame's line carries the screen or scale just
  // when they differ from the start line.
  width_ = start.screenWidth;
  height_ = start.screenHeight;
  scale_ = start.timeScale;
  Emit({{"replay", "tidytides"},
        {"version", kReplayVersion},
        {"game", engine::Application::version()},
        {"seed", start.seed},
        {"ads", start.ads},
        {"clock", {{"utc", start.clockUtc}, {"offset", start.clockOffset}}},
        {"screen", {start.screenWidth, start.screenHeight}},
        {"scale", Exact(start.timeScale)},
        {"files", files}});
  keepLines_ = keepLines;
  running_ = true;
  engine::InputFeed::SetListener([this](const engine::InputEvent& e) {
    if (!inFrame_) pending_.push_back(e);
  });
}

void Recorder::Stop() {
  // InputFeed's listener is shared, so a recorder that is not running must not clear one it did
  // not set.
  if (!running_) return;
  running_ = false;
  engine::InputFeed::SetListener(nullptr);
}

void Recorder::FrameStart(float dt, int screenWidth, int screenHeight, float timeScale,
                          std::optional<int64_t> clockShift) {
  if (!running_) return;
  // Idle frames count too: LoadReplay compares this total with the frames it has expanded.
  ++frames_;
  inFrame_ = true;
  json line;
  if (screenWidth != width_ || screenHeight != height_) {
    width_ = screenWidth;
    height_ = screenHeight;
    line["screen"] = {width_, height_};
  }
  if (timeScale != scale_) {
    scale_ = timeScale;
    line["scale"] = Exact(timeScale);
  }
  if (clockShift) line["clock"] = *clockShift;
  // line stays null until a field is set, so null here means that nothing changed. Such a frame
  // without input joins the idle run; once the run holds 600 frames it is written and this frame
  // opens the next.
  if (pending_.empty() && line.is_null()) {
    if (!idle_.empty() && (idle_.size() >= kMaxIdleRun)) EmitIdle();
    idle_.push_back(dt);
    return;
  }
  // The idle frames came earlier, so their line has to be written before this one to keep the
  // order.
  EmitIdle();
  line["dt"] = Exact(dt);
  if (!pending_.empty()) {
    json in = json::array();
    for (const engine::InputEvent& e : pending_) in.push_back(EventToJson(e));
    line["in"] = in;
    pending_.clear();
  }
  Emit(std::move(line));
}

void Recorder::FrameEnd() {
  inFrame_ = false;
}

void Recorder::EmitIdle() {
  if (idle_.empty()) return;
  json line;
  // Exact comparison: 90 frames of one equal time shrink to a dt and a count, while a single
  // different one makes the line list all 90.
  bool same = true;
  for (float d : idle_) same = same && d == idle_.front();
  if (same) {
    line["dt"] = Exact(idle_.front());
  } else {
    json dts = json::array();
    for (float d : idle_) dts.push_back(Exact(d));
    line["dts"] = dts;
  }
  line["idle"] = idle_.size();
  idle_.clear();
  Emit(std::move(line));
}

void Recorder::Emit(json line) {
  const std::string text = line.dump();
  if (file_) WriteLine(text);
  if (keepLines_) lines_.push_back(text);
}

bool Recorder::WriteLine(const std::string& line) {
  return std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF;
}

// Rewrites the file from the kept lines, so for the whole run to be in it, Begin must have been
// told to keep them or Attach must come before the first frame. Idle frames still held are not in
// lines_; they follow with the next EmitIdle.
bool Recorder::Attach(const std::string& path, std::string& error) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the replay file '" + path + "'";
    return false;
  }
  path_ = path;
  for (const std::string& l : lines_) WriteLine(l);
  std::fflush(file_);
  return true;
}

void Recorder::Flush() {
  // The idle run so far becomes a line of its own, so a crash keeps those frames.
  EmitIdle();
  if (file_) std::fflush(file_);
}

void Recorder::Close(const json& dump) {
  EmitIdle();
  if (!file_) return;
  // Written past Emit, so the end line stays out of lines_: a later Attach would otherwise put it
  // mid-file, which LoadReplay refuses. The replace handler turns invalid UTF-8 in the dump into a
  // substitute character instead of throwing.
  WriteLine(
      json{{"end", frames_}, {"dump", dump}}.dump(-1, ' ', false, json::error_handler_t::replace));
  std::fclose(file_);
  file_ = nullptr;
}

// ---- Reading ----------------------------------------------------------------------

bool LoadReplay(const std::string& path, ReplayFile& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "--replay: cannot read '" + path + "'";
    return false;
  }
  out = ReplayFile{};
  std::string text;
  int line = 0;
  bool ended = false;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty()) continue;
    const std::string at = Where(path, line);
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = at + "not a JSON object (a damaged replay file)";
      return false;
    }
    if (ended) {
      error = at + "a line after the end line";
      return false;
    }
    if (line == 1) {
      if (j.value("replay", "") != "tidytides") {
        error = at + "not a tidytides replay (its first line has no \"replay\": \"tidytides\")";
        return false;
      }
      const json version = j.value("version", json());
      if (!version.is_number_integer() || version.get<int>() != kReplayVersion) {
        error = at + "a replay of version " + version.dump() + "; this game plays version " +
                std::to_string(kReplayVersion);
        return false;
      }
      const std::string game = j.value("game", "");
      if (game != engine::Application::version()) {
        error = at + "recorded by game version '" + game + "'; this is version '" +
                engine::Application::version() + "'";
        return false;
      }
      ReplayStart& s = out.start;
      // A missing clock or screen fails the type checks below, while missing files count as none.
      // The references are to temporaries, which binding to const keeps alive to the end of the
      // block.
      const json& clock = j.value("clock", json::object());
      const json& screen = j.value("screen", json());
      const json& files = j.value("files", json::object());
      // The order counts: value() throws on anything but an object, and screen's elements may be
      // read once its size is known.
      if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("ads") ||
          !j["ads"].is_string() || !clock.is_object() ||
          !clock.value("utc", json()).is_number_integer() ||
          !clock.value("offset", json()).is_number_integer() || !screen.is_array() ||
          screen.size() != 2 || !screen[0].is_number_integer() || !screen[1].is_number_integer() ||
          !files.is_object() || !ReadFloat(j.value("scale", json()), s.timeScale)) {
        error = at + "the start line lacks a field or has one of the wrong type";
        return false;
      }
      s.seed = j["seed"].get<unsigned>();
      s.ads = j["ads"].get<std::string>();
      s.clockUtc = clock["utc"].get<int64_t>();
      s.clockOffset = clock["offset"].get<int64_t>();
      s.screenWidth = screen[0].get<int>();
      s.screenHeight = screen[1].get<int>();
      for (auto it = files.begin(); it != files.end(); ++it) {
        std::string bytes;
        if (!it.value().is_string() || !Base64Decode(it.value().get<std::string>(), bytes)) {
          error = at + "the file '" + it.key() + "' is not base64";
          return false;
        }
        s.files[it.key()] = std::move(bytes);
      }
      continue;
    }
    if (j.contains("end")) {
      // Idle runs are already expanded here, so lines lost from the middle of the file show up as
      // a count that does not match.
      if (!j["end"].is_number_unsigned() || j["end"].get<uint64_t>() != out.frames.size()) {
        error = at + "the end line counts " + j["end"].dump() + " frames, the file holds " +
                std::to_string(out.frames.size());
        return false;
      }
      if (j.contains("dump")) out.endDump = j["dump"];
      ended = true;
      continue;
    }
    if (j.contains("idle")) {
      const json& n = j["idle"];
      // Checked before the frames are made; the upper limit keeps a damaged count from growing the
      // vector without bound.
      if (!n.is_number_unsigned() || n.get<uint64_t>() == 0 || n.get<uint64_t>() > 100'000'000) {
        error = at + "\"idle\" is not a count of frames";
        return false;
      }
      const std::size_t count = n.get<std::size_t>();
      float dt = 0;
      if (j.contains("dts")) {
        const json& dts = j["dts"];
        if (!dts.is_array() || dts.size() != count) {
          error = at + "\"dts\" does not hold one frame time per idle frame";
          return false;
        }
        for (const json& d : dts) {
          if (!ReadFloat(d, dt) || dt <= 0) {
            error = at + "a frame time is not a positive number";
            return false;
          }
          ReplayFrame f;
          f.dt = dt;
          out.frames.push_back(std::move(f));
        }
      } else {
        if (!ReadFloat(j.value("dt", json()), dt) || dt <= 0) {
          error = at + "\"dt\" is not a positive number";
          return false;
        }
        ReplayFrame f;
        f.dt = dt;
        out.frames.insert(out.frames.end(), count, f);
      }
      continue;
    }
    ReplayFrame f;
    if (!ReadFloat(j.value("dt", json()), f.dt) || f.dt <= 0) {
      error = at + "\"dt\" is not a positive number";
      return false;
    }
    if (j.contains("in")) {
      if (!j["in"].is_array()) {
        error = at + "\"in\" is not an array of input events";
        return false;
      }
      for (const json& e : j["in"]) {
        engine::InputEvent ev;
        std::string why;
        if (!EventFromJson(e, ev, why)) {
          error = at + why;
          return false;
        }
        f.input.push_back(ev);
      }
    }
    if (j.contains("screen")) {
      const json& s = j["screen"];
      if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
          !s[1].is_number_integer() || s[0].get<int>() <= 0 || s[1].get<int>() <= 0) {
        error = at + "\"screen\" is not [width, height]";
        return false;
      }
      f.screen = std::make_pair(s[0].get<int>(), s[1].get<int>());
    }
    if (j.contains("clock")) {
      if (!j["clock"].is_number_integer()) {
        error = at + "\"clock\" is not a number of ticks";
        return false;
      }
      f.clockShift = j["clock"].get<int64_t>();
    }
    if (j.contains("scale")) {
      float scale = 0;
      if (!ReadFloat(j["scale"], scale) || scale < 0) {
        error = at + "\"scale\" is not a time scale";
        return false;
      }
      f.timeScale = scale;
    }
    out.frames.push_back(std::move(f));
  }
  if (line == 0) {
    error = Where(path, 1) + "an empty file";
    return false;
  }
  return true;
}

// Walks both values together and returns the path of the first mismatch. Comparing {"boat":
// {"position": [1, 2, 3]}} with the same ending in 4 goes through "boat" and "boat.position" to
// "boat.position[2]". An empty result means equal, which is why a mismatch at the root needs a
// text of its own.
std::string FirstDifference(const json& a, const json& b, const std::string& at) {
  // Numbers compare by value: one read from a file may be unsigned where the game's is
  // a signed integer.
  if (a.is_number() && b.is_number()) return a == b ? "" : (at.empty() ? "(the whole dump)" : at);
  if (a.type() != b.type()) return at.empty() ? "(the whole dump)" : at;
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string here = at.empty() ? it.key() : at + "." + it.key();
      // Must come before b[...]: on a const json, reading an absent key is undefined.
      if (!b.contains(it.key())) return here;
      std::string d = FirstDifference(it.value(), b[it.key()], here);
      if (!d.empty()) return d;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (!a.contains(it.key())) return at.empty() ? it.key() : at + "." + it.key();
    return "";
  }
  if (a.is_array()) {
    // The shared elements come first, so a changed element is named before a difference in length:
    // [1, 2] against [1, 3, 4] gives "[1]", against [1, 2, 3] it gives ".size".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      std::string d = FirstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]");
      if (!d.empty()) return d;
    }
    return a.size() == b.size() ? "" : at + ".size";
  }
  return a == b ? "" : (at.empty() ? "(the whole dump)" : at);
}

}  // namespace app
