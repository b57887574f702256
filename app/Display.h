#pragma once

#include <string>

namespace app {

class Session;

// The game in its window: the session's frames at the real frame time, drawn by the
// GL renderer, until the window closes. Returns the exit status (2 when no window can
// be opened or the session cannot start, with the reason on standard error).
int RunWindowed(Session& session);

// A headless run that also renders the frame at `--screenshot-at` into the PNG of
// `--screenshot` through an offscreen GL context. 2 when there is no GL.
int RunHeadlessWithScreenshot(Session& session);

// Sets the session up (exit 2 with the reason on a bad start).
bool SetUpSession(Session& session);

// Whether this build has the window and renderer.
bool HasDisplay();

}  // namespace app
