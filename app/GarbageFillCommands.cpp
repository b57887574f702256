/*
 * Reports the garbage fill's state as JSON and checks that its counts agree with one another. Both
 * functions reach the box through the mini-game and the truck through the box, and they only read
 * them. The report describes the mini-game it is handed, while the check looks up its own and
 * recounts the pieces under the truck. It then holds the heap count, the blend and endPass against
 * the box's load.
 */
#include "app/GarbageFillCommands.h"

#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Format.h"
#include "engine/physics/Rigidbody.h"
#include "game/minigames/GarbageBox.h"
#include "game/minigames/GarbageTruck.h"
#include "game/minigames/GarbeFillMiniGame.h"
#include "game/minigames/MinigameManager.h"

namespace app {

using nlohmann::json;

json GarbageFillState(const game::MiniGame* g) {
  // A null `g` fails the cast just as another mini-game does, so both give null JSON.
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
  // Load, leaving and arriving come from the box, so they are reported even without a truck; the
  // other keys are then absent.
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

void CheckGarbageFill(std::vector<std::string>& out) {
  const game::MinigameManager* m = game::MinigameManager::Registered();
  if (!m || m->_currentIndex != game::MinigameManager::kFirstScene + 1) return;
  // Looked up once per game, not walked for every frame.
  static engine::Ref<game::GarbeFillMiniGame> cached;
  if (!cached.get()) cached = engine::FindObjectOfType<game::GarbeFillMiniGame>();
  const game::GarbeFillMiniGame* fill = cached.get();
  const game::GarbageBox* box = fill ? fill->_garbageBox.get() : nullptr;
  const game::GarbageTruck* truck = box ? box->garbageTruck.get() : nullptr;
  if (!truck) return;
  int inTruck = 0;
  for (const engine::Ref<game::FillGarbage>& ref : box->exitGarbages) {
    const game::FillGarbage* p = ref.get();
    if (!p) continue;
    // The parent alone decides what is in the truck. Such a piece has left its start, so it skips
    // the waiting check below.
    if (p->transform()->parent() == truck->transform()) {
      ++inTruck;
      continue;
    }
    const engine::Rigidbody* rb = p->_rb.get();
    if ((p->transform()->position() - p->startPos).magnitude() > 1e-3f || !rb || !rb->isKinematic())
      out.push_back(engine::Format(
          "garbage fill: exit piece '{0}' is out of the truck but not waiting where it started",
          p->name()));
  }
  const int load = box->tempTrashCount;
  if (inTruck != load)
    out.push_back(
        engine::Format("garbage fill: {0} pieces in the truck but its load is {1}", inTruck, load));
  // A burst truck holds no load but keeps a high blend, so the checks below, which tie the blend
  // to the load, would misfire on it.
  if (truck->_fillLock) {
    if (load != 0 || truck->_blendValue < game::GarbageTruck::kBurstLoad)
      out.push_back(engine::Format("garbage fill: a burst truck with load {0} and blend {1}", load,
                                   truck->_blendValue));
    return;
  }
  if (box->DirtyPieces() != load)
    out.push_back(engine::Format("garbage fill: {0} pieces out of the heap for a load of {1}",
                                 box->DirtyPieces(), load));
  // At the 3.6 per piece the header gives, a load of 10 expects a blend of 36, within 0.01 for
  // float rounding.
  if (std::fabs(truck->_blendValue - game::GarbageTruck::kBlendStep * load) > 1e-2f)
    out.push_back(
        engine::Format("garbage fill: blend {0} for a load of {1}", truck->_blendValue, load));
  // Once started, a load of 13 needs endPass false and 14 needs it true; a mismatch either way is
  // reported.
  if (box->_started && box->endPass != (load >= 14))
    out.push_back(engine::Format("garbage fill: a load of {0} {1} be sent", load,
                                 box->endPass ? "can" : "cannot"));
}

}  // namespace app
