/*
 * Carries out the developer shortcuts behind the cheat buttons. Cash and coins go through
 * CurrencyManager, while the area, map and green-screen cheats reach into the current level or the
 * GameUI found among the parents. Those three do nothing when what they need is absent. The
 * enabled flag is shared by the whole process and is only stored here; the cheats themselves do
 * not check it.
 */
#include "game/ui/CheatCodes.h"

#include "engine/render/Camera.h"
#include "game/core/CurrencyManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/map/MapManager.h"
#include "game/map/SpawnManager.h"
#include "game/ui/GameUI.h"

namespace game {

namespace {
bool g_enabled = false;
}

bool CheatCodes::Enabled() {
  return g_enabled;
}

void CheatCodes::SetEnabled(bool enabled) {
  g_enabled = enabled;
}

void CheatCodes::Start() {
  FindGameUI();
}

// Searches again as long as the reference is empty, so the cheats need not rely on Start having
// found it.
GameUI* CheatCodes::FindGameUI() {
  if (!gameUI) gameUI = GetComponentInParent<GameUI>();
  return gameUI.get();
}

void CheatCodes::MoneyHack() {
  CurrencyManager::Instance()->Gain(kMoneyHackCash, CurrencyType::Cash);
  Debug::Log(Format("Cheat: +{0} cash", kMoneyHackCash));
}

void CheatCodes::CoinHack() {
  CurrencyManager::Instance()->Gain(kCoinHackCoins, CurrencyType::Coin);
  Debug::Log(Format("Cheat: +{0} coins", kCoinHackCoins));
}

void CheatCodes::AreaClearedHack() {
  LevelManager* levels = LevelManager::Registered();
  // A current level of another type gives null here, and the cheat ends without a log line.
  auto* level = levels ? dynamic_cast<LevelController*>(levels->CurrentLevel.get()) : nullptr;
  if (!level) return;
  int emptied = 0;
  for (const Ref<Transform>& area : level->Areas) {
    Transform* t = area.get();
    // Inactive areas count as not open and keep their trash.
    if (!t || !t->gameObject()->activeSelf()) continue;
    SpawnManager* spawner = t->gameObject()->GetComponent<SpawnManager>();
    if (!spawner) continue;
    spawner->FinishScatter();  // what is still to come floats with the rest
    // Read after FinishScatter, so late pieces are counted, and before the reset, since listeners
    // need the old count. An area already at 0 still raises the event, with 0.
    const int32_t had = spawner->currentTrashOnThisArea;
    spawner->currentTrashOnThisArea = 0;
    ++emptied;
    OnAreaEmptied.Invoke(spawner, had);
  }
  Debug::Log(Format("Cheat: open areas emptied: {0}", emptied));
}

void CheatCodes::MapHack() {
  GameUI* ui = FindGameUI();
  MapManager* maps = ui ? ui->mapManager.get() : nullptr;
  if (!maps) return;
  // Only shows the travel buttons; nothing is stored here, and pressing again changes nothing.
  for (const Ref<GameObject>& button : maps->travelButtons)
    if (GameObject* b = button.get()) b->SetActive(true);
  Debug::Log("Cheat: every map open for travel");
}

void CheatCodes::GreenScreenHack() {
  GameUI* ui = FindGameUI();
  engine::Camera* camera = ui ? ui->gameCamera.get() : nullptr;
  // Leaves before the flag flips, so that greenScreenBool changes only along with a camera at
  // hand.
  if (!camera) return;
  if (!greenScreenBool) {
    Color green;
    if (ColorUtility::TryParseHtmlString(kGreenScreenColor, green)) camera->backgroundColor = green;
    greenScreenBool = true;
    Debug::Log("Cheat: green background");
  } else {
    // Transparent black, not the sky it had before the first press.
    camera->backgroundColor = Color(0, 0, 0, 0);
    greenScreenBool = false;
    Debug::Log("Cheat: green background off");
  }
}

}  // namespace game
