/*
 * Checks the blobs drawn on the water under floating trash, which share one mesh and one draw. The
 * fixture scatters an area of pieces, builds the sea's effects over it and runs frames until the
 * pieces float. The tests then change pieces or render settings, run one frame so that the mesh
 * can follow, and compare the number of blobs in the renderer's draw list with the number of
 * pieces.
 */
#include <string>

#include "../GameFixture.h"
#include "content/SeaEffects.h"
#include "content/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "game/core/Tags.h"
#include "game/map/Collectible.h"
#include "game/map/SpawnManager.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// An area of floating pieces under a camera that sees all of them, with the sea's
// effects built as where the game is drawn.
struct PieceShadowsTest : GameTest {
  SpawnManager* area = nullptr;
  engine::MeshRenderer* blobs = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    engine::RenderSettings::Reset();
    // Switched on before BuildSeaEffects() runs below, so that the effects are built for a game
    // that is drawn.
    engine::RenderSettings::set_rendering(true);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag(engine::Camera::kMainCameraTag);
    cam->AddComponent<engine::Camera>();
    // Sixty units up and turned 90 degrees about x, so it looks straight down on the area around
    // the origin.
    cam->transform()->SetPositionAndRotation({0, 60, 0}, engine::Quaternion::Euler(90, 0, 0));
    GameObject* level = GameObject::Create("Level");
    GameObject* go = GameObject::Create("Area", level->transform());
    area = go->AddComponent<SpawnManager>();
    area->areaNumber = 2;
    area->trash = content::SmallTrash();
    area->biggerTrash = content::BigTrash();
    area->Init();
    area->FinishScatter();
    GameObject* boat = GameObject::Create("Boat", level->transform());
    boat->transform()->set_position({0, 0, -50});
    content::BuildSeaEffects(level, level->transform(), boat->transform());
    GameObject* shadows = engine::GameObject::Find("PieceShadows");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // blobs pointer.
    ASSERT_NE(shadows, nullptr);
    blobs = shadows->GetComponent<engine::MeshRenderer>();
    RunFrames(120);  // the pieces have risen to the surface
  }
  void TearDown() override {
    // The render settings are static and would carry over into the next test, so they are put back
    // here, with the effects on again.
    engine::RenderSettings::set_rendering(false);
    engine::RenderSettings::Reset();
    engine::RenderSettings::set_effects(true);
    GameTest::TearDown();
  }
  // Blobs the renderer would draw this frame.
  int Drawn() const {
    // A blob is a quad of four vertices, so 400 vertices mean 100 blobs. When the renderer has no
    // draw item at all, the count is 0.
    for (const auto& item : engine::RenderWorld::CollectDrawItems())
      if (item.renderer == blobs) return static_cast<int>(item.mesh->vertices().size() / 4);
    return 0;
  }
  Collectible* Piece(int i) const {
    return area->transform()->GetChild(i)->gameObject()->GetComponent<Collectible>();
  }
};

TEST_F(PieceShadowsTest, EachFloatingPieceInViewHasOneBlobInOneDraw) {
  const int pieces = area->transform()->childCount();
  ASSERT_GT(pieces, 100);
  EXPECT_EQ(Drawn(), pieces);
  int shadowRenderers = 0;
  // Counts by material name, since Drawn() stops at the first item of the known renderer and would
  // not notice a second one.
  for (const auto& item : engine::RenderWorld::CollectDrawItems())
    shadowRenderers += item.material && item.material->name == "PieceShadow";
  EXPECT_EQ(shadowRenderers, 1);
  // Every blob lies flat just over the water, around a piece.
  const engine::Mesh& mesh = *blobs->mesh();
  for (const Vector3& v : mesh.vertices()) EXPECT_NEAR(v.y, 0.03f, 1e-4f);
  EXPECT_LT(mesh.bounds().size().x, 48.0f);  // the spawn disc is 40 across
}

TEST_F(PieceShadowsTest, HeldHiddenInactiveSunkAndOutOfViewPiecesCastNone) {
  // Counted before anything changes, because collecting a piece may take it from under the
  // spawner.
  const int pieces = area->transform()->childCount();
  GameObject* hold = GameObject::Create("Hold");
  Piece(0)->CollectTrash(hold->transform(), Vector3::zero);
  // Still under its spawner, but no longer tagged as floating trash.
  Piece(1)->gameObject()->set_tag(Tags::Untagged);
  Piece(2)->gameObject()->SetActive(false);
  // The piece itself stays active here; just the renderer of its model is off.
  Piece(3)->Model->GetComponentInChildren<engine::MeshRenderer>()->set_enabled(false);
  Piece(4)->transform()->set_position({500, 0, 500});
  Piece(5)->Trash();
  // Right below the camera, so its depth and not the view is what rules it out.
  Piece(6)->transform()->set_position({0, -10, 0});  // still deep under water
  RunFrames(1);
  EXPECT_EQ(Drawn(), pieces - 7);
}

TEST_F(PieceShadowsTest, TheEffectsSwitchAndTheBudgetsReductionHideTheBlobs) {
  const int pieces = area->transform()->childCount();
  engine::RenderSettings::set_effects(false);
  RunFrames(1);
  EXPECT_EQ(Drawn(), 0);
  // Back to the full count first, so that the zero further down can come from the reduction alone.
  engine::RenderSettings::set_effects(true);
  RunFrames(1);
  EXPECT_EQ(Drawn(), pieces);
  engine::RenderSettings::set_reduced(true);
  RunFrames(1);
  EXPECT_EQ(Drawn(), 0);
}

}  // namespace
}  // namespace game::test
