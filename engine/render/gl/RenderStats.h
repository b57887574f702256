#pragma once

namespace engine {

// What the last frame drew; the counts add up over every camera.
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;  // scene draws (instanced batches count once)
  int instances = 0;  // mesh instances drawn
  int particles = 0;
  int labels = 0;   // world labels drawn
  int widgets = 0;  // widget graphics drawn
  // Texture pixels the scene's materials sent to the GPU.
  long long scenePixelsUploaded = 0;
};

}  // namespace engine
