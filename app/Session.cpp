/*
 * Runs one play of the game from start to end: it sets up the data folder, services and first
 * scene, then drives frames and tears everything down. The constructor fills the command registry,
 * which Setup needs in order to check the script. Each Frame starts the commands that are due,
 * advances the tasks they left, and then ticks the world. Signals from the game and its services
 * are written to trace_ through handlers that capture this, so connections_ must be cleared before
 * the trace closes. Shutdown does this in a fixed order and runs once, whether called by
 * RunHeadless or the destructor.
 */
#include "app/Session.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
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
#include "app/ShopCommands.h"
#include "app/TutorialCommands.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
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
// Used when the build names no folder; being relative, it is resolved against the working
// directory.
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

// Only registers commands; folders, services and scenes wait for Setup, which can report an error.
// The built-in commands come first, so a later registration under the same name would replace
// them.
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
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/tidytides; without either variable the folder is relative to the working directory.
std::string Session::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tidytides";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tidytides";
  return "./tidytides-data";
}

// The order of steps matters: the folder is locked before files in it are touched, and the script
// is checked before preferences and services are set up. On false, `error` holds the reason and
// setUp_ stays false, so Shutdown does not save the preferences.
bool Session::Setup(std::string& error) {
  using namespace engine;
  std::string dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  // The error code is ignored on purpose: the test below decides, and it also accepts a folder
  // that was already there.
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir)) {
    error = "--data-dir: cannot create or use '" + dataDir + "'";
    return false;
  }
  // An absolute path keeps its meaning if the working directory changes later. From /work,
  // "./tidytides-data" becomes "/work/tidytides-data".
  Application::set_persistentDataPath(fs::absolute(dataDir).lexically_normal().string());
  Application::set_isHeadless(options_.headless);
  // One game per data folder: a second one would overwrite the first one's saves unseen.
  // Held until the session shuts down (the kernel drops it if the process dies).
  std::string lockError;
  // Taken before the clean-up below, which could otherwise delete temporaries that another running
  // game is still writing. Only Busy ends the setup; a folder that cannot be locked merely costs
  // the protection.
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

  // The option wins over TT_ASSETS, which wins over the folder built into the program. An empty
  // value at one step falls through to the next.
  std::string assets = options_.assets;
  if (assets.empty())
    if (const char* env = std::getenv("TT_ASSETS"); env && *env) assets = env;
  if (assets.empty()) assets = TT_ASSETS_DIR;
  if (!fs::is_directory(fs::path(assets) / "resources")) {
    error = "--assets: '" + assets + "' has no resources folder";
    return false;
  }
  Resources::SetRoot((fs::path(assets) / "resources").string());

  // Opened ahead of the script check and the services, so that log messages from those steps can
  // reach the trace.
  if (!options_.trace.empty() && !trace_.Open(options_.trace, error)) return false;
  connections_.push_back(Debug::OnMessage().Connect([this](const LogEntry& e) {
    trace_.Write({{"event", "log"}, {"severity", LogTypeName(e.type)}, {"message", e.message}});
  }));

  // Names are looked up in commands_, so a command registered after this point would be unknown to
  // the script.
  if (!options_.script.empty() && !LoadScript(options_.script, commands_, script_, error))
    return false;

  Prefs().Open(fs::path(dataDir) / "prefs.json");

  auto remote = std::make_unique<JsonRemoteConfig>();
  // A file named by the option must exist, while the one in the data folder is optional. When the
  // option is given, the data folder's file is not read at all.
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

  // Seeded before the first scene loads, so random draws made while it is built follow from the
  // seed too.
  Random::InitState(options_.seed);
  // Every session is a new run of the game, also when a benchmark plays several in
  // one process: the game's process-wide data starts over.
  game::GameData::Reset();

  AdPolicy policy = AdPolicy::Finish;
  ParseAdPolicy(options_.ads, policy);
  // In a window the player decides about ads, so the policy from the options counts only in a
  // headless run.
  if (!options_.headless) policy = AdPolicy::Interactive;
  Ads::Set(std::make_unique<SimulatedAdProvider>(
      SimulatedAdProvider::Settings{policy, options_.headless ? 0.5f : 5.0f}));
  Analytics::Set(std::make_unique<FileAnalytics>(fs::path(dataDir)));
  SocialEvents::Set(std::make_unique<FileSocialEvents>(fs::path(dataDir)));
  // Must follow the Set calls above: the ad handler is connected to the provider installed at this
  // moment, and one set later would not be traced.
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
  SceneManager::LoadScene(content::kLoadingScene);
  if (options_.autoplay) SetAutopilot(true);
  if (options_.invariants) invariants_ = std::make_unique<InvariantChecker>();
  // Set last, so it vouches for the whole of Setup; Shutdown saves the preferences only when it is
  // true.
  setUp_ = true;
  return true;
}

// The handlers only copy what a signal carries into the trace and leave the services alone. They
// stay connected until Shutdown clears connections_.
void Session::WireServiceTrace() {
  using namespace engine;
  connections_.push_back(Ads::Get().OnActivity.Connect([this](const AdActivity& a) {
    trace_.Write({{"event", "ad"}, {"call", AdCallName(a.call)}, {"detail", a.detail}});
  }));
  connections_.push_back(Analytics::OnEvent().Connect([this](const AnalyticsEvent& e) {
    // Starting from an explicit object makes an event without parameters show {} instead of null.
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

// Runs when the game scene has loaded, because it uses the GameManager and CurrencyManager
// instances directly and needs both to exist.
void Session::WireTrace() {
  using namespace game;
  GameManager* gm = GameManager::Instance();
  // The signal carries only the new state, so the previous one is remembered here. Without this
  // first value the first "from" would not match the state the game was in.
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
  // Amounts add up until the next balance signal of the same currency takes them. Transactions of
  // -30 and +50 followed by one announcement give a change of 20. Both handlers share ownership of
  // the array, and the currency's value is its index, so it must stay below 3.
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
    // Cleared once reported; otherwise the next announcement would count the same amounts again.
    c = 0;
  }));
  // The signal's ok flag is written unchanged, so a reader of the trace must check it before
  // taking the other values as stored.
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

// `fill` is kept and called again on each Dump, so whatever it captures must live as long as dumps
// can happen.
void Session::AddDumpSection(std::string name, std::function<void(json&)> fill) {
  dumpSections_.emplace_back(std::move(name), std::move(fill));
}

// Needs living GameManager and CurrencyManager instances. Balances appear twice, from the currency
// manager and from the player stats, so a dump shows when the two differ.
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
  // d[name] creates an empty value for `fill` to write into. A section named like a key above,
  // such as "cash", would be handed that existing value.
  for (auto& [name, fill] : dumpSections_) fill(d[name]);
  return d;
}

// Both commands finish at once and return null, so they leave no task behind for later frames.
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
    // An indent of -1 keeps the dump on one line, and the replace handler swaps invalid UTF-8 for
    // a replacement character where the default would throw.
    std::cout << d.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
    return nullptr;
  });
  commands_.Add("quit", [](Session& s) -> ScriptTask {
    s.RequestQuit();
    return nullptr;
  });
}

// nextCommand_ only moves forward over the sorted script, so each command starts once. The
// tolerance absorbs rounding: a clock summed from ten steps of 0.1 can read 0.9999999999999999,
// and a command at t 1 still starts then.
void Session::RunDueCommands() {
  const double now = engine::Time::timeAsDouble();
  while (nextCommand_ < script_.size() && script_[nextCommand_].t <= now + 1e-9) {
    const ScriptCommand& cmd = script_[nextCommand_++];
    // A null task means the command is already complete; others are queued for Frame to tick.
    if (ScriptTask task = commands_.Execute(cmd, *this)) tasks_.push_back(std::move(task));
  }
}

// Asking for the current state does nothing, which keeps the log to real changes. The autopilot
// holds a pointer to trace_, so Shutdown removes it before closing the trace.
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

// Requires invariants_ to be set, which Frame tests. A violation does not stop the run;
// RunHeadless turns the count into an exit code at the end.
void Session::CheckInvariants() {
  for (const std::string& v : invariants_->CheckFrame()) {
    const double t = engine::Time::timeAsDouble();
    std::cerr << "[invariant] frame " << engine::Time::frameCount() << " t=" << t << ": " << v
              << std::endl;
    trace_.Write({{"event", "invariant"}, {"message", v}});
  }
}

// Must run while invariants_ exists and the trace is open, which is why Shutdown calls it before
// resetting either.
void Session::ReportInvariants() {
  if (!invariants_) return;
  std::cout << "invariants: " << invariants_->framesChecked() << " frames checked, "
            << invariants_->violationCount() << " violations" << std::endl;
  trace_.Write({{"event", "invariants"},
                {"frames", invariants_->framesChecked()},
                {"violations", invariants_->violationCount()}});
}

// Commands, tasks and the autopilot act before the world ticks, so their input counts in this same
// frame. A task queued by RunDueCommands gets its first call right away.
void Session::Frame(float dt) {
  RunDueCommands();
  // Erasing moves the next task into slot i, so i advances only when a task stays. With a finished
  // A ahead of B, B moves to slot 0 and is still called in this frame.
  for (std::size_t i = 0; i < tasks_.size();) {
    if (tasks_[i]())
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (autopilot_) autopilot_->Step();
  engine::World::Get().Tick(dt);
  if (invariants_) CheckInvariants();
  // F9 hands the boat to the autopilot and back (a script's "key" command too).
  if (engine::Input::GetKeyDown(engine::KeyCode::F9)) SetAutopilot(!autopilot_);
}

// A frame count takes precedence over seconds, and without either the run lasts 10 seconds of game
// time. A count of 0 runs no frame at all.
int Session::RunHeadless(const std::function<void()>& afterFrame) {
  const double limit = options_.seconds ? *options_.seconds : 10.0;
  long long frames = 0;
  for (;;) {
    if (options_.frames) {
      // The count is exact, while the time limit below uses a tolerance so that a clock a hair
      // short of the limit does not add a frame.
      if (frames >= *options_.frames) break;
    } else if (engine::Time::timeAsDouble() + 1e-9 >= limit) {
      break;
    }
    Frame(static_cast<float>(options_.dt));
    if (afterFrame) afterFrame();
    ++frames;
    // Tested after the frame, so the frame that asks to quit is completed, passed to afterFrame
    // and counted.
    if (quit_ || engine::Application::quitRequested()) break;
  }
  // The last Frame looked for commands before its tick, so one timed at the very end would be
  // missed. A task started here is not ticked, since no frame follows.
  RunDueCommands();  // commands at the very end of the run still happen
  int code = engine::Application::exitCode();
  // A broken invariant fails the run.
  if (invariants_ && invariants_->violationCount() > 0 && code == 0) code = 3;
  Shutdown();
  return code;
}

// Goes from the game outwards: quit handlers run while services and trace still work, then data is
// written, handlers are cut, and the world and services go.
void Session::Shutdown() {
  if (shutDown_) return;
  // Set before the work starts, so a call made from a quit handler returns at once.
  shutDown_ = true;
  if (autopilot_) {
    autopilot_->Finish();
    autopilot_.reset();
  }
  ReportInvariants();
  invariants_.reset();
  engine::World::Get().SendApplicationQuit();
  engine::Application::quitting().Invoke();
  // Saved after the quit handlers, so settings they change are included.
  if (setUp_) engine::Prefs().Save();
  engine::Analytics::Get().Flush();
  engine::SocialEvents::Get().Flush();
  trace_.Flush();
  // Cut before the trace closes and the world is freed, so nothing fired during the teardown
  // reaches a closed trace.
  connections_.clear();
  trace_.Close();
  // Free the world now, while every subsystem it calls into still exists.
  engine::World::Get().Reset(false);
  engine::Ads::Set(nullptr);
  engine::Analytics::Set(nullptr);
  engine::SocialEvents::Set(nullptr);
  // The switch belongs to the process, not the session; left on, it would carry over into the next
  // session.
  game::CheatCodes::SetEnabled(false);
  // Last: every write of the session (the quit's saves, the settings) is done.
  folderLock_.Release();
}

}  // namespace app
