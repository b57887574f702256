/*
 * Runs the capacity and speed upgrade tracks on the ranks that PlayerShip exposes. Init fills the
 * price lists and value tables from the tuning data and listens for level builds; each build
 * clamps the ranks, then looks up the new boat and its components. A cash purchase checks limit,
 * lock and balance, pays, and hands over to PickerUpgrade or ShipUpgrade, which raise the ranks,
 * update the boat and save. The video route joins at that same step without paying. Both panels
 * are refreshed after a purchase.
 */
#include "game/boat/UpgradeManager.h"

#include <algorithm>
#include <limits>

#include "engine/render/Animator.h"
#include "game/boat/PlayerMovement.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/core/BaseLevel.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/SaveLoadManager.h"
#include "game/core/TuningKeys.h"
#include "game/economy/Feedback.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {
// The highest rank a track can reach: its price list and its table must both have it.
int32_t MaxRank(const std::vector<int32_t>& prices, const std::vector<int32_t>& table) {
  // With 10 prices and 16 table entries the highest rank is 9. If either list is empty the result
  // is -1, so the track counts as full from rank 0.
  return static_cast<int32_t>(std::min(prices.size(), table.size())) - 1;
}

// A table value computed in 64 bits, within the 32 bits the table holds.
int32_t TableValue(int64_t v) {
  // Clamping comes before the cast, so a huge tuning value ends at the 32-bit limit instead of
  // wrapping round.
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Takes a rank to 0..last, with a warning naming its record member.
void KeepRank(int32_t& rank, int32_t last, const char* member) {
  // An empty table gives a `last` of -1; raising it to 0 keeps the clamp's upper bound from
  // falling below its lower one.
  const int32_t sound = std::clamp(rank, 0, std::max(last, 0));
  if (sound == rank) return;
  Debug::LogWarning(Format("Save {0}: {1} {2} is outside its ranks 0..{3}; using {4}",
                           SaveLoadManager::SavePath(), member, rank, std::max(last, 0), sound));
  // The parameter is a reference to the shared rank, so later readers see the corrected value.
  rank = sound;
}

// Visits the whole list, so whichever model was on before goes off; an index outside the list
// hides them all.
void ShowOnly(const std::vector<Ref<GameObject>>& models, int32_t index) {
  for (std::size_t i = 0; i < models.size(); ++i)
    if (GameObject* m = models[i].get()) m->SetActive(static_cast<int32_t>(i) == index);
}
}  // namespace

void UpgradeManager::Init() {
  Listen(BaseLevel::OnBuild, [this](BaseLevel* level) { OnBuildLevel(level); });
  collectorSizePrices = Tuning::List(TuningKey::CapacityCosts);
  shipSpeedPrices = Tuning::List(TuningKey::SpeedCosts);
  // Odd ranks get one unit less than the plain line: 10, 12, 16, 18, ... by default.
  const int64_t s = Tuning::Int(TuningKey::CapacityStart);
  // The sums are done in 64 bits so that large tuning values do not overflow before TableValue
  // limits them.
  const int64_t d = Tuning::Int(TuningKey::CapacityIncrement);
  for (std::size_t i = 0; i < collectorSizes.size(); ++i) {
    const auto k = static_cast<int64_t>(i);
    // For a start of 10 and an increment of 3, k = 1 gives 10 + 3 - 1 = 12, k = 2 gives 10 + 6 =
    // 16 and k = 3 gives 10 + 9 - 1 = 18.
    collectorSizes[i] = TableValue(s + k * d - (k % 2));
  }
  // Speed is a plain line without the odd-rank step: a start of 20 and an increment of 2 would
  // give rank 3 a speed of 26.
  const int64_t speedStart = Tuning::Int(TuningKey::SpeedStart);
  const int64_t speedStep = Tuning::Int(TuningKey::SpeedIncrement);
  for (std::size_t i = 0; i < shipSpeeds.size(); ++i)
    shipSpeeds[i] = TableValue(speedStart + static_cast<int64_t>(i) * speedStep);
}

void UpgradeManager::ClampRanks() {
  // The tables bound what a rank can be; a shorter price list only ends the purchases,
  // so a rank bought under a longer one is kept.
  const auto lastSize = static_cast<int32_t>(collectorSizes.size()) - 1;
  const auto lastSpeed = static_cast<int32_t>(shipSpeeds.size()) - 1;
  // Both track ranks are settled first because their sum bounds shipRank: ranks 4 and 3 allow a
  // shipRank of at most 7.
  KeepRank(PlayerShip::shipSizeRank, lastSize, "shipSizeRank");
  KeepRank(PlayerShip::shipSpeedRank, lastSpeed, "shipSpeedRank");
  // Every upgrade of either track adds one to the ship's rank, so it is never above the
  // two together.
  KeepRank(PlayerShip::shipRank, PlayerShip::shipSizeRank + PlayerShip::shipSpeedRank, "shipRank");
}

void UpgradeManager::OnBuildLevel(BaseLevel* level) {
  // Before the new level's boat reads the ranks.
  ClampRanks();
  // The boat of the new level, as the level found it when it was built.
  PlayerShip* ship = level ? level->GetComponentInChildren<PlayerShip>() : nullptr;
  if (!ship) return;
  playerShip = ship;
  Transform* t = ship->transform();
  // The animator is looked for on the first child only, so the order of the boat's children
  // matters. Without one, upgrades skip the animation.
  playerBoat = t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<engine::Animator>()
                                   : nullptr;
  trashController = ship->gameObject()->GetComponent<TrashController>();
  playerMovement = ship->gameObject()->GetComponent<PlayerMovement>();
  // Only the speed is handed over here; the collector reads its capacity from collectorSizes in
  // its own Start.
  if (PlayerMovement* m = playerMovement.get()) {
    const int32_t r =
        std::clamp(PlayerShip::shipSpeedRank, 0, static_cast<int32_t>(shipSpeeds.size()) - 1);
    m->PlayerSpeed = static_cast<float>(shipSpeeds[static_cast<std::size_t>(r)]);
  }
}

bool UpgradeManager::Locked(int32_t rank) {
  // The tutorial's negative id becomes 0 for both terms, so the progress looked up is that of map
  // 0 too. On map 1 with 2 unlocked areas the sum is 7 + 4 = 11: a track at rank 11 can still be
  // upgraded, one at rank 12 is locked.
  const int32_t map = std::max(MapData::mapId, 0);
  return 7 * map + 2 * MapData::UnlockProgress(map) < rank;
}

bool UpgradeManager::CollectorFullyUpgraded() const {
  // At or above, not just equal: a rank kept from a longer price list can lie beyond the present
  // limit.
  return PlayerShip::shipSizeRank >= MaxRank(collectorSizePrices, collectorSizes);
}

bool UpgradeManager::SpeedFullyUpgraded() const {
  return PlayerShip::shipSpeedRank >= MaxRank(shipSpeedPrices, shipSpeeds);
}

// The canvas is shared with SpeedUI, so either call switches it for both panels. The button setup
// runs on closing as well as on opening.
void UpgradeManager::PickerUI(bool show) {
  if (GameObject* c = upgradeCanvas.get()) c->SetActive(show);
  if (GameObject* p = pickerUI.get()) p->SetActive(show);
  ConfigCollectorButton();
}

void UpgradeManager::SpeedUI(bool show) {
  if (GameObject* c = upgradeCanvas.get()) c->SetActive(show);
  if (GameObject* p = speedUI.get()) p->SetActive(show);
  ConfigSpeedButton();
}

void UpgradeManager::ConfigPanel(int32_t rank, const std::vector<int32_t>& prices,
                                 bool fullyUpgraded, engine::Text* priceText, engine::Image* bar,
                                 engine::Button* cash, engine::Button* ad, GameObject* full,
                                 GameObject* upgrade) {
  // prices[rank] is the cost of going from rank to rank + 1. Beyond the list, the text keeps what
  // it last showed.
  if (rank >= 0 && rank < static_cast<int32_t>(prices.size()) && priceText)
    priceText->text = std::to_string(prices[static_cast<std::size_t>(rank)]);
  // Rank 0 already fills one step: rank 3 gives 4 x 0.0625 = 0.25, and rank 15 fills the bar to 1.
  if (bar) bar->set_fillAmount(kRankStep + kRankStep * static_cast<float>(rank));
  // A track that is not full has its next rank inside the price list, so prices[rank] exists for
  // the balance check in this branch.
  if (!fullyUpgraded) {
    const bool locked = Locked(rank);
    if (upgrade) upgrade->SetActive(true);
    if (full) full->SetActive(false);
    if (GameObject* l = lock.get()) l->SetActive(locked);
    // The video button depends on the lock alone; the cash button also needs the balance.
    if (ad) ad->set_interactable(!locked);
    if (cash)
      cash->set_interactable(!locked &&
                             CurrencyManager::Instance()->HasEnoughBalance(
                                 prices[static_cast<std::size_t>(rank)], CurrencyType::Cash));
  } else {
    // The lock keeps its state; neither button pays for a rank that does not exist.
    if (full) full->SetActive(true);
    if (upgrade) upgrade->SetActive(false);
    if (ad) ad->set_interactable(false);
    if (cash) cash->set_interactable(false);
  }
}

void UpgradeManager::ConfigCollectorButton() {
  ConfigPanel(PlayerShip::shipSizeRank, collectorSizePrices, CollectorFullyUpgraded(),
              sizePriceText.get(), pickerUpgradeImage.get(), sizeButton.get(), sizeButtonAd.get(),
              sizeFullyUpgradeButton.get(), sizeUpgradeButton.get());
}

void UpgradeManager::ConfigSpeedButton() {
  ConfigPanel(PlayerShip::shipSpeedRank, shipSpeedPrices, SpeedFullyUpgraded(),
              speedPriceText.get(), speedUpgradeImage.get(), speedButton.get(), speedButtonAd.get(),
              speedFullyUpgradeButton.get(), speedUpgradeButton.get());
}

void UpgradeManager::UpgradeCollectorSize() {
  const int32_t r = PlayerShip::shipSizeRank;
  // Tested before the price is read, since a full track may have no entry at r.
  if (CollectorFullyUpgraded() || Locked(r)) return;
  const int32_t price = collectorSizePrices[static_cast<std::size_t>(r)];
  CurrencyManager* cm = CurrencyManager::Instance();
  if (!cm->HasEnoughBalance(price, CurrencyType::Cash)) return;
  // Paid before PickerUpgrade, because that call ends with the save.
  cm->Spend(price, CurrencyType::Cash);
  PickerUpgrade(false);
  // Both panels are refreshed, since the cash just spent may put the other track's next price out
  // of reach too.
  ConfigCollectorButton();
  ConfigSpeedButton();
}

void UpgradeManager::UpgradeShipSpeed() {
  const int32_t r = PlayerShip::shipSpeedRank;
  // The same order as for capacity: limit and lock first, then the price lookup, the balance and
  // the payment.
  if (SpeedFullyUpgraded() || Locked(r)) return;
  const int32_t price = shipSpeedPrices[static_cast<std::size_t>(r)];
  CurrencyManager* cm = CurrencyManager::Instance();
  if (!cm->HasEnoughBalance(price, CurrencyType::Cash)) return;
  cm->Spend(price, CurrencyType::Cash);
  ShipUpgrade(false);
  ConfigCollectorButton();
  ConfigSpeedButton();
}

void UpgradeManager::UpgradeCollectorSizeWithAd() {
  if (CollectorFullyUpgraded() || Locked(PlayerShip::shipSizeRank)) return;
  // The upgrade sits in the callback, so nothing changes until the ad manager runs it.
  AdManager::Instance()->PlayRewarded([this] {
    // The track may have filled up while the video played.
    if (CollectorFullyUpgraded()) return;
    PickerUpgrade(true);
    ConfigCollectorButton();
    ConfigSpeedButton();
  });
}

void UpgradeManager::UpgradeShipSpeedWithAd() {
  if (SpeedFullyUpgraded() || Locked(PlayerShip::shipSpeedRank)) return;
  AdManager::Instance()->PlayRewarded([this] {
    // Tested again at reward time, because ShipUpgrade uses the raised rank as an index into
    // shipSpeeds without a check of its own.
    if (SpeedFullyUpgraded()) return;
    ShipUpgrade(true);
    ConfigCollectorButton();
    ConfigSpeedButton();
  });
}

// CollectOrder reads PlayerShip::shipSizeRank itself, so the rank must be raised before this is
// called.
void UpgradeManager::ApplyCollectorSize(int32_t size) {
  if (TrashController* tc = trashController.get()) {
    tc->SetCollecterSize(size);
    tc->CollectOrder();
  }
}

void UpgradeManager::PickerUpgrade(bool withAd) {
  // Sent before the rank changes: a listener that reads shipSizeRank during the call still gets
  // the old rank.
  OnUpgradeCollector.Invoke();
  PlayerShip::shipSizeRank += 1;
  // Raised together with the track's rank, which keeps shipRank within the sum that ClampRanks
  // allows.
  PlayerShip::shipRank += 1;
  const int32_t r = PlayerShip::shipSizeRank;
  if (engine::Animator* a = playerBoat.get()) a->SetTrigger("Upgrade");
  AnalyticsManager::SendCustomEvent(AnalyticsManager::EventName("Ship_Picker_Rank", withAd),
                                    MapData::mapId, {{"Picker_Rank", r}});
  FeedHaptic(engine::HapticType::ImpactHeavy);
  if (PlayerShip* ship = playerShip.get()) ShowOnly(ship->pickers, r);
  // The stacking layout follows the new rank.
  ApplyCollectorSize(collectorSizes[static_cast<std::size_t>(r)]);
  // Saving comes last, once both ranks have been raised and the boat has its new capacity.
  SaveLoadManager::Save();
}

// The caller must have ruled out a full track. Listeners of OnUpgradeShip run before the speed
// rank goes up.
void UpgradeManager::ShipUpgrade(bool withAd) {
  OnUpgradeShip.Invoke();
  PlayerShip::shipSpeedRank += 1;
  PlayerShip::shipRank += 1;
  const int32_t r = PlayerShip::shipSpeedRank;
  if (engine::Animator* a = playerBoat.get()) a->SetTrigger("Upgrade");
  // The current boat gets the new speed at once; a boat built later gets it in OnBuildLevel.
  if (PlayerMovement* m = playerMovement.get())
    m->PlayerSpeed = static_cast<float>(shipSpeeds[static_cast<std::size_t>(r)]);
  AnalyticsManager::SendCustomEvent(AnalyticsManager::EventName("Ship_Speed_Rank", withAd),
                                    MapData::mapId, {{"Speed_Rank", r}});
  FeedHaptic(engine::HapticType::ImpactHeavy);
  if (PlayerShip* ship = playerShip.get()) ShowOnly(ship->ships, r);
  SaveLoadManager::Save();
}

void UpgradeManager::CheatButton() {
  CurrencyManager::Instance()->Gain(kCheatCash, CurrencyType::Cash);
  // The cash button may have become affordable.
  ConfigCollectorButton();
  // The speed track pays from the same cash balance, so its button needs the refresh as well.
  ConfigSpeedButton();
}

}  // namespace game
