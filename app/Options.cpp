#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace app {

namespace {
bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}
template <typename T>
bool ParseInt(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

const char* UsageText() {
  return "usage: tidytides [options]\n"
         "       tidytides save dump FILE        print a save file as JSON\n"
         "       tidytides save write FILE       write a save file from JSON on stdin\n"
         "options:\n"
         "  --headless              run without a window (fixed time step)\n"
         "  --seconds S | --frames N  how long a headless run lasts (default 10 s)\n"
         "  --dt D                  time step of a headless frame (default 1/60)\n"
         "  --seed N                random seed\n"
         "  --data-dir DIR          where the save file and settings live\n"
         "  --remote-config FILE    remote tuning values (JSON object)\n"
         "  --ads finish|skip|fail|none  what a simulated video does\n"
         "  --trace FILE            write game events as JSON lines\n"
         "  --script FILE           timed commands as JSON lines ({\"t\":1,\"do\":...})\n"
         "  --assets DIR            the game's asset folder\n"
         "  --screenshot FILE       write a PNG of the frame at --screenshot-at (default 1 s)\n"
         "  --screenshot-at S       game time of the screenshot, in seconds\n"
         "  --autoplay              the autopilot plays (in the window: F9 toggles it)\n"
         "  --invariants            check the game's invariants every frame (exit 3 on a breach)\n"
         "  --help                  this text\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "save") {
    o.saveCommand.assign(args.begin() + 1, args.end());
    if (o.saveCommand.size() != 2 || (o.saveCommand[0] != "dump" && o.saveCommand[0] != "write")) {
      error = "save: expected 'save dump FILE' or 'save write FILE'";
      return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + ": missing value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--invariants") {
      o.invariants = true;
    } else if (a == "--seconds") {
      double s;
      if (!value(v) || !ParseDouble(v, s) || s < 0) {
        if (error.empty()) error = "--seconds: expected a number of seconds >= 0, got '" + v + "'";
        return false;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      long long n;
      if (!value(v) || !ParseInt(v, n) || n < 0) {
        if (error.empty()) error = "--frames: expected a whole number >= 0, got '" + v + "'";
        return false;
      }
      o.frames = n;
    } else if (a == "--dt") {
      double d;
      if (!value(v) || !ParseDouble(v, d) || d <= 0 || d > 1) {
        if (error.empty()) error = "--dt: expected seconds per frame in (0, 1], got '" + v + "'";
        return false;
      }
      o.dt = d;
    } else if (a == "--seed") {
      if (!value(v) || !ParseInt(v, o.seed)) {
        if (error.empty()) error = "--seed: expected a non-negative whole number, got '" + v + "'";
        return false;
      }
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfig)) return false;
    } else if (a == "--ads") {
      if (!value(o.ads)) return false;
      if (o.ads != "finish" && o.ads != "skip" && o.ads != "fail" && o.ads != "none") {
        error = "--ads: expected finish, skip, fail or none, got '" + o.ads + "'";
        return false;
      }
    } else if (a == "--trace") {
      if (!value(o.trace)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--screenshot-at") {
      if (!value(v) || !ParseDouble(v, o.screenshotAt) || o.screenshotAt < 0) {
        if (error.empty()) error = "--screenshot-at: expected seconds >= 0, got '" + v + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  if (o.seconds && o.frames) {
    error = "--seconds and --frames: give one of them";
    return false;
  }
  return true;
}

}  // namespace app
