/*
 * Reports, plays and checks the wreck crusher minigame by reading the live game objects. The dump,
 * the pilot and the watch share one lookup of the press, its head and the item spawner, and the
 * dump and the watch share the same height arithmetic. The pilot acts only through pointer presses
 * at the screen's middle. The watch carries state from frame to frame and starts it afresh when it
 * finds a new game.
 */
#include "app/CrusherCommands.h"

#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/Format.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "game/minigames/WreckMiniGame.h"

namespace app {

using nlohmann::json;

namespace {
constexpr float kAhead = 0.9f;   // units before the head's near edge an item is worth a slam
constexpr float kBehind = 0.3f;  // units past its far edge
constexpr float kSlack = 1e-3f;  // units of rounding in the head's travel

// Borrowed pointers, looked up again for each use; one that isn't there stays null, so callers
// test each before reading it.
struct Parts {
  game::Crusher* press = nullptr;
  game::CrusherHead* head = nullptr;
  game::PaletteItemSpawner* spawner = nullptr;
};

Parts PartsOf(const game::WreckMiniGame& g) {
  Parts p;
  p.press = g._crusher.get();
  p.spawner = g._paletteItemSpawner.get();
  if (p.press && p.press->crusherHead)
    p.head = p.press->crusherHead->GetComponent<game::CrusherHead>();
  return p;
}

// The head's height over its lowest point, and the lowest point's over the rest.
float HeightOverLow(const game::Crusher& c) {
  const engine::GameObject* head = c.crusherHead.get();
  const engine::Transform* low = c.targetPos.get();
  return head && low ? head->transform()->position().y - low->position().y : 0.0f;
}
// Full drop from the start height to the lowest point: a start at 5 and a low point at 1 give 4.
// It is 0 without a low point, which callers must not divide by.
float Travel(const game::Crusher& c) {
  const engine::Transform* low = c.targetPos.get();
  return low ? c._startPos.y - low->position().y : 0.0f;
}

// The cast comes before the division, so an odd width keeps its half pixel: 1081 gives 540.5.
engine::Vector2 Middle() {
  return {static_cast<float>(engine::Screen::width()) / 2.0f,
          static_cast<float>(engine::Screen::height()) / 2.0f};
}
}  // namespace

json CrusherState(const game::MiniGame& g) {
  const auto* wreck = dynamic_cast<const game::WreckMiniGame*>(&g);
  if (!wreck) return nullptr;
  const Parts p = PartsOf(*wreck);
  json d;
  if (p.press) {
    const float travel = Travel(*p.press);
    const float height = HeightOverLow(*p.press);
    d["armed"] = p.press->started;
    d["held"] = p.press->held();
    d["headHeight"] = height;
    // Share of the drop already made: with a travel of 4 and the head 1 above the low point, 1 -
    // 1/4 = 0.75. No travel reports 0 instead of dividing by zero.
    d["down"] = travel > 0 ? 1.0f - height / travel : 0.0f;
  }
  if (p.head) {
    d["itemsCrushed"] = p.head->crushedItems;
    d["bills"] = p.head->billsPaid;
  }
  if (p.spawner) {
    d["spawned"] = p.spawner->spawned;
    d["spawning"] = p.spawner->spawning() && !p.spawner->_stopped;
  }
  d["onBelt"] = engine::FindObjectsOfType<game::PaletteItem>().size();
  if (const auto* bin = engine::FindObjectOfType<game::ScrapBin>()) d["missed"] = bin->missed;
  return d;
}

// Decides afresh each call whether a slam is worth it, then sends a pointer event only when that
// differs from fingerDown. An unarmed press counts as not worth it, so a held finger is lifted.
void PlayCrusher(game::WreckMiniGame& g, bool& fingerDown) {
  const Parts p = PartsOf(g);
  if (!p.press || !p.press->crusherHead) return;
  bool worth = false;
  if (p.press->started) {
    const engine::Transform* head = p.press->crusherHead->transform();
    const float z = head->position().z;
    const auto* box = p.press->crusherHead->GetComponent<engine::BoxCollider>();
    // Half the head's depth, or 1 without a collider. With half = 1 an item counts while dz is
    // between -1.3 and 1.9.
    const float half = box ? box->size().z / 2.0f : 1.0f;
    for (game::PaletteItem* item : engine::FindObjectsOfType<game::PaletteItem>()) {
      if (item->crushed) continue;
      // The items come towards -z: ahead of the head is above its z.
      const float dz = item->transform()->position().z - z;
      if (dz < half + kAhead && dz > -half - kBehind) {
        worth = true;
        break;
      }
    }
  }
  if (worth && !fingerDown) {
    engine::InputFeed::PointerDown(Middle());
    fingerDown = true;
  } else if (!worth && fingerDown) {
    engine::InputFeed::PointerUp(Middle());
    fingerDown = false;
  }
}

CrusherWatch::CrusherWatch() {
  // The callback holds this object's address, so the watch must stay in place while connected.
  crushes_ = game::PaletteItem::OnCrush.Connect([this] { ++heard_; });
}

// Meant to run every frame: crushes before the game is found are not in heard_, and the count
// would then trail the head's. A broken rule adds its message again on each check for as long as
// it holds.
void CrusherWatch::Check(std::vector<std::string>& out) {
  game::WreckMiniGame* g = game_.get();
  if (!g) {
    g = engine::FindObjectOfType<game::WreckMiniGame>();
    if (!g) {
      heard_ = 0;
      return;
    }
    game_ = g;
    startedAt_ = -1.0;
    spawnedAtStop_ = -1;
    heard_ = 0;
  }
  const Parts p = PartsOf(*g);
  const double now = engine::Time::timeAsDouble();
  // Noted before the arming test below, which measures from it. The time is that of the first
  // check that sees the game started.
  if (g->_started && startedAt_ < 0) startedAt_ = now;
  if (p.press) {
    const float height = HeightOverLow(*p.press);
    const float travel = Travel(*p.press);
    if (height < -kSlack || height > travel + kSlack)
      out.push_back(engine::Format(
          "wreck crusher: the head is {0} over its lowest point, outside its travel of {1}", height,
          travel));
    // The 1e-6 absorbs rounding, so a press armed exactly at the delay isn't reported.
    if (p.press->started && (g->stopped() || startedAt_ < 0 ||
                             now - startedAt_ < game::WreckMiniGame::kArmDelay - 1e-6))
      out.push_back(engine::Format(
          "wreck crusher: the press is armed {0} s after the first tap (stopped: {1})",
          startedAt_ < 0 ? -1.0 : now - startedAt_, g->stopped()));
  }
  if (p.head) {
    const int n = p.head->crushedItems;
    // Five crushed items must have sent 15 to 20 bills, and none crushed must have sent none.
    if (p.head->billsPaid < 3 * n || p.head->billsPaid > 4 * n)
      out.push_back(
          engine::Format("wreck crusher: {0} items crushed sent {1} bills", n, p.head->billsPaid));
    if (heard_ != n)
      out.push_back(
          engine::Format("wreck crusher: {0} crushes announced for {1} items crushed", heard_, n));
    // The label may lag behind the bills but not lead them: 12 up with 10 sent is reported. The
    // comparison stops once the balance has ended.
    if (const game::MiniGameBalance* b = g->_miniGameBalance.get();
        b && !b->ended && b->_balanceInt - b->_startBalance > p.head->billsPaid)
      out.push_back(engine::Format("wreck crusher: the money label is {0} up with {1} bills sent",
                                   b->_balanceInt - b->_startBalance, p.head->billsPaid));
  }
  if (p.spawner) {
    // Freezes the count at the first check that sees the stop; with 7 then and 8 later, one item
    // is reported.
    if (g->stopped() && spawnedAtStop_ < 0) spawnedAtStop_ = p.spawner->spawned;
    if (spawnedAtStop_ >= 0 && p.spawner->spawned != spawnedAtStop_)
      out.push_back(engine::Format("wreck crusher: {0} items made after the stop",
                                   p.spawner->spawned - spawnedAtStop_));
  }
}

}  // namespace app
