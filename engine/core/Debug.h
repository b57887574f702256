#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Log, Warning, Error };

const char* LogTypeName(LogType type);  // "log", "warning", "error"

struct LogEntry {
  LogType type;
  std::string message;
};

// The log every subsystem writes to. Each line goes to OnMessage listeners (the
// trace, the console) and, unless echo is off, to standard error.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogType type, std::string_view message);

  static Event<const LogEntry&>& OnMessage();
  static void SetEcho(bool echo);  // default: true
};

}  // namespace engine
