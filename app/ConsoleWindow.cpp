/*
 * Puts the scene's log console on screen through Dear ImGui by way of a behaviour on an object
 * that outlives scene loads. Each GUI pass finds the console, applies its rectangle and scroll
 * offset if other code changed them, draws the rows, then writes back what the player dragged,
 * sized or scrolled. The console owns that state; the view keeps only copies of what it last
 * wrote, to tell an outside change from its own.
 */
#include "app/ConsoleWindow.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/services/ScreenConsole.h"

namespace app {

namespace {
using game::screenConsole;

constexpr float kFindInterval = 0.5f;  // seconds between looks for a console not yet built
constexpr float kBackgroundAlpha = 0.8f;

ImVec4 ToImVec4(const engine::Color& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}

class ConsoleWindowView : public engine::Behaviour {
 public:
  void OnGUI() override {
    if (!ImGui::GetCurrentContext()) return;
    screenConsole* console = Console();
    if (!console || !console->isActiveAndEnabled() || !console->show) return;
    Draw(*console);
  }

 private:
  // Searches only while the reference is empty: a miss at 10.0 s makes calls before 10.5 s return
  // null without a search. nextFind_ starts at 0, so the first call looks at once.
  screenConsole* Console() {
    if (!console_) {
      const float now = engine::Time::unscaledTime();
      if (now < nextFind_) return nullptr;
      nextFind_ = now + kFindInterval;
      console_ = engine::FindObjectOfType<screenConsole>(true);
    }
    return console_.get();
  }

  void Draw(screenConsole& c) {
    // The window sits at the console's rectangle; once shown, it is where the player
    // dragged or sized it, and that is stored back.
    const engine::Rect r = c.windowRect;
    // A rectangle that differs from the one stored last frame was set by other code and is forced.
    // If it is equal, Appearing leaves ImGui's position and size alone, so a resize in progress
    // isn't undone.
    const ImGuiCond cond = r != reported_ ? ImGuiCond_Always : ImGuiCond_Appearing;
    ImGui::SetNextWindowPos(ImVec2(r.x, r.y), cond);
    ImGui::SetNextWindowSize(ImVec2(r.width, r.height), cond);
    ImGui::SetNextWindowBgAlpha(kBackgroundAlpha);
    // ImGui takes the window's identity from the part after ###, so the title can change without
    // losing the window's state.
    const std::string id =
        std::string(screenConsole::kTitle) + "###" + std::to_string(screenConsole::kWindowId);
    // The console's title strip moves the window (ImGui's own moving is off, so the
    // body never drags); the body scrolls.
    if (ImGui::Begin(id.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove)) {
      Drag(c);
      const float row = ImGui::GetFrameHeightWithSpacing();
      // The negative height leaves one row free under the log for the button and checkbox.
      ImGui::BeginChild("##logs", ImVec2(0, -row), false, ImGuiWindowFlags_HorizontalScrollbar);
      // ImGui applies a requested scroll at the child's next Begin, so it is asked for only on an
      // outside change; asking every frame would fight the player's wheel.
      if (c.scrollPosition != scrolled_) {
        ImGui::SetScrollX(c.scrollPosition.x);
        ImGui::SetScrollY(c.scrollPosition.y);
      }
      const auto shown = c.ShownLogs();
      // Only rows in view are submitted, which keeps a long log cheap; the clipper relies on rows
      // of equal height.
      ImGuiListClipper clipper;
      clipper.Begin(static_cast<int>(shown.size()));
      while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
          const screenConsole::Log& log = *shown[static_cast<std::size_t>(i)];
          ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(screenConsole::LogTypeColor(log.type)));
          ImGui::TextUnformatted(log.message.c_str());
          ImGui::PopStyleColor();
        }
      c.scrollPosition = {ImGui::GetScrollX(), ImGui::GetScrollY()};
      scrolled_ = c.scrollPosition;
      ImGui::EndChild();

      if (ImGui::Button(screenConsole::clearLabel.text)) c.Clear();
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", screenConsole::clearLabel.tooltip);
      ImGui::SameLine();
      ImGui::Checkbox(screenConsole::collapseLabel.text, &c.collapse);
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", screenConsole::collapseLabel.tooltip);
    }
    // Read after Drag, so the stored rectangle includes this frame's move. End must run even when
    // Begin returned false.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    c.windowRect = engine::Rect(pos.x, pos.y, size.x, size.y);
    reported_ = c.windowRect;
    ImGui::End();
  }

  // A press on the title strip (titleBarRect, from the window's corner and within its
  // width) drags the window until the button is let go.
  void Drag(screenConsole& c) {
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const engine::Rect& t = c.titleBarRect;
    const ImVec2 min(pos.x + t.x, pos.y + t.y);
    const ImVec2 max(pos.x + std::min(t.x + t.width, size.x), pos.y + t.y + t.height);
    // The last argument turns clipping off, because the title strip lies outside the content's
    // clip rectangle. The hover test keeps a press on an overlapping window from starting a drag.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows) &&
        ImGui::IsMouseHoveringRect(min, max, false))
      dragging_ = true;
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) dragging_ = false;
    // The flag outlasts the hover, so a fast pointer that leaves the strip still pulls the window
    // along.
    if (!dragging_) return;
    const ImVec2 d = ImGui::GetIO().MouseDelta;
    if (d.x != 0.0f || d.y != 0.0f) ImGui::SetWindowPos(ImVec2(pos.x + d.x, pos.y + d.y));
  }

  engine::Ref<screenConsole> console_;
  bool dragging_ = false;
  float nextFind_ = 0.0f;
  engine::Rect reported_{-1, -1, -1, -1};
  engine::Vector2 scrolled_{-1, -1};
};
}  // namespace

// Call once per run: a second call would add a second view drawing the same console.
void AddConsoleWindow() {
  engine::GameObject* go = engine::GameObject::Create("ConsoleWindow");
  go->AddComponent<ConsoleWindowView>();
  engine::DontDestroyOnLoad(go);
}

}  // namespace app
