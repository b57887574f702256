/*
 * Builds the boosters' side of the game: the pick-ups with their models and offers, the sell can,
 * the row of countdown dials and the "not enough coins" notices. BuildTimers comes first, because
 * BuildBoosters takes the TimerUI it returns and hands it to the manager. Both read the same
 * tuning file, one for the length of a run and the other for the speed multiplier. Pick-ups,
 * popups, dials and notices are all left hidden or switched off here, and the game components
 * wired to them hold the references needed to show them.
 */
#include "content/Boosters.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "content/Layers.h"
#include "content/Popups.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/boosters/BoosterManager.h"
#include "game/boosters/BoosterUI.h"
#include "game/boosters/Boosters.h"
#include "game/boosters/TimerUI.h"
#include "game/core/Tags.h"
#include "game/util/Popup.h"
#include "game/util/WorldButtons.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {
constexpr const char* kAsset = "Boosters";  // assets/resources/Boosters.json
constexpr float kPickupRadius = 2.0f;       // units of the pick-up's trigger
constexpr float kCanSize = 3.0f;            // units, the side of the sell can's trigger
constexpr float kPopupHeight = 4.5f;        // units above the pick-up

// What a designer tunes, with the defaults used when the file lacks a value.
struct BoosterTuning {
  float timerSeconds = 30.0f;  // a booster's run
  float speedBoost = 1.5f;     // speed multiplier of the speed booster
};

// Each value falls back on its own, so one bad entry does not discard the other. Both public
// builders call this, so the file is read and checked twice.
BoosterTuning LoadTuning() {
  BoosterTuning t;
  nlohmann::json data;
  if (!Resources::LoadJson(kAsset, data) || !data.is_object()) {
    Debug::LogWarning(
        Format("{0}.json is missing or not an object; using the default boosters", kAsset));
    return t;
  }
  // A missing key keeps its default silently. Text, zero or a negative number keeps it with a
  // warning: "speedBoost": 0 leaves 1.5. There is no upper limit.
  auto read = [&](const char* key, float& out) {
    if (!data.contains(key)) return;
    const nlohmann::json& v = data[key];
    if (v.is_number() && v.get<double>() > 0.0) {
      out = v.get<float>();
      return;
    }
    // `out` is still untouched here, so the message shows the default that stays in use.
    Debug::LogWarning(
        Format("{0}.json: \"{1}\" must be a positive number; using {2}", kAsset, key, out));
  };
  read("timerSeconds", t.timerSeconds);
  read("speedBoost", t.speedBoost);
  return t;
}

// Every pick-up floats on a white disc so it reads against the water.
GameObject* ModelRoot(Transform* pickup) {
  GameObject* model = GameObject::Create("Model", pickup);
  // One disc material, made on first use and shared by all pick-ups; the models below keep their
  // colours the same way.
  static const auto disc = Flat(Color(1, 1, 1, 0.9f));
  Shape("Disc", model->transform(), MeshKind::Cylinder, {0, 0.05f, 0}, {3.2f, 0.05f, 3.2f}, disc);
  return model;
}

// A lightning bolt lying flat: three slanted bars in a zigzag.
void SpeedModel(Transform* model) {
  static const auto yellow = Flat(Color(1.0f, 0.85f, 0.1f, 1));
  Shape("BoltTop", model, MeshKind::Box, {0.35f, 0.5f, 0.75f}, {0.45f, 0.3f, 1.3f}, yellow,
        {0, -25, 0});
  Shape("BoltMiddle", model, MeshKind::Box, {0, 0.5f, 0}, {1.2f, 0.3f, 0.4f}, yellow, {0, -20, 0});
  Shape("BoltBottom", model, MeshKind::Box, {-0.35f, 0.5f, -0.75f}, {0.45f, 0.3f, 1.3f}, yellow,
        {0, -25, 0});
}

// A wide, low bin with a rim: the hold that takes everything.
void HoldModel(Transform* model) {
  static const auto teal = Flat(Color(0.15f, 0.7f, 0.65f, 1));
  static const auto rim = Flat(Color(0.1f, 0.45f, 0.45f, 1));
  Shape("Bin", model, MeshKind::Cylinder, {0, 0.45f, 0}, {2.3f, 0.4f, 2.3f}, teal);
  Shape("Rim", model, MeshKind::Cylinder, {0, 0.85f, 0}, {2.6f, 0.06f, 2.6f}, rim);
  // A dark disc whose top lies a little above the rim's, so that from above the bin looks hollow.
  Shape("Inside", model, MeshKind::Cylinder, {0, 0.88f, 0}, {1.9f, 0.05f, 1.9f},
        Flat(Color(0.05f, 0.2f, 0.2f, 1)));
}

// A red sell can on wheels.
void SellModel(Transform* model) {
  static const auto red = Flat(Color(0.9f, 0.2f, 0.2f, 1));
  static const auto green = Flat(Color(0.3f, 0.8f, 0.35f, 1));
  static const auto dark = Flat(Color(0.15f, 0.15f, 0.15f, 1));
  // Must stay the first part: BuildSellCan resizes the can's body by taking child 0.
  Shape("Can", model, MeshKind::Box, {0, 0.7f, 0}, {1.4f, 0.9f, 1.0f}, red);
  Shape("Lid", model, MeshKind::Box, {0, 1.2f, 0}, {1.5f, 0.12f, 1.1f}, green);
  for (float x : {-0.55f, 0.55f})
    Shape("Wheel", model, MeshKind::Cylinder, {x, 0.3f, -0.55f}, {0.45f, 0.08f, 0.45f}, dark,
          {90, 0, 0});
}

// The sell can that drives out: a bin's trigger and look, hidden until the booster runs.
Transform* BuildSellCan(Transform* pickup) {
  // Hangs on the pick-up itself and not on its "Model" node, so the can may be shown while the
  // pick-up's own look is hidden.
  GameObject* can = GameObject::Create("GarbageCan", pickup);
  can->set_layer(kBin);
  can->set_tag(game::Tags::TrashBin);
  auto* box = can->AddComponent<BoxCollider>();
  box->set_size({kCanSize, 2, kCanSize});
  // A trigger, so the boat is detected but not blocked.
  box->set_isTrigger(true);
  SellModel(can->transform());
  // Replaces the body's scale of (1.4, 0.9, 1.0) with a larger one; the lid and wheels keep
  // theirs. SellModel has to run before anything else is parented to the can, or child 0 would be
  // another object.
  can->transform()->GetChild(0)->set_localScale({2.2f, 1.4f, 1.6f});
  GameObject* zone = GameObject::Create("GarbageZone", can->transform());
  zone->set_tag(game::Tags::GarbageZone);
  can->SetActive(false);
  return can->transform();
}

// The world-space offer: the countdown, then the free button or the coin and video
// buttons.
void BuildPopup(game::BoosterBase* b, const char* title, Color accent) {
  GameObject* panel = MakeWorldPopup(b->transform(), {560, 360}, kPopupHeight, accent);
  Label("Title", panel->transform(), Rect::At({0.5f, 1}, {0, -75}, {520, 80}), title, 52);
  b->_timerText =
      Label("Countdown", panel->transform(), Rect::At({0.5f, 1}, {0, -150}, {540, 70}), "", 40);
  // Narrower buttons than elsewhere: the free one shares the place of the other two.
  constexpr float kWidth = 200, kTextWidth = 140;
  // The free button spans x -100 to 100, the coin button -220 to -20 and the video button 20 to
  // 220. The free one overlaps both others, so it must not be shown together with them.
  Button* free = PopupButton("FreeButton", panel->transform(), 0, kGreen, nullptr, "FREE", 0,
                             kWidth, kTextWidth);
  Button* coin = PopupButton("CoinButton", panel->transform(), -120, Color(0.95f, 0.7f, 0.2f, 1),
                             "coin", "10", 25, kWidth, kTextWidth);
  Button* ad = PopupButton("AdButton", panel->transform(), 120, kViolet, "play", "AD", 25, kWidth,
                           kTextWidth);
  game::BoosterBase* booster = b;
  // The listeners keep a plain pointer to the booster, so the buttons must not outlive it; the
  // popup is built on the booster's own transform. The free and coin buttons make the same call.
  free->onClick.AddListener([booster] { booster->ActivateBooster(false); });
  coin->onClick.AddListener([booster] { booster->ActivateBooster(false); });
  ad->onClick.AddListener([booster] { booster->WatchAd(); });
  // The booster gets the button objects, to show or hide each, and for the coin button also the
  // Button component itself.
  b->freeButton = free->gameObject();
  b->coinButton = coin->gameObject();
  b->adButton = ad->gameObject();
  b->_coinButton = coin;
  b->popupCanvas = panel;
  panel->SetActive(false);
}

// Builds a pick-up that is still inert: its trigger is off and its model and popup are hidden. T
// must derive from game::BoosterBase, and `look` adds the parts that tell one pick-up from
// another.
template <typename T>
T* BuildPickup(const char* name, Transform* manager, int index, void (*look)(Transform*),
               const char* title, Color accent) {
  GameObject* root = GameObject::Create(name, manager);
  root->set_layer(kSpot);
  root->set_tag(game::Tags::Booster);
  auto* sphere = root->AddComponent<SphereCollider>();
  sphere->set_radius(kPickupRadius);
  sphere->set_isTrigger(true);
  // Off from the start, so the boat cannot set off a pick-up that has not appeared yet.
  sphere->set_enabled(false);
  auto* b = root->AddComponent<T>();
  // Has to match the booster's place in the manager's lists, which BuildBoosters fills in the
  // order 0, 1, 2.
  b->boosterIndex = index;
  GameObject* model = ModelRoot(root->transform());
  look(model->transform());
  model->SetActive(false);
  b->model = model;
  BuildPopup(b, title, accent);
  return b;
}

// `out` also chooses the kind of timer. With null it makes a BoosterTimer and returns it;
// otherwise it makes a DroneTimer, stores it in `*out` and returns null, so the caller must not
// use the result.
game::BoosterTimer* BuildTimer(const char* name, Transform* strip, float x, Color accent,
                               const char* caption, float seconds, game::Timer** out) {
  GameObject* root = MakeWidget(name, strip, Rect::At({0, 0.5f}, {x, 0}, {150, 150}));
  Transform* t = root->transform();
  Image* fill = MakeDial(t, "Icon", 118, accent);
  Text* number = Label("Text", t, Rect::At({0.5f, 0.5f}, {0, 8}, {140, 80}), "0", 56);
  Label("Caption", t, Rect::At({0.5f, 0.5f}, {0, -36}, {140, 40}), caption, 26);
  game::Timer* timer = nullptr;
  game::BoosterTimer* booster = nullptr;
  if (out) {
    timer = root->AddComponent<game::DroneTimer>();
    *out = timer;
  } else {
    booster = root->AddComponent<game::BoosterTimer>();
    timer = booster;
  }
  timer->timerText = number;
  timer->fillImage = fill;
  timer->givenTime = seconds;
  root->SetActive(false);
  return booster;
}
}  // namespace

game::TimerUI* BuildTimers(Transform* hud) {
  const BoosterTuning tuning = LoadTuning();
  // The dials are 150 wide with centres 170 apart (85, 255, 425, 595), which leaves 20 between
  // them and 10 at each end of the 680. A fifth would need a wider strip.
  GameObject* strip = MakeWidget("Timers", hud, Rect::At({0, 1}, {400, -410}, {680, 160}));
  auto* ui = strip->AddComponent<game::TimerUI>();
  Transform* t = strip->transform();
  ui->speedBoosterTimer = BuildTimer("SpeedTimer", t, 85, Color(1.0f, 0.75f, 0.1f, 1), "SPEED",
                                     tuning.timerSeconds, nullptr);
  ui->unlimitedCanTimer = BuildTimer("PickerTimer", t, 255, Color(0.15f, 0.7f, 0.65f, 1), "HOLD",
                                     tuning.timerSeconds, nullptr);
  ui->autoSellTimer = BuildTimer("SellTimer", t, 425, Color(0.9f, 0.25f, 0.25f, 1), "SELL",
                                 tuning.timerSeconds, nullptr);
  game::Timer* drone = nullptr;
  // The rental sets its own length; the timer's full length is the same, so its fill
  // starts full.
  BuildTimer("DroneTimer", t, 595, Color(0.55f, 0.35f, 0.85f, 1), "DRONE",
             game::DroneTimer::kRentalTime, &drone);
  // The cast holds because BuildTimer makes a DroneTimer whenever it is given a place to store it.
  ui->droneTimer = static_cast<game::DroneTimer*>(drone);
  return ui;
}

// `timers` is what BuildTimers returned. The run length from the tuning file is already in those
// dials, so only the speed multiplier is used here.
void BuildBoosters(Transform* hud, game::TimerUI* timers) {
  const BoosterTuning tuning = LoadTuning();
  GameObject::Create("WorldButtons")->AddComponent<game::WorldButtons>();
  GameObject* go = GameObject::Create("BoosterManager");
  auto* manager = go->AddComponent<game::BoosterManager>();
  manager->timerUI = timers;
  Transform* m = go->transform();

  // The indices 0, 1 and 2 given to the three pick-ups follow the order in which the loop below
  // adds them to the manager.
  auto* speed = BuildPickup<game::SpeedBooster>("SpeedBooster", m, 0, SpeedModel, "SPEED",
                                                Color(1.0f, 0.75f, 0.1f, 1));
  speed->speedBoost = tuning.speedBoost;
  auto* hold = BuildPickup<game::UnlimitedGarbageBooster>(
      "UnlimitedGarbageBooster", m, 1, HoldModel, "BIG HOLD", Color(0.15f, 0.7f, 0.65f, 1));
  auto* sell = BuildPickup<game::QuickSellBooster>("QuickSellBooster", m, 2, SellModel, "SELL ZONE",
                                                   Color(0.9f, 0.25f, 0.25f, 1));
  sell->garbageCan = BuildSellCan(sell->transform());
  manager->speedBooster = speed;
  manager->unlimitedGarbageBooster = hold;
  manager->quickSellBooster = sell;
  for (game::BoosterBase* b : std::initializer_list<game::BoosterBase*>{speed, hold, sell}) {
    // Both lists grow together, so a booster and its popup share one position. Keep the order of
    // the loop in step with the indices above.
    manager->boosters.push_back(b);
    manager->popupCanvas.push_back(b->popupCanvas);
  }

  // The notices, one per index, over the middle of the HUD.
  GameObject* notices = MakeWidget("BoosterUI", hud, Rect::Stretch());
  manager->boosterUI = notices->transform();
  // The slots come from kBoosterCount, not from the pick-ups built above, so a new booster needs
  // that constant raised too.
  for (int i = 0; i < game::BoosterManager::kBoosterCount; ++i) {
    GameObject* slot =
        MakeWidget("Booster" + std::to_string(i), notices->transform(), Rect::Stretch());
    auto* ui = slot->AddComponent<game::BoosterUI>();
    Image* box =
        MakeImage("NotEnoughMoney", slot->transform(), Rect::At({0.5f, 0.5f}, {0, 300}, {700, 130}),
                  Color(0.1f, 0.1f, 0.1f, 0.8f));
    // The box does not catch presses, so a notice on the screen does not block what lies under it.
    box->raycastTarget = false;
    ui->buttonText = Label("Text", box->transform(), Rect::Stretch(), "Not enough coins!", 56);
    ui->notEnougMoneyUI = box->transform();
    // Only the box is hidden. The slot stays active, and with it the BoosterUI that holds the
    // reference to the box.
    box->gameObject()->SetActive(false);
  }
}

}  // namespace content
