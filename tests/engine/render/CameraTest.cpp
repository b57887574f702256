/*
 * Checks the camera's conversions between world, screen, viewport and clip space, and how the main
 * camera is chosen. Expected values are worked out from the camera's pose and the portrait screen
 * of 1080 by 1920, then compared for perspective and orthographic projection. Points are also
 * converted there and back, so that an error in one direction shows up.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace engine::test {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, ScreenOriginIsBottomLeftWithDepthInZ) {
  Camera* cam = MakeCamera();
  EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);

  // Straight ahead lands on the middle of the screen, and z carries the distance of 10.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 10}), {540, 960, 10}));
  Vector3 right = cam->WorldToScreenPoint({1, 0, 10});
  EXPECT_GT(right.x, 540.0f);
  EXPECT_NEAR(right.y, 960.0f, 1e-3f);
  Vector3 up = cam->WorldToScreenPoint({0, 1, 10});
  EXPECT_GT(up.y, 960.0f);
  EXPECT_NEAR(up.x, 540.0f, 1e-3f);

  // The vertical field of view spans the screen height, the aspect its width.
  const float halfH = 10.0f * Mathf::Tan(30.0f * Mathf::Deg2Rad);
  // halfH is about 5.77, the half height seen at depth 10 with a 60 degree field of view, so it
  // maps to the top edge.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, halfH, 10}), {540, 1920, 10}, 1e-2f));
  EXPECT_TRUE(
      Near(cam->WorldToScreenPoint({-halfH * cam->aspect(), -halfH, 10}), {0, 0, 10}, 1e-2f));

  cam->orthographic = true;
  // This is half the visible height, so y = 5 reaches the top edge whatever the depth.
  cam->orthographicSize = 5.0f;
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({5 * cam->aspect(), 5, 3}), {1080, 1920, 3}, 1e-2f));
}

TEST_F(CameraTest, WorldScreenRoundTripForTurnedCameras) {
  Camera* cam = MakeCamera("Cam", {3, 2, -5}, Quaternion::Euler(20, 35, 10));
  cam->rect = Rect(0.25f, 0.0f, 0.5f, 1.0f);
  // The last point lies close to the camera, at a depth of about 0.92.
  const Vector3 points[] = {{3, 2, 5}, {-4, 7, 12}, {10, -3, 30}, {4, 2, -4.5f}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (const Vector3& p : points) {
      SCOPED_TRACE(::testing::Message() << (ortho ? "ortho " : "perspective ") << p);
      Vector3 screen = cam->WorldToScreenPoint(p);
      // Depth is measured along the view direction, not as the straight distance to the point.
      EXPECT_NEAR(screen.z, Vector3::Dot(p - Vector3(3, 2, -5), cam->transform()->forward()),
                  1e-3f);
      EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), p));
      EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p));
      // The ray through that pixel passes through the point.
      Ray ray = cam->ScreenPointToRay(screen);
      float along = Vector3::Dot(p - ray.origin, ray.direction);
      // Along is the projection of the point on the ray, so this matches only if the point really
      // lies on it.
      EXPECT_TRUE(Near(ray.GetPoint(along), p));
    }
  }
  // The viewport centre of a half-width rect sits in the middle of its strip.
  cam->orthographic = false;
  Vector3 centre = cam->transform()->position() + cam->transform()->forward() * 8.0f;
  // Screen coordinates cover the whole window: the strip runs from 270 to 810, with its middle at
  // 540. Viewport coordinates below are relative to the strip.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(centre), {540, 960, 8}));
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(centre), {0.5f, 0.5f, 8}));
}

TEST_F(CameraTest, ClipSpaceIsOpenGlStyleAndFollowsTheScreen) {
  Camera* cam = MakeCamera("Cam", {1, 1, 1}, Quaternion::Euler(0, 90, 0));
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 100.0f;
  const Vector3 fwd = cam->transform()->forward();
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    Matrix4x4 m = cam->worldToClipMatrix();
    Vector4 atNear = m * Vector4(Vector3(1, 1, 1) + fwd * 0.5f, 1.0f);
    Vector4 atFar = m * Vector4(Vector3(1, 1, 1) + fwd * 100.0f, 1.0f);
    // Dividing by w gives -1 on the near plane and 1 on the far plane; in orthographic mode w is
    // 1.
    EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-4f);
    EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-3f);
    EXPECT_TRUE(cam->frustum().Contains(Vector3(1, 1, 1) + fwd * 50.0f));
    EXPECT_FALSE(cam->frustum().Contains(Vector3(1, 1, 1) - fwd * 50.0f));
  }

  Screen::SetResolution(1920, 1080);
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  EXPECT_EQ(cam->pixelWidth(), 1920);
  // An explicit aspect overrides the one taken from the screen until ResetAspect.
  cam->set_aspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  EXPECT_THROW(cam->set_aspect(0.0f), std::invalid_argument);
  EXPECT_THROW(Screen::SetResolution(0, 100), std::invalid_argument);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera("Untagged", {}, Quaternion::identity, false);
  Camera* disabled = MakeCamera("Disabled");
  disabled->set_enabled(false);
  Camera* inactive = MakeCamera("Inactive");
  inactive->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::main(), first);
  first->set_enabled(false);
  EXPECT_EQ(Camera::main(), second);
  inactive->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), inactive);  // created before second

  std::vector<Camera*> all = Camera::allCameras();
  // Untagged cameras are listed too, in order of creation; the two disabled ones are left out.
  EXPECT_EQ(all, (std::vector<Camera*>{untagged, inactive, second}));

  Object::Destroy(inactive->gameObject());
  RunFrames(1);
  EXPECT_EQ(Camera::main(), second);
}

}  // namespace
}  // namespace engine::test
