#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {
struct LevelLayout;
}

namespace content {

// The mini-game manager with the HUD's not-enough-coins alert.
void BuildMiniGames(engine::Transform* hud);

// The entry zones of a level: one ring per "MiniGame<N>" spot of its file whose scene
// is registered, each under the area it lies in, with its world-space popup.
void BuildMiniGameZones(const game::LevelLayout& layout,
                        const std::vector<engine::GameObject*>& areaObjects);

// Registers the mini-game scenes this build has (the wreck crusher at index 3, the
// garbage fill at 4, the shredder at 5, the claw machine at 6).
void RegisterMiniGameScenes();

// The wreck crusher's scene (content/WreckCrusherScene.cpp).
void BuildWreckCrusherScene(engine::Scene& scene);

// The garbage fill's scene and the icon over its entry zone (content/GarbageFillScene.cpp).
void BuildGarbageFillScene(engine::Scene& scene);
void GarbageFillIcon(engine::Transform* zone);

// The shredder's scene (content/ShredderScene.cpp).
void BuildShredderScene(engine::Scene& scene);

// The claw machine's scene (content/ClawMachineScene.cpp).
void BuildClawMachineScene(engine::Scene& scene);

}  // namespace content
