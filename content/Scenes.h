#pragma once

namespace content {

// Build indices of the game's scenes.
enum SceneIndex : int {
  kLoadingScene = 0,
  kGameScene = 1,
  kFirstMiniGameScene = 3,
};

// Registers every scene builder with the scene manager (idempotent).
void RegisterScenes();

}  // namespace content
