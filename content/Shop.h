#pragma once

#include "engine/core/Transform.h"

namespace game {
class MainMenuUI;
class TabbedShopPanel;
}  // namespace game

namespace content {

// The shop manager with the products of assets/resources/Shop.json, the main menu's
// Shop button and the tabbed shop it opens (a tab per category, cash balance, exit).
game::TabbedShopPanel* BuildShop(engine::Transform* canvas, game::MainMenuUI* menu);

}  // namespace content
