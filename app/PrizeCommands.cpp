/*
 * Reports the prize wheel, the chests and the rank board as three dump sections, and offers the
 * wheel spots and unopened chests as places to sail to. Each section finds its objects again
 * whenever a dump is made, and the wheel and rank sections stop after "present" when their panel
 * is missing. The lookup functions below serve both the dump and the sailing kinds, so the two
 * agree on what counts as a wheel spot.
 */
#include "app/PrizeCommands.h"

#include "app/GameCommands.h"
#include "app/Session.h"
#include "app/Steering.h"
#include "engine/core/Find.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/flow/GameManager.h"
#include "game/prizes/Chest.h"
#include "game/prizes/WheelOfFortune.h"
#include "game/rank/RankSystem.h"

namespace app {

using nlohmann::json;

namespace {
// The names stand in sector order, so sector 4 is "1000 cash". A sector outside the range, such as
// -1, gives an empty name. The table must hold at least kSectors entries, or the lookup would run
// past its end.
const char* PrizeName(int sector) {
  if (sector < 0 || sector >= game::WheelOfFortune::kSectors) return "";
  static const char* kNames[] = {"250 cash", "10 coins",          "unlimited hold booster",
                                 "150 cash", "1000 cash",         "speed booster",
                                 "50 coins", "quick sell booster"};
  return kNames[sector];
}

// The panel is found even while closed, so "present" can be true with "open" false.
void AddWheelSection(Session& session) {
  session.AddDumpSection("wheel", [](json& d) {
    game::WheelOfFortune* w = WheelPanel();
    d["present"] = w != nullptr;
    if (!w) return;
    d["open"] = w->gameObject()->activeInHierarchy();
    d["spinning"] = w->spinning();
    d["angle"] = w->wheelAngle();
    d["spins"] = w->spins();
    d["drawn"] = w->lastDrawn();
    d["sector"] = w->lastSector();
    d["prize"] = PrizeName(w->lastSector());
    d["spots"] = WheelSpotPositions().size();
  });
}

// Includes inactive chests, unlike UnopenedChests, so opened ones and those off the water are
// listed with their flags.
void AddChestSection(Session& session) {
  session.AddDumpSection("chests", [](json& d) {
    json list = json::array();
    for (game::Chest* c : engine::FindObjectsOfType<game::Chest>(true)) {
      const engine::Vector3 p = c->transform()->position();
      list.push_back({{"kind", c->containsCoin ? "coin" : "cash"},
                      {"amount", c->currencyAmount},
                      {"opened", c->chestOpened},
                      {"emptied", c->emptied()},
                      {"spilled", c->spilled()},
                      {"onWater", c->gameObject()->activeInHierarchy()},
                      {"popup", c->popupCanvas && c->popupCanvas->activeInHierarchy()},
                      {"at", {p.x, p.y, p.z}}});
    }
    d["list"] = list;
  });
}

// Names and ranks are read from the row labels, so the dump shows the text on the board and not a
// fresh ranking.
void AddRankSection(Session& session) {
  session.AddDumpSection("rank", [](json& d) {
    game::GameManager* gm = game::GameManager::Registered();
    game::RankSystem* board = gm ? gm->rankSystem.get() : nullptr;
    d["present"] = board != nullptr;
    if (!board) return;
    d["shown"] = board->gameObject()->activeInHierarchy();
    d["multiplier"] = board->multiplier;
    d["lastRank"] = board->lastRank;
    json rows = json::array();
    for (const engine::Ref<game::EnemyRankPlayer>& ref : board->enemyRankPlayers) {
      game::EnemyRankPlayer* row = ref.get();
      // Empty references are skipped, so the list can be shorter than enemyRankPlayers.
      if (!row) continue;
      rows.push_back({{"you", row->you},
                      {"name", row->playerName ? row->playerName->text : ""},
                      {"rank", row->playerRank ? row->playerRank->text : ""}});
    }
    d["rows"] = rows;
  });
}
}  // namespace

// Returns null when the scene has no wheel panel, so callers must test the result.
game::WheelOfFortune* WheelPanel() {
  return engine::FindObjectOfType<game::WheelOfFortune>(true);
}

// Searches without the inactive flag, so a chest that is switched off is left out even if it was
// never opened.
std::vector<game::Chest*> UnopenedChests() {
  std::vector<game::Chest*> out;
  for (game::Chest* c : engine::FindObjectsOfType<game::Chest>())
    if (!c->chestOpened) out.push_back(c);
  return out;
}

std::vector<engine::Vector3> WheelSpotPositions() {
  return TaggedPositions(game::Tags::Wheel);
}

// Goes through UnopenedChests so that its filter applies here too; the list is empty when no chest
// qualifies.
std::vector<engine::Vector3> UnopenedChestPositions() {
  std::vector<engine::Vector3> out;
  for (game::Chest* c : UnopenedChests()) out.push_back(c->transform()->position());
  return out;
}

// The sailing kinds are given the functions themselves, not their results, because chests get
// opened and a list made now would go stale.
void RegisterPrizeCommands(Session& session) {
  AddWheelSection(session);
  AddChestSection(session);
  AddRankSection(session);
  AddSailToKind("wheel", WheelSpotPositions);
  AddSailToKind("chest", UnopenedChestPositions);
}

}  // namespace app
