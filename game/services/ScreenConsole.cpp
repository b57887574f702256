/*
 * Collects log messages through a connection held while the component is enabled, and lists them
 * with repeats optionally folded. The toggle key hides just the window while capture goes on;
 * disabling the component ends the capture too.
 */
#include "game/services/ScreenConsole.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace game {

Color screenConsole::LogTypeColor(LogType type) {
  const auto it = logTypeColors.find(type);
  return it == logTypeColors.end() ? Color::white : it->second;
}

void screenConsole::Awake() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // The margin is taken off both sides: a 1920 by 1080 screen gives a window of 1880 by 1040 at
  // (20, 20).
  windowRect = Rect(margin, margin, w - 2.0f * margin, h - 2.0f * margin);
}

void screenConsole::OnEnable() {
  capture_ = Debug::OnMessage().Connect(
      [this](const engine::LogEntry& e) { HandleLog(e.message, std::string(), e.type); });
}

void screenConsole::OnDisable() {
  capture_.Disconnect();
}

void screenConsole::Update() {
  if (engine::Input::GetKeyDown(toggleKey)) show = !show;
}

void screenConsole::HandleLog(const std::string& message, const std::string& stackTrace,
                              LogType type) {
  logs.push_back({message, stackTrace, type});
}

void screenConsole::ToggleConsole() {
  set_enabled(!isActiveAndEnabled());
}

// The pointers lead into logs, so the next captured message or a Clear can invalidate them; use
// the list at once.
std::vector<const screenConsole::Log*> screenConsole::ShownLogs() const {
  std::vector<const Log*> shown;
  shown.reserve(logs.size());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    // Compares with the previous stored line, not the last shown one, and by text alone: A, A, B,
    // A folds to A, B, A, and a run keeps the severity of its first line.
    if (collapse && i > 0 && logs[i].message == logs[i - 1].message) continue;
    shown.push_back(&logs[i]);
  }
  return shown;
}

}  // namespace game
