/*
 * Owns the ImGui layer, the scene renderer and the UI draw list, and runs them in a fixed order to
 * produce a frame. Init brings them up in dependency order and Shutdown takes them down in
 * reverse. RenderFrame collects the widgets once, then for each camera clears, draws the scene and
 * flushes that camera's UI before the next one starts; screen-space canvases and the ImGui windows
 * follow on top. GL calls go to whichever context is current.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <optional>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/CanvasPainter.h"
#include "engine/render/gl/LabelPainter.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiDrawList.h"
#include "engine/ui/UIGraphics.h"

namespace engine {

struct GlRenderer::Impl {
  ImGuiLayer imgui;
  gl::SceneRenderer scene;
  std::optional<gl::UiDrawList> ui;
  bool backend = false;
  bool ready = false;
  RenderStats stats;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  Shutdown();
}

bool GlRenderer::initialized() const {
  return impl_->ready;
}

bool GlRenderer::Init(const RendererSettings& settings, std::string& error) {
  Shutdown();
  const int version = epoxy_gl_version();
  // epoxy reports the version as major * 10 + minor, so 3.3 is 33; an OpenGL ES context is refused
  // whatever its number.
  if (version < 33 || epoxy_is_desktop_gl() == 0) {
    error = Format("the OpenGL context is version {0}.{1}; the renderer needs desktop OpenGL 3.3",
                   version / 10, version % 10);
    return false;
  }
  ImGuiLayer::Settings layerSettings;
  layerSettings.fontPath = settings.fontPath;
  if (!impl_->imgui.Create(layerSettings, error)) return false;
  if (!ImGui_ImplOpenGL3_Init("#version 330 core") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
    error = "the Dear ImGui OpenGL 3 backend failed to start";
    Shutdown();
    return false;
  }
  impl_->backend = true;
  if (!impl_->scene.Init(error)) {
    Shutdown();
    return false;
  }
  impl_->ui.emplace(impl_->imgui);
  impl_->ready = true;
  RenderSettings::set_rendering(true);
  return true;
}

// The draw list was built from the ImGui layer and goes before it. The OpenGL backend keeps its
// state in the ImGui context, so it too must shut down before Destroy.
void GlRenderer::Shutdown() {
  if (impl_->ready) RenderSettings::set_rendering(false);
  impl_->ready = false;
  impl_->ui.reset();
  impl_->scene.Release();
  if (impl_->backend) ImGui_ImplOpenGL3_Shutdown();
  impl_->backend = false;
  impl_->imgui.Destroy();
}

void GlRenderer::InstallHooks() {
  impl_->imgui.Install();
}

void GlRenderer::RenderFrame(int width, int height, unsigned framebuffer) {
  Impl& m = *impl_;
  // Reset ahead of the early return, so a skipped frame does not report the previous one's counts.
  m.stats = RenderStats{};
  if (!m.ready || width <= 0 || height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor and the write masks, so leftovers from earlier drawing would leave
  // parts uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const std::vector<UIGraphicEntry> widgets = UIGraphics::CollectDrawList();
  gl::UiDrawList& ui = *m.ui;
  gl::LabelPainter labels(ui);
  gl::CanvasPainter canvases(ui, m.scene.textures());
  ui.Begin(width, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);

  for (Camera* camera : RenderWorld::CamerasInDrawOrder()) {
    // The camera's rect in framebuffer pixels, y up (GL) and y down (ImGui).
    const Rect r = camera->rect;
    const float x0 = Mathf::Clamp01(r.xMin()) * w, x1 = Mathf::Clamp01(r.xMax()) * w;
    const float y0 = Mathf::Clamp01(r.yMin()) * h, y1 = Mathf::Clamp01(r.yMax()) * h;
    // Edges are rounded, then subtracted. At width 101, cameras covering 0 to 0.5 and 0.5 to 1
    // both round 50.5 to the same column, so they meet without a gap or overlap.
    const int vx = Mathf::RoundToInt(x0), vy = Mathf::RoundToInt(y0);
    const int vw = Mathf::RoundToInt(x1) - vx, vh = Mathf::RoundToInt(y1) - vy;
    if (vw <= 0 || vh <= 0) continue;
    ++m.stats.cameras;
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear; the scissor keeps this camera's clear inside its own
    // rect.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    if (camera->clearFlags == CameraClearFlags::SolidColor) {
      const Color bg = camera->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera->clearFlags == CameraClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    m.scene.DrawCamera(*camera, Time::time(), m.stats);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);

    // Flips y: at height 600, a camera on the lower half has y0 = 0 and y1 = 300, which becomes
    // 300 to 600 counted from the top.
    const ImVec4 viewport(x0, h - y1, x1, h - y0);
    m.stats.widgets += canvases.DrawWorldSpace(widgets, *camera, viewport, height);
    m.stats.labels += labels.Draw(*camera, viewport, width, height);
    // Flushed per camera, so a later camera's scene covers this one's labels and canvases where
    // they overlap.
    ui.Render();
  }
  m.stats.widgets += canvases.DrawScreenSpace(widgets, width, height);
  ui.Render();
  if (ImDrawData* data = m.imgui.drawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
  m.scene.EndFrame();
}

// Rows arrive bottom first, as GL delivers them, and are not flipped here. A non-positive size
// gives an empty image. The read framebuffer binding stays changed.
PixelImage GlRenderer::ReadPixels(int width, int height, unsigned framebuffer) const {
  PixelImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // The window is read from its back buffer, so call this before the swap.
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  return image;
}

const RenderStats& GlRenderer::stats() const {
  return impl_->stats;
}

std::string GlRenderer::description() const {
  // glGetString returns null without a usable context; "?" then stands in.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return Format("{0}, OpenGL {1}", renderer ? renderer : "?", version ? version : "?");
}

ImGuiLayer& GlRenderer::imgui() {
  return impl_->imgui;
}

}  // namespace engine
