#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "game/core/Engine.h"

namespace game {

// The on-screen log window's state: every line the engine's log writes while the
// component is enabled, in arrival order until cleared, with its severity; whether the
// window shows and whether repeated lines are folded. The window is drawn from this
// state by whoever owns the immediate-mode pass (the app's renderer); nothing here
// draws, so it behaves the same headless.
class screenConsole : public Behaviour {
 public:
  struct Log {
    std::string message;
    std::string stackTrace;  // kept for the record; the window shows messages only
    LogType type = LogType::Log;
  };
  // A button's text and the tooltip it shows under the pointer.
  struct Label {
    const char* text;
    const char* tooltip;
  };

  static constexpr int kWindowId = 123456;
  static constexpr const char* kTitle = "Console";
  static constexpr float margin = 20.0f;  // pixels between the screen edge and the window
  static constexpr Label clearLabel{"Clear", "Clear the contents of the console."};
  static constexpr Label collapseLabel{"Collapse", "Hide repeated messages."};

  KeyCode toggleKey = KeyCode::BackQuote;
  std::vector<Log> logs;
  Vector2 scrollPosition{0, 0};
  bool show = true;
  bool collapse = false;
  Rect windowRect;  // screen pixels from the top left, taken from the screen in Awake
  Rect titleBarRect{0, 0, 10000, 20};  // the strip the window is dragged by

  // The colour of each severity: error red, warning yellow, plain message white.
  static inline const std::map<LogType, Color> logTypeColors{{LogType::Error, Color::red},
                                                             {LogType::Warning, Color::yellow},
                                                             {LogType::Log, Color::white}};
  static Color LogTypeColor(LogType type);  // white for a severity the table lacks

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void HandleLog(const std::string& message, const std::string& stackTrace, LogType type);
  // For a button: switches the whole component, and with it the capture.
  void ToggleConsole();
  // The Clear button.
  void Clear() { logs.clear(); }
  // The lines the window lists, in order: every log, or with `collapse` each run of
  // one message once (a message repeated after a different one shows again).
  std::vector<const Log*> ShownLogs() const;

 private:
  Connection capture_;
};

}  // namespace game
