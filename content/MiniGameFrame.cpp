/*
 * Builds what mini games share in two steps: BuildMiniGameStage makes the camera, light and event
 * system, and BuildMiniGameScreen makes the widgets on a canvas and ties them to the game. The
 * helpers return the component they made so that later steps can link to it: the menu goes into
 * the end panel, and the balance becomes the target of the flying money. The timer, balance and
 * end panel start inactive, while the menu with its start hint is left active.
 */
#include "content/MiniGameFrame.h"

#include <string>

#include "content/UiBuild.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/EventSystem.h"
#include "game/boosters/Timer.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/minigames/AdMiniGame.h"
#include "game/minigames/MiniGame.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {

// The countdown in the top left, as the HUD's timers look.
game::MiniGameTimer* BuildTimer(Transform* canvas, Color face, float seconds) {
  GameObject* root = MakeWidget("Timer", canvas, Rect::At({0, 1}, {130, -150}, {180, 180}));
  Transform* t = root->transform();
  Image* fill = MakeDial(t, "Face", 142, face);
  auto* timer = root->AddComponent<game::MiniGameTimer>();
  // The text is only a starting value; the length of the countdown comes from givenTime.
  timer->timerText = Label("Text", t, Rect::At({0.5f, 0.5f}, {0, 0}, {170, 80}), "00:30", 44);
  timer->fillImage = fill;
  timer->givenTime = seconds;
  root->SetActive(false);
  return timer;
}

// Makes the money counter with its label only. Its links to the end panel and the gauge are set
// later by BuildMiniGameScreen, because neither exists yet at this point.
game::MiniGameBalance* BuildBalance(Transform* canvas) {
  GameObject* root = MakeWidget("Balance", canvas, Rect::At({0.5f, 1}, {0, -150}, {420, 120}));
  MakeImage("Back", root->transform(), Rect::Stretch(), Color(0, 0, 0, 0.45f))->raycastTarget =
      false;
  MakeImage("Icon", root->transform(), Rect::At({0, 0.5f}, {65, 0}, {90, 90}), kWhite, "cash")
      ->raycastTarget = false;
  auto* balance = root->AddComponent<game::MiniGameBalance>();
  balance->balance =
      Label("Text", root->transform(), Rect::At({0.5f, 0.5f}, {45, 0}, {300, 100}), "0", 64);
  root->SetActive(false);
  return balance;
}

game::MiniGameMenu* BuildMenu(Transform* canvas, const MiniGameScreen& screen) {
  GameObject* root = MakeWidget("Menu", canvas, Rect::Stretch());
  auto* menu = root->AddComponent<game::MiniGameMenu>();
  GameObject* hint = MakeWidget("TapToStart", root->transform(), Rect::Stretch());
  Image* band =
      MakeImage("Band", hint->transform(), Rect::At({0.5f, 0}, {0, 330}, {1080, screen.bandHeight}),
                Color(0, 0, 0, 0.55f));
  // The band takes no taps itself, so a tap on the hint can reach what lies beneath it.
  band->raycastTarget = false;
  Label("Text", band->transform(), Rect::At({0.5f, 0.5f}, {0, screen.titleY}, {1000, 100}),
        "TAP TO START", 76);
  // Each line's y is measured from the middle of the band, not from the screen, so a change of
  // bandHeight moves the lines' distance to its edges.
  for (const HintLine& line : screen.hint)
    Label(line.name, band->transform(), Rect::At({0.5f, 0.5f}, {0, line.y}, {1000, line.height}),
          line.text, line.size, line.colour);
  menu->tapToStart = hint;
  return menu;
}

// The gauge: zones along the arrow's arc, multipliers 2 to 5 towards the middle, and
// the arrow over them.
game::AdMiniGame* BuildGauge(Transform* panel) {
  GameObject* root = MakeWidget("Multiplier", panel, Rect::At({0.5f, 0.5f}, {0, 20}, {640, 300}));
  Transform* t = root->transform();
  auto* gauge = root->AddComponent<game::AdMiniGame>();
  // Set before the zones are laid out, since the arc's ends below are taken relative to it.
  gauge->center = {0, -150, 0};
  // The zones lie along the arrow's own arc, a little inside it, coloured by the
  // multiplier the claim reads at each place.
  constexpr int kSegments = 9;
  constexpr float kInside = 0.8f;  // of the arc's radius
  const Vector3 c = gauge->center;
  // Slerp swings a vector about the origin, so both ends are expressed from the gauge's centre and
  // the centre is added back afterwards. With the centre at y = -150, the ends have a y of
  // kArcHeight + 150.
  const Vector3 a(-game::AdMiniGame::kArcHalfWidth - c.x, game::AdMiniGame::kArcHeight - c.y, -c.z);
  const Vector3 b(game::AdMiniGame::kArcHalfWidth - c.x, game::AdMiniGame::kArcHeight - c.y, -c.z);
  for (int s = 0; s < kSegments; ++s) {
    // The middle of the segment as a share of the arc: segment 0 gives 0.056, segment 4 exactly
    // 0.5 and segment 8 0.944, so the zones lie evenly about the middle.
    const float place = (static_cast<float>(s) + 0.5f) / kSegments;
    const int m = game::AdMiniGame::ZoneMultiplier(place);
    const Color colour = m == 5   ? Color(0.9f, 0.25f, 0.45f, 1)
                         : m == 4 ? Color(0.98f, 0.5f, 0.2f, 1)
                         : m == 3 ? Color(0.98f, 0.75f, 0.2f, 1)
                                  : Color(0.3f, 0.8f, 0.45f, 1);
    // The scaling comes before adding the centre, so the zones move in towards the arc's centre
    // and not towards the widget's middle.
    const Vector3 p = Vector3::Slerp(a, b, place) * kInside + c;
    Image* seg = MakeImage("Zone" + std::to_string(s), t,
                           Rect::At({0.5f, 0.5f}, {p.x, p.y}, {64, 64}), colour, "circle");
    seg->raycastTarget = false;
    Label("X", seg->transform(), Rect::Stretch(), "x" + std::to_string(m), 26);
  }
  // The arrow turns about its own centre; its picture points down at the zones.
  GameObject* arrow = MakeWidget("Arrow", t, Rect::At({0.5f, 0.5f}, {0, 0}, {90, 90}));
  Image* pointer = MakeImage("Pointer", arrow->transform(), Rect::Stretch(), kWhite, "arrow");
  pointer->raycastTarget = false;
  // The quarter turn sits on the child picture, which leaves the rotation of the arrow object free
  // for the gauge to set.
  pointer->transform()->set_localRotation(Quaternion::Euler(0, 0, -90));
  gauge->Arrow = static_cast<RectTransform*>(arrow->transform());
  gauge->multiplier =
      Label("MultiplierText", t, Rect::At({0.5f, 0.5f}, {0, -150}, {300, 80}), "x5", 64);
  gauge->money = Label("MoneyText", t, Rect::At({0.5f, 0.5f}, {0, -215}, {400, 70}), "+0", 52);
  // The claim button is a child of the card, not of the gauge, so its offset counts from the
  // card's middle. It gets no listener here; the gauge receives the button itself.
  Button* claim =
      MakeButton("ClaimButton", panel, Rect::At({0.5f, 0.5f}, {0, -330}, {460, 140}), kViolet);
  MakeImage("Icon", claim->transform(), Rect::At({0, 0.5f}, {70, 0}, {80, 80}), kWhite, "play")
      ->raycastTarget = false;
  Label("Text", claim->transform(), Rect::At({0.5f, 0.5f}, {40, 0}, {340, 110}), "CLAIM", 60);
  gauge->claim_button = claim;
  return gauge;
}

game::MiniGameEnd* BuildEndPanel(Transform* canvas, game::MiniGameMenu* menu, const char* title) {
  GameObject* root = MakeWidget("EndPanel", canvas, Rect::Stretch());
  // Unlike the bands and icons, the shade stays a raycast target, so taps beside the card do not
  // fall through to the widgets below.
  MakeImage("Shade", root->transform(), Rect::Stretch(), Color(0, 0, 0, 0.55f));
  Image* card =
      MakeImage("Card", root->transform(), Rect::At({0.5f, 0.5f}, {0, 0}, {900, 1100}), kPanel);
  Transform* c = card->transform();
  auto* end = root->AddComponent<game::MiniGameEnd>();
  Label("Title", c, Rect::At({0.5f, 1}, {0, -90}, {800, 100}), title, 80);
  Label("Earned", c, Rect::At({0.5f, 1}, {0, -190}, {800, 70}), "you earned", 44);
  MakeImage("Icon", c, Rect::At({0.5f, 1}, {-120, -290}, {100, 100}), kWhite, "cash")
      ->raycastTarget = false;
  end->balance = Label("BalanceText", c, Rect::At({0.5f, 1}, {50, -290}, {300, 110}), "0", 90);
  game::AdMiniGame* gauge = BuildGauge(c);
  gauge->miniGameEnd = end;
  gauge->miniGameMenu = menu;
  // A fully transparent face leaves just the words visible, while the button keeps its whole
  // rectangle for taps.
  Button* noThanks =
      MakeButton("NoThanksButton", c, Rect::At({0.5f, 0}, {0, 90}, {360, 90}), Color(0, 0, 0, 0));
  Label("Text", noThanks->transform(), Rect::Stretch(), "No, thanks", 46, Color(1, 1, 1, 0.8f));
  noThanks->onClick.AddListener([menu] { menu->GoBackToMainScene(false); });
  noThanks->gameObject()->SetActive(false);
  end->noThanksButton = noThanks->gameObject();
  // Has the same rectangle as the no-thanks button, so the two must not be shown together. Both
  // start hidden and are handed to the end screen.
  Button* back = MakeButton("GoBackButton", c, Rect::At({0.5f, 0}, {0, 90}, {360, 90}), kGreen);
  Label("Text", back->transform(), Rect::Stretch(), "BACK", 50);
  back->onClick.AddListener([menu] { menu->GoBackToMainScene(false); });
  back->gameObject()->SetActive(false);
  end->goBackButton = back->gameObject();
  root->SetActive(false);
  return end;
}

// The label is where the bills end their flight. A null billsFrom or an iconPool of 0 leaves the
// spawner's own default in place.
game::UIMoneySpawner* BuildMoneyFly(Transform* canvas, Transform* label,
                                    const MiniGameScreen& screen) {
  GameObject* root = MakeWidget("MoneyFly", canvas, Rect::Stretch());
  auto* spawner = root->AddComponent<game::UIMoneySpawner>();
  GameObject* pool = MakeWidget("Pool", root->transform(), Rect::Stretch());
  spawner->poolParent = pool->transform();
  spawner->endTargetTransform = label;
  if (screen.billsFrom) spawner->targetTransform = screen.billsFrom;
  if (screen.iconPool > 0) spawner->iconPoolSize = screen.iconPool;
  // The template is a function, not a live object: each call makes a new icon under the parent it
  // is given.
  spawner->moneyIconTemplate = Prefab{
      "MoneyIcon", [](Transform* parent) {
        return MakeImage("MoneyIcon", parent, Rect::At({0, 0}, {0, 0}, {80, 80}), kWhite, "cash")
            ->gameObject();
      }};
  return spawner;
}

}  // namespace

// Everything here is created without a parent. The camera's turn comes as a finished rotation,
// while the light's comes as angles in degrees and is converted here.
void BuildMiniGameStage(Color background, Vector3 cameraAt, Quaternion cameraTurn,
                        Vector3 lightEuler) {
  GameObject* cam = GameObject::Create("MiniGameCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = background;
  camera->fieldOfView = 60.0f;
  cam->transform()->SetPositionAndRotation(cameraAt, cameraTurn);
  GameObject* light = GameObject::Create("Light");
  light->AddComponent<Light>();
  light->transform()->set_rotation(Quaternion::Euler(lightEuler.x, lightEuler.y, lightEuler.z));
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

// The order matters: the end panel needs the menu, the balance needs the end panel, and the
// spawner needs the balance. Both game and canvas must exist, as they are used unchecked.
void BuildMiniGameScreen(game::MiniGame* game, Transform* canvas, const MiniGameScreen& screen) {
  game->_timer = BuildTimer(canvas, screen.timerFace, screen.seconds);
  game::MiniGameBalance* balance = BuildBalance(canvas);
  game->_miniGameBalance = balance;
  // Optional widgets are added before the menu and the end panel, so they come earlier among the
  // canvas's children than those two.
  if (screen.extraWidgets) screen.extraWidgets(canvas);
  game::MiniGameMenu* menu = BuildMenu(canvas, screen);
  game->_menuCanvas = menu;
  game::MiniGameEnd* end = BuildEndPanel(canvas, menu, screen.endTitle);
  game->_endCanvas = end;
  balance->miniGameEnd = end;
  // The end panel is already inactive, so the search has to include inactive objects; without the
  // true the gauge would not be found and the links below would go through null.
  balance->adMiniGame = end->GetComponentInChildren<game::AdMiniGame>(true);
  game::UIMoneySpawner* spawner = BuildMoneyFly(canvas, balance->transform(), screen);
  spawner->miniGameBalance = balance;
  game->_uIMoneySpawner = spawner;
  // Closes the circle of links: the gauge can now reach both the spawner and the balance, and the
  // balance already knows the gauge.
  balance->adMiniGame->uIMoneySpawner = spawner;
  balance->adMiniGame->miniGameBalance = balance;
}

}  // namespace content
