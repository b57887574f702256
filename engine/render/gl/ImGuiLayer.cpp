/*
 * Keeps one Dear ImGui context and opens and closes its frame through two World hooks. Create
 * makes the context, builds the font atlas and installs the hooks; Destroy takes all this down
 * again. Between the hooks inFrame_ is set and game code may call ImGui; after the second, ready_
 * is set and drawData hands out the result until the next frame opens.
 */
#include "engine/render/gl/ImGuiLayer.h"

#include <imgui.h>

#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Basic Latin and Latin-1, the ellipsis, the euro sign and the arrows.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x20AC, 0x20AC, 0x2190, 0x2193, 0};
// Pixel sizes baked for widgets and labels; text in between is scaled from the next
// larger one.
constexpr float kTextSizes[] = {24.0f, 40.0f, 72.0f};
}  // namespace

std::string ImGuiLayer::DefaultFontPath() {
  return TT_DEFAULT_FONT;
}

ImGuiLayer::~ImGuiLayer() {
  Destroy();
}

bool ImGuiLayer::Create(const Settings& settings, std::string& error) {
  // A second call keeps the existing context and ignores the new settings.
  if (context_) return true;
  if (ImGui::GetCurrentContext()) {
    error = "another Dear ImGui context is already current in this process";
    return false;
  }
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize =
      ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));

  const std::string path = settings.fontPath.empty() ? DefaultFontPath() : settings.fontPath;
  std::ifstream in(path, std::ios::binary);
  fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An unreadable file leaves the vector empty. The flag is also true for a font named in the
  // settings.
  bundled_ = !fontData_.empty();
  if (!bundled_)
    Debug::LogWarning(
        Format("ImGui: cannot read the font '{0}'; using ImGui's built-in font", path));

  auto add = [&](float pixels, int oversample) -> ImFont* {
    if (!bundled_) {
      ImFontConfig config;
      config.SizePixels = pixels;
      return io.Fonts->AddFontDefault(&config);
    }
    ImFontConfig config;
    // The fonts share fontData_, which the vector frees, not the atlas; its bytes must stay in
    // place while the context lives.
    config.FontDataOwnedByAtlas = false;
    config.OversampleH = oversample;
    config.OversampleV = 1;
    config.PixelSnapH = false;
    return io.Fonts->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                          pixels, &config, kGlyphRanges);
  };
  // The first font is ImGui's default: the one for windows.
  windowFont_ = add(settings.windowFontSize, 2);
  fonts_.clear();
  for (float size : kTextSizes) fonts_.push_back(add(size, size < 48.0f ? 2 : 1));
  if (!windowFont_ || !io.Fonts->Build()) {
    error = "ImGui: the font atlas could not be built";
    Destroy();
    return false;
  }
  ImGui::StyleColorsDark();
  Install();
  return true;
}

// The hooks go first, as they capture this and need the context. The font pointers die with the
// atlas and are cleared.
void ImGuiLayer::Destroy() {
  Uninstall();
  if (!context_) return;
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  fonts_.clear();
  windowFont_ = nullptr;
  inFrame_ = ready_ = false;
}

void ImGuiLayer::Install() {
  // Removing the old pair first keeps repeated calls from running each frame step twice.
  Uninstall();
  if (!context_) return;
  World& world = World::Get();
  hooks_.push_back(world.AddHook(
      FramePhase::Render, [this] { NewFrame(); }, kNewFrameOrder));
  hooks_.push_back(world.AddHook(
      FramePhase::PostRender, [this] { EndFrame(); }, kEndFrameOrder));
}

void ImGuiLayer::Uninstall() {
  // Ids a World::Reset(true) already dropped are simply not found.
  for (World::HookId id : hooks_) World::Get().RemoveHook(id);
  hooks_.clear();
}

void ImGuiLayer::NewFrame() {
  ImGuiIO& io = ImGui::GetIO();
  if (inFrame_) ImGui::EndFrame();  // the last frame never reached PostRender
  if (platformNewFrame) {
    platformNewFrame();
  } else {
    io.DisplaySize =
        ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  }
  const float dt = Time::unscaledDeltaTime();
  // ImGui needs a positive step, so a zero or negative one becomes 1/60 s.
  io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
  ImGui::NewFrame();
  inFrame_ = true;
  ready_ = false;
}

void ImGuiLayer::EndFrame() {
  if (!inFrame_) return;
  ImGui::Render();
  inFrame_ = false;
  ready_ = true;
  ++framesFinished_;
}

ImDrawData* ImGuiLayer::drawData() const {
  if (!context_ || !ready_) return nullptr;
  ImDrawData* data = ImGui::GetDrawData();
  return data && data->Valid ? data : nullptr;
}

ImFont* ImGuiLayer::FontForPixels(float pixels) const {
  if (fonts_.empty()) return windowFont_;
  // Sizes ascend, so the first match is the smallest that fits. The 5% slack lets 42 pixels (39.9)
  // use the 40 font, while 43 (40.85) moves on to 72.
  for (ImFont* f : fonts_)
    if (f->FontSize >= pixels * 0.95f) return f;
  return fonts_.back();
}

ImFont* ImGuiLayer::windowFont() const {
  return windowFont_;
}

}  // namespace engine
