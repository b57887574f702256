#pragma once

#include "engine/core/Transform.h"

namespace content {

// The widget trees of the main menu, the HUD, the settings panel and the two upgrade
// panels, under `canvas` (the game canvas), on the 1080 x 1920 reference. Fills the
// UIManager's view slots and the UpgradeManager's panel fields, so the managers must
// already be in the scene. Paths are stable for scripts: "<canvas>/MainMenu/PlayButton",
// "<canvas>/UpgradeCapacity/CashButton", "<canvas>/UpgradeSpeed/VideoButton", ...
void BuildScreens(engine::Transform* canvas);

}  // namespace content
