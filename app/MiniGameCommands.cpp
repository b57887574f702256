/*
 * Adds a JSON dump section about the mini-games and turns the words "minigame" and "minigame:N"
 * into positions on the map. The dump looks up the manager and the scene's objects afresh on each
 * call and caches nothing; it writes the entry zones first and adds the running game's details
 * only once that game is loaded. The target functions share one parser, whose negative results
 * tell "any zone", "some other kind" and "a bad N" apart.
 */
#include "app/MiniGameCommands.h"

#include <charconv>

#include "app/CrusherCommands.h"
#include "app/GarbageFillCommands.h"
#include "app/Session.h"
#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boosters/Timer.h"
#include "game/minigames/AdMiniGame.h"
#include "game/minigames/ClawMachine.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGames.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"
#include "game/services/AnalyticsManager.h"

namespace app {

using nlohmann::json;

namespace {
constexpr const char* kKind = "minigame";
constexpr int kKinds = 4;  // miniGameID 0 to 3

// A null reference counts as not shown, so the dump gives false for a button or alert that is
// absent.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  return go && go->activeInHierarchy();
}

// The id of "minigame:N", -1 for "minigame", -2 when it is neither.
int IdOf(const std::string& kind) {
  if (kind == kKind) return -1;
  const std::string prefix = std::string(kKind) + ":";
  if (kind.rfind(prefix, 0) != 0) return -2;
  int id = -2;
  const char* first = kind.data() + prefix.size();
  const char* last = kind.data() + kind.size();
  auto [end, ec] = std::from_chars(first, last, id);
  // -3 marks a mini-game kind with a bad N: "minigame:2" gives 2, while "minigame:7", "minigame:"
  // and "minigame:2x" give -3. The sign test also keeps "minigame:-1" from being taken for the
  // any-zone result.
  if (ec != std::errc() || end != last || first == last || id < 0 || id >= kKinds) return -3;
  return id;
}

// Passing true finds inactive zones as well, hence the "active" flag in each entry. A zone without
// a coin button reports it as not interactable.
json Zones() {
  json out = json::array();
  for (game::MiniGames* z : engine::FindObjectsOfType<game::MiniGames>(true)) {
    auto* coin = z->coinButton.get();
    out.push_back({{"miniGameID", z->miniGameID},
                   {"scene", z->SceneIndex()},
                   {"cost", z->minigameCost},
                   {"active", z->gameObject()->activeInHierarchy()},
                   {"position",
                    {z->transform()->position().x, z->transform()->position().y,
                     z->transform()->position().z}},
                   {"popup", z->popupShown()},
                   {"coinButtonInteractable", coin && coin->interactable()}});
  }
  return out;
}

// Returns null json when no MiniGame is found. Parts that can be absent, such as the balance or
// the end panel, are left out of the result, so a reader must test for the key.
json Running(const game::MinigameManager& m) {
  json d;
  const game::MiniGame* g = engine::FindObjectOfType<game::MiniGame>();
  if (!g) return d;
  d["started"] = g->_started;
  d["stopped"] = g->stopped();
  d["noTimer"] = g->noTimer;
  const game::MiniGameTimer* t = g->_timer.get();
  d["timerShown"] = t && t->gameObject()->activeInHierarchy();
  d["timerLeft"] = t ? t->tempTime : 0.0f;
  d["timerCounting"] = t && t->timerCounting;
  if (const game::MiniGameBalance* b = g->_miniGameBalance.get()) {
    d["balance"] = b->_balanceInt;
    // The earnings and the end figure are asked for only after the balance has ended. Until then
    // they are null, which a reader can tell from a real zero.
    d["earnings"] = b->ended ? json(b->earned()) : json(nullptr);
    d["endFigure"] = b->ended ? json(b->endFigure()) : json(nullptr);
  }
  if (const game::MiniGameEnd* e = g->_endCanvas.get()) {
    json end;
    end["shown"] = e->gameObject()->activeInHierarchy();
    end["figure"] = e->balance ? e->balance->text : "";
    end["noThanks"] = Shown(e->noThanksButton);
    end["goBack"] = Shown(e->goBackButton);
    // The search includes inactive children, so the claim state is reported even while that part
    // of the panel is hidden.
    if (const auto* ad = e->GetComponentInChildren<game::AdMiniGame>(true)) {
      end["claim"] = ad->claim_button && ad->claim_button->gameObject()->activeInHierarchy();
      end["claimed"] = ad->claimed;
      end["arrow"] = {{"t", ad->t},
                      {"zone", game::AdMiniGame::ZoneMultiplier(ad->t)},
                      {"multiplierLabel", ad->multiplier ? ad->multiplier->text : ""},
                      {"moneyLabel", ad->money ? ad->money->text : ""}};
    }
    d["end"] = end;
  }
  // The key is written for every claw machine; with neither a hand nor a duck counter found its
  // value is null.
  if (const auto* machine = dynamic_cast<const game::MiniGameMachine*>(g)) {
    json claw;
    if (const game::GameMachineHand* h = machine->_gameMachineHand.get()) {
      claw["x"] = h->transform()->localPosition().x;
      claw["moving"] = h->_moving;
      claw["holding"] = h->_hasItem;
      claw["dropped"] = h->dropped;
    }
    if (const auto* ducks = engine::FindObjectOfType<game::DuckUI>(true))
      claw["ducksLeft"] = ducks->duckCount;
    d["claw"] = claw;
  }
  if (const auto* shredder = dynamic_cast<const game::ShredderMiniGame*>(g)) {
    json hand;
    if (const game::ShredHand* h = shredder->_shredHand.get()) {
      const engine::Vector3 at = h->transform()->localPosition();
      hand["position"] = {at.x, at.y, at.z};
      // Depth is how far the hand has gone down from its start: from y 3 to y 1.25 gives 1.75. It
      // is null until a start position exists.
      hand["depth"] = h->hasStartPosition() ? json(h->_startPosition.y - at.y) : json(nullptr);
      hand["started"] = h->_started;
      hand["hurt"] = h->_failedOnce;
      hand["returning"] = h->_winOnce;
      hand["canQuit"] = h->canQuit;
      hand["quitTimer"] = h->quitTimer;
      hand["canBeHit"] = h->canBeHit;
      hand["finished"] = h->miniGameFinished;
      hand["released"] = h->objectsReleased;
      hand["hits"] = h->hits;
      hand["segmentsPaid"] = h->segmentsPaid;
      if (const game::ShredObject* o = h->holding())
        hand["object"] = {{"name", o->gameObject()->name()},
                          {"segments", o->segmentCount()},
                          {"shredded", o->_shrededSegmentCount}};
      else
        hand["object"] = nullptr;
    }
    if (const game::HandObjectSpawner* sp = shredder->_objectSpawner.get())
      hand["spawned"] = sp->spawned;
    d["shredder"] = hand;
  }
  // The helper answers null for a game it does not describe, and the key is then left out.
  if (json crusher = CrusherState(*g); !crusher.is_null()) d["crusher"] = std::move(crusher);
  if (json fill = GarbageFillState(g); !fill.is_null()) d["garbageFill"] = fill;
  (void)m;
  return d;
}
}  // namespace

bool IsMiniGameTarget(const std::string& kind) {
  // A bad N still counts as a mini-game target, so that MiniGameTargetFault can explain it instead
  // of the kind passing as unknown.
  return IdOf(kind) != -2;
}

std::string MiniGameTargetFault(const std::string& kind) {
  if (IdOf(kind) >= -1) return "";
  return "\"target\" \"" + kind +
         "\": a mini-game target is \"minigame\" or \"minigame:N\" with N 0 to 3";
}

std::vector<engine::Vector3> MiniGameZonePositions(const std::string& kind) {
  const int id = IdOf(kind);
  std::vector<engine::Vector3> out;
  // Both failure results stop here; without this a bad kind would go on to search the scene for an
  // id that no kind can name.
  if (id < -1) return out;
  for (game::MiniGames* z : engine::FindObjectsOfType<game::MiniGames>())
    if (id == -1 || z->miniGameID == id) out.push_back(z->transform()->position());
  return out;
}

void RegisterMiniGameCommands(Session& session) {
  session.AddDumpSection("minigame", [](json& d) {
    game::MinigameManager* m = game::MinigameManager::Registered();
    d["zones"] = Zones();
    // Without a manager the zones are still reported, but every key after "running" is absent.
    if (!m) {
      d["running"] = false;
      return;
    }
    d["running"] = m->inMiniGame;
    d["entered"] = m->entered;
    // The index is given only during a mini-game, so a value left in the manager is not read as a
    // current one.
    d["sceneIndex"] = m->inMiniGame ? json(m->_currentIndex) : json(nullptr);
    d["name"] = m->inMiniGame ? json(game::AnalyticsManager::MiniGameName(m->_currentIndex))
                              : json(nullptr);
    d["loaded"] = m->miniGameLoaded();
    d["mainRootsActive"] = !m->mainSwitchedOff();
    d["coinAlert"] = Shown(m->notEnoughCoinAlertUI);
    if (m->miniGameLoaded()) d["game"] = Running(*m);
  });
}

}  // namespace app
