/*
 * Puts a simulated ad on screen and freezes the game behind it. Update watches the provider for a
 * video, stops the game clock when one starts, feeds the countdown and restores the clock when it
 * ends. OnGUI draws the same provider state and passes button presses back to it, so a press takes
 * effect on the clock in a later Update.
 */
#include "app/AdOverlay.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdProvider.h"
#include "engine/sdk/SimulatedAdProvider.h"

namespace app {

namespace {
using engine::SimulatedAdProvider;

// Null when the active ad service is another kind; Update then counts as not showing and OnGUI
// draws nothing.
SimulatedAdProvider* Provider() {
  return dynamic_cast<SimulatedAdProvider*>(&engine::Ads::Get());
}

class AdOverlayView : public engine::Behaviour {
 public:
  void Update() override {
    SimulatedAdProvider* p = Provider();
    const bool showing = p && p->showing().has_value();
    // paused_ limits this to the first frame of a video; a second pass would save the scale 0 just
    // set.
    if (showing && !paused_) {
      savedScale_ = engine::Time::timeScale();
      engine::Time::set_timeScale(0.0f);
      paused_ = true;
    }
    // The game clock is stopped, so the countdown runs on real time.
    if (showing) p->Advance(engine::Time::unscaledDeltaTime());
    if (!showing && paused_) {
      engine::Time::set_timeScale(savedScale_);
      paused_ = false;
    }
  }

  void OnGUI() override {
    SimulatedAdProvider* p = Provider();
    if (!p) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    if (p->IsBannerShown() && !p->showing()) {
      const float bh = h * 0.05f;
      ImGui::SetNextWindowPos(ImVec2(0, h - bh));
      ImGui::SetNextWindowSize(ImVec2(w, bh));
      ImGui::SetNextWindowBgAlpha(0.85f);
      ImGui::Begin("##banner", nullptr, flags | ImGuiWindowFlags_NoInputs);
      ImGui::TextUnformatted("Ad banner");
      ImGui::End();
    }
    if (!p->showing()) return;
    // This refers into the provider's own state, so nothing reads it once Close or Skip has been
    // called.
    const auto& s = *p->showing();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    ImGui::SetNextWindowBgAlpha(0.95f);
    ImGui::Begin("##video", nullptr, flags);
    const bool rewarded = s.format == engine::AdFormat::RewardedVideo;
    ImGui::SetCursorPos(ImVec2(w * 0.1f, h * 0.4f));
    ImGui::Text("%s", rewarded ? "Rewarded video" : "Video");
    ImGui::SetCursorPos(ImVec2(w * 0.1f, h * 0.45f));
    // Rounding up keeps 0.2 s left as "1 s", so Close appears only when the time has fully run
    // out.
    const int left = static_cast<int>(std::ceil(s.secondsLeft));
    if (left > 0)
      ImGui::Text("Ends in %d s", left);
    else
      ImGui::TextUnformatted("Thanks for watching");
    ImGui::SetCursorPos(ImVec2(w * 0.1f, h * 0.55f));
    if (left <= 0 && ImGui::Button("Close", ImVec2(w * 0.35f, h * 0.06f))) p->Close();
    // A rewarded video can be skipped (no reward); an interstitial only closes.
    ImGui::SetCursorPos(ImVec2(w * 0.55f, h * 0.55f));
    if (rewarded && ImGui::Button("Skip", ImVec2(w * 0.35f, h * 0.06f))) p->Skip();
    ImGui::End();
  }

 private:
  bool paused_ = false;
  float savedScale_ = 1.0f;
};
}  // namespace

void AddAdOverlay() {
  engine::GameObject* go = engine::GameObject::Create("AdOverlay");
  go->AddComponent<AdOverlayView>();
  engine::DontDestroyOnLoad(go);
}

}  // namespace app
