/*
 * Builds the game's 2D screens in code under one canvas: the HUD, the two upgrade panels, the main
 * menu, the shop, the end screens and the rank board. BuildScreens is the way in; each helper
 * makes a subtree of widgets, adds the game component that drives it and fills that component's
 * public fields with the widgets. The results are then handed to the UIManager and UpgradeManager
 * singletons, which must exist beforehand. Later siblings draw over earlier ones, so the order of
 * the Make calls is part of the layout. Objects found by name, such as the joystick and the main
 * camera, have to be there before the HUD is built.
 */
#include "content/Screens.h"

#include <memory>
#include <string>

#include "content/Boosters.h"
#include "content/Drones.h"
#include "content/MapScreen.h"
#include "content/Prizes.h"
#include "content/Quests.h"
#include "content/RankBoard.h"
#include "content/Shop.h"
#include "content/Tutorial.h"
#include "content/UiBuild.h"
#include "engine/core/Find.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/boat/Joystick.h"
#include "game/boat/UpgradeManager.h"
#include "game/boosters/TimerUI.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/flow/UIManager.h"
#include "game/map/MapManager.h"
#include "game/prizes/WheelOfFortune.h"
#include "game/quests/DailyQuestPanel.h"
#include "game/services/ScreenConsole.h"
#include "game/ui/CheatCodes.h"
#include "game/ui/EndGameUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/MainMenuUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIButton.h"

namespace content {

using namespace game;
using engine::Button;
using engine::CanvasGroup;
using engine::Color;
using engine::Image;
using engine::Text;
using engine::TextAnchor;

namespace {

using namespace palette;

// Sets nothing but the name, so the name is what identifies the picture. Each call makes a
// separate object: two sprites with the same name are not equal as pointers.
engine::SpritePtr SpriteNamed(const std::string& name) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  return s;
}

// A counter at the top: icon and number.
Text* Counter(const std::string& name, Transform* parent, engine::Vector2 pos,
              const std::string& icon) {
  // The anchor {0, 1} is the top left corner, so a negative y in `pos` moves the plate down. The
  // HUD places its two counters at x 190 and 520: 330 apart at 300 wide, which leaves a gap of 30.
  Image* bg = MakeImage(name, parent, Rect::At({0, 1}, pos, {300, 100}),
                        Color(0.05f, 0.16f, 0.28f, 0.6f), "panel");
  // The plate and its icon are decoration, so they let taps through to whatever lies beneath.
  bg->raycastTarget = false;
  MakeImage("Icon", bg->transform(), Rect::At({0, 0.5f}, {55, 0}, {80, 80}), kWhite, icon)
      ->raycastTarget = false;
  // The number has to stay a direct child of the plate: BuildHud takes this text's parent as the
  // point the flying icons head for.
  Text* t = Label("Text", bg->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {200, 90}), "0", 56);
  t->alignment = TextAnchor::MiddleLeft;
  return t;
}

// Nothing is made here: the prefab is a name and a function that builds one node each time it is
// run. Every node starts at offset zero from its parent's left middle, so the code that spawns
// them has to space them out. The green "Lit" child lies on a half transparent white disc.
engine::Prefab LevelNodePrefab() {
  return {"LevelNode", [](Transform* parent) {
            Image* node = MakeImage("LevelNode", parent,
                                    Rect{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {24, 28}},
                                    Color(1, 1, 1, 0.5f), "circle");
            MakeImage("Lit", node->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {20, 20}), kGreen,
                      "circle");
            return node->gameObject();
          }};
}

// Fills the panel's fields and attaches no click handlers itself; the panel gets its buttons
// through those fields. The dimmer is made before the box so that it draws behind it.
SettingsPanel* BuildSettings(Transform* parent) {
  engine::GameObject* root = MakeWidget("Settings", parent, Rect::Stretch());
  auto* group = root->AddComponent<CanvasGroup>();
  MakeImage("Dim", root->transform(), Rect::Stretch(), Color(0, 0, 0, 0.5f));
  Image* box =
      MakeImage("Box", root->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {760, 620}), kPanel);
  Transform* b = box->transform();
  Label("Title", b, Rect::At({0.5f, 1}, {0, -80}, {600, 100}), "SETTINGS", 64);
  auto* panel = root->AddComponent<SettingsPanel>();
  panel->canvasGroup = group;
  // Each setting has an on and an off sprite, and the on names match the icons the buttons are
  // created with below. A renamed icon has to change in both places.
  panel->audioOnSprite = SpriteNamed("sound_on");
  panel->audioOffSprite = SpriteNamed("sound_off");
  panel->vibrationOnSprite = SpriteNamed("vibration_on");
  panel->vibrationOffSprite = SpriteNamed("vibration_off");
  panel->effectsOnSprite = SpriteNamed("effects_on");
  panel->effectsOffSprite = SpriteNamed("effects_off");
  // The three toggles sit at x -230, 0 and 230 and are 180 wide, which leaves 50 between
  // neighbours.
  panel->audioButton = MakeButton("AudioButton", b, Rect::At({0.5f, 0.5f}, {-230, -20}, {180, 180}),
                                  kWhite, "sound_on");
  // The picture is on the button's own object, not on a child as with the exit button's cross, so
  // swapping the sprite of this Image changes the whole button.
  panel->audioButtonImage = panel->audioButton->gameObject()->GetComponent<Image>();
  panel->vibrationButton = MakeButton(
      "VibrationButton", b, Rect::At({0.5f, 0.5f}, {0, -20}, {180, 180}), kWhite, "vibration_on");
  panel->vibrationButtonImage = panel->vibrationButton->gameObject()->GetComponent<Image>();
  panel->effectsButton = MakeButton(
      "EffectsButton", b, Rect::At({0.5f, 0.5f}, {230, -20}, {180, 180}), kWhite, "effects_on");
  panel->effectsButtonImage = panel->effectsButton->gameObject()->GetComponent<Image>();
  Button* exit = MakeButton("ExitButton", b, Rect::At({1, 1}, {-50, -50}, {90, 90}), kRed);
  MakeImage("X", exit->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {54, 54}), kWhite, "close")
      ->raycastTarget = false;
  panel->exitButton = exit;
  return panel;
}

// Builds the menu back to front, from the shade to the settings panel, and returns the component
// so that BuildScreens can pass it on to the shop and the UIManager.
MainMenuUI* BuildMainMenu(Transform* canvas) {
  engine::GameObject* root = MakeWidget("MainMenu", canvas, Rect::Stretch());
  auto* menu = root->AddComponent<MainMenuUI>();
  Transform* t = root->transform();
  menu->uiParent = t;
  menu->canvasGroup = root->AddComponent<CanvasGroup>();
  // A shade over the top and bottom of the screen: the map shows through in between.
  menu->Background =
      MakeImage("Background", t, Rect::Stretch(), Color(0.05f, 0.22f, 0.4f, 1), "shade");
  // The plate fades in to full alpha under the title text.
  Image* logo = MakeImage("Logo", t, Rect::At({0.5f, 1}, {0, -290}, {860, 260}),
                          Color(0.06f, 0.32f, 0.6f, 0), "panel");
  logo->raycastTarget = false;
  Label("LogoText", logo->transform(), Rect::Stretch(), "TIDY TIDES", 130);
  menu->Logo = logo;
  // A plate under the level's name keeps it readable over a white boat.
  MakeImage("LevelPlate", t, Rect::At({0.5f, 0.5f}, {0, 50}, {440, 120}),
            Color(0.02f, 0.1f, 0.18f, 0.5f), "panel")
      ->raycastTarget = false;
  menu->LevelText =
      Label("LevelText", t, Rect::At({0.5f, 0.5f}, {0, 50}, {700, 110}), "Level 0", 80);
  // The level's name starts fully transparent and stays unseen until its alpha is raised; the
  // plate behind it has its own colour and shows from the start.
  menu->LevelText->color.a = 0.0f;

  // The strip: a decoration behind the nodes and the nodes' parent on top of it.
  auto* strip = MakeWidget("LevelNodes", t, Rect::At({0.5f, 0.5f}, {0, -48}, {210, 64}));
  MakeImage("Decoration", strip->transform(), Rect::Stretch(), Color(0, 0, 0, 0.3f))
      ->raycastTarget = false;
  // A point of zero size, 42 in from the strip's left edge. A node's anchors collapse onto that
  // point, so its offset counts from there: a node at x 63 would have its centre at 105, the
  // middle of the 210 wide strip.
  MakeWidget("Nodes", strip->transform(),
             Rect{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {42, 0}, {0, 0}});
  // The menu is given the strip itself, not the "Nodes" child. No pointer to that child is kept
  // here, so keep its name and its place after the decoration.
  menu->levelNodesContainer = engine::RectTransform::Of(strip);
  menu->nodePrefab = LevelNodePrefab();

  // Has the same position, size and colour as the HUD's cash counter, so the balance stays in one
  // spot when the menu gives way to the HUD. Change both together.
  Image* coins = MakeImage("Balance", t, Rect::At({0, 1}, {190, -90}, {300, 100}),
                           Color(0.05f, 0.16f, 0.28f, 0.6f), "panel");
  coins->raycastTarget = false;
  MakeImage("Icon", coins->transform(), Rect::At({0, 0.5f}, {55, 0}, {80, 80}), kWhite, "cash")
      ->raycastTarget = false;
  menu->CoinText =
      Label("CoinText", coins->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {200, 90}), "0", 56);

  // The Play button pops in each time the menu shows.
  auto* holder = MakeWidget("PlayButton", t, Rect::At({0.5f, 0}, {0, 345}, {520, 200}));
  // UIButton goes on the holder, while the clickable Button is a stretched child that follows its
  // size. The menu's PlayButton field points to the child.
  holder->AddComponent<UIButton>();
  Button* play = MakeButton("Button", holder->transform(), Rect::Stretch(), kGreen);
  MakeImage("Icon", play->transform(), Rect::At({0, 0.5f}, {100, 0}, {110, 110}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", play->transform(), Rect::At({0.5f, 0.5f}, {50, 0}, {300, 150}), "PLAY", 90);
  menu->PlayButton = play;

  Button* gear =
      MakeButton("SettingsButton", t, Rect::At({1, 1}, {-100, -90}, {120, 120}), kWhite, "gear");
  // Capturing the bare pointer works because the gear hangs below the object that carries the menu
  // component, so the two share a lifetime.
  gear->onClick.AddListener([menu] { menu->OpenSettingsMenu(); });
  // Made last, so the settings cover the Play button and the gear as well.
  menu->SettingsPanel = BuildSettings(t);
  return menu;
}

// The developer buttons, only where the cheats are on: the upgrade manager's +10K at
// the top and the cheat codes in a column down the left edge, clear of the timers.
void BuildCheats(Transform* hud) {
  engine::GameObject* root = MakeWidget("Cheats", hud, Rect::Stretch());
  auto* cheats = root->AddComponent<CheatCodes>();
  Transform* t = root->transform();
  const Color look(1, 1, 1, 0.25f);
  Button* tenK = MakeButton("CheatButton", t, Rect::At({0, 1}, {110, -200}, {140, 70}), look);
  Label("Text", tenK->transform(), Rect::Stretch(), "+10K", 40);
  // The manager is looked up at the time of the click, not when the button is built.
  tenK->onClick.AddListener([] { UpgradeManager::Instance()->CheatButton(); });

  // One row of the cheat column. `hack` points to a member function, so a new cheat needs only a
  // CheatCodes method without arguments and a row in the table below.
  struct Entry {
    const char* name;
    const char* text;
    const char* icon;
    void (CheatCodes::*hack)();
  };
  const Entry entries[] = {
      {"MoneyHack", "+999", "cash", &CheatCodes::MoneyHack},
      {"CoinHack", "+99", "coin", &CheatCodes::CoinHack},
      {"AreaClearedHack", "AREAS", "", &CheatCodes::AreaClearedHack},
      {"MapHack", "MAPS", "", &CheatCodes::MapHack},
      {"GreenScreenHack", "GREEN", "", &CheatCodes::GreenScreenHack},
  };
  // Buttons are 70 high and 85 apart, which leaves 15 between them. The five table rows land at y
  // -580, -665, -750, -835 and -920, and the log button follows at -1005.
  constexpr float kTop = -580, kStep = 85;  // reference pixels from the top
  float y = kTop;
  // Holds `y` by reference and steps it after each button, so the order of the calls is the order
  // down the column.
  auto button = [&](const char* name, const char* text, const char* icon) {
    Button* b = MakeButton(name, t, Rect::At({0, 1}, {125, y}, {190, 70}), look);
    y -= kStep;
    // `icon` is dereferenced, so it must not be null; a string without characters means no
    // picture. With a picture the text moves 25 to the right to make room, otherwise it stays
    // centred.
    const bool withIcon = *icon != '\0';
    if (withIcon)
      MakeImage("Icon", b->transform(), Rect::At({0, 0.5f}, {35, 0}, {50, 50}), kWhite, icon)
          ->raycastTarget = false;
    Label("Text", b->transform(), Rect::At({0.5f, 0.5f}, {withIcon ? 25.0f : 0.0f, 0}, {140, 70}),
          text, 40);
    return b;
  };
  for (const Entry& e : entries) {
    Button* b = button(e.name, e.text, e.icon);
    // Copies the member pointer, as the table is gone once this function returns. The component is
    // held through a Ref and checked on each click, so a click after it has gone does nothing.
    b->onClick.AddListener([cheats = engine::Ref<CheatCodes>(cheats), hack = e.hack] {
      if (CheatCodes* c = cheats.get()) (c->*hack)();
    });
  }
  // The log window switches on and off as a whole (capture too), as its key only hides it.
  button("ToggleConsole", "LOG", "")->onClick.AddListener([] {
    // Searches on each click and does nothing if there is no console. The `true` asks for inactive
    // objects too; without it a console that was switched off could not be found to switch it on
    // again.
    if (auto* console = engine::FindObjectOfType<screenConsole>(true)) console->ToggleConsole();
  });
}

// Builds the HUD in draw order and fills GameUI as it goes. Some later parts need earlier ones:
// the spawner needs both counters, the wheel and quest panels need the spawner, and the rent needs
// the timers.
GameUI* BuildHud(Transform* canvas) {
  engine::GameObject* root = MakeWidget("HUD", canvas, Rect::Stretch());
  auto* hud = root->AddComponent<GameUI>();
  Transform* t = root->transform();
  hud->uiParent = t;
  hud->canvasGroup = root->AddComponent<CanvasGroup>();
  hud->balanceText = Counter("CashCounter", t, {190, -90}, "cash");
  hud->coinText = Counter("CoinCounter", t, {520, -90}, "coin");
  hud->levelText = Label("LevelText", t, Rect::At({0.5f, 1}, {0, -210}, {500, 80}), "Level 0", 56);
  Image* bar = MakeImage("ProgressBar", t, Rect::At({0.5f, 1}, {0, -290}, {500, 40}),
                         Color(0.05f, 0.16f, 0.28f, 0.6f), "panel");
  bar->raycastTarget = false;
  hud->currentLevelText =
      Label("CurrentLevelText", bar->transform(), Rect::At({0, 0.5f}, {-50, 0}, {80, 60}), "0", 44);
  hud->nextLevelText =
      Label("NextLevelText", bar->transform(), Rect::At({1, 0.5f}, {50, 0}, {80, 60}), "1", 44);
  Image* fill = MakeImage("Fill", bar->transform(), Rect::Stretch(), kGreen);
  // A filled image keeps its full rect and shows only the share given by the fill amount, so
  // progress never resizes the bar. It starts empty.
  fill->type = Image::Type::Filled;
  fill->set_fillAmount(0.0f);
  fill->raycastTarget = false;
  hud->progressBarFillImage = fill;

  Button* map =
      MakeButton("MapButton", t, Rect::At({1, 1}, {-100, -90}, {130, 130}), kWhite, "map");
  map->onClick.AddListener([hud] { hud->ShowMap(true); });
  hud->mapUIButton = map->gameObject();
  Image* compass =
      MakeImage("Compass", t, Rect::At({1, 1}, {-100, -250}, {110, 110}), kWhite, "circle");
  compass->raycastTarget = false;
  // The needle is a child of the dial, and only its transform goes to `_minute`, so it can turn
  // while the dial stays still.
  Image* needle = MakeImage("Minute", compass->transform(),
                            Rect::At({0.5f, 0.5f}, {0, 0}, {70, 70}), kInk, "arrow");
  needle->raycastTarget = false;
  hud->compass = compass->gameObject();
  hud->_minute = needle->transform();
  // Sits 50 right of and 50 above the map button's position, on its upper right corner. It is a
  // sibling made later, so it draws over the button but has to be shown and hidden separately.
  Image* note = MakeImage("MapNotification", t, Rect::At({1, 1}, {-50, -40}, {44, 44}),
                          Color(0.9f, 0.2f, 0.2f, 1), "circle");
  note->raycastTarget = false;
  hud->mapNotification = note->gameObject();

  // The joystick must already be a direct child of the canvas under this name, and the camera must
  // exist. If either is missing, its field is left as it was and the build carries on.
  if (Transform* stick = canvas->Find("Joystick"))
    hud->joystick = stick->gameObject()->GetComponent<Joystick>();
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera"))
    hud->gameCamera = cam->GetComponent<engine::Camera>();

  // The icons that fly into the counters: two pools of icons the spawner fills itself.
  engine::GameObject* flyer = MakeWidget("MoneySpawner", t, Rect::Stretch());
  // Made after the counters, so the icons fly over them. Cash and coins get separate parents,
  // which keeps the two pools apart.
  auto* spawner = flyer->AddComponent<UIMoneySpawner>();
  spawner->poolParent = MakeWidget("CashIcons", flyer->transform(), Rect::Stretch())->transform();
  spawner->coinPoolParent =
      MakeWidget("CoinIcons", flyer->transform(), Rect::Stretch())->transform();
  // The inner function keeps the bare `sprite` pointer and runs later, whenever the pool needs an
  // icon. Pass string literals, which live as long as the program; a temporary string would leave
  // it dangling.
  auto icon = [](const char* name, const char* sprite) {
    return engine::Prefab{name, [sprite](Transform* parent) {
                            Image* img =
                                MakeImage(sprite, parent, Rect::At({0.5f, 0.5f}, {0, 0}, {90, 90}),
                                          Color::white, sprite);
                            img->raycastTarget = false;
                            // Icons are born inactive, so filling a pool puts nothing on screen.
                            img->gameObject()->SetActive(false);
                            return img->gameObject();
                          }};
  };
  spawner->moneyIconTemplate = icon("CashIcon", "cash");
  spawner->coinIconTemplate = icon("CoinIcon", "coin");
  // The parent of each text is the plate made by Counter, so icons fly to the whole counter and
  // not to its digits.
  spawner->endTargetTransform = hud->balanceText->transform()->parent();
  spawner->endCoinTargetTransform = hud->coinText->transform()->parent();
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera"))
    spawner->_camera = cam->GetComponent<engine::Camera>();
  hud->uIMoneySpawner = spawner;

  // Has to come before BuildRent, which is handed the timer UI stored here.
  hud->timerUI = BuildTimers(t);
  BuildRent(t, hud->timerUI.get());
  BuildZoomButtons(t);
  hud->WheelOfFortunePanel = BuildWheelPanel(t, spawner)->gameObject();
  hud->dailyQuestPanel = BuildQuestPanel(t, spawner);
  BuildTutorialOverlay(t, hud);
  if (CheatCodes::Enabled()) BuildCheats(t);
  // Last, so it draws over the rest of the HUD.
  hud->mapManager = BuildMapScreen(t);
  return hud;
}

// One upgrade panel; the caller binds its fields and handlers.
struct PanelParts {
  engine::GameObject* root;
  Button* cash;
  Button* video;
  Text* price;
  Image* bar;
  // Despite the widgets' names, `full` and `upgrade` are plain images with raycasts off: the MAX
  // plate and the UPGRADE caption. Only `cash` and `video` can be clicked.
  engine::GameObject* full;
  engine::GameObject* upgrade;
};

// Both upgrade kinds share this layout. It attaches no handlers, and the panel comes back hidden.
PanelParts BuildUpgradePanel(const std::string& name, const std::string& title, Transform* canvas) {
  Image* box = MakeImage(name, canvas, Rect::At({0.5f, 1}, {0, -700}, {760, 520}), kPanel);
  Transform* t = box->transform();
  PanelParts p{};
  p.root = box->gameObject();
  Label("Title", t, Rect::At({0.5f, 1}, {0, -60}, {700, 90}), title, 64);
  Image* bar =
      MakeImage("RankBar", t, Rect::At({0.5f, 1}, {0, -150}, {680, 40}), Color(0, 0, 0, 0.4f));
  bar->raycastTarget = false;
  p.bar = MakeImage("Fill", bar->transform(), Rect::Stretch(), kGreen);
  p.bar->type = Image::Type::Filled;
  p.bar->raycastTarget = false;
  // Fully transparent: it only carries the caption, so that text can be switched on and off as one
  // object.
  Image* up =
      MakeImage("UpgradeButton", t, Rect::At({0.5f, 1}, {0, -230}, {400, 70}), Color(0, 0, 0, 0));
  up->raycastTarget = false;
  Label("Text", up->transform(), Rect::Stretch(), "UPGRADE", 52);
  p.upgrade = up->gameObject();
  // Shares the bottom row with the two purchase buttons and is made before them, so they draw over
  // it wherever they are active together.
  Image* full = MakeImage("FullyUpgradedButton", t, Rect::At({0.5f, 0}, {0, 140}, {600, 160}),
                          Color(0.95f, 0.7f, 0.2f, 1));
  full->raycastTarget = false;
  Label("Text", full->transform(), Rect::Stretch(), "MAX", 72);
  p.full = full->gameObject();
  p.cash = MakeButton("CashButton", t, Rect::At({0.5f, 0}, {-180, 140}, {320, 160}), kGreen);
  MakeImage("Icon", p.cash->transform(), Rect::At({0, 0.5f}, {60, 0}, {80, 80}), kWhite, "cash")
      ->raycastTarget = false;
  p.price =
      Label("PriceText", p.cash->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {220, 120}), "0", 60);
  p.video = MakeButton("VideoButton", t, Rect::At({0.5f, 0}, {180, 140}, {320, 160}), kViolet);
  MakeImage("Icon", p.video->transform(), Rect::At({0, 0.5f}, {60, 0}, {80, 80}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", p.video->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {220, 120}), "FREE", 60);
  // Hidden on its own as well as through the root, so activating the panel does not bring up the
  // MAX plate with it.
  full->gameObject()->SetActive(false);
  p.root->SetActive(false);
  return p;
}

// Makes the two panels and binds them to the UpgradeManager. The handlers keep the pointer fetched
// here, so the manager has to outlive the buttons.
void BuildUpgradePanels(Transform* canvas) {
  UpgradeManager* um = UpgradeManager::Instance();
  PanelParts cap = BuildUpgradePanel("UpgradeCapacity", "CAPACITY", canvas);
  um->pickerUI = cap.root;
  um->sizeButton = cap.cash;
  um->sizeButtonAd = cap.video;
  um->sizePriceText = cap.price;
  um->pickerUpgradeImage = cap.bar;
  um->sizeFullyUpgradeButton = cap.full;
  um->sizeUpgradeButton = cap.upgrade;
  cap.cash->onClick.AddListener([um] { um->UpgradeCollectorSize(); });
  cap.video->onClick.AddListener([um] { um->UpgradeCollectorSizeWithAd(); });

  // Takes the same rect as the capacity panel, so the two would overlap if both were shown.
  PanelParts speed = BuildUpgradePanel("UpgradeSpeed", "SPEED", canvas);
  um->speedUI = speed.root;
  um->speedButton = speed.cash;
  um->speedButtonAd = speed.video;
  um->speedPriceText = speed.price;
  um->speedUpgradeImage = speed.bar;
  um->speedFullyUpgradeButton = speed.full;
  um->speedUpgradeButton = speed.upgrade;
  speed.cash->onClick.AddListener([um] { um->UpgradeShipSpeed(); });
  speed.video->onClick.AddListener([um] { um->UpgradeShipSpeedWithAd(); });

  // Drawn over either panel: the shared lock covers the two purchase buttons.
  engine::GameObject* overlay =
      MakeWidget("UpgradeCanvas", canvas, Rect::At({0.5f, 1}, {0, -700}, {760, 520}));
  // The overlay has the panels' rect, so the same offset of 140 from the bottom lands on their
  // button row. Two 320 wide buttons at x -180 and 180 span 680, and the lock is 700 wide and 170
  // high against their 160. If the row moves, move the lock too.
  Image* lock = MakeImage("Lock", overlay->transform(), Rect::At({0.5f, 0}, {0, 140}, {700, 170}),
                          Color(0.2f, 0.2f, 0.2f, 0.85f));
  MakeImage("Icon", lock->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {110, 110}), kWhite, "lock")
      ->raycastTarget = false;
  // The lock and its overlay are switched off separately, so both must be active before the lock
  // is seen.
  lock->gameObject()->SetActive(false);
  um->lock = lock->gameObject();
  um->upgradeCanvas = overlay;
  overlay->SetActive(false);
}

// Builds the fail and complete screens and hands each to the UIManager. Unlike the upgrade panels,
// neither root is deactivated here, and the retry and continue buttons get no handlers here, only
// a place in their component's fields.
void BuildEndScreens(Transform* canvas, UIManager* ui) {
  engine::GameObject* fail = MakeWidget("FailEnd", canvas, Rect::Stretch());
  auto* failUI = fail->AddComponent<EndGameFailUI>();
  failUI->uiParent = fail->transform();
  failUI->canvasGroup = fail->AddComponent<CanvasGroup>();
  MakeImage("Background", fail->transform(), Rect::Stretch(), Color(0, 0, 0, 0.7f));
  failUI->failedImage = MakeImage("FailedImage", fail->transform(),
                                  Rect::At({0.5f, 0.5f}, {0, 300}, {700, 250}), kRed);
  Label("Text", failUI->failedImage->transform(), Rect::Stretch(), "FAILED", 100);
  failUI->retryButton = MakeButton("RetryButton", fail->transform(),
                                   Rect::At({0.5f, 0}, {0, 400}, {500, 180}), kGreen);
  Label("Text", failUI->retryButton->transform(), Rect::Stretch(), "RETRY", 80);
  ui->FailEndUI = failUI;

  engine::GameObject* done = MakeWidget("CompleteEnd", canvas, Rect::Stretch());
  auto* doneUI = done->AddComponent<EndGameCompleteUI>();
  Transform* t = done->transform();
  doneUI->uiParent = t;
  doneUI->canvasGroup = done->AddComponent<CanvasGroup>();
  MakeImage("Background", t, Rect::Stretch(), Color(0, 0, 0, 0.7f));
  doneUI->completedImage =
      MakeImage("CompletedImage", t, Rect::At({0.5f, 0.5f}, {0, 500}, {700, 250}), kGreen);
  Label("Text", doneUI->completedImage->transform(), Rect::Stretch(), "COMPLETE", 100);
  doneUI->gainedBalanceText =
      Label("GainedBalanceText", t, Rect::At({0.5f, 0.5f}, {0, 250}, {600, 100}), "0", 80);
  auto* gift = MakeWidget("GiftBox", t, Rect::At({0.5f, 0.5f}, {0, -50}, {300, 300}));
  doneUI->giftBoxContainer = gift->transform();
  // The glow comes before the gift so that it stays behind it; it is 300 across against the gift's
  // 200, so it shows all round.
  doneUI->giftGlowImage =
      MakeImage("Glow", gift->transform(), Rect::Stretch(), Color(1, 0.9f, 0.4f, 1), "circle");
  doneUI->giftImage =
      MakeImage("Gift", gift->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {200, 200}),
                Color(0.95f, 0.7f, 0.2f, 1));
  // Filled vertically, so the box can be revealed bit by bit along its height; the percentage text
  // below is a separate widget and has to be kept in step with it.
  doneUI->giftImage->type = Image::Type::Filled;
  doneUI->giftImage->fillMethod = Image::FillMethod::Vertical;
  doneUI->giftPercentage =
      Label("GiftPercentage", gift->transform(), Rect::At({0.5f, 0}, {0, -60}, {300, 80}), "0", 60);
  doneUI->continueButton =
      MakeButton("ContinueButton", t, Rect::At({0.5f, 0}, {0, 400}, {500, 180}), kGreen);
  Label("Text", doneUI->continueButton->transform(), Rect::Stretch(), "CONTINUE", 70);
  ui->LevelCompleteEndUI = doneUI;
}

}  // namespace

// Call it once per canvas, after the managers, the joystick and the camera exist: a second call
// would add another set of widgets and point the managers at those. The menu has to exist before
// BuildShop, which takes it as an argument. The end screens are added after the menu, so they lie
// above it.
void BuildScreens(Transform* canvas) {
  // Drawn in this order: HUD under the panels, the menu over everything.
  GameUI* hud = BuildHud(canvas);
  BuildUpgradePanels(canvas);
  UIManager* ui = UIManager::Instance();
  MainMenuUI* menu = BuildMainMenu(canvas);
  BuildShop(canvas, menu);
  ui->MainMenuUI = menu;
  ui->GameUI = hud;
  BuildEndScreens(canvas, ui);
  BuildRankBoard(canvas);
}

}  // namespace content
