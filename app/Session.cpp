#include "app/Session.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "app/AudioCommands.h"
#include "app/Autopilot.h"
#include "app/DebugToolCommands.h"
#include "app/EconomyCommands.h"
#include "app/FilthCommands.h"
#include "app/GameCommands.h"
#include "app/InputCommands.h"
#include "app/Invariants.h"
#include "app/QuestCommands.h"
#include "app/Replay.h"
#include "app/ShopCommands.h"
#include "app/TutorialCommands.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/sdk/AdProvider.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/FileEventServices.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/JsonRemoteConfig.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SimulatedAdProvider.h"
#include "engine/sdk/SocialEvents.h"
#include "engine/sdk/Sound.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/CurrencyManager.h"
#include "game/core/GameData.h"
#include "game/core/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/CheatCodes.h"

#ifndef TT_ASSETS_DIR
#define TT_ASSETS_DIR "assets"
#endif

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
}  // namespace

Session::Session(Options options) : options_(std::move(options)) {
  RegisterBuiltInCommands();
  RegisterInputCommands(*this);
  RegisterGameCommands(*this);
  RegisterEconomyCommands(*this);
  RegisterQuestCommands(*this);
  RegisterAudioCommands(*this);
  RegisterShopCommands(*this);
  RegisterTutorialCommands(*this);
  RegisterFilthCommands(*this);
  RegisterDebugToolCommands(*this);
}

Session::~Session() {
  Shutdown();
  if (!replayTempDir_.empty()) {
    std::error_code ec;
    fs::remove_all(replayTempDir_, ec);
  }
}

namespace {
// The data-folder files a run starts from.
constexpr const char* kStartFiles[] = {"save.dat", "save.dat.bak", "prefs.json",
                                       "remote-config.json"};

bool ReadWhole(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The calendar as a recorded run sees it: the clock at its start plus its game time
// (unscaled) plus `shift`, which the recording notes whenever it changes, so a replay
// meets the same days and refresh times.
void RunClockFrom(int64_t utc, int64_t offset, std::shared_ptr<int64_t> shift) {
  engine::DateTime::SetClock(engine::Clock{
      [utc, shift] {
        return utc + *shift +
               static_cast<int64_t>(std::llround(engine::Time::unscaledTimeAsDouble() *
                                                 engine::TimeSpan::TicksPerSecond));
      },
      [offset](int64_t) { return offset; }});
}

// How far the window's calendar may fall behind the wall clock (a minimised window runs
// no frames, a stalled one fewer) before the recording moves it on.
constexpr int64_t kClockSlack = engine::TimeSpan::TicksPerSecond;
}  // namespace

bool Session::PrepareReplay(std::string& dataDir, std::string& error) {
  auto file = std::make_unique<ReplayFile>();
  if (!LoadReplay(options_.replay, *file, error)) return false;
  std::error_code ec;
  if (options_.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "tidytides-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      error = "--replay: cannot make a folder to play the replay in";
      return false;
    }
    replayTempDir_ = pattern;
    dataDir = pattern;
  } else if (fs::exists(dataDir) && !fs::is_empty(dataDir, ec)) {
    // The replay writes its recorded save there: never over a player's game.
    error = "--replay: the --data-dir '" + dataDir +
            "' is not empty; give a new or empty folder (the replay writes its recorded save "
            "there)";
    return false;
  }
  fs::create_directories(dataDir, ec);
  for (const auto& [name, bytes] : file->start.files) {
    if (std::find(std::begin(kStartFiles), std::end(kStartFiles), name) == std::end(kStartFiles)) {
      error = options_.replay + ":1: the file name '" + name + "' is not a data-folder file";
      return false;
    }
    std::ofstream out(fs::path(dataDir) / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "--replay: cannot write '" + (fs::path(dataDir) / name).string() + "'";
      return false;
    }
  }
  options_.seed = file->start.seed;
  options_.ads = file->start.ads;
  replay_ = std::move(file);
  return true;
}

void Session::StartRecording() {
  ReplayStart start;
  start.seed = options_.seed;
  // The window plays its ads itself; a replay plays them as the file says.
  start.ads = options_.headless ? options_.ads : "finish";
  const engine::Clock system = engine::Clock::System();
  start.clockUtc = system.utcNowTicks();
  start.clockOffset = system.utcOffset(start.clockUtc);
  start.screenWidth = engine::Screen::width();
  start.screenHeight = engine::Screen::height();
  start.timeScale = engine::Time::timeScale();
  const fs::path dir = engine::Application::persistentDataPath();
  for (const char* name : kStartFiles) {
    std::string bytes;
    if (ReadWhole(dir / name, bytes)) start.files[name] = std::move(bytes);
  }
  // A --remote-config file is one of the start's files under the data folder's name.
  if (!options_.remoteConfig.empty()) {
    std::string bytes;
    if (ReadWhole(options_.remoteConfig, bytes)) start.files["remote-config.json"] = bytes;
  }
  clockStart_ = start.clockUtc;
  RunClockFrom(start.clockUtc, start.clockOffset, clockShift_);
  recorder_ = std::make_unique<Recorder>();
  // Only the window can attach a file later (F10); a headless recording has its file.
  recorder_->Begin(std::move(start), !options_.headless);
}

std::string Session::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tidytides";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tidytides";
  return "./tidytides-data";
}

bool Session::Setup(std::string& error) {
  using namespace engine;
  std::string dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  if (!options_.replay.empty() && !PrepareReplay(dataDir, error)) return false;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir)) {
    error = "--data-dir: cannot create or use '" + dataDir + "'";
    return false;
  }
  Application::set_persistentDataPath(fs::absolute(dataDir).lexically_normal().string());
  Application::set_isHeadless(options_.headless);
  // One game per data folder: a second one would overwrite the first one's saves unseen.
  // Held until the session shuts down (the kernel drops it if the process dies).
  std::string lockError;
  switch (folderLock_.Acquire(fs::path(dataDir) / "tidytides.lock", lockError)) {
    case DataFolderLock::Status::Busy:
      error = "the data folder '" + dataDir + "' is in use by another tidytides (" + lockError +
              "); quit it or pass another --data-dir";
      return false;
    case DataFolderLock::Status::Unavailable:
      Debug::LogWarning(lockError + "; running without the data-folder lock");
      break;
    case DataFolderLock::Status::Held:
      break;
  }
  // Writers killed midway leave temporary files; none of this process is in flight yet.
  game::SaveLoadManager::RemoveStaleTemporaries();
  RemoveStaleTemporaries(fs::path(dataDir) / "prefs.json");

  std::string assets = options_.assets;
  if (assets.empty())
    if (const char* env = std::getenv("TT_ASSETS"); env && *env) assets = env;
  if (assets.empty()) assets = TT_ASSETS_DIR;
  if (!fs::is_directory(fs::path(assets) / "resources")) {
    error = "--assets: '" + assets + "' has no resources folder";
    return false;
  }
  Resources::SetRoot((fs::path(assets) / "resources").string());

  if (!options_.trace.empty() && !trace_.Open(options_.trace, error)) return false;
  connections_.push_back(Debug::OnMessage().Connect([this](const LogEntry& e) {
    trace_.Write({{"event", "log"}, {"severity", LogTypeName(e.type)}, {"message", e.message}});
  }));

  if (!options_.script.empty() && !LoadScript(options_.script, commands_, script_, error))
    return false;

  Prefs().Open(fs::path(dataDir) / "prefs.json");

  auto remote = std::make_unique<JsonRemoteConfig>();
  if (!options_.remoteConfig.empty()) {
    if (!fs::is_regular_file(options_.remoteConfig)) {
      error = "--remote-config: no file '" + options_.remoteConfig + "'";
      return false;
    }
    remote->LoadFile(options_.remoteConfig);
  } else if (fs::is_regular_file(fs::path(dataDir) / "remote-config.json")) {
    remote->LoadFile(fs::path(dataDir) / "remote-config.json");
  }
  RemoteConfig::Set(std::move(remote));

  Random::InitState(options_.seed);
  // Every session is a new run of the game, also when a benchmark plays several in
  // one process: the game's process-wide data starts over.
  game::GameData::Reset();

  AdPolicy policy = AdPolicy::Finish;
  ParseAdPolicy(options_.ads, policy);
  if (!options_.headless) policy = AdPolicy::Interactive;
  Ads::Set(std::make_unique<SimulatedAdProvider>(
      SimulatedAdProvider::Settings{policy, options_.headless ? 0.5f : 5.0f}));
  Analytics::Set(std::make_unique<FileAnalytics>(fs::path(dataDir)));
  SocialEvents::Set(std::make_unique<FileSocialEvents>(fs::path(dataDir)));
  WireServiceTrace();

  // The cheats show in a debug build's window and wherever a run asks for them; a
  // headless run plays the same in a debug and a release build.
  game::CheatCodes::SetEnabled(options_.cheats || (kDebugBuild && !options_.headless));
  content::RegisterScenes();
  // The trace joins the game's managers as soon as their scene is built, before any
  // of them starts.
  connections_.push_back(SceneManager::sceneLoaded().Connect([this](Scene* s, LoadSceneMode) {
    trace_.Write({{"event", "scene"}, {"name", s->name()}, {"buildIndex", s->buildIndex()}});
    if (s->buildIndex() == content::kGameScene) WireTrace();
  }));
  if (replay_) {
    const ReplayStart& start = replay_->start;
    RunClockFrom(start.clockUtc, start.clockOffset, clockShift_);
    replayWidth_ = start.screenWidth;
    replayHeight_ = start.screenHeight;
    ApplyReplayScreen();
    Time::set_timeScale(start.timeScale);
  } else if (!options_.record.empty() || !options_.headless) {
    // The window always records (in memory), so F10 can keep the game from its start.
    StartRecording();
    if (!options_.record.empty() && !recorder_->Attach(options_.record, error)) {
      error = "--record: " + error;
      return false;
    }
  }
  SceneManager::LoadScene(content::kLoadingScene);
  if (options_.autoplay) SetAutopilot(true);
  if (options_.invariants) invariants_ = std::make_unique<InvariantChecker>();
  setUp_ = true;
  return true;
}

void Session::WireServiceTrace() {
  using namespace engine;
  connections_.push_back(Ads::Get().OnActivity.Connect([this](const AdActivity& a) {
    trace_.Write({{"event", "ad"}, {"call", AdCallName(a.call)}, {"detail", a.detail}});
  }));
  connections_.push_back(Analytics::OnEvent().Connect([this](const AnalyticsEvent& e) {
    json params = json::object();
    for (auto& [k, v] : e.params) params[k] = v;
    trace_.Write({{"event", "analytics"},
                  {"type", AnalyticsEventTypeName(e.type)},
                  {"name", e.name},
                  {"level", e.level},
                  {"params", params}});
  }));
  connections_.push_back(SocialEvents::OnEvent().Connect([this](const SocialEvent& e) {
    json params = json::object();
    for (auto& [k, v] : e.params) params[k] = v;
    trace_.Write({{"event", "social"},
                  {"type", SocialEventTypeName(e.type)},
                  {"name", e.name},
                  {"params", params}});
  }));
  connections_.push_back(Haptics::OnPlay().Connect([this](HapticType t) {
    trace_.Write({{"event", "haptic"}, {"type", HapticTypeName(t)}});
  }));
  connections_.push_back(engine::Sound::OnPlay().Connect([this](const std::string& name) {
    trace_.Write({{"event", "sound"}, {"name", name}});
  }));
}

void Session::WireTrace() {
  using namespace game;
  GameManager* gm = GameManager::Instance();
  lastState_ = static_cast<int>(gm->CurrentGameState());
  connections_.push_back(gm->OnStateChanged.Connect([this](GameState s) {
    trace_.Write({{"event", "state"},
                  {"from", GameStateName(static_cast<GameState>(lastState_))},
                  {"to", GameStateName(s)}});
    lastState_ = static_cast<int>(s);
  }));
  // A balance line carries the amount of the change that led to it (0 when the balance
  // was announced without one).
  auto change = std::make_shared<std::array<int32_t, 3>>();
  connections_.push_back(
      CurrencyManager::Transaction.Connect([change](int32_t amount, CurrencyType t) {
        (*change)[static_cast<std::size_t>(t)] += amount;
      }));
  connections_.push_back(CurrencyManager::Instance()->BalanceChanged.Connect([this, change](
                                                                                 int32_t value,
                                                                                 CurrencyType t) {
    int32_t& c = (*change)[static_cast<std::size_t>(t)];
    trace_.Write(
        {{"event", "balance"}, {"currency", CurrencyTypeName(t)}, {"value", value}, {"change", c}});
    c = 0;
  }));
  connections_.push_back(
      SaveLoadManager::OnSaveWritten.Connect([this](const game::Save& s, bool ok) {
        trace_.Write({{"event", "save"},
                      {"ok", ok},
                      {"balance", s.Balance},
                      {"coins", s.BalanceCoin},
                      {"mapId", s.mapId},
                      {"unlocked", s.unlocked},
                      {"cleared", s.cleared}});
      }));
}

void Session::AddDumpSection(std::string name, std::function<void(json&)> fill) {
  dumpSections_.emplace_back(std::move(name), std::move(fill));
}

json Session::Dump() const {
  using namespace game;
  json d;
  d["event"] = "dump";
  GameManager* gm = GameManager::Instance();
  d["state"] = GameStateName(gm->CurrentGameState());
  d["cash"] = CurrencyManager::Instance()->Balance();
  d["coins"] = CurrencyManager::Instance()->BalanceCoin();
  const PlayerStats& s = gm->Stats;
  d["player"] = {{"LevelId", s.LevelId},
                 {"Balance", s.Balance},
                 {"BalanceCoin", s.BalanceCoin},
                 {"AudioMode", s.AudioMode},
                 {"VibrationMode", s.VibrationMode},
                 {"TutorialMode", s.TutorialMode},
                 {"shipRank", s.shipRank},
                 {"shipSpeedRank", s.shipSpeedRank},
                 {"shipSizeRank", s.shipSizeRank}};
  d["audioMode"] = gm->AudioMode;
  d["vibrationMode"] = gm->VibrationMode;
  for (auto& [name, fill] : dumpSections_) fill(d[name]);
  return d;
}

void Session::RegisterBuiltInCommands() {
  commands_.Add("dump", [](Session& s) -> ScriptTask {
    json d = s.Dump();
    if (s.trace().isOpen()) {
      s.trace().Write(std::move(d));
      return nullptr;
    }
    // Without --trace the dump is one line on standard output, stamped as in a trace.
    d["frame"] = engine::Time::frameCount();
    d["t"] = engine::Time::timeAsDouble();
    std::cout << d.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
    return nullptr;
  });
  commands_.Add("quit", [](Session& s) -> ScriptTask {
    s.RequestQuit();
    return nullptr;
  });
}

void Session::RunDueCommands() {
  const double now = engine::Time::timeAsDouble();
  while (nextCommand_ < script_.size() && script_[nextCommand_].t <= now + 1e-9) {
    const ScriptCommand& cmd = script_[nextCommand_++];
    if (ScriptTask task = commands_.Execute(cmd, *this)) tasks_.push_back(std::move(task));
  }
}

void Session::SetAutopilot(bool on) {
  if (on == static_cast<bool>(autopilot_)) return;
  if (on) {
    autopilot_ = std::make_unique<Autopilot>(&trace_, &std::cout, options_.ads == "finish");
    engine::Debug::Log("autopilot on");
  } else {
    autopilot_->Finish();
    autopilot_.reset();
    engine::Debug::Log("autopilot off");
  }
}

void Session::CheckInvariants() {
  for (const std::string& v : invariants_->CheckFrame()) {
    const double t = engine::Time::timeAsDouble();
    std::cerr << "[invariant] frame " << engine::Time::frameCount() << " t=" << t << ": " << v
              << std::endl;
    trace_.Write({{"event", "invariant"}, {"message", v}});
  }
}

void Session::ReportInvariants() {
  if (!invariants_) return;
  std::cout << "invariants: " << invariants_->framesChecked() << " frames checked, "
            << invariants_->violationCount() << " violations" << std::endl;
  trace_.Write({{"event", "invariants"},
                {"frames", invariants_->framesChecked()},
                {"violations", invariants_->violationCount()}});
}

void Session::Frame(float dt) {
  RunDueCommands();
  for (std::size_t i = 0; i < tasks_.size();) {
    if (tasks_[i]())
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (autopilot_) autopilot_->Step();
  if (recorder_) {
    // The window's calendar follows the wall clock; a headless run's is its game time.
    std::optional<int64_t> moved;
    if (!options_.headless) {
      const int64_t lead = engine::Clock::System().utcNowTicks() - clockStart_ -
                           static_cast<int64_t>(std::llround(engine::Time::unscaledTimeAsDouble() *
                                                             engine::TimeSpan::TicksPerSecond));
      if (std::llabs(lead - *clockShift_) > kClockSlack) moved = *clockShift_ = lead;
    }
    recorder_->FrameStart(dt, engine::Screen::width(), engine::Screen::height(),
                          engine::Time::timeScale(), moved);
  }
  engine::World::Get().Tick(dt);
  if (recorder_) {
    recorder_->FrameEnd();
    // A minute's frames reach the disk, so a crash keeps them.
    if (engine::Time::unscaledTimeAsDouble() - lastFlush_ >= 60.0) {
      lastFlush_ = engine::Time::unscaledTimeAsDouble();
      recorder_->Flush();
    }
  }
  if (invariants_) CheckInvariants();
  // F9 hands the boat to the autopilot and back (a script's "key" command too).
  // In a replay F9 presses stay input: the autopilot's steering is in the file.
  if (!replay_ && engine::Input::GetKeyDown(engine::KeyCode::F9)) SetAutopilot(!autopilot_);
}

bool Session::NextReplayFrame(float& dt) {
  if (!replay_ || replayNext_ >= replay_->frames.size()) return false;
  const ReplayFrame& f = replay_->frames[replayNext_++];
  if (f.screen) {
    replayWidth_ = f.screen->first;
    replayHeight_ = f.screen->second;
  }
  ApplyReplayScreen();
  if (f.timeScale) engine::Time::set_timeScale(*f.timeScale);
  if (f.clockShift) *clockShift_ = *f.clockShift;
  for (const engine::InputEvent& e : f.input) engine::InputFeed::Push(e);
  dt = f.dt;
  return true;
}

void Session::ApplyReplayScreen() {
  if (replayWidth_ > 0 && replayHeight_ > 0 &&
      (engine::Screen::width() != replayWidth_ || engine::Screen::height() != replayHeight_))
    engine::Screen::SetResolution(replayWidth_, replayHeight_);
}

int Session::FinishReplay() {
  json d = Dump();
  d["final"] = true;
  const std::size_t played = replayNext_;
  if (trace_.isOpen()) {
    trace_.Write(d);
  } else {
    d["frame"] = engine::Time::frameCount();
    d["t"] = engine::Time::timeAsDouble();
    std::cout << d.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
  }
  if (!replay_->endDump) {
    std::cout << "replay: " << played
              << " frames played; the file has no end line to compare with (the recording "
                 "did not quit)"
              << std::endl;
    return 0;
  }
  json mine = Dump();
  const std::string diff = FirstDifference(*replay_->endDump, mine);
  if (diff.empty()) {
    std::cout << "replay: " << played << " frames played; the final dump equals the recording's"
              << std::endl;
    return 0;
  }
  std::cerr << "replay: " << played << " frames played; the final dump differs from the "
            << "recording's at " << diff << std::endl;
  return 1;
}

int Session::RunReplay() {
  float dt = 0;
  while (NextReplayFrame(dt)) {
    Frame(dt);
    if (quit_ || engine::Application::quitRequested()) break;
  }
  int code = FinishReplay();
  if (engine::Application::exitCode() != 0) code = engine::Application::exitCode();
  Shutdown();
  return code;
}

std::string Session::ToggleRecordingFile() {
  if (!recorder_) return "No recording runs (this is a replay)";
  if (recorder_->attached()) {
    const std::string path = recorder_->path();
    recorder_->Close(Dump());
    return "Recording stopped: " + path;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  const fs::path file = fs::path(engine::Application::persistentDataPath()) /
                        ("replay-" + std::string(stamp) + ".jsonl");
  std::string error;
  if (!recorder_->Attach(file.string(), error)) return "Recording failed: " + error;
  return "Recording to " + file.string() + " (from the start of this game)";
}

int Session::RunHeadless(const std::function<void()>& afterFrame) {
  const double limit = options_.seconds ? *options_.seconds : 10.0;
  long long frames = 0;
  for (;;) {
    if (options_.frames) {
      if (frames >= *options_.frames) break;
    } else if (engine::Time::timeAsDouble() + 1e-9 >= limit) {
      break;
    }
    Frame(static_cast<float>(options_.dt));
    if (afterFrame) afterFrame();
    ++frames;
    if (quit_ || engine::Application::quitRequested()) break;
  }
  RunDueCommands();  // commands at the very end of the run still happen
  int code = engine::Application::exitCode();
  // A broken invariant fails the run.
  if (invariants_ && invariants_->violationCount() > 0 && code == 0) code = 3;
  Shutdown();
  return code;
}

void Session::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (autopilot_) {
    autopilot_->Finish();
    autopilot_.reset();
  }
  ReportInvariants();
  invariants_.reset();
  if (recorder_) {
    if (recorder_->attached()) {
      const std::string path = recorder_->path();
      recorder_->Close(Dump());
      engine::Debug::Log("Recording written to " + path);
    }
    recorder_->Stop();
  }
  engine::World::Get().SendApplicationQuit();
  engine::Application::quitting().Invoke();
  if (setUp_) engine::Prefs().Save();
  engine::Analytics::Get().Flush();
  engine::SocialEvents::Get().Flush();
  trace_.Flush();
  connections_.clear();
  trace_.Close();
  // Free the world now, while every subsystem it calls into still exists.
  engine::World::Get().Reset(false);
  engine::Ads::Set(nullptr);
  engine::Analytics::Set(nullptr);
  engine::SocialEvents::Set(nullptr);
  game::CheatCodes::SetEnabled(false);
  if (replay_ || recorder_) engine::DateTime::ResetClock();
  // Last: every write of the session (the quit's saves, the settings) is done.
  folderLock_.Release();
}

}  // namespace app
