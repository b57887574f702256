#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class Animator;
class Camera;
class CameraBrain;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleBurst;
class VirtualCamera;

// The registry of every render component and the frame work done on them. The GL
// backend walks it to draw; headless runs get the same visibility, camera and
// animation results without it.
//
// Frame hooks (installed by Install()):
//   Tween phase, order kAnimationOrder: animators, then particle bursts, step in game
//     time (after every Update, before LateUpdate).
//   Render phase, order kCameraOrder: virtual cameras follow their targets and each
//     CameraBrain moves its camera (after LateUpdate, so targets have moved).
//   Render phase, order kVisibilityOrder: renderer visibility against every camera's
//     frustum, with OnBecameVisible/OnBecameInvisible.
// World::Reset(true) drops every hook. Install() puts them back and is safe to call
// any number of times (it removes its earlier hooks first). It is also called on its
// own whenever a render component is created while none exist, which is the case
// after every reset, so ordinary code and tests never need to call it.
class RenderWorld {
 public:
  static constexpr int kAnimationOrder = 100;
  static constexpr int kCameraOrder = -100;
  static constexpr int kVisibilityOrder = 0;

  static void Install();
  // Removes the hooks; the next render component created installs them again.
  static void Uninstall();

  // Every live component of the type in creation order, whatever its enabled state.
  // T is one of Animator, Camera, CameraBrain, Light, MeshRenderer, ParticleBurst,
  // VirtualCamera.
  template <typename T>
  static const std::vector<T*>& All();
  // The same as liveness-checked handles, for walks whose callbacks may destroy things.
  template <typename T>
  static std::vector<Ref<T>> Snapshot();

  // One renderer to draw.
  struct DrawItem {
    const MeshRenderer* renderer;
    Matrix4x4 localToWorld;
    const Mesh* mesh;
    const Material* material;  // null: the backend's default material
    Color color;               // the renderer's per-instance tint (white: none)
    int layer;
  };
  // The enabled renderers on active objects that have a mesh, in creation order. With
  // a camera, only those on a layer in its cullingMask and inside its frustum.
  static std::vector<DrawItem> CollectDrawItems(const Camera* camera = nullptr);
  // The renderers on active objects (in no particular order): what each frame walks.
  static const std::vector<MeshRenderer*>& ActiveRenderers();
  static void ActivateRenderer(MeshRenderer* r);
  static void DeactivateRenderer(MeshRenderer* r);
  // The active renderers on objects that listen for visibility: what the visibility
  // pass walks.
  static const std::vector<MeshRenderer*>& WatchedRenderers();
  static void WatchRenderer(MeshRenderer* r);
  static void UnwatchRenderer(MeshRenderer* r);
  // Whether the renderer counts as visible against the cameras as the last visibility
  // pass saw them (none before the first pass); cameras that do not count for
  // visibility are left out.
  static bool SeenInLastPass(const MeshRenderer* r);
  // Enabled cameras on active objects that are drawn, lowest depth first (ties:
  // creation order).
  static std::vector<Camera*> CamerasInDrawOrder();

  // The frame work itself; the hooks call these. dt is in seconds.
  static void StepAnimation(float dt, float unscaledDt);
  static void UpdateCameras();
  static void UpdateVisibility();

  // Used by the components' constructors and destructors.
  template <typename T>
  static void Register(T* component);
  template <typename T>
  static void Unregister(T* component);
  // Registry entries looked at by Unregister and by closing the gaps it leaves, since
  // the process started: a few per component, however many there are (tests hold
  // teardowns to that).
  static std::size_t registryWork();

 private:
  static int liveCount_;
};

}  // namespace engine
