#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// Process-wide facts the app sets at start-up and the game reads.
class Application {
 public:
  static const std::string& version();  // the build's version string
  static void set_version(std::string v);
  static const std::string& persistentDataPath();
  static void set_persistentDataPath(std::string path);
  static int targetFrameRate();  // = -1 // frames per second; -1: the platform default
  static void set_targetFrameRate(int fps);
  static bool isHeadless();
  static void set_isHeadless(bool headless);

  // Asks the app to quit at the end of this frame.
  static void Quit(int exitCode = 0);
  static bool quitRequested();
  static int exitCode();
  static void ClearQuitRequest();

  // Raised once by the app just before it exits, after OnApplicationQuit.
  static Event<>& quitting();
};

class QualitySettings {
 public:
  static float lodBias();  // = 1
  static void set_lodBias(float bias);
};

}  // namespace engine
