/*
 * Reports the money pick-ups and the contents of the boat's hold as one dump section. The pick-ups
 * are counted by a scan at the time of the dump, and the hold is found the same way, so no state
 * is kept between dumps. The pick-up counts come first because they do not need a hold.
 */
#include "app/EconomyCommands.h"

#include "app/Session.h"
#include "engine/core/Find.h"
#include "game/boat/TrashController.h"
#include "game/economy/Cash.h"
#include "game/economy/Coin.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace app {

using nlohmann::json;

namespace {
// Live pick-ups of a kind, and how many of them are still waiting to be touched.
template <typename T>
json PickupCounts() {
  // Three pick-ups found, one of them already collected, give live 3 and waiting 2.
  int live = 0, waiting = 0;
  for (T* p : engine::FindObjectsOfType<T>()) {
    ++live;
    if (!p->collected) ++waiting;
  }
  return {{"live", live}, {"waiting", waiting}};
}
}  // namespace

void RegisterEconomyCommands(Session& session) {
  session.AddDumpSection("hold", [](json& d) {
    d["cash"] = PickupCounts<game::Cash>();
    d["coins"] = PickupCounts<game::Coin>();
    d["cashValue"] = game::Cash::_cashValue;
    auto* hold = engine::FindObjectOfType<game::TrashController>();
    d["present"] = hold != nullptr;
    if (!hold) return;
    d["load"] = hold->trashCounter;
    d["capacity"] = hold->trashCanSize;
    d["mode"] = hold->pushMode() ? "push" : "collect";
    d["unloading"] = hold->_inEmptyTrash;
    d["rewardLoad"] = hold->cashForEachTrash;
    d["rewardsToSpawn"] = hold->pendingRewards();
    // Bottom of the stack first: the last piece collected is the last entry.
    json pieces = json::array();
    for (const engine::Ref<game::Collectible>& ref : hold->trashes) {
      game::Collectible* c = ref.get();
      if (!c) {
        // An empty reference becomes null instead of being dropped, so indexes still match the
        // stack: two pieces around an empty entry give [piece, null, piece].
        pieces.push_back(nullptr);
        continue;
      }
      game::SpawnManager* area = c->spawnedFrom.get();
      pieces.push_back({{"area", area ? json(area->areaNumber) : json(nullptr)},
                        {"weight", c->trashWeight},
                        {"rare", c->isRare}});
    }
    d["pieces"] = pieces;
  });
}

}  // namespace app
