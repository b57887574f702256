#include "app/GarbageFillCommands.h"

#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbageTruck.h"
#include "game/minigames/GarbeFillMiniGame.h"

namespace app {

using nlohmann::json;

json GarbageFillState(const game::MiniGame* g) {
  const auto* fill = dynamic_cast<const game::GarbeFillMiniGame*>(g);
  const game::GarbageBox* box = fill ? fill->_garbageBox.get() : nullptr;
  if (!box) return json();
  json d;
  d["started"] = box->_started;
  d["compleated"] = box->compleated;
  d["fillLock"] = box->_fillLock;
  d["endPass"] = box->endPass;
  d["holdTimer"] = box->_timer;
  d["nextPiece"] = box->_garbageIndex;
  d["pieces"] = box->fillGarbages.size();
  d["exitPieces"] = box->exitGarbages.size();
  d["outOfHeap"] = box->DirtyPieces();
  d["pumped"] = box->piecesPumped;
  d["trucksSent"] = box->trucksSent;
  d["trucksBurst"] = box->trucksBurst;
  d["billsPaid"] = box->billsAsked;
  json truck;
  truck["load"] = box->tempTrashCount;
  if (const game::GarbageTruck* t = box->garbageTruck.get()) {
    const engine::Vector3 p = t->transform()->position();
    truck["blend"] = t->_blendValue;
    truck["saturation"] = t->_sValue;
    truck["burst"] = t->_fillLock;
    truck["eventSent"] = t->eventSent;
    truck["position"] = {p.x, p.y, p.z};
  }
  truck["leaving"] = box->leaving();
  truck["arriving"] = box->arriving();
  d["truck"] = truck;
  return d;
}

}  // namespace app
