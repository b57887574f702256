#pragma once

#include "engine/core/Transform.h"

namespace game {
class DailyQuestPanel;
class UIMoneySpawner;
}  // namespace game

namespace content {

// The daily-quest panel over the HUD (three rows, the countdown, the lock, a close
// button) with its pool from assets/resources/Daily Quests.json, and the HUD's button
// that opens it. The panel starts hidden; the HUD initialises it.
game::DailyQuestPanel* BuildQuestPanel(engine::Transform* hud, game::UIMoneySpawner* spawner);

}  // namespace content
