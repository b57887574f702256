#pragma once

// What every mini-game scene has around its own play: the camera, the light and the
// event system, and on the canvas the countdown, the money label, the tap hint, the end
// panel with the multiplier gauge and the bills that fly to the label. A scene gives its
// colours, texts and the places its bills start from; the rest is the same everywhere.

#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {
class MiniGame;
}

namespace content {

// The camera ("MiniGameCamera"), a directional light ("Light") turned by `lightEuler`
// (degrees) and the event system.
void BuildMiniGameStage(engine::Color background, engine::Vector3 cameraAt,
                        engine::Quaternion cameraTurn, engine::Vector3 lightEuler);

// One line of the tap hint's band under "TAP TO START": y from the band's middle.
struct HintLine {
  const char* name;
  float y;
  float height;
  const char* text;
  int size;
  engine::Color colour;
};

struct MiniGameScreen {
  engine::Color timerFace;  // the disc behind the countdown's figures
  float seconds = 30.0f;    // of the countdown
  // The tap hint: the band's height, the title's place in it and the lines below.
  float bandHeight = 220.0f;
  float titleY = 30.0f;
  std::vector<HintLine> hint;
  const char* endTitle = "";  // over "you earned" on the end panel
  // Where the bills burst before they fly to the money label (a point of the scene,
  // placed on the screen through the camera); null: around the screen's middle.
  engine::Transform* billsFrom = nullptr;
  int iconPool = 0;  // bills in the pool; 0 leaves the spawner's own size
  // The scene's own widgets, built on the canvas right after the money label.
  std::function<void(engine::Transform* canvas)> extraWidgets;
};

// Builds the screen on `canvas` and wires it to `game`: its timer, balance, menu, end
// panel and money spawner, and the gauge's links to them.
void BuildMiniGameScreen(game::MiniGame* game, engine::Transform* canvas,
                         const MiniGameScreen& screen);

}  // namespace content
