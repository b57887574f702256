/*
 * Ties the garbage box to the game's life: starting the game starts the box's delayed opening, and
 * stopping it sets the flag that ends pumping.
 */
#include "game/minigames/GarbeFillMiniGame.h"

#include "game/minigames/GarbageBox.h"

namespace game {

void GarbeFillMiniGame::OnStart() {
  MiniGame::OnStart();
  if (!_garbageBox.get()) _garbageBox = GetComponentInChildren<GarbageBox>();
}

void GarbeFillMiniGame::StartMiniGame() {
  MiniGame::StartMiniGame();
  if (GarbageBox* box = _garbageBox.get()) box->Initialize();
}

void GarbeFillMiniGame::OnStopped() {
  if (GarbageBox* box = _garbageBox.get()) box->compleated = true;
}

}  // namespace game
