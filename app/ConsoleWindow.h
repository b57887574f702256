#pragma once

namespace app {

// Draws the game's log window (the scene's screenConsole) with Dear ImGui wherever a
// renderer runs the immediate-mode pass: the game window and headless screenshots.
void AddConsoleWindow();

}  // namespace app
