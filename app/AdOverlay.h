#pragma once

namespace app {

// In the window: the simulated ad service's video as a full-screen overlay with its
// countdown, Close (once the countdown is over) and, for a rewarded video, Skip; and
// the banner strip. The
// game is paused (time scale 0) while a video shows, as a real ad activity pauses it.
void AddAdOverlay();

}  // namespace app
