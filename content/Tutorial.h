#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {
class GameUI;
struct LevelLayout;
}  // namespace game

namespace content {

// The tutorial level's two arrows (over the first area's bin, over the second area's pay
// zone) and the component that shows them.
void BuildTutorialArrows(engine::Transform* content, const game::LevelLayout& layout,
                         engine::GameObject* firstArea, engine::GameObject* secondArea);

// The HUD's swipe hint (its panel and hand), the tap indicator, and the manager that
// shows the hint on a new player's first play.
void BuildTutorialOverlay(engine::Transform* hud, game::GameUI* gameUI);

}  // namespace content
