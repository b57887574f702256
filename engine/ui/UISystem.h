#pragma once

namespace engine {

// The UI's frame work, as World hooks:
//   FrameStart, order kEventOrder (just after Input's): the layout pass, then the
//     current EventSystem processes the pointer, so clicks run before any Update;
//   Render, order kLayoutOrder (before the render world's cameras): the layout pass
//     again, so the renderer draws this frame's changes.
// The layout pass: every root canvas's rect over the screen, then layout groups top
// down (LayoutRebuilder), then selectable tints.
//
// World::Reset(true) drops the hooks. They come back on their own when the first
// Canvas or EventSystem is created while none exists, which is the case after every
// reset (a reset frees all objects), so tests and the app never install them by hand.
// Install also makes sure Input's hook is there.
class UISystem {
 public:
  static constexpr int kEventOrder = -900;
  static constexpr int kLayoutOrder = -200;

  // Safe to call any number of times: removes its earlier hooks first.
  static void Install();
  static void Uninstall();

  static void UpdateCanvases();
  // Layout pass, then pointer processing: the FrameStart hook's work.
  static void FrameStart();

  // Counting of live canvases and event systems (their constructors and destructors).
  static void Retain();
  static void Release();
};

}  // namespace engine
