/*
 * Builds the tutorial's objects and connects them to the game's components: arrows standing in the
 * world, and an overlay of text, swipe hand and tap rings on the screen. The arrows, the panel and
 * both indicators start inactive, so they appear only once something activates them. The overlay's
 * parts are handed over through the GameUI, which the tutorial manager also receives.
 */
#include "content/Tutorial.h"

#include "content/UiBuild.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LevelLayout.h"
#include "game/map/SpawnManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/Tutorial.h"

namespace content {

using namespace engine;
using namespace palette;

namespace {

constexpr float kArrowHeight = 3.5f;  // units above the water
constexpr float kBob = 1.0f;          // units of the arrow's bob
// This is the time one way: down takes 0.6 seconds and back up another 0.6, so the full cycle
// lasts 1.2.
constexpr float kBobTime = 0.6f;      // seconds of one bob

// Shaft and head get the same material, so one colour set in Arrow covers both.
void Part(Transform* parent, const char* name, MeshKind kind, Vector3 pos, Vector3 scale,
          Quaternion rot, const std::shared_ptr<Material>& m) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_localPosition(pos);
  go->transform()->set_localRotation(rot);
  go->transform()->set_localScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->set_mesh(kind);
  r->set_sharedMaterial(m);
}

// A fat arrow pointing down at `world`, bobbing, readable from the follow camera.
GameObject* Arrow(const char* name, Transform* parent, Vector3 world, Color c) {
  auto m = std::make_shared<Material>("Unlit");
  m->set_color(c);
  GameObject* arrow = GameObject::Create(name, parent);
  // This is a world position, so an offset of the parent does not shift the arrow from its target.
  arrow->transform()->set_position(world + Vector3(0, kArrowHeight, 0));
  GameObject* body = GameObject::Create("Body", arrow->transform());
  Part(body->transform(), "Shaft", MeshKind::Cylinder, {0, 1.6f, 0}, {0.7f, 1.2f, 0.7f},
       Quaternion::identity, m);
  // The half turn about x makes the cone point down.
  Part(body->transform(), "Head", MeshKind::Cone, {0, 0, 0}, {1.8f, 1.4f, 1.8f},
       Quaternion::Euler(180, 0, 0), m);
  // The tween moves the inner body between 0 and -1, not the arrow object, whose own position
  // stays fixed above the target.
  DOLocalMoveY(body->transform(), -kBob, kBobTime)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
  arrow->SetActive(false);
  return arrow;
}

}  // namespace

// The layout needs at least one area, and firstArea must not be null, as its SpawnManager is
// looked up here.
void BuildTutorialArrows(Transform* content, const game::LevelLayout& layout, GameObject* firstArea,
                         GameObject* secondArea) {
  GameObject* root = GameObject::Create("Tutorial", content);
  auto* t = root->AddComponent<game::Tutorial>();
  t->spawnManager = firstArea->GetComponent<game::SpawnManager>();
  t->area02 = secondArea;
  t->trashCanArrow =
      Arrow("TrashCanArrow", root->transform(), layout.areas[0].bin, Color(1, 0.85f, 0.2f, 1));
  // The second area's pay zone is used if there is one; otherwise the centre of the last area.
  // With a single area that is the first area's own centre.
  const Vector3 pay = layout.areas.size() > 1 && layout.areas[1].payZone
                          ? *layout.areas[1].payZone
                          : layout.areas.back().center;
  t->areaArrow = Arrow("AreaArrow", root->transform(), pay, Color(0.3f, 1, 0.5f, 1));
}

// Both pointers must be valid: the GameUI is written to here, not just stored.
void BuildTutorialOverlay(Transform* hud, game::GameUI* gameUI) {
  Image* dim = MakeImage("TutorialPanel", hud, Rect::At({0.5f, 0}, {0, 760}, {900, 170}),
                         Color(0, 0, 0, 0.45f));
  // The overlay's images all leave touches alone, so a swipe or tap made over them still reaches
  // what lies beneath.
  dim->raycastTarget = false;
  auto* panel = dim->gameObject()->AddComponent<game::TutorialPanel>();
  panel->canvasGroup = dim->gameObject()->AddComponent<CanvasGroup>();
  panel->instructionsText = Label("InstructionsText", dim->transform(), Rect::Stretch(), "", 72);
  panel->SetInstructionText("Swipe to steer");
  dim->gameObject()->SetActive(false);
  gameUI->tutorialPanel = panel;

  GameObject* swipe = MakeWidget("SwipeIndicator", hud, Rect::Stretch());
  auto* indicator = swipe->AddComponent<game::SwipeIndicator>();
  Image* hand =
      MakeImage("Hand", swipe->transform(),
                Rect{{0, 0}, {0, 0}, {0.3f, 0.9f}, {540, 200}, {170, 170}}, kWhite, "hand");
  hand->raycastTarget = false;
  indicator->indicatorImage = hand;
  indicator->gameUI = gameUI;
  swipe->SetActive(false);

  GameObject* tap = MakeWidget("TapIndicator", hud, Rect::At({0.5f, 0.5f}, {0, 0}, {160, 160}));
  auto* taps = tap->AddComponent<game::TapIndicator>();
  // The rings start alike, same centre, size and tint, and differ only by name and place in the
  // list.
  for (int i = 0; i < 3; ++i) {
    Image* ring =
        MakeImage("Ring" + std::to_string(i), tap->transform(),
                  Rect::At({0.5f, 0.5f}, {0, 0}, {80, 80}), Color(1, 1, 1, 0.35f), "circle");
    ring->raycastTarget = false;
    taps->tapIndicatorCircles.push_back(ring);
  }
  // Made after the rings, so the finger is drawn on top of them.
  Image* finger = MakeImage("Finger", tap->transform(),
                            Rect::At({0.5f, 0.5f}, {30, -40}, {110, 110}), kWhite, "hand");
  finger->raycastTarget = false;
  taps->tapIndicatorImage = finger;
  // The order sets the index: 0 is the picture the finger starts with, 1 is the pressed one.
  for (const char* s : {"hand", "hand_press"}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = s;
    taps->indicatorSprites.push_back(sprite);
  }
  tap->SetActive(false);
  gameUI->swipeIndicator = indicator;
  gameUI->tapIndicator = taps;

  // The manager has no parent, so hiding the HUD does not deactivate it. It gets the swipe
  // indicator directly, while the panel and the tap indicator are set on the GameUI.
  auto* manager = GameObject::Create("TutorialManager")->AddComponent<game::TutorialManager>();
  manager->swipeIndicator = indicator;
  manager->gameUI = gameUI;
}

}  // namespace content
