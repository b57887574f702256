#pragma once

namespace engine {

// Watches how long the window's frames take to make (the update and the draw, not the
// wait for the display) and turns the effects down when they stay over the budget: a
// slow machine keeps its frame rate rather than its scenery. Frames are judged in
// blocks of kBlock; a block whose mean is over kOver budgets reduces the effects
// (RenderSettings::set_reduced) until the player sets the switch again. A frame over
// kHitch (a load, a stall) counts as kHitch, so one long load does not tip a block of
// frames within budget, while a machine far too slow for its effects still gets there.
class FrameBudget {
 public:
  static constexpr double kBudget = 1.0 / 60.0;  // seconds a frame may take
  static constexpr double kOver = 1.25;          // budgets a block's mean may reach
  static constexpr int kBlock = 180;             // frames judged together (3 s at 60 Hz)
  static constexpr double kHitch = 0.25;         // seconds: the most a frame counts for

  // One frame's work; true when this frame's block reduced the effects.
  bool AddFrame(double workSeconds);

  int framesInBlock() const { return frames_; }

 private:
  double sum_ = 0.0;
  int frames_ = 0;
};

}  // namespace engine
