#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class ImGuiLayer;
}

namespace engine::gl {

// Maps a flat drawing space onto the screen: p -> origin + ax * p.x + ay * p.y. Widgets
// are drawn in their rect's space (origin at the top-left corner, x right, y down, in
// canvas units) and then mapped, so rotation, canvas scale and world-space projection
// all come from the same three numbers.
struct Affine2 {
  ImVec2 origin{0.0f, 0.0f};
  ImVec2 ax{1.0f, 0.0f};
  ImVec2 ay{0.0f, 1.0f};

  ImVec2 operator()(ImVec2 p) const {
    return {origin.x + ax.x * p.x + ay.x * p.y, origin.y + ax.y * p.x + ay.y * p.y};
  }
  // Pixels per unit along y (the text size axis).
  float scale() const { return ImSqrt(ay.x * ay.x + ay.y * ay.y); }
};

ImU32 ToImColor(const Color& c);
ImU32 MultiplyColor(ImU32 a, ImU32 b);

struct TextStyle {
  const ImFont* font = nullptr;
  float size = 14.0f;        // units of the drawing space
  float lineSpacing = 1.0f;  // multiple of size between baselines
  float alignX = 0.0f;       // 0 left .. 1 right
  float alignY = 1.0f;       // 1 top .. 0 bottom (TextAnchor's AnchorY)
  bool wrap = true;          // break lines at the rect's width
};

// A draw list of our own, rendered through ImGui's OpenGL 3 backend, independent of
// ImGui's frame (widgets draw whether or not an ImGui frame ran).
class UiDrawList {
 public:
  explicit UiDrawList(const ImGuiLayer& layer);

  // Empties the list for a framebuffer of width x height pixels; the font atlas is the
  // current texture.
  void Begin(int width, int height);
  ImDrawList& list() { return list_; }
  ImTextureID fontTexture() const;
  ImVec2 whiteUv() const { return shared_.TexUvWhitePixel; }
  const ImGuiLayer& layer() const { return layer_; }

  // Maps every vertex added since `firstVertex` (VtxBuffer.Size before drawing).
  void MapVertices(int firstVertex, const Affine2& map);

  // Lays out and draws text inside the rect (drawing space); the current texture must
  // be the font atlas.
  void AddTextBlock(const TextStyle& style, ImVec2 rectMin, ImVec2 rectSize, std::string_view text,
                    ImU32 color);
  // The width and height the text takes at style.size, wrapped to `width` when
  // style.wrap and width > 0.
  ImVec2 MeasureTextBlock(const TextStyle& style, float width, std::string_view text) const;
  // The largest whole size in minSize..maxSize whose block fits the rect; minSize when
  // none does.
  float FitTextSize(TextStyle style, ImVec2 rectSize, std::string_view text, int minSize,
                    int maxSize) const;

  // Draws the list (GL: the framebuffer of Begin's size is bound) and empties it.
  void Render();

 private:
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  void LayoutLines(const TextStyle& style, float width, std::string_view text,
                   ImVector<Line>& out) const;

  const ImGuiLayer& layer_;
  ImDrawListSharedData shared_;
  ImDrawList list_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine::gl
