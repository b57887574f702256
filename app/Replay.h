#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/math/Vector2.h"

namespace app {

// A recorded game: everything a run needs to play again the same way, as JSON lines.
//
//   {"replay": "tidytides", "version": 1, "game": "0.1.0", "seed": 1, "ads": "finish",
//    "clock": {"utc": T, "offset": O}, "screen": [1080, 1920], "scale": 1,
//    "files": {"save.dat": "<base64>", "prefs.json": "<base64>", ...}}
//   {"dt": 0.016666668, "idle": 90}                 90 frames without input
//   {"dts": [0.0161, 0.0172], "idle": 2}            the same with frame times that differ
//   {"dt": 0.016666668, "in": [["pd", 0, 540, 400], ["kd", "W"]]}   a frame with input
//   {"end": 600, "dump": {...}}                      the frame count and the state at the end
//
// A frame line may also carry "screen" ([w, h]), "scale" (the time scale) and "clock"
// (ticks the calendar runs ahead of the game time) when they changed before it. Input events:
// "pd"/"pm"/"pu" pointer down/move/up (button, x, y), "tb"/"tm"/"te"/"tc" touches (finger, x, y),
// "kd"/"ku" keys (name), "ps" the pad's stick (x, y), "bd"/"bu" pad buttons (name). Numbers are
// floats written exactly.
inline constexpr int kReplayVersion = 1;

// What a run starts from.
struct ReplayStart {
  unsigned seed = 1;
  std::string ads = "finish";
  int64_t clockUtc = 0;     // the calendar clock at the first frame, .NET ticks
  int64_t clockOffset = 0;  // local minus UTC, ticks
  int screenWidth = 0, screenHeight = 0;
  float timeScale = 1.0f;
  // Data-folder files by name (save.dat, save.dat.bak, prefs.json, remote-config.json).
  std::map<std::string, std::string> files;
};

struct ReplayFrame {
  float dt = 0;
  std::vector<engine::InputEvent> input;
  std::optional<std::pair<int, int>> screen;
  std::optional<float> timeScale;
  std::optional<int64_t> clockShift;  // the calendar's new lead over the game time, ticks
};

nlohmann::json EventToJson(const engine::InputEvent& e);
// False with the reason when the array is no event.
bool EventFromJson(const nlohmann::json& j, engine::InputEvent& out, std::string& error);

std::string Base64Encode(const std::string& bytes);
bool Base64Decode(const std::string& text, std::string& out);

// Records the input that reaches the game, frame by frame. While it runs it listens to
// InputFeed; events fed while a frame is being played (the game's own) are left out,
// the game makes them again on replay. It keeps every line from the start, so a file
// attached mid-game (F10 in the window) still holds the whole run.
class Recorder {
 public:
  ~Recorder();
  // `keepLines`: hold every line in memory for a later Attach (the window's F10);
  // without it only an attached file gets them.
  void Begin(ReplayStart start, bool keepLines = true);
  // Before the world's frame: the input fed since the last call is this frame's.
  // `clockShift`: the calendar clock moved by this many ticks ahead of the game time
  // (the window follows the wall clock through a minimised hour).
  void FrameStart(float dt, int screenWidth, int screenHeight, float timeScale,
                  std::optional<int64_t> clockShift = std::nullopt);
  // After the world's frame.
  void FrameEnd();
  // Writes everything so far to `path` and every later line as it comes.
  bool Attach(const std::string& path, std::string& error);
  bool attached() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // Writes the pending idle frames and flushes the file (every minute and at quit).
  void Flush();
  // The end line with the frame count and the dump, then the file is closed. The
  // recording goes on in memory (a later Attach starts a new file from the start).
  void Close(const nlohmann::json& dump);
  void Stop();
  uint64_t frames() const { return frames_; }

 private:
  void Emit(nlohmann::json line);
  void EmitIdle();
  bool WriteLine(const std::string& line);

  bool running_ = false;
  bool keepLines_ = true;
  bool inFrame_ = false;
  std::vector<engine::InputEvent> pending_;
  std::vector<float> idle_;  // frame times of the run of idle frames not yet written
  std::vector<std::string> lines_;
  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t frames_ = 0;
  int width_ = 0, height_ = 0;
  float scale_ = 1.0f;
};

// A replay file read and checked whole before the run.
struct ReplayFile {
  ReplayStart start;
  std::vector<ReplayFrame> frames;
  std::optional<nlohmann::json> endDump;
};

// False with "FILE:LINE: what" for a damaged file, one of another version, or one this
// game did not write.
bool LoadReplay(const std::string& path, ReplayFile& out, std::string& error);

// The first place where two dumps differ ("" when they are equal), e.g. "boat.position[2]".
std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b,
                            const std::string& at = "");

}  // namespace app
