/*
 * Turns the command line into an Options value, or into one error message and false. A leading
 * "save" takes a short path of its own; otherwise one loop reads the flags from left to right,
 * with two local helpers that fetch and check values. Rules between flags are tested after the
 * loop, since flags may come in any order. The set of flags seen serves both to refuse repeats and
 * to know what was typed, which default values could not show. On failure the Options may already
 * be partly filled, so the caller should not use them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/Script.h"

namespace app {

namespace {
// Seconds a headless frame may last: below 0.1 ms a run of a few seconds takes
// millions of frames, above 1 s the physics skips through walls.
constexpr double kMinDt = 1e-4;
constexpr double kMaxDt = 1.0;
// The most frames a run may ask for: about 19 days of game time at 60 frames a second.
constexpr long long kMaxFrames = 100'000'000;

// The whole string must be used up, so "1.5s" fails, and the finite test refuses "inf", "nan" and
// overflowing input such as "1e999". The result is written even on failure.
bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}
// from_chars skips no spaces and takes no leading plus, and reports a number too large for T as an
// error. For an unsigned T it does not accept a minus sign either, so "-1" fails instead of
// wrapping round.
template <typename T>
bool ParseInt(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
// What follows a flag that takes a value is never the next flag ("-1" is a value, and
// is refused by the flag's range).
bool IsFlag(const std::string& s) {
  return s.rfind("--", 0) == 0 || s == "-h";
}
// %g drops trailing zeros, so the limits in error messages read "0.0001" and "1", not "0.000100"
// and "1.000000".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

// The ranges and defaults in this text are written by hand. Changing kMinDt, kMaxDt or the
// screenshot limits means changing them here too.
const char* UsageText() {
  return "usage: tidytides [options]\n"
         "       tidytides save dump FILE        print a save file as JSON\n"
         "       tidytides save write FILE       write a save file from JSON on stdin\n"
         "options:\n"
         "  --headless              run without a window (fixed time step)\n"
         "  --seconds S | --frames N  how long a headless run lasts (default 10 s)\n"
         "  --dt D                  time step of a headless frame, 0.0001 to 1 (default 1/60)\n"
         "  --seed N                random seed\n"
         "  --data-dir DIR          where the save file and settings live\n"
         "  --remote-config FILE    remote tuning values (JSON object)\n"
         "  --ads finish|skip|fail|none  what a simulated video does\n"
         "  --trace FILE            write game events as JSON lines\n"
         "  --script FILE           timed commands as JSON lines ({\"t\":1,\"do\":...})\n"
         "  --assets DIR            the game's asset folder\n"
         "  --screenshot FILE       write a PNG of the frame at --screenshot-at (default 1 s)\n"
         "  --screenshot-at S       game time of the screenshot, in seconds\n"
         "  --screenshot-size WxH   pixels of the screenshot (default 1080x1920; 1920x1080\n"
         "                          for landscape), each side 16 to 4096\n"
         "  --autoplay              the autopilot plays (in the window: F9 toggles it)\n"
         "  --invariants            check the game's invariants every frame (exit 3 on a breach)\n"
         "  --cheats                the HUD's cheat buttons and the log window (` shows it)\n"
         "  --record FILE           write the game as played to a replay file (JSON lines)\n"
         "  --replay FILE           play a replay file back, headless (exit 2 on a bad file)\n"
         "  --window                with --replay: play it back in the game window\n"
         "  --help                  this text\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  // Needs argc to be at least 1, because the program name is skipped.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first argument can start a save command, and exactly two words must follow. It
  // returns before any flag is read, so every other option keeps its default.
  if (!args.empty() && args[0] == "save") {
    o.saveCommand.assign(args.begin() + 1, args.end());
    if (o.saveCommand.size() != 2 || (o.saveCommand[0] != "dump" && o.saveCommand[0] != "write")) {
      error = "save: expected 'save dump FILE' or 'save write FILE'";
      return false;
    }
    return true;
  }
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Both spellings of help become one, so "-h --help" counts as a repeat.
    const std::string a = args[i] == "-h" ? "--help" : args[i];
    if (a.rfind("--", 0) == 0 && !seen.insert(a).second) {
      error = a + " is given twice";
      return false;
    }
    // The flag's value: the next argument, never empty and never the next flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || IsFlag(args[i + 1])) {
        error = a + " needs a value";
        return false;
      }
      if (args[i + 1].empty()) {
        error = a + " needs a value, got an empty one";
        return false;
      }
      // Moves the loop's own index past the value. With "--dt 0.02 --seed 7" the index goes from 0
      // to 1 here, and the loop's step then lands on "--seed".
      out = args[++i];
      return true;
    };
    // A finite number in [lo, hi]; `expected` says what it is for the error.
    auto number = [&](double& out, double lo, double hi, const std::string& expected) {
      std::string v;
      if (!value(v)) return false;
      // Both limits are allowed values. "--dt 2" gives "--dt: expected seconds per frame in
      // [0.0001, 1], got '2'". A refused number may already be in `out`, which is why callers pass
      // the local d and copy it only on success.
      if (!ParseDouble(v, out) || out < lo || out > hi) {
        error = a + ": expected " + expected + " in [" + Num(lo) + ", " + Num(hi) + "], got '" + v +
                "'";
        return false;
      }
      return true;
    };
    std::string v;
    double d = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help") {
      // Help does not end the parsing, so a bad flag after it still makes the whole command line
      // fail.
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--invariants") {
      o.invariants = true;
    } else if (a == "--cheats") {
      o.cheats = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--seconds") {
      if (!number(d, 0.0, kMaxScriptSeconds, "a number of seconds")) return false;
      o.seconds = d;
    } else if (a == "--frames") {
      long long n;
      if (!value(v)) return false;
      // The order matters: n has no value until ParseInt succeeds, and the range tests run only
      // then.
      if (!ParseInt(v, n) || n < 0 || n > kMaxFrames) {
        error = "--frames: expected a whole number in [0, " + std::to_string(kMaxFrames) +
                "], got '" + v + "'";
        return false;
      }
      o.frames = n;
    } else if (a == "--dt") {
      if (!number(d, kMinDt, kMaxDt, "seconds per frame")) return false;
      o.dt = d;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseInt(v, o.seed)) {
        error = "--seed: expected a non-negative whole number, got '" + v + "'";
        return false;
      }
      // Records that a seed was typed, since "--seed 1" leaves the same number as the default.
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
      if (!number(d, 0.0, kMaxScriptSeconds, "seconds of game time")) return false;
      o.screenshotAt = d;
    } else if (a == "--screenshot-size") {
      std::string v;
      if (!value(v)) return false;
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The fourth conversion is there to catch trailing text: "1080x1920" fills three fields,
      // "1080x1920p" fills four and "1080" only one, so exactly three is right.
      if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 16 ||
          h < 16 || w > 4096 || h > 4096) {
        error = "--screenshot-size: expected WIDTHxHEIGHT, each 16 to 4096 pixels, got '" + v + "'";
        return false;
      }
      o.screenshotWidth = w;
      o.screenshotHeight = h;
    } else {
      // Stray words without dashes end up here too, including a "save" that is not the first
      // argument.
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  // Tests whether the flags were given, not their values, so "--seconds 0 --frames 0" is refused
  // as well.
  if (o.seconds && o.frames) {
    error = "--seconds and --frames: give one of them";
    return false;
  }
  // An empty path can stand for "no --replay" because value() never accepts an empty argument.
  if (o.window && o.replay.empty()) {
    error = "--window: only with --replay (the game opens its window without --headless)";
    return false;
  }
  if (!o.replay.empty()) {
    // The file holds the run: its seed, settings, frame times and input.
    if (o.window && o.headless) {
      error = "--replay: give --window or --headless, not both";
      return false;
    }
    // Looks at what was typed, as the seed, dt and ads options hold defaults even when not given.
    // Names are matched whole, so "--screenshot" is refused while "--screenshot-at" is not. The
    // first match in this list's order is the one named in the error.
    for (const char* flag : {"--record", "--script", "--autoplay", "--seed", "--ads",
                             "--remote-config", "--seconds", "--frames", "--dt", "--screenshot"})
      if (seen.count(flag)) {
        error = std::string("--replay: the replay file holds the run; drop ") + flag;
        return false;
      }
    // Must stay after the check for both flags, which needs o.headless as the user gave it.
    o.headless = !o.window;
  }
  return true;
}

}  // namespace app
