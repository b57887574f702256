/*
 * Compares the shredder's own counters with what can be observed around them, and appends one
 * message for each rule that does not hold. The constructor subscribes to the shred event and
 * keeps a running count. Check first makes sure a shredder is loaded and found, then sets that
 * count, the colliders, the hand's looks and the money against the game's figures. It only reads
 * the game, so a broken rule is reported again on every call while it lasts.
 */
#include "app/ShredderWatch.h"

#include "engine/core/Find.h"
#include "engine/core/Format.h"
#include "engine/physics/BoxCollider.h"
#include "game/minigames/AdMiniGame.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MinigameManager.h"
#include "game/minigames/Shredder.h"

namespace app {

namespace {
constexpr long long kFindEvery = 30;  // frames between two looks for a new game
}

ShredderWatch::ShredderWatch() {
  // The event belongs to the type, not to one object, so a single connection hears every object
  // that is let go.
  shred_ = game::ShredObject::OnShred.Connect([this] { ++heard_; });
}

void ShredderWatch::Check(std::vector<std::string>& out) {
  game::MinigameManager* m = game::MinigameManager::Registered();
  if (!m || !m->miniGameLoaded()) {
    game_ = nullptr;
    return;
  }
  if (!game_.get()) {
    // A walk over the world: not every frame while some other game runs.
    if (sinceFind_++ % kFindEvery != 0) return;
    // The counter is tested before it grows, so the first call looks at once and the next look
    // comes 30 calls later. It advances only while a mini-game is loaded and no shredder is known.
    game_ = engine::FindObjectOfType<game::ShredderMiniGame>();
    heard_ = 0;
    if (!game_.get()) return;
  }
  const game::ShredderMiniGame& g = *game_.get();
  const game::ShredHand* hand = g._shredHand.get();
  const game::HandObjectSpawner* spawner = g._objectSpawner.get();
  if (!hand || !spawner) return;
  const game::ShredObject* held = hand->holding();
  // With 3 objects let go and 1 still held, the spawner must have counted 4.
  if (spawner->spawned != hand->objectsReleased + (held ? 1 : 0))
    out.push_back(engine::Format("shredder: {0} objects put in the hand, {1} let go and {2} held",
                                 spawner->spawned, hand->objectsReleased, held ? 1 : 0));
  if (heard_ != hand->objectsReleased)
    out.push_back(engine::Format("shredder: {0} objects let go but {1} OnShred events",
                                 hand->objectsReleased, heard_));
  if (held) {
    int off = 0;
    for (const auto& section : held->sections) {
      const engine::GameObject* s = section.get();
      const auto* box = s ? s->GetComponent<engine::BoxCollider>() : nullptr;
      // Adds 1 for a section whose collider exists but is disabled; a missing section or collider
      // adds nothing.
      off += box && !box->enabled();
    }
    if (off != held->_shrededSegmentCount)
      out.push_back(engine::Format("shredder: {0} counts {1} segments shredded, {2} are off",
                                   held->gameObject()->name(), held->_shrededSegmentCount, off));
    if (hand->canBeHit && held->_shrededSegmentCount < game::ShredObject::kHitSegment)
      out.push_back(engine::Format("shredder: the hand may be hurt with {0} segments in",
                                   held->_shrededSegmentCount));
  }
  const engine::GameObject* hurt = hand->HitHand.get();
  const engine::GameObject* whole = hand->startHand.get();
  // Two rules in one: the hurt look must match the flag, and exactly one of the two looks may be
  // active.
  if (hurt && whole &&
      (hurt->activeSelf() != hand->_failedOnce || whole->activeSelf() == hurt->activeSelf()))
    out.push_back(engine::Format("shredder: the hurt look is {0}, the unhurt {1}, hurt {2}",
                                 hurt->activeSelf(), whole->activeSelf(), hand->_failedOnce));
  if (const game::MiniGameBalance* b = g._miniGameBalance.get()) {
    // The end figure stands in for the running balance once the game has ended.
    const long long landed =
        b->ended ? b->endFigure() : static_cast<long long>(b->_balanceInt) - b->_startBalance;
    const long long paid =
        static_cast<long long>(game::ShredObject::kBillsPerSegment) * hand->segmentsPaid;
    // A claim's top-up lands on the end figure too: only the game's own bills count here.
    const game::AdMiniGame* ad = b->adMiniGame.get();
    // Only running ahead counts: at three bills a segment, 4 segments allow up to 12 landed, and
    // fewer may simply not have landed yet.
    if (!(ad && ad->claimed) && landed > paid)
      out.push_back(engine::Format("shredder: {0} bills landed for {1} segments", landed,
                                   hand->segmentsPaid));
  }
}

}  // namespace app
