// Reads arbitrary text as a script file (--script) with the commands a session
// registers. The loader must answer every input with a script or with an error that
// names the file (and the line, when one is at fault). What it accepts must hold only
// registered commands, in time order, and must run: each accepted command is executed
// once on a live headless session, its task ticked once and a frame played, so a
// check that lets through fields its command cannot use shows here as an exception or
// a sanitizer report instead of in the middle of a QA run.
//
// The session is set up at the first script that loads and kept for the whole
// fuzzing run (a set-up costs far more than a command); the autopilot a "key" command
// may switch on is switched off again after each input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "app/Session.h"
#include "engine/core/Debug.h"
#include "fuzz/ScratchFolder.h"

namespace {

constexpr std::size_t kCommandsRun = 16;  // commands executed per accepted script
constexpr float kFrame = 1.0f / 60.0f;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "script fuzz: %s\n", what.c_str());
  std::abort();
}

// Lines as std::getline counts them.
int LineCount(const std::uint8_t* data, std::size_t size) {
  int lines = 0;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  if (size > 0 && data[size - 1] != '\n') ++lines;
  return lines;
}

// "<path>: ..." or "<path>:<line>: ..." with a line of the input.
void CheckError(const std::string& error, const std::string& path, int lines) {
  if (error.rfind(path + ":", 0) != 0) Fail("the error does not start with the file: " + error);
  const std::string rest = error.substr(path.size() + 1);
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0) return;  // about the file as a whole
  if (digits > 9 || digits >= rest.size() || rest[digits] != ':')
    Fail("malformed line number in: " + error);
  const int line = std::stoi(rest.substr(0, digits));
  if (line < 1 || line > lines) Fail("the error names a line the file does not have: " + error);
}

void CheckScript(const std::vector<app::ScriptCommand>& script, const app::CommandRegistry& reg,
                 int lines) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    const app::ScriptCommand& c = script[i];
    if (!(c.t >= 0)) Fail("a command runs at a negative time");
    if (!reg.Has(c.name)) Fail("unregistered command '" + c.name + "' accepted");
    if (c.line < 1 || c.line > lines) Fail("a command with a line the file does not have");
    if (i > 0) {
      const app::ScriptCommand& p = script[i - 1];
      if (p.t > c.t) Fail("commands out of time order");
      if (p.t == c.t && p.line >= c.line) Fail("commands of one time out of file order");
    }
  }
}

bool exiting = false;

// The session the executable would build: its constructor registers every command
// (the registry scripts are checked against) and sets nothing else up; Setup comes
// with the first script that loads.
app::Session& TheSession(const fuzz::ScratchFolder& data) {
  // Never shut down, nor freed: exit destroys engine statics the running world uses
  // (lists its objects joined) before any handler registered here could run. What it
  // holds is unreachable once they are gone, on purpose, so the leak check at exit
  // stands down; the check libFuzzer makes after each input that leaks still runs.
  static app::Session* session = [&] {
    std::atexit([] { exiting = true; });
    app::Options o;
    o.headless = true;
    o.dataDir = data.path().string();
    o.ads = "none";
    return new app::Session(o);
  }();
  return *session;
}

void Run(app::Session& session, const std::vector<app::ScriptCommand>& script) {
  static const bool setUp = [&] {
    std::string error;
    if (!session.Setup(error)) Fail("the session does not start: " + error);
    for (int i = 0; i < 30; ++i) session.Frame(kFrame);  // to the main menu
    return true;
  }();
  (void)setUp;
  for (std::size_t i = 0; i < script.size() && i < kCommandsRun; ++i) {
    const app::ScriptCommand& c = script[i];
    try {
      if (app::ScriptTask task = session.commands().Execute(c, session)) task();
    } catch (const std::exception& e) {
      Fail("line " + std::to_string(c.line) + " (" + c.name +
           ") passed its check but threw: " + e.what());
    }
  }
  session.Frame(kFrame);
  session.SetAutopilot(false);
}

}  // namespace

// LeakSanitizer asks before every check.
extern "C" int __lsan_is_turned_off() {
  return exiting;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Debug::SetEcho(false), true);
  (void)quiet;
  static const fuzz::ScratchFolder scratch("tt-fuzz-script");
  static const fuzz::ScratchFolder sessionData("tt-fuzz-script-data");
  app::Session& session = TheSession(sessionData);
  const app::CommandRegistry& registry = session.commands();

  const std::string path = scratch.Write("script.jsonl", data, size).string();
  const int lines = LineCount(data, size);
  std::vector<app::ScriptCommand> script;
  std::string error;
  bool ok = false;
  try {
    ok = app::LoadScript(path, registry, script, error);
  } catch (const std::exception& e) {
    Fail(std::string("the loader threw: ") + e.what());
  }
  if (!ok) {
    CheckError(error, path, lines);
    return 0;
  }
  CheckScript(script, registry, lines);
  Run(session, script);
  return 0;
}
