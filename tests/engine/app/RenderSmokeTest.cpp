// Renders small scenes offscreen and checks the picture at probe pixels: the GL backend
// end to end (meshes, water and its mask, labels, widgets, ImGui) on whatever GL the
// machine has, usually Mesa's software renderer.
#include <imgui.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/UiTextures.h"
#include "engine/render/gl/WaterProperties.h"
#include "engine/render/gl/WorldLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Water and dirt differ by about 25 or more out of 255 in each channel, well past the default
// tolerance of 8, so a probe cannot take one for the other.
constexpr Color kWater{0.1f, 0.4f, 0.8f, 1.0f};
constexpr Color kDirt{0.2f, 0.16f, 0.1f, 1.0f};
constexpr Color kPanel{0.1f, 0.1f, 0.1f, 1.0f};

// A sprite with a name and no texture: the renderer has to find a picture by the name, or draw the
// image flat when it knows none.
SpritePtr Named(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

class RenderSmokeTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip in the base only returns from the base's SetUp, so it has to be checked here before
    // the scene is built.
    if (IsSkipped()) return;
    // No ambient and a sun straight down: a lit surface facing up shows its own colour.
    RenderSettings::set_ambientLight(Color::black);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_rotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    light = sun->AddComponent<Light>();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    // 14 up and 14 back with a 45 degree tilt aims the camera at the world origin.
    cam->transform()->SetPositionAndRotation({0.0f, 14.0f, -14.0f},
                                             Quaternion::Euler(45.0f, 0.0f, 0.0f));
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color(0.6f, 0.8f, 0.95f, 1.0f);
  }

  // A 30 x 30 water plane whose 16 x 16 mask covers it exactly, all clean.
  void MakeWater() {
    GameObject* go = GameObject::Create("Water");
    // The plane mesh is 10 units wide, so a scale of 3 gives the 30 units.
    go->transform()->set_localScale({3.0f, 1.0f, 3.0f});
    auto* r = go->AddComponent<MeshRenderer>();
    r->set_mesh(MeshKind::Plane);
    water = std::make_shared<Material>("Water");
    water->set_color(kWater);
    water->SetColor(water::kDirtColor, kDirt);
    water->SetFloat(water::kWaveStrength, 0.0f);
    // Starting at -15 and 30 long, the mask spans the plane's own -15 to 15, so one of its 16
    // pixels is 30 / 16 = 1.875 units wide.
    water->SetFloat(water::kMaskMinX, -15.0f);
    water->SetFloat(water::kMaskMinZ, -15.0f);
    water->SetFloat(water::kMaskSizeX, 30.0f);
    water->SetFloat(water::kMaskSizeZ, 30.0f);
    mask = std::make_shared<Texture2D>(16, 16);
    mask->wrapMode = TextureWrapMode::Clamp;
    // No blending between mask pixels: a probe reads fully clean or fully dirty water.
    mask->filterMode = FilterMode::Point;
    mask->SetPixels(std::vector<Color>(256, Color::black));
    mask->Apply();
    water->SetTexture(water::kMaskTex, mask);
    r->set_sharedMaterial(water);
  }

  // Mask pixels x0..x0+3, z0..z0+3 dirty; each pixel is 1.875 world units.
  void Stain(int x0, int z0, bool apply = true) {
    // White is dirty. Until Apply the change stays in the texture's own pixels and the picture
    // keeps the old mask.
    mask->SetPixels(x0, z0, 4, 4, std::vector<Color>(16, Color::white));
    if (apply) mask->Apply();
  }
  // The middle of the block Stain writes, two pixels in from its corner. For (8, 6) that is x =
  // -15 + 10 * 1.875 = 3.75 and z = -15 + 8 * 1.875 = 0.
  static Vector3 MaskCentre(int x0, int z0) {
    return {-15.0f + (x0 + 2) * 1.875f, 0.0f, -15.0f + (z0 + 2) * 1.875f};
  }

  MeshRenderer* MakeBox(const std::string& name, Vector3 at, const std::string& shader, Color c) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->transform()->set_localScale({2.0f, 2.0f, 2.0f});
    auto* r = go->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>(shader);
    m->set_color(c);
    r->set_sharedMaterial(m);
    return r;
  }

  // Where a world point lands in the image (origin bottom left); fails the test when it
  // is off the 3D part of the picture.
  Vector2 Probe(Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    // A point behind the camera can still give x and y that look valid, so the depth is checked
    // too.
    EXPECT_GT(s.z, 0.0f);
    // The limit of 430 stays below the panel, whose lower edge is at 540 - 100 = 440.
    EXPECT_TRUE(s.x > 4 && s.x < kWidth - 4 && s.y > 4 && s.y < 430) << "probe at " << s;
    return {s.x, s.y};
  }
  PixelImage RenderAndReadPng(const std::string& name) {
    const std::string path = (folder / name).string();
    std::string error;
    EXPECT_TRUE(shot.RenderToPng(path, error)) << error;
    PixelImage image;
    EXPECT_TRUE(ReadPng(path, image, error)) << error;
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    return image;
  }
  static Color32 At(const PixelImage& image, Vector2 p) {
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  Camera* camera = nullptr;
  Light* light = nullptr;
  std::shared_ptr<Material> water;
  std::shared_ptr<Texture2D> mask;
};

TEST_F(RenderSmokeTest, TestSceneRendersToPngWithExpectedColours) {
  ASSERT_TRUE(Near(light->direction(), Vector3::down));
  MakeWater();
  Stain(8, 6);
  MakeBox("Red", {-4.0f, 0.5f, 4.0f}, "Unlit", Color::red);
  MakeBox("Green", {2.0f, 1.0f, -6.0f}, "Lit", Color(0.2f, 0.9f, 0.3f));
  MakeBox("Behind", {0.0f, 0.0f, -100.0f}, "Lit", Color::white);
  MeshRenderer* hidden = MakeBox("OtherLayer", {-2.0f, 0.5f, 0.0f}, "Unlit", Color::magenta);
  hidden->gameObject()->set_layer(5);
  // Clears bit 5 alone, so the camera skips layer 5 and still draws the others.
  camera->cullingMask &= ~(1u << 5);

  GameObject* labelGo = GameObject::Create("Price");
  labelGo->transform()->set_position({0.0f, 3.0f, 2.0f});
  auto* label = labelGo->AddComponent<WorldLabel>();
  label->text = "$25";
  label->fontSize = 60.0f;
  label->backgroundColor = Color::magenta;

  GameObject* sparks = GameObject::Create("Sparks");
  sparks->transform()->set_position({0.0f, 1.0f, -4.0f});
  sparks->AddComponent<ParticleBurst>()->startColor = Color(1.0f, 0.5f, 0.0f, 1.0f);

  Canvas* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
  Transform* root = canvas->transform();
  MakeImage("Panel", root, {180, 540}, {360, 200}, kPanel);
  Image* buttonImage = MakeImage("Button", root, {70, 590}, {100, 60}, Color(0.2f, 0.8f, 0.2f));
  // A disabled button is tinted: the pixel expected below fits a factor of 0.78 at half alpha over
  // the panel, 0.2 * 0.78 * 0.5 + 0.1 * 0.5 = 0.128 for red.
  buttonImage->gameObject()->AddComponent<Button>()->set_interactable(false);
  Image* dial = MakeImage("Dial", root, {180, 590}, {80, 80}, Color(1.0f, 1.0f, 0.0f));
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = Image::Origin360Top;
  // A quarter turn clockwise from the top fills just the upper right of the dial, which the three
  // probes around its centre (180, 590) confirm.
  dial->set_fillAmount(0.25f);
  RectTransform* group = MakeRect("Group", root, {290, 590}, {80, 80});
  group->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  MakeImage("Faded", group, {40, 40}, {80, 80}, Color::white);
  // Placed outside its parent's rectangle, centred at (310, 470) in the canvas, so it lies over
  // the bare panel and not over Faded.
  RectTransform* inner = MakeRect("Inner", group, {60, -80}, {60, 40});
  inner->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  MakeImage("Fainter", inner, {30, 20}, {60, 40}, Color::white);
  Image* coin = MakeImage("Coin", root, {40, 470}, {50, 50}, Color::white);
  coin->sprite = Named("coin");
  Image* unknown = MakeImage("Unknown", root, {110, 470}, {40, 40}, Color(0.3f, 0.5f, 0.7f));
  unknown->sprite = Named("no such icon");
  auto* title = MakeRect("Title", root, {200, 470}, {140, 50})->gameObject()->AddComponent<Text>();
  title->text = "Tidy Tides";
  title->fontSize = 28;
  title->color = Color::white;
  title->alignment = TextAnchor::MiddleCenter;

  RunFrames(2);
  const PixelImage png = RenderAndReadPng("scene.png");

  // Culling: the box behind the camera and the one on a masked layer are not drawn.
  EXPECT_EQ(shot.stats().instances, 3);
  // The three are the water, Red and Green; the count drawn has to match what the culling step
  // collects for this camera.
  EXPECT_EQ(shot.stats().instances, static_cast<int>(RenderWorld::CollectDrawItems(camera).size()));
  EXPECT_GT(shot.stats().particles, 0);
  EXPECT_EQ(shot.stats().labels, 1);

  // 3D
  EXPECT_TRUE(ColorNear(At(png, Probe({-1.0f, 0.0f, -9.0f})), Color32(kWater)));
  EXPECT_TRUE(ColorNear(At(png, Probe(MaskCentre(8, 6))), Color32(kDirt)));
  EXPECT_TRUE(ColorNear(At(png, Probe({-4.0f, 0.5f, 4.0f})), Rgb(1, 0, 0)));
  // y = 2 is the top face, which faces the sun and so shows the full colour.
  EXPECT_TRUE(ColorNear(At(png, Probe({2.0f, 2.0f, -6.0f})), Rgb(0.2f, 0.9f, 0.3f)));
  // The line of sight through the hidden box meets the water near x = -2.1, left of the stain,
  // which starts at x = 0.
  EXPECT_TRUE(ColorNear(At(png, Probe({-2.0f, 0.5f, 0.0f})), Color32(kWater)))
      << "a masked layer shows through";
  EXPECT_TRUE(ColorNear(png.At(kWidth / 2, kHeight - 2), Rgb(0.1f, 0.1f, 0.1f)));

  // The label's box is magenta above its text; its glyphs are white.
  const Vector2 at = Probe(label->anchorPosition());
  EXPECT_TRUE(ColorNear(At(png, {at.x, at.y + 11}), Rgb(1, 0, 1)));
  // Letter shapes depend on the font, so white pixels are counted in a 41 x 17 window rather than
  // probed one by one. The magenta box has no green and cannot count.
  int glyph = 0;
  for (int y = -8; y <= 8; ++y)
    for (int x = -20; x <= 20; ++x) {
      const Color32 p = png.At(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
      glyph += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(glyph, 15);

  // Widgets over the panel.
  EXPECT_TRUE(ColorNear(png.At(70, 590), Rgb(0.128f, 0.362f, 0.128f)))
      << "the disabled tint at half alpha";
  EXPECT_TRUE(ColorNear(png.At(200, 610), Rgb(1, 1, 0))) << "the filled quarter";
  EXPECT_TRUE(ColorNear(png.At(160, 610), Color32(kPanel))) << "top left stays empty";
  EXPECT_TRUE(ColorNear(png.At(200, 570), Color32(kPanel))) << "bottom right stays empty";
  // White at alpha 0.5 over the panel: 0.5 * 1 + 0.5 * 0.1 = 0.55.
  EXPECT_TRUE(ColorNear(png.At(290, 590), Rgb(0.55f, 0.55f, 0.55f))) << "group alpha 0.5";
  // The alphas multiply to 0.25: 0.25 * 1 + 0.75 * 0.1 = 0.325.
  EXPECT_TRUE(ColorNear(png.At(310, 470), Rgb(0.325f, 0.325f, 0.325f))) << "nested 0.5 x 0.5";
  EXPECT_TRUE(ColorNear(png.At(40, 470), Rgb(1.0f, 0.8f, 0.2f))) << "the coin's gold centre";
  EXPECT_TRUE(ColorNear(png.At(110, 470), Rgb(0.3f, 0.5f, 0.7f))) << "unknown sprite: flat";
  int white = 0;
  for (int y = 450; y < 490; ++y)
    for (int x = 135; x < 265; ++x) {
      const Color32 p = png.At(x, y);
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(white, 60) << "the title's glyphs";
}

TEST_F(RenderSmokeTest, MaskPixelsShowOnlyAfterApplyAndFadeScalesTheStain) {
  MakeWater();
  RunFrames(1);
  // One fixed spot at x = z = -3.75 is read in each of the first four pictures, so a change of
  // colour comes from the mask or the material.
  const Vector2 spot = Probe(MaskCentre(4, 4));
  EXPECT_TRUE(ColorNear(At(RenderAndReadPng("clean.png"), spot), Color32(kWater)));

  Stain(4, 4, /*apply=*/false);
  EXPECT_TRUE(ColorNear(At(RenderAndReadPng("unapplied.png"), spot), Color32(kWater)));

  mask->Apply();
  EXPECT_TRUE(ColorNear(At(RenderAndReadPng("applied.png"), spot), Color32(kDirt)));

  water->SetFloat(water::kFade, 0.5f);
  EXPECT_TRUE(ColorNear(At(RenderAndReadPng("faded.png"), spot),
                        Color32(Color::Lerp(kWater, kDirt, 0.5f))));

  // Outside the mapped area the water is clean whatever the clamped mask edge says.
  water->SetFloat(water::kFade, 1.0f);
  // The mask now covers -3 to 3 on both axes and is made dirty throughout. Clamping alone would
  // repeat its dirty edge outward, so the probes at z = 5 and x = -4 come out clean only if the
  // water checks the mapped area.
  water->SetFloat(water::kMaskMinX, -3.0f);
  water->SetFloat(water::kMaskMinZ, -3.0f);
  water->SetFloat(water::kMaskSizeX, 6.0f);
  water->SetFloat(water::kMaskSizeZ, 6.0f);
  mask->SetPixels(std::vector<Color>(256, Color::white));
  mask->Apply();
  const PixelImage remapped = RenderAndReadPng("remapped.png");
  EXPECT_TRUE(ColorNear(At(remapped, Probe({0.0f, 0.0f, 0.0f})), Color32(kDirt)));
  EXPECT_TRUE(ColorNear(At(remapped, Probe({0.0f, 0.0f, 5.0f})), Color32(kWater)));
  EXPECT_TRUE(ColorNear(At(remapped, Probe({-4.0f, 0.0f, 0.0f})), Color32(kWater)));
}

// A large mask whose writes touch one block: after its first upload each Apply sends
// only that block, and a map turned against the world axes (the rows _MaskU, _MaskV)
// puts the stain where the map says.
TEST_F(RenderSmokeTest, AChangedBlockIsAllThatIsUploadedAndTheMaskMayBeTurned) {
  MakeWater();
  auto big = std::make_shared<Texture2D>(512, 512);
  big->wrapMode = TextureWrapMode::Clamp;
  big->filterMode = FilterMode::Point;
  water->SetTexture(water::kMaskTex, big);
  // A quarter turn: u grows towards -z, v towards +x, over the 30 x 30 plane.
  water->SetColor(water::kMaskU, Color(0.0f, -1.0f / 30.0f, 0.5f, 0.0f));
  // A row holds the factors for x and z and then an offset: v = x / 30 + 0.5, so x = -15 gives 0
  // and x = 15 gives 1. In the same way u = -z / 30 + 0.5.
  water->SetColor(water::kMaskV, Color(1.0f / 30.0f, 0.0f, 0.5f, 0.0f));
  RunFrames(1);
  RenderAndReadPng("first.png");
  EXPECT_EQ(shot.stats().scenePixelsUploaded, 512 * 512) << "the first upload sends it all";
  // Nothing was applied in between. The count covers one render and is not a running total.
  RenderAndReadPng("same.png");
  EXPECT_EQ(shot.stats().scenePixelsUploaded, 0);

  // Mask pixels u 320..351, v 160..191: world x = (v / 512 - 0.5) * 30, z = -(u / 512 -
  // 0.5) * 30, so around x = -4.1, z = -4.7.
  big->SetPixels(320, 160, 32, 32, std::vector<Color>(32 * 32, Color::white));
  big->Apply();
  const PixelImage png = RenderAndReadPng("block.png");
  EXPECT_EQ(shot.stats().scenePixelsUploaded, 32 * 32);
  // The block's centre is u = 336, v = 176, which gives x = -4.6875 and z = -4.6875.
  const float x = (176.0f / 512.0f - 0.5f) * 30.0f, z = -(336.0f / 512.0f - 0.5f) * 30.0f;
  EXPECT_TRUE(ColorNear(At(png, Probe({x, 0.0f, z})), Color32(kDirt)));
  EXPECT_TRUE(ColorNear(At(png, Probe({-z, 0.0f, x})), Color32(kWater)))
      << "unturned, the stain would be here";
}

TEST_F(RenderSmokeTest, CamerasDrawIntoTheirRectsInDepthOrder) {
  camera->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
  camera->backgroundColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
  GameObject* go = GameObject::Create("Right");
  auto* right = go->AddComponent<Camera>();
  right->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
  right->backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  // An overlay camera over the whole screen that clears only depth keeps both colours.
  auto* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
  // The larger depth makes this camera draw last, over both halves.
  overlay->depth = 5.0f;
  overlay->clearFlags = CameraClearFlags::Depth;
  RunFrames(1);
  const PixelImage png = RenderAndReadPng("cameras.png");
  EXPECT_EQ(shot.stats().cameras, 3);
  EXPECT_TRUE(ColorNear(png.At(10, 320), Rgb(1, 0, 0)));
  EXPECT_TRUE(ColorNear(png.At(kWidth - 10, 320), Rgb(0, 0, 1)));

  // Clearing colour as well must now cover both halves, which shows that the overlay really is
  // drawn after them.
  overlay->clearFlags = CameraClearFlags::SolidColor;
  overlay->backgroundColor = Color::green;
  const PixelImage covered = RenderAndReadPng("covered.png");
  EXPECT_TRUE(ColorNear(covered.At(10, 320), Rgb(0, 1, 0)));
  EXPECT_TRUE(ColorNear(covered.At(kWidth - 10, 320), Rgb(0, 1, 0)));
}

// Draws a cyan square through ImGui from OnGUI.
struct GuiSquare : Behaviour {
  int calls = 0;
  void OnGUI() override {
    ++calls;
    ImGui::Begin("Debug");
    ImGui::Text("frame %d", calls);
    ImGui::End();
    // The foreground list is drawn above ImGui's windows, so the Debug window cannot hide the
    // square.
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(20, 20), ImVec2(60, 60),
                                                  IM_COL32(0, 255, 255, 255));
  }
};

TEST_F(RenderSmokeTest, SpritesFillsMasksAndWorldSpaceCanvases) {
  const Color32 sky(camera->backgroundColor);
  // A 2 x 2 atlas, bottom row first: red, green / blue, white.
  auto atlas = std::make_shared<Texture2D>(
      2, 2,
      std::vector<Color32>{Color32(255, 0, 0, 255), Color32(0, 255, 0, 255),
                           Color32(0, 0, 255, 255), Color32(255, 255, 255, 255)});
  // Stretched to 80 pixels, each texel becomes a 40 pixel block; blending would spoil its colour
  // at the probes.
  atlas->filterMode = FilterMode::Point;
  atlas->wrapMode = TextureWrapMode::Clamp;
  const int atlasId = UiTextures::Register("test atlas", atlas);

  Canvas* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
  Transform* root = canvas->transform();
  auto whole = std::make_shared<Sprite>();
  whole->textureName = "test atlas";
  MakeImage("Whole", root, {60, 560}, {80, 80}, Color::white)->sprite = whole;
  auto green = std::make_shared<Sprite>();
  // Found by id here, while the sprite above goes by the texture's name.
  green->textureId = atlasId;
  // The right half of the lower row, the green texel.
  green->uv = Rect(0.5f, 0.0f, 0.5f, 0.5f);
  MakeImage("Green", root, {160, 560}, {40, 40}, Color::white)->sprite = green;

  Image* half = MakeImage("Half", root, {260, 560}, {80, 40}, Color::red);
  half->type = Image::Type::Filled;
  half->fillMethod = Image::FillMethod::Horizontal;
  // The image spans x 220 to 300, so the fill ends at 260, between the probes at 235 and 285.
  half->set_fillAmount(0.5f);
  Image* top = MakeImage("Top", root, {260, 480}, {40, 80}, Color::blue);
  top->type = Image::Type::Filled;
  top->fillMethod = Image::FillMethod::Vertical;
  top->fillOrigin = Image::Top;
  // A quarter of 80 is 20 pixels: y 500 to 520 is filled, which holds the probe at 512 but not the
  // one at 490.
  top->set_fillAmount(0.25f);

  // A scroll view's viewport clips its larger content.
  RectTransform* viewport = MakeRect("Viewport", root, {90, 160}, {100, 100});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // Reaches 100 units past the viewport on each side. The viewport spans x 40 to 140 and y 110 to
  // 210, so the probes at y = 220 and x = 150 lie just outside it.
  MakeImage("Content", viewport, {50, 50}, {300, 300}, Color::magenta);
  auto* masked =
      MakeRect("Masked", viewport, {50, 50}, {90, 40})->gameObject()->AddComponent<Text>();
  masked->text = "MM";
  masked->fontSize = 30;
  masked->color = Color::white;
  masked->alignment = TextAnchor::MiddleCenter;

  // A world-space canvas 10 units in front of the camera, 2 x 2 units, facing it.
  GameObject* sign = GameObject::CreateWith<RectTransform>("Sign");
  Canvas* world = sign->AddComponent<Canvas>();
  world->renderMode = RenderMode::WorldSpace;
  auto* signRect = static_cast<RectTransform*>(sign->transform());
  // 200 canvas units at a scale of 0.01 make the 2 world units.
  signRect->set_sizeDelta({200, 200});
  sign->transform()->SetPositionAndRotation(
      camera->transform()->position() + camera->transform()->forward() * 10.0f,
      camera->transform()->rotation());
  sign->transform()->set_localScale({0.01f, 0.01f, 0.01f});
  MakeImage("Board", sign->transform(), {100, 100}, {200, 200}, Color::green);

  RunFrames(1);
  const PixelImage png = RenderAndReadPng("widgets.png");
  // The name was registered outside the world, so the test removes it itself, and not before the
  // picture that uses it is drawn.
  UiTextures::Unregister("test atlas");

  EXPECT_TRUE(ColorNear(png.At(40, 540), Rgb(1, 0, 0))) << "atlas bottom left";
  EXPECT_TRUE(ColorNear(png.At(80, 540), Rgb(0, 1, 0))) << "atlas bottom right";
  EXPECT_TRUE(ColorNear(png.At(40, 580), Rgb(0, 0, 1))) << "atlas top left";
  EXPECT_TRUE(ColorNear(png.At(80, 580), Rgb(1, 1, 1))) << "atlas top right";
  EXPECT_TRUE(ColorNear(png.At(160, 560), Rgb(0, 1, 0))) << "a sprite's uv rect";
  EXPECT_TRUE(ColorNear(png.At(235, 560), Rgb(1, 0, 0))) << "filled from the left";
  EXPECT_TRUE(ColorNear(png.At(285, 560), sky)) << "the unfilled half";
  EXPECT_TRUE(ColorNear(png.At(260, 512), Rgb(0, 0, 1))) << "filled from the top";
  EXPECT_TRUE(ColorNear(png.At(260, 490), sky));
  EXPECT_TRUE(ColorNear(png.At(90, 160), Rgb(1, 0, 1))) << "inside the mask";
  EXPECT_TRUE(ColorNear(png.At(90, 220), sky)) << "content outside the mask is clipped";
  int glyphs = 0;
  // White text has green and the magenta behind it has none, so green alone tells them apart.
  for (int y = 140; y < 180; ++y)
    for (int x = 45; x < 135; ++x) glyphs += png.At(x, y).g > 200;
  EXPECT_GT(glyphs, 40) << "text inside the mask";
  EXPECT_TRUE(ColorNear(png.At(150, 160), sky));
  const Vector3 board = camera->WorldToScreenPoint(sign->transform()->position());
  EXPECT_TRUE(ColorNear(png.At(static_cast<int>(board.x), static_cast<int>(board.y)), Rgb(0, 1, 0)))
      << "world-space canvas at " << board;
  // 2 units at distance 10 with a 60 degree field of view: about 2 / 11.5 of the height.
  const int edge = static_cast<int>(board.y + 0.5f * kHeight * 2.0f / 11.547f);
  // Half the board is about 0.5 * 640 * 2 / 11.547 = 55 pixels high; 4 pixels to each side of its
  // edge leave room for rounding.
  EXPECT_TRUE(ColorNear(png.At(static_cast<int>(board.x), edge - 4), Rgb(0, 1, 0)));
  EXPECT_TRUE(ColorNear(png.At(static_cast<int>(board.x), edge + 4), sky));
}

TEST_F(RenderSmokeTest, OnGuiRunsInsideAnImGuiFrameAndIsDrawnOnTop) {
  auto* gui = GameObject::Create("Gui")->AddComponent<GuiSquare>();
  RunFrames(2);
  // OnGUI runs once a frame in the world's tick, before the picture is taken.
  EXPECT_EQ(gui->calls, 2);
  const PixelImage png = RenderAndReadPng("gui.png");
  // ImGui's y runs down: its (40, 40) is 40 pixels below the image's top.
  EXPECT_TRUE(ColorNear(png.At(40, kHeight - 40), Rgb(0, 1, 1)));

  // After a reset drops every hook, the next render puts the ImGui frame back.
  World::Get().Reset(true);
  auto* again = GameObject::Create("Gui")->AddComponent<GuiSquare>();
  // Has to come before the tick: OnGUI calls ImGui, which needs an open frame. The render itself
  // does not call OnGUI, as the count of 1 after one tick shows.
  shot.Render();
  RunFrames(1);
  EXPECT_EQ(again->calls, 1);
}

TEST(OffscreenRendererTest, WithoutGlOpenFailsWithTheReason) {
  Debug::SetEcho(false);
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's driver without any GL
  OffscreenRenderer shot;
  std::string error;
  const bool opened = shot.Open(OffscreenSettings{}, error);
  // Put back before the checks, so that later tests find the driver they had. An empty value is
  // treated as unset.
  if (saved.empty())
    unsetenv("SDL_VIDEODRIVER");
  else
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(shot.isOpen());
  EXPECT_NE(error.find("OpenGL"), std::string::npos) << error;
  EXPECT_NE(error.find("dummy"), std::string::npos) << error;
  // A renderer that failed to open refuses to draw and reports it by its result.
  EXPECT_FALSE(shot.RenderToPng("/tmp/never.png", error));
}

TEST(OffscreenRendererTest, RejectsImpossibleSizes) {
  OffscreenRenderer shot;
  std::string error;
  OffscreenSettings s;
  // The height keeps its default, the 1920 in the message.
  s.width = 0;
  EXPECT_FALSE(shot.Open(s, error));
  EXPECT_NE(error.find("0 x 1920"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::test
