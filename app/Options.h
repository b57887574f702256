#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The executable's command line. Flags are a stable interface for tests and QA.
struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  double dt = 1.0 / 60.0;
  unsigned seed = 1;
  bool seedGiven = false;
  std::string dataDir;  // empty: the per-user folder
  std::string remoteConfig;
  std::string ads = "finish";
  std::string trace;
  std::string script;
  std::string assets;
  std::string screenshot;
  double screenshotAt = 1.0;
  int screenshotWidth = 1080;  // = 1080 // pixels
  int screenshotHeight = 1920;
  bool autoplay = false;    // the autopilot plays (F9 in the window hands it over)
  bool invariants = false;  // check the soak invariants every frame; exit 3 on a breach
  bool cheats = false;      // the HUD's cheat buttons and the log window (always on in a
                            // debug build's window)
  std::string record;       // write the game's input as a replay file
  std::string replay;       // play a replay file back (headless unless `window`)
  bool window = false;      // --window: a replay plays in the game window

  // `tidytides save dump FILE` / `tidytides save write FILE`
  std::vector<std::string> saveCommand;

  bool help = false;
};

// Parses argv; on a bad command line returns false with a message naming the flag.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace app
