#include "app/Autopilot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <unordered_map>

#include "app/PrizeCommands.h"
#include "app/QuestCommands.h"
#include "app/Trace.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetPath.h"
#include "game/boat/PlayerShip.h"
#include "game/boat/TrashController.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/Timer.h"
#include "game/core/CurrencyManager.h"
#include "game/core/MapData.h"
#include "game/core/Tags.h"
#include "game/drones/Drone.h"
#include "game/drones/DroneZone.h"
#include "game/drones/Rent.h"
#include "game/flow/GameManager.h"
#include "game/map/AreaController.h"
#include "game/map/AreaUnlocker.h"
#include "game/map/Collectible.h"
#include "game/map/MapManager.h"
#include "game/map/Progress.h"
#include "game/map/SpawnManager.h"
#include "game/prizes/Chest.h"
#include "game/prizes/WheelOfFortune.h"
#include "game/quests/DailyQuestPanel.h"
#include "game/quests/QuestInfo.h"

namespace app {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr double kReportEvery = 60.0;   // simulated seconds between progress lines
constexpr double kTravelRetry = 120.0;  // seconds before a refused trip is tried again
constexpr double kLookEvery = 0.5;      // seconds between two looks at the level
constexpr double kReplanEvery = 1.5;    // seconds between two choices of a trash spot
constexpr float kCell = 10.0f;          // units per side of the cells trash is counted in
constexpr float kArrive = 2.5f;         // units from a trash spot that count as there
constexpr float kStation = 1.4f;        // units from a zone's centre the boat keeps to
constexpr double kStuckWindow = 2.0;    // seconds over which progress is measured
constexpr float kStuckDistance = 1.0f;  // units of progress under which the boat is stuck
constexpr double kDetour = 1.2;         // seconds of a sideways detour
constexpr double kUnloadSettle = 1.0;   // seconds at the bin after the last reward
constexpr int kPayAtLeast = 30;         // cash worth a trip to the pay zone (or the rest)
constexpr double kGiveUp = 40.0;        // seconds after which a trip is abandoned
constexpr int kAfterPlayFrames = 45;    // frames to wait after pressing Play
constexpr float kAtRest = 0.4f;         // units per second of a boat that has stopped
constexpr float kRunUp = 6.0f;          // units of run-up a stop on a spot needs
constexpr double kBackOff = 0.5;        // seconds of backing off for a new run-up
constexpr float kAtBin = 4.0f;          // units from a bin that count as at it
constexpr double kBinPatience = 1.5;    // seconds at a bin before trying again
constexpr double kBinRetreat = 1.5;     // seconds of sailing away from it
constexpr float kBoosterReach = 30.0f;  // units to a booster pick-up worth the trip
constexpr float kOnPickup = 1.2f;       // units from a pick-up's centre (its trigger: 2)
constexpr double kPopupSettle = 0.35;   // seconds for an offer popup to grow in
constexpr double kNoPopup = 1.0;        // seconds at rest on a pick-up without its popup
constexpr double kStaleButton = 1.0;    // seconds on a spot whose pay button stays off
constexpr double kStepOff = 1.5;        // seconds of sailing off such a spot
constexpr double kVideoWait = 3.0;      // seconds a pressed spin waits for its video
constexpr float kPrizeNear = 15.0f;     // units to a prize still taken with a full hold

constexpr int kDroneWork = 60;         // pieces left in its area that keep a drone busy 60 s
constexpr double kDroneRetry = 120.0;  // seconds before a rental given up on is tried again
constexpr double kDronePressed = 5.0;  // seconds after a press before the pad is tried again

const char* kGoalNames[] = {"idle", "collect", "sell",    "unload", "upgrade",
                            "pay",  "travel",  "booster", "drone",  "prize"};

bool Unloading(const game::TrashController* hold) {
  return hold->_inEmptyTrash || hold->cashForEachTrash > 0 || hold->pendingRewards() > 0;
}

bool Full(const game::TrashController* hold) {
  return hold->pushMode() || hold->trashCounter >= hold->trashCanSize;
}

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

std::string Clock(double seconds) {
  const long long s = static_cast<long long>(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  return buf;
}

int CurrentMap() {
  return game::MapData::mapId;
}

}  // namespace

Autopilot::Autopilot(Trace* trace, std::ostream* out, bool videos)
    : trace_(trace), out_(out), videos_(videos), miniGames_(videos) {
  started_ = engine::Time::timeAsDouble();
  nextReport_ = started_ + kReportEvery;
  sold_ = game::TrashController::OnSell.Connect([this](game::Collectible*) { ++piecesSold_; });
  opened_ = game::AreaController::OnAreaUnlock.Connect([this](int) { ++areasOpened_; });
  cleared_ = game::Progress::OnAreaCleared.Connect([this](int) { ++areasCleared_; });
  travelled_ = game::MapManager::OnChangeLevel.Connect([this](int) { ++travels_; });
  upCap_ = game::UpgradeManager::OnUpgradeCollector.Connect([this] { ++upgrades_; });
  upSpeed_ = game::UpgradeManager::OnUpgradeShip.Connect([this] { ++upgrades_; });
  // Every start counts, also when a press on overlapping popups starts another booster
  // than the one meant.
  boosted_ = game::BoosterBase::OnBoosterStarted.Connect([this](int) { ++boostersTaken_; });
  spun_ = game::WheelOfFortune::OnSpinStarted.Connect([this](int) { ++wheelSpins_; });
  chestOpened_ = game::Chest::OnEmptied.Connect([this](game::Chest*, int) { ++chestsOpened_; });
  claimed_ = game::QuestInfo::OnClaimed.Connect(
      [this](int32_t, int32_t, game::CurrencyType) { ++questsClaimed_; });
  rented_ = game::Rent::OnRent.Connect([this] { ++dronesRented_; });
}

Autopilot::~Autopilot() {
  stick_.Release();
}

const char* Autopilot::goalName() const {
  return kGoalNames[static_cast<int>(goal_)];
}

void Autopilot::SetGoal(Goal g) {
  if (g == goal_) return;
  // TT_AUTOPILOT_DEBUG=1 in the environment prints every change of mind.
  if (std::getenv("TT_AUTOPILOT_DEBUG"))
    std::fprintf(stderr, "%.2f goal %s -> %s\n", engine::Time::timeAsDouble(), goalName(),
                 kGoalNames[static_cast<int>(g)]);
  goal_ = g;
  goalSince_ = engine::Time::timeAsDouble();
  planAt_ = -1.0;
  detourUntil_ = -1.0;
  lastPosAt_ = goalSince_;
}

namespace {
// The current level's areas as the player sees them: clean and open.
std::pair<int, int> AreaCounts() {
  int cleared = 0, open = 0;
  for (game::SpawnManager* s : engine::FindObjectsOfType<game::SpawnManager>(true)) {
    if (!s->gameObject()->activeInHierarchy()) continue;
    ++open;
    cleared += s->isClear;
  }
  return {cleared, open};
}

// What the progress lines and the summary say about a Summary(), in the same words:
// first where the game stands, then what the autopilot did since it took over.
std::string Counts(const nlohmann::json& s) {
  const nlohmann::json& areas = s["levelAreas"];
  const nlohmann::json& ranks = s["ranks"];
  char buf[384];
  std::snprintf(buf, sizeof buf,
                "map %d, areas open %d clean %d, cash %d, coins %d, ranks ship %d speed %d "
                "size %d; this run: areas opened %d cleared %d, maps travelled %d, pieces sold "
                "%lld in %d sales, upgrades %d, boosters %d, drones %d, quests claimed %d, "
                "wheel spins %d, chests %d",
                s["mapId"].get<int>(), areas["open"].get<int>(), areas["cleared"].get<int>(),
                s["cash"].get<int>(), s["coins"].get<int>(), ranks["ship"].get<int>(),
                ranks["speed"].get<int>(), ranks["size"].get<int>(), s["areasOpened"].get<int>(),
                s["areasCleared"].get<int>(), s["travels"].get<int>(),
                s["piecesSold"].get<long long>(), s["sales"].get<int>(), s["upgrades"].get<int>(),
                s["boostersTaken"].get<int>(), s["dronesRented"].get<int>(),
                s["questsClaimed"].get<int>(), s["wheelSpins"].get<int>(),
                s["chestsOpened"].get<int>());
  std::string line = buf;
  if (s.contains("miniGames")) line += ", mini-games " + std::to_string(s["miniGames"].get<int>());
  return line;
}
}  // namespace

std::string Autopilot::ProgressLine() const {
  const nlohmann::json s = Summary();
  return "autoplay " + Clock(s["seconds"].get<double>()) + "  " + Counts(s);
}

nlohmann::json Autopilot::Summary() const {
  game::CurrencyManager* money = game::CurrencyManager::Registered();
  const auto [cleared, open] = AreaCounts();
  return {{"seconds", engine::Time::timeAsDouble() - started_},
          {"mapId", CurrentMap()},
          {"levelAreas", {{"cleared", cleared}, {"open", open}}},
          {"unlockedMapId", game::MapData::unlockedMapId},
          {"cleared", game::MapData::area_cleared_bitmask},
          {"unlocked", game::MapData::area_unlocked_bitmask},
          {"areasCleared", areasCleared_},
          {"areasOpened", areasOpened_},
          {"travels", travels_},
          {"sales", sales_},
          {"piecesSold", piecesSold_},
          {"upgrades", upgrades_},
          {"boostersTaken", boostersTaken_},
          {"wheelSpins", wheelSpins_},
          {"chestsOpened", chestsOpened_},
          {"questsClaimed", questsClaimed_},
          {"dronesRented", dronesRented_},
          {"miniGames", miniGames_.played()},
          {"cash", money ? money->Balance() : 0},
          {"coins", money ? money->BalanceCoin() : 0},
          {"ranks",
           {{"ship", game::PlayerShip::shipRank},
            {"speed", game::PlayerShip::shipSpeedRank},
            {"size", game::PlayerShip::shipSizeRank}}}};
}

void Autopilot::Report() {
  const std::string line = ProgressLine();
  if (out_) *out_ << line << std::endl;
  if (trace_) {
    nlohmann::json e = Summary();
    e["event"] = "autoplay";
    e["goal"] = goalName();
    trace_->Write(e);
  }
}

void Autopilot::Finish() {
  stick_.Release();
  const nlohmann::json s = Summary();
  if (out_)
    *out_ << "autoplay summary: " << Clock(s["seconds"].get<double>()) << " simulated, "
          << Counts(s) << std::endl;
  if (trace_) {
    nlohmann::json e = s;
    e["event"] = "autoplay_summary";
    trace_->Write(e);
  }
}

bool Autopilot::Tap(GameObject* widget) {
  auto* rt = widget ? dynamic_cast<engine::RectTransform*>(widget->transform()) : nullptr;
  if (!rt || !widget->activeInHierarchy()) return false;
  stick_.Release();
  if (!TapWidget(rt)) return false;
  waitFrames_ = 4;  // the press lands next frame, the release and click the one after
  return true;
}

bool Autopilot::PressPlay() {
  game::GameManager* gm = game::GameManager::Registered();
  if (!gm || gm->CurrentGameState() != game::GameState::MAIN_MENU) return false;
  GameObject* play = engine::FindUIObject("GameCanvas/MainMenu/PlayButton");
  if (!Tap(play)) return false;
  waitFrames_ = kAfterPlayFrames;  // the menu fades out over the sea first
  return true;
}

void Autopilot::Look() {
  const double now = engine::Time::timeAsDouble();
  if (view_.at >= 0 && now - view_.at < kLookEvery && view_.ship && view_.mapId == CurrentMap())
    return;
  view_ = View{};
  view_.at = now;
  view_.mapId = CurrentMap();
  view_.ship = engine::FindObjectOfType<game::PlayerShip>();
  view_.areas = engine::FindObjectOfType<game::AreaController>(true);
  view_.mapScreen = engine::FindObjectOfType<game::MapManager>(true);
  for (game::AreaUnlocker* z : engine::FindObjectsOfType<game::AreaUnlocker>())
    view_.zones.push_back(z);
  for (game::SpawnManager* s : engine::FindObjectsOfType<game::SpawnManager>())
    view_.spawners.push_back(s);
  view_.bins = TaggedPositions(game::Tags::TrashBin);
  view_.capacitySpots = TaggedPositions(game::Tags::PickerUpgrade);
  view_.speedSpots = TaggedPositions(game::Tags::SpeedUpgrade);
  view_.mapSpots = TaggedPositions(game::Tags::Map);
  view_.pad = engine::FindObjectOfType<game::DroneZone>();
}

void Autopilot::Step() {
  const double now = engine::Time::timeAsDouble();
  if (now + 1e-9 >= nextReport_) {
    Report();
    nextReport_ += kReportEvery;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (PressPlay()) return;
  game::GameManager* gm = game::GameManager::Registered();
  if (!gm || gm->CurrentGameState() != game::GameState::PLAY) {
    stick_.Release();
    return;
  }
  if (miniGames_.Step(stick_, view_.ship.get())) return;
  Look();
  game::PlayerShip* ship = view_.ship.get();
  game::UpgradeManager* um = game::UpgradeManager::Registered();
  game::TrashController* hold = um ? um->trashController.get() : nullptr;
  if (!ship || !hold) {
    stick_.Release();
    return;
  }
  const bool unloading = Unloading(hold);
  if (unloading && !wasUnloading_) ++sales_;
  wasUnloading_ = unloading;
  if (ClaimQuests()) return;
  SetGoal(Choose(hold));
  Act(ship, hold);
}

bool Autopilot::ClaimQuests() {
  game::DailyQuestPanel* panel = QuestPanel();
  if (!panel) return false;
  auto claimable = [panel]() -> game::QuestInfo* {
    for (const auto& ref : panel->questInfos)
      if (game::QuestInfo* q = ref.get(); q && q->claimable()) return q;
    return nullptr;
  };
  const bool shown = panel->gameObject()->activeInHierarchy();
  if (shown) {
    stick_.Release();
    game::QuestInfo* q = claimable();
    GameObject* target = q ? q->ClaimButton->gameObject()
                           : engine::FindUIObject("GameCanvas/HUD/DailyQuestPanel/CloseButton");
    // A panel it cannot close is left to the player.
    return Tap(target);
  }
  const double now = engine::Time::timeAsDouble();
  if (now < nextQuestLook_) return false;
  nextQuestLook_ = now + kQuestLookEvery;
  if (!claimable() || !panel->DailyQuestButton) return false;
  // Not over an upgrade's panel: that panel would cover the quest panel's close button,
  // and the quest panel the upgrade's button.
  if (game::UpgradeManager* um = game::UpgradeManager::Registered())
    for (GameObject* up : {um->pickerUI.get(), um->speedUI.get()})
      if (up && up->activeInHierarchy()) return false;
  return Tap(panel->DailyQuestButton->gameObject());
}

bool Autopilot::WantsTravel() const {
  const int map = CurrentMap();
  if (game::MapData::unlockedMapId <= map || map >= 3) return false;
  if (engine::Time::timeAsDouble() < travelRetryAt_) return false;
  if (map >= 0) return true;
  // The tutorial sea is played to its end first.
  game::AreaController* ac = view_.areas.get();
  if (!ac) return true;
  for (const auto& a : ac->areas)
    if (a && !a->activeSelf()) return false;
  return true;
}

Autopilot::Target Autopilot::PayZone() const {
  game::CurrencyManager* money = game::CurrencyManager::Registered();
  game::AreaController* ac = view_.areas.get();
  if (!money || !ac) return {};
  for (const auto& ref : view_.zones) {
    game::AreaUnlocker* z = ref.get();
    if (!z || !z->gameObject()->activeInHierarchy() || !z->usable()) continue;
    const int j = z->areaNumber - 2;
    if (j < 0 || static_cast<std::size_t>(j) >= ac->areaPrices.size() ||
        static_cast<std::size_t>(j) >= ac->paidAmounts().size())
      continue;
    const int rest = ac->areaPrices[static_cast<std::size_t>(j)] -
                     ac->paidAmounts()[static_cast<std::size_t>(j)];
    // A fully paid area opens on the next payment call, with or without cash.
    if (rest <= 0 || money->Balance() >= std::min(rest, kPayAtLeast))
      return {true, z->transform()->position()};
  }
  return {};
}

int Autopilot::AffordableUpgrade() const {
  game::UpgradeManager* um = game::UpgradeManager::Registered();
  game::CurrencyManager* money = game::CurrencyManager::Registered();
  if (!um || !money) return 0;
  auto price = [](const std::vector<int32_t>& prices, int rank) {
    return rank >= 0 && static_cast<std::size_t>(rank) < prices.size()
               ? prices[static_cast<std::size_t>(rank)]
               : std::numeric_limits<int32_t>::max();
  };
  const int sizeRank = game::PlayerShip::shipSizeRank;
  const int speedRank = game::PlayerShip::shipSpeedRank;
  const int32_t capPrice = um->CollectorFullyUpgraded() || game::UpgradeManager::Locked(sizeRank)
                               ? std::numeric_limits<int32_t>::max()
                               : price(um->collectorSizePrices, sizeRank);
  const int32_t speedPrice = um->SpeedFullyUpgraded() || game::UpgradeManager::Locked(speedRank)
                                 ? std::numeric_limits<int32_t>::max()
                                 : price(um->shipSpeedPrices, speedRank);
  const bool cap = capPrice <= money->Balance() && !view_.capacitySpots.empty();
  const bool speed = speedPrice <= money->Balance() && !view_.speedSpots.empty();
  if (cap && (!speed || capPrice <= speedPrice)) return 1;
  return speed ? 2 : 0;
}

Autopilot::Goal Autopilot::Choose(game::TrashController* hold) {
  const double now = engine::Time::timeAsDouble();
  if (Unloading(hold)) return Goal::Unload;
  if (goal_ == Goal::Unload && unloadQuietSince_ >= 0 && now - unloadQuietSince_ < kUnloadSettle)
    return Goal::Unload;
  // A trip that goes nowhere is given up and chosen afresh.
  const bool stale = goal_ != Goal::Collect && goal_ != Goal::Unload && now - goalSince_ > kGiveUp;
  if (stale && goal_ == Goal::Travel) travelRetryAt_ = now + kTravelRetry;
  // A pick-up is short-lived: it goes before a sale or a trip.
  if (stale && goal_ == Goal::Booster) passed_ = booster_;
  if (passed_ && !passed_->offered()) passed_ = nullptr;
  if (game::BoosterBase* b = BoosterToTake(view_.ship.get())) {
    if (b != booster_.get()) {
      booster_ = b;
      popupSince_ = onPickupSince_ = -1.0;
    }
    return Goal::Booster;
  }
  booster_ = nullptr;
  if (stale && goal_ == Goal::Prize) {
    if (chest_)
      chestsPassed_.push_back(chest_);
    else
      wheelDoneMap_ = CurrentMap();
  }
  // A prize needs no room in the hold: one under way goes on when the hold fills.
  if (WantsPrize(Full(hold) && goal_ == Goal::Prize ? kPrizeNear
                 : Full(hold)                       ? -1.0f
                                                    : kPrizeReach))
    return Goal::Prize;
  if (Full(hold)) return Goal::Sell;
  if (goal_ == Goal::Sell && !stale && hold->trashCounter > 0) return Goal::Sell;
  if (stale && goal_ == Goal::Drone) droneRetryAt_ = now + kDroneRetry;
  if (now >= droneRetryAt_ && DroneButton()) {
    if (goal_ != Goal::Drone) popupSince_ = onPickupSince_ = -1.0;
    return Goal::Drone;
  }
  if (goal_ == Goal::Travel && !stale && WantsTravel()) return Goal::Travel;
  if (WantsTravel()) {
    travelTarget_ = CurrentMap() + 1;
    return Goal::Travel;
  }
  if (!(stale && goal_ == Goal::Pay) && PayZone().valid) return Goal::Pay;
  if (goal_ == Goal::Upgrade && !stale && upgradeKind_ != 0 && AffordableUpgrade() != 0)
    return Goal::Upgrade;
  if (!(stale && goal_ == Goal::Upgrade)) {
    upgradeKind_ = AffordableUpgrade();
    if (upgradeKind_ != 0) return Goal::Upgrade;
  }
  return Goal::Collect;
}

Autopilot::Target Autopilot::PlanCollect(game::PlayerShip* ship) {
  const Vector3 boat = Flat(ship->transform()->position());
  const double now = engine::Time::timeAsDouble();
  // The area being cleared: the newest open one that is not clean yet; with every
  // open area clean, trash anywhere still pays.
  std::vector<game::SpawnManager*> open;
  for (const auto& ref : view_.spawners)
    if (game::SpawnManager* s = ref.get(); s && s->gameObject()->activeInHierarchy())
      open.push_back(s);
  game::SpawnManager* clearing = nullptr;
  for (game::SpawnManager* s : open)
    if (!s->isClear && (!clearing || s->areaNumber > clearing->areaNumber)) clearing = s;
  // Density by cells; the target is the piece with the most trash around it for the
  // way there (pieces right under the bow are being taken already).
  auto cellOf = [](const Vector3& p) {
    return (static_cast<long long>(std::floor(p.x / kCell)) << 32) ^
           (static_cast<long long>(std::floor(p.z / kCell)) & 0xffffffffLL);
  };
  std::vector<Vector3> pieces;
  std::unordered_map<long long, int> density;
  for (game::SpawnManager* s : open) {
    if (clearing && s != clearing) continue;
    engine::Transform* t = s->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* go = t->GetChild(i)->gameObject();
      if (!go->activeInHierarchy()) continue;
      auto* c = go->GetComponent<game::Collectible>();
      if (!c || c->trashed()) continue;
      const Vector3 p = Flat(go->transform()->position());
      if (now < avoidUntil_ && (p - avoid_).magnitude() < kCell) continue;
      pieces.push_back(p);
      ++density[cellOf(p)];
    }
  }
  Target best;
  float bestScore = -1.0f;
  for (const Vector3& p : pieces) {
    const float d = (p - boat).magnitude();
    if (d < kArrive) continue;
    const float score = static_cast<float>(density[cellOf(p)]) / (6.0f + d);
    if (score > bestScore) bestScore = score, best = {true, p};
  }
  if (!best.valid && !pieces.empty()) best = {true, pieces.front()};
  return best;
}

bool Autopilot::SteerTo(game::PlayerShip* ship, const Vector3& at, float radius) {
  const double now = engine::Time::timeAsDouble();
  const Vector3 here = Flat(ship->transform()->position());
  Vector3 to = Flat(at) - here;
  if (to.magnitude() <= radius) {
    stick_.Release();
    lastPos_ = here;
    lastPosAt_ = now;
    return true;
  }
  // Progress check: a boat held against a barrier or the bank moves sideways a while.
  if (now - lastPosAt_ >= kStuckWindow) {
    if (stick_.held() && (here - lastPos_).magnitude() < kStuckDistance && now >= detourUntil_) {
      // Lift the thumb too: a drag that began on a widget fading away is not the stick's.
      stick_.Release();
      detourUntil_ = now + kDetour;
      detourSide_ = -detourSide_;
      if (goal_ == Goal::Collect) {
        avoid_ = Flat(at);
        avoidUntil_ = now + 20.0;
        planAt_ = -1.0;
      }
    }
    lastPos_ = here;
    lastPosAt_ = now;
  }
  if (now < detourUntil_)
    to =
        Vector3(to.z * static_cast<float>(detourSide_), 0, -to.x * static_cast<float>(detourSide_));
  stick_.Hold(ScreenDirectionFor(to.x, to.z));
  return false;
}

bool Autopilot::StopAt(game::PlayerShip* ship, const Vector3& at, float radius) {
  // Any stick input sets the full speed, and a released boat coasts speed / drag units:
  // so the stick is let go that far before the spot, and a boat that came to rest
  // beside it backs off for a new run-up.
  const double now = engine::Time::timeAsDouble();
  const Vector3 here = Flat(ship->transform()->position());
  const Vector3 to = Flat(at) - here;
  const float d = to.magnitude();
  auto* rb = ship->GetComponent<engine::Rigidbody>();
  const float speed = rb ? Flat(rb->velocity()).magnitude() : 0.0f;
  const float drag = rb && rb->drag() > 0.1f ? rb->drag() : 1.5f;
  if (now < backOffUntil_) {
    stick_.Hold(ScreenDirectionFor(-to.x, -to.z));
    return false;
  }
  if (stick_.held()) {
    if (d <= speed / drag + 0.2f || d <= radius * 0.5f) {
      stick_.Release();
      return false;
    }
    return SteerTo(ship, at, 0.0f);
  }
  if (speed > kAtRest) return false;  // coasting in
  if (d <= radius) return true;
  if (d < kRunUp) {
    backOffUntil_ = now + kBackOff;
    return false;
  }
  SteerTo(ship, at, 0.0f);
  return false;
}

void Autopilot::Act(game::PlayerShip* ship, game::TrashController* hold) {
  switch (goal_) {
    case Goal::Idle:
      stick_.Release();
      return;
    case Goal::Unload:
      WaitForUnload(hold);
      return;
    case Goal::Sell:
      SellAtBin(ship);
      return;
    case Goal::Pay:
      PayAtZone(ship);
      return;
    case Goal::Upgrade:
      BuyUpgrade(ship);
      return;
    case Goal::Travel:
      TravelToMap(ship);
      return;
    case Goal::Collect:
      CollectTrash(ship, hold);
      return;
    case Goal::Booster:
      TakeBooster(ship);
      return;
    case Goal::Drone:
      RentDrone(ship);
      return;
    case Goal::Prize:
      TakePrize(ship);
      return;
  }
}

void Autopilot::WaitForUnload(game::TrashController* hold) {
  stick_.Release();
  if (Unloading(hold))
    unloadQuietSince_ = -1.0;
  else if (unloadQuietSince_ < 0)
    unloadQuietSince_ = engine::Time::timeAsDouble();
}

void Autopilot::SellAtBin(game::PlayerShip* ship) {
  const double now = engine::Time::timeAsDouble();
  const Vector3 boat = ship->transform()->position();
  Vector3 at;
  if (!Nearest(view_.bins, boat, at)) {
    stick_.Release();
    return;
  }
  // Entering the bin's zone starts the unloading. A boat that filled up inside the
  // zone has to leave it and come in again.
  const float d = Flat(at - boat).magnitude();
  if (now < binRetreatUntil_) {
    const Vector3 away = Flat(boat - at);
    stick_.Hold(ScreenDirectionFor(away.x, away.z));
    return;
  }
  if (d > kAtBin) {
    nearBinSince_ = -1.0;
  } else if (nearBinSince_ < 0) {
    nearBinSince_ = now;
  } else if (now - nearBinSince_ > kBinPatience) {
    binRetreatUntil_ = now + kBinRetreat;
    nearBinSince_ = -1.0;
    return;
  }
  SteerTo(ship, at, 0.8f);
}

void Autopilot::PayAtZone(game::PlayerShip* ship) {
  const Target zone = PayZone();
  if (!zone.valid) {
    stick_.Release();
    return;
  }
  StopAt(ship, zone.at, kStation);
}

void Autopilot::BuyUpgrade(game::PlayerShip* ship) {
  const Vector3 boat = ship->transform()->position();
  game::UpgradeManager* um = game::UpgradeManager::Registered();
  const bool capacity = upgradeKind_ == 1;
  Vector3 spot;
  if (!um || !Nearest(capacity ? view_.capacitySpots : view_.speedSpots, boat, spot)) {
    stick_.Release();
    return;
  }
  StopAt(ship, spot, kStation);
  GameObject* panel = capacity ? um->pickerUI.get() : um->speedUI.get();
  engine::Selectable* button = capacity ? static_cast<engine::Selectable*>(um->sizeButton.get())
                                        : static_cast<engine::Selectable*>(um->speedButton.get());
  if (!panel || !panel->activeInHierarchy() || !button) {
    staleButtonSince_ = -1.0;
    return;
  }
  if (button->interactable()) {
    staleButtonSince_ = -1.0;
    Tap(button->gameObject());
    return;
  }
  // The panel priced its button when it opened: cash that came in since (a quest's
  // reward, say) leaves it off until the boat leaves the spot and comes in again.
  const double now = engine::Time::timeAsDouble();
  if (staleButtonSince_ < 0) {
    staleButtonSince_ = now;
  } else if (now - staleButtonSince_ > kStaleButton) {
    backOffUntil_ = now + kStepOff;
    staleButtonSince_ = -1.0;
  }
}

void Autopilot::TravelToMap(game::PlayerShip* ship) {
  const double now = engine::Time::timeAsDouble();
  const Vector3 boat = ship->transform()->position();
  game::MapManager* mm = view_.mapScreen.get();
  Vector3 spot;
  if (!mm || !Nearest(view_.mapSpots, boat, spot)) {
    stick_.Release();  // the spot shows with its area; the next look finds it
    return;
  }
  StopAt(ship, spot, kStation);
  if (!mm->mapUI || !mm->mapUI->activeInHierarchy()) return;
  const int target = travelTarget_;
  if (target < 0 || target >= game::MapManager::kMaps) return;
  GameObject* button = mm->travelButtons[static_cast<std::size_t>(target)].get();
  if (button && button->activeInHierarchy()) {
    Tap(button);
  } else if (now - goalSince_ > 5.0) {
    // The map waits for its refresh (or is closed): play on here a while.
    travelRetryAt_ = now + kTravelRetry;
  }
}

GameObject* Autopilot::BoosterButton(const game::BoosterBase* b) const {
  if (b->Entry() == 0) return b->freeButton.get();
  game::CurrencyManager* money = game::CurrencyManager::Registered();
  if (money && money->BalanceCoin() >= kBoosterCoins) return b->coinButton.get();
  return videos_ ? b->adButton.get() : nullptr;
}

game::BoosterBase* Autopilot::BoosterToTake(game::PlayerShip* ship) const {
  if (!ship) return nullptr;
  const Vector3 boat = ship->transform()->position();
  std::vector<game::BoosterBase*> worth;
  std::vector<Vector3> places;
  for (game::BoosterBase* b : OfferedBoosters()) {
    if (b == passed_.get() || !BoosterButton(b)) continue;
    const Vector3 at = b->transform()->position();
    if (Flat(at - boat).magnitude() > kBoosterReach) continue;
    worth.push_back(b);
    places.push_back(at);
  }
  Vector3 nearest;
  if (!Nearest(places, boat, nearest)) return nullptr;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places[i] == nearest) return worth[i];
  return nullptr;
}

void Autopilot::TakeBooster(game::PlayerShip* ship) {
  game::BoosterBase* b = booster_.get();
  if (!b || !b->offered()) {
    stick_.Release();
    return;
  }
  // The popup opens while the boat is in the pick-up's trigger and closes when it
  // leaves: the boat comes to rest on the pick-up before pressing.
  if (RestOnPopupSpot(ship, b->transform()->position(), b->popupCanvas.get()) != Spot::Ready)
    return;
  GameObject* button = BoosterButton(b);
  auto* selectable = button ? button->GetComponent<engine::Selectable>() : nullptr;
  if (button && button->activeInHierarchy() && (!selectable || selectable->interactable()) &&
      Tap(button)) {
    passed_ = b;
  }
}

Autopilot::Spot Autopilot::RestOnPopupSpot(game::PlayerShip* ship, Vector3 at, GameObject* popup) {
  const double now = engine::Time::timeAsDouble();
  const bool there = StopAt(ship, at, kOnPickup);
  const bool open = popup && popup->activeInHierarchy();
  if (!open)
    popupSince_ = -1.0;
  else if (popupSince_ < 0)
    popupSince_ = now;
  if (!there) {
    onPickupSince_ = -1.0;
    return Spot::Away;
  }
  if (onPickupSince_ < 0) onPickupSince_ = now;
  if (open) return now - popupSince_ < kPopupSettle ? Spot::Waiting : Spot::Ready;
  // The boat was on the spot before its trigger came on: out and in again.
  if (now - onPickupSince_ > kNoPopup) {
    backOffUntil_ = now + kBackOff;
    onPickupSince_ = -1.0;
  }
  return Spot::Waiting;
}

GameObject* Autopilot::DroneButton() const {
  game::DroneZone* pad = view_.pad.get();
  game::Rent* rent = pad ? pad->droneRental.get() : nullptr;
  game::Drone* drone = pad ? pad->_drone.get() : nullptr;
  if (!rent || !drone || rent->droneActive || pad->flying || pad->areas.empty()) return nullptr;
  const engine::Transform* area = pad->areas[static_cast<std::size_t>(pad->AreaIndex())].get();
  const game::SpawnManager* work = area ? area->GetComponent<game::SpawnManager>() : nullptr;
  if (!work || work->isClear || work->currentTrashOnThisArea < kDroneWork) return nullptr;
  GameObject* popup = pad->popupCanvas.get();
  if (!popup) return nullptr;
  if (rent->CanAfford()) {
    engine::Transform* coin = popup->transform()->Find("CoinButton");
    return coin ? coin->gameObject() : nullptr;
  }
  engine::Transform* ad = videos_ ? popup->transform()->Find("AdButton") : nullptr;
  return ad ? ad->gameObject() : nullptr;
}

void Autopilot::RentDrone(game::PlayerShip* ship) {
  const double now = engine::Time::timeAsDouble();
  game::DroneZone* pad = view_.pad.get();
  GameObject* button = DroneButton();
  if (!pad || !button) {
    stick_.Release();
    return;
  }
  // As at a booster pick-up: the popup opens while the boat is on the pad. One press:
  // the popup fades out while a video plays or the rental starts.
  if (RestOnPopupSpot(ship, pad->transform()->position(), pad->popupCanvas.get()) == Spot::Ready &&
      Tap(button))
    droneRetryAt_ = now + kDronePressed;
}

void Autopilot::CollectTrash(game::PlayerShip* ship, game::TrashController* hold) {
  const double now = engine::Time::timeAsDouble();
  const Vector3 boat = ship->transform()->position();
  if (planAt_ < 0 || now - planAt_ >= kReplanEvery || !collect_.valid ||
      Flat(boat - collect_.at).magnitude() <= kArrive) {
    collect_ = PlanCollect(ship);
    planAt_ = now;
  }
  if (!collect_.valid) {
    // Nothing left to take here: sell what the hold has, else wait for new trash.
    if (hold->trashCounter > 0) {
      SetGoal(Goal::Sell);
      SellAtBin(ship);
    } else {
      stick_.Release();
    }
    return;
  }
  SteerTo(ship, collect_.at, 1.0f);
}

bool Autopilot::WantsPrize(float reach) const {
  game::PlayerShip* ship = view_.ship.get();
  if (!videos_ || !ship) return false;
  const Vector3 boat = ship->transform()->position();
  auto within = [&](const Vector3& at) { return Flat(at - boat).magnitude() <= reach; };
  // A visit of a map ends when the autopilot leaves it: the next visit spins again.
  Vector3 spot;
  if (wheelDoneMap_ != CurrentMap() && Nearest(WheelSpotPositions(), boat, spot) && within(spot))
    return true;
  for (game::Chest* c : UnopenedChests()) {
    bool passed = false;
    for (const engine::Ref<game::Chest>& p : chestsPassed_) passed = passed || p.get() == c;
    if (!passed && within(c->transform()->position())) return true;
  }
  return false;
}

void Autopilot::TakePrize(game::PlayerShip* ship) {
  const double now = engine::Time::timeAsDouble();
  const Vector3 boat = ship->transform()->position();
  game::WheelOfFortune* wheel = WheelPanel();
  Vector3 spot;
  const bool wheelDue = wheelDoneMap_ != CurrentMap() &&
                        Nearest(WheelSpotPositions(), boat, spot) &&
                        Flat(spot - boat).magnitude() <= kPrizeReach;
  if (wheelDue && wheel) {
    chest_ = nullptr;
    // Rests on the spot: the panel opens after half a second there.
    if (!StopAt(ship, spot, kOnPickup)) return;
    GameObject* panel = wheel->gameObject();
    if (!panel->activeInHierarchy() || wheel->spinning()) return;
    if (spinsAtPress_ >= 0 && wheel->spins() > spinsAtPress_) {
      // Paid: this visit's spin is done; steering away closes the panel.
      wheelDoneMap_ = CurrentMap();
      spinsAtPress_ = -1;
      return;
    }
    engine::Button* spin = wheel->SpinButton.get();
    if (spin && spin->interactable() && now - pressedAt_ > kVideoWait) {
      spinsAtPress_ = wheel->spins();
      pressedAt_ = now;
      Tap(spin->gameObject());
    }
    return;
  }
  // The nearest chest within reach it has not tried.
  game::Chest* best = nullptr;
  float bestD = kPrizeReach;
  for (game::Chest* c : UnopenedChests()) {
    bool passed = false;
    for (const engine::Ref<game::Chest>& p : chestsPassed_) passed = passed || p.get() == c;
    const float d = Flat(c->transform()->position() - boat).magnitude();
    if (!passed && d <= bestD) {
      best = c;
      bestD = d;
    }
  }
  if (best != chest_.get()) {
    chest_ = best;
    popupSince_ = -1.0;
  }
  if (!best) {
    stick_.Release();
    return;
  }
  if (!StopAt(ship, best->transform()->position(), kOnPickup)) return;
  GameObject* popup = best->popupCanvas.get();
  if (!popup || !popup->activeInHierarchy()) {
    popupSince_ = -1.0;
    return;
  }
  if (popupSince_ < 0) popupSince_ = now;
  if (now - popupSince_ < kPopupSettle) return;
  engine::Transform* open = popup->transform()->Find("OpenButton");
  if (open && Tap(open->gameObject())) chestsPassed_.push_back(best);
}

}  // namespace app
