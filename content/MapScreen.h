#pragma once

#include "engine/core/Transform.h"

namespace game {
class MapManager;
class ZoomController;
}  // namespace game

namespace content {

// The map screen under the HUD's root: "MapScreen/MapUI/Box/Scroll/Viewport/Content/
// Map<i>/TravelButton", ".../Map<i>/RemainingPanel/VideoButton" and "CoinButton",
// "MapScreen/MapUI/Box/CloseButton". Hidden until the boat stays on a map spot.
game::MapManager* BuildMapScreen(engine::Transform* hud);

// The two zoom buttons "Zoom/ZoomOutButton" and "Zoom/ZoomInButton" under the HUD.
game::ZoomController* BuildZoomButtons(engine::Transform* hud);

}  // namespace content
