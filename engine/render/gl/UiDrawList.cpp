/*
 * Collects UI geometry and text in an ImGui draw list of its own and submits it through ImGui's
 * OpenGL backend. Begin opens the list for a target size, content is added in a widget's space,
 * MapVertices moves the new vertices to the screen, and Render submits the list and opens it
 * again. Measuring, fitting and drawing text share LayoutLines, so they agree on where lines
 * break.
 */
#include "engine/render/gl/UiDrawList.h"

#include <imgui_impl_opengl3.h>

#include <cfloat>

#include "engine/render/gl/ImGuiLayer.h"

namespace engine::gl {

namespace {
// Text is laid out before it is mapped, so ImGui's own culling must never drop glyphs
// that are outside the screen in drawing space.
const ImVec4 kNoClip(-1e9f, -1e9f, 1e9f, 1e9f);

// Advances at least one byte, so LayoutLines cannot get stuck when the decoder reports no length.
const char* NextChar(const char* s, const char* end) {
  unsigned int c = 0;
  int n = ImTextCharFromUtf8(&c, s, end);
  return s + (n > 0 ? n : 1);
}
}  // namespace

ImU32 ToImColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Multiplies each 8-bit channel as a fraction of 255. Adding 127 rounds to nearest: 255 * 255
// stays 255, and 128 * 128 gives 64.
ImU32 MultiplyColor(ImU32 a, ImU32 b) {
  ImU32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const ImU32 x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    out |= ((x * y + 127) / 255) << shift;
  }
  return out;
}

// Needs a current ImGui context with its font atlas already built, since the white pixel's UV is
// copied here.
UiDrawList::UiDrawList(const ImGuiLayer& layer) : layer_(layer), list_(&shared_) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  shared_.Font = layer.windowFont();
  shared_.FontSize = shared_.Font ? shared_.Font->FontSize : 13.0f;
  shared_.TexUvWhitePixel = atlas->TexUvWhitePixel;
  shared_.TexUvLines = atlas->TexUvLines;
  shared_.CurveTessellationTol = 1.25f;
  shared_.SetCircleTessellationMaxError(0.30f);
  shared_.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                         ImDrawListFlags_AllowVtxOffset;
}

ImTextureID UiDrawList::fontTexture() const {
  return ImGui::GetIO().Fonts->TexID;
}

// The full-screen rectangle must be set before it is pushed. The reset empties the clip and
// texture stacks, so both are filled again.
void UiDrawList::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  shared_.ClipRectFullscreen =
      ImVec4(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  list_._ResetForNewFrame();
  list_.PushClipRectFullScreen();
  list_.PushTextureID(fontTexture());
}

// Transforms in place up to the end of the buffer, so call it once per added group; a second call
// would move the same vertices again.
void UiDrawList::MapVertices(int firstVertex, const Affine2& map) {
  for (int i = firstVertex; i < list_.VtxBuffer.Size; ++i)
    list_.VtxBuffer[i].pos = map(list_.VtxBuffer[i].pos);
}

// Splits at newlines, then wraps each paragraph if asked. Each paragraph yields at least one line,
// so empty text gives one empty line and "a\n" gives two. Lines point into the text, which must
// outlive them.
void UiDrawList::LayoutLines(const TextStyle& style, float width, std::string_view text,
                             ImVector<Line>& out) const {
  out.resize(0);
  const ImFont* font = style.font;
  const float scale = style.size / font->FontSize;
  const char* s = text.data();
  const char* end = text.data() + text.size();
  const bool wrap = style.wrap && width > 0.0f;
  while (true) {
    const char* paragraphEnd = s;
    while (paragraphEnd < end && *paragraphEnd != '\n') ++paragraphEnd;
    const char* p = s;
    do {
      const char* eol = paragraphEnd;
      if (wrap) {
        eol = font->CalcWordWrapPositionA(scale, p, paragraphEnd, width);
        if (eol <= p) eol = NextChar(p, paragraphEnd);  // a word wider than the rect
        if (eol > paragraphEnd) eol = paragraphEnd;
      }
      // Trailing blanks are cut before measuring, so they do not push centred or right-aligned
      // lines aside.
      const char* trimmed = eol;
      while (trimmed > p && (trimmed[-1] == ' ' || trimmed[-1] == '\t')) --trimmed;
      const float w = font->CalcTextSizeA(style.size, FLT_MAX, 0.0f, p, trimmed).x;
      out.push_back(Line{p, trimmed, w});
      p = eol;
      while (p < paragraphEnd && (*p == ' ' || *p == '\t')) ++p;
    } while (p < paragraphEnd);
    if (paragraphEnd >= end) break;
    s = paragraphEnd + 1;
  }
}

ImVec2 UiDrawList::MeasureTextBlock(const TextStyle& style, float width,
                                    std::string_view text) const {
  if (!style.font) return ImVec2(0.0f, 0.0f);
  ImVector<Line> lines;
  LayoutLines(style, width, text, lines);
  float w = 0.0f;
  for (const Line& l : lines) w = ImMax(w, l.width);
  const float h = style.size + static_cast<float>(lines.Size - 1) * style.size * style.lineSpacing;
  return ImVec2(w, h);
}

// Tries whole sizes from large to small. The minimum is returned without a check, so text may
// still overflow at that size.
float UiDrawList::FitTextSize(TextStyle style, ImVec2 rectSize, std::string_view text, int minSize,
                              int maxSize) const {
  if (maxSize < minSize) maxSize = minSize;
  for (int size = maxSize; size > minSize; --size) {
    style.size = static_cast<float>(size);
    const ImVec2 block = MeasureTextBlock(style, rectSize.x, text);
    if (block.x <= rectSize.x + 0.01f && block.y <= rectSize.y + 0.01f)
      return static_cast<float>(size);
  }
  return static_cast<float>(minSize);
}

void UiDrawList::AddTextBlock(const TextStyle& style, ImVec2 rectMin, ImVec2 rectSize,
                              std::string_view text, ImU32 color) {
  if (!style.font || text.empty() || (color & IM_COL32_A_MASK) == 0) return;
  ImVector<Line> lines;
  LayoutLines(style, rectSize.x, text, lines);
  const float step = style.size * style.lineSpacing;
  const float blockHeight = style.size + static_cast<float>(lines.Size - 1) * step;
  // An alignY of 1 is the top and 0 the bottom. Three lines of size 20 with spacing 1.2 are 20 + 2
  // * 24 = 68 high; in a rect of 100, alignY 0.5 starts 16 below the top.
  float y = rectMin.y + (rectSize.y - blockHeight) * (1.0f - style.alignY);
  // ImGui culls glyphs against the current clip rect, but the block is laid out in the
  // widget's own space and mapped to the screen afterwards, so under a mask's clip rect
  // it would cull the wrong glyphs. Lift the cull while adding them; the draw command
  // keeps its clip rect, which the GPU applies on the mapped vertices.
  const ImVec4 clip = list_._CmdHeader.ClipRect;
  list_._CmdHeader.ClipRect = kNoClip;
  for (const Line& l : lines) {
    const float x = rectMin.x + (rectSize.x - l.width) * style.alignX;
    if (l.end > l.begin)
      list_.AddText(style.font, style.size, ImVec2(x, y), color, l.begin, l.end, 0.0f, &kNoClip);
    y += step;
  }
  list_._CmdHeader.ClipRect = clip;
}

void UiDrawList::Render() {
  list_._PopUnusedDrawCmd();
  if (list_.VtxBuffer.Size > 0) {
    ImDrawList* lists[] = {&list_};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list_.VtxBuffer.Size;
    data.TotalIdxCount = list_.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0.0f, 0.0f);
    data.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    data.FramebufferScale = ImVec2(1.0f, 1.0f);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
  }
  // Empties and reopens the list, so more can be added at the same size without another Begin.
  Begin(width_, height_);
}

}  // namespace engine::gl
