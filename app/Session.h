#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "engine/core/Event.h"
#include "engine/storage/DataFolderLock.h"

namespace app {

class Autopilot;
class InvariantChecker;
class Recorder;
struct ReplayFile;

// One run of the game: data folder, settings, remote values, the game scene, the
// trace and the script. The headless runner drives it with a fixed step; the window
// drives the same session with the real frame time.
class Session {
 public:
  explicit Session(Options options);
  ~Session();

  // Everything before the first frame. False with a message on bad input (exit 2).
  bool Setup(std::string& error);
  // One frame of `dt` seconds: due script commands, running tasks, the engine frame.
  void Frame(float dt);
  // Quit callbacks, settings flushed, trace closed.
  void Shutdown();
  // The headless loop: frames until the time or frame limit, a quit command or
  // Application::Quit. Returns the exit status.
  int RunHeadless(const std::function<void()>& afterFrame = nullptr);

  // --replay: the frames of the file. ReplayFrame feeds the next frame's input, screen
  // and time scale and gives its frame time; false when none is left.
  bool replaying() const { return static_cast<bool>(replay_); }
  bool NextReplayFrame(float& dt);
  // The screen size the replay's frames play at (a window in between sets its own).
  void ApplyReplayScreen();
  // The headless replay: every frame of the file, then the final dump compared with
  // the recording's (exit 1 when they differ).
  int RunReplay();
  // After the last frame of a replay: the final dump to the trace (or standard output)
  // and its comparison with the recording's; the exit status.
  int FinishReplay();
  // The recording (--record, and always in the window so F10 can save it); null when
  // none runs.
  Recorder* recorder() { return recorder_.get(); }
  // F10: starts writing the recording to a new file in the data folder, or closes the
  // file. Returns the log line.
  std::string ToggleRecordingFile();

  Trace& trace() { return trace_; }
  const Options& options() const { return options_; }
  CommandRegistry& commands() { return commands_; }
  nlohmann::json Dump() const;
  // A named part of "dump"; later systems add theirs.
  void AddDumpSection(std::string name, std::function<void(nlohmann::json&)> fill);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // The autopilot of --autoplay (or F9 in the window); null while the player plays.
  Autopilot* autopilot() { return autopilot_.get(); }
  void SetAutopilot(bool on);
  bool scriptFinished() const { return nextCommand_ >= script_.size() && tasks_.empty(); }

  static std::string DefaultDataDir();

 private:
  void RegisterBuiltInCommands();
  void WireTrace();
  void WireServiceTrace();
  void RunDueCommands();

  Options options_;
  Trace trace_;
  CommandRegistry commands_;
  std::vector<ScriptCommand> script_;
  std::size_t nextCommand_ = 0;
  std::vector<ScriptTask> tasks_;
  std::vector<std::pair<std::string, std::function<void(nlohmann::json&)>>> dumpSections_;
  std::vector<engine::Connection> connections_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<InvariantChecker> invariants_;
  void CheckInvariants();
  void ReportInvariants();
  bool PrepareReplay(std::string& dataDir, std::string& error);
  void StartRecording();
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<ReplayFile> replay_;
  std::size_t replayNext_ = 0;
  int replayWidth_ = 0, replayHeight_ = 0;
  int64_t clockStart_ = 0;                                              // a recording's calendar
  std::shared_ptr<int64_t> clockShift_ = std::make_shared<int64_t>(0);  // ahead of game time
  std::string replayTempDir_;  // a folder made for the replay, removed at the end
  double lastFlush_ = 0;
  engine::DataFolderLock folderLock_;  // held from Setup to the end of Shutdown
  bool quit_ = false;
  bool shutDown_ = false;
  bool setUp_ = false;
  int lastState_ = 0;
};

}  // namespace app
