/*
 * Funnels the three severity calls through Write, which builds one entry, echoes it to standard
 * error if g_echo is set, and then runs the listeners before returning to the caller.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {
namespace {
bool g_echo = true;
}

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "log";
    case LogType::Warning:
      return "warning";
    case LogType::Error:
      return "error";
  }
  return "log";
}

// A function-local static, built on first use, so other static initialisers can already connect to
// it.
Event<const LogEntry&>& Debug::OnMessage() {
  static Event<const LogEntry&> event;
  return event;
}

void Debug::SetEcho(bool echo) {
  g_echo = echo;
}

void Debug::Write(LogType type, std::string_view message) {
  LogEntry entry{type, std::string(message)};
  if (g_echo) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), entry.message.c_str());
  OnMessage().Invoke(entry);
}

void Debug::Log(std::string_view message) {
  Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
  Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
  Write(LogType::Error, message);
}

}  // namespace engine
