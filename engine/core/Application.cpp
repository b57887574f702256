/*
 * Holds the process-wide settings and the quit request in plain statics that the accessors read
 * and write without locking. The strings and the quitting event are function-local statics, built
 * on first use, so other static initialisers can reach them. Quit only records a flag and an exit
 * code; the app's loop has to poll quitRequested and leave by itself.
 */
#include "engine/core/Application.h"

#ifndef TT_APP_VERSION
#define TT_APP_VERSION "0.0.0"
#endif

namespace engine {
namespace {
std::string& Version() {
  static std::string v = TT_APP_VERSION;
  return v;
}
std::string& DataPath() {
  static std::string p = ".";
  return p;
}
int g_targetFrameRate = -1;
bool g_headless = false;
bool g_quit = false;
int g_exitCode = 0;
float g_lodBias = 1.0f;
}  // namespace

const std::string& Application::version() {
  return Version();
}
void Application::set_version(std::string v) {
  Version() = std::move(v);
}
const std::string& Application::persistentDataPath() {
  return DataPath();
}
void Application::set_persistentDataPath(std::string path) {
  DataPath() = std::move(path);
}
int Application::targetFrameRate() {
  return g_targetFrameRate;
}
void Application::set_targetFrameRate(int fps) {
  g_targetFrameRate = fps;
}
bool Application::isHeadless() {
  return g_headless;
}
void Application::set_isHeadless(bool headless) {
  g_headless = headless;
}
void Application::Quit(int exitCode) {
  g_quit = true;
  g_exitCode = exitCode;
}
bool Application::quitRequested() {
  return g_quit;
}
int Application::exitCode() {
  return g_exitCode;
}
// Resets the exit code with the flag, so after Quit(2) a later poll sees no request and code 0.
void Application::ClearQuitRequest() {
  g_quit = false;
  g_exitCode = 0;
}
Event<>& Application::quitting() {
  static Event<> e;
  return e;
}

float QualitySettings::lodBias() {
  return g_lodBias;
}
void QualitySettings::set_lodBias(float bias) {
  g_lodBias = bias;
}

}  // namespace engine
