/*
 * Keeps one process-wide list of live components per render type and runs the frame work over them
 * through World hooks: animation first, then cameras, then visibility. The first component to
 * register installs the hooks. Active renderers, and those among them whose objects listen for
 * visibility, sit in two further lists; each renderer stores its own index in both, so joining and
 * leaving take constant time. The visibility pass stores the camera views it used, and later
 * visibility questions are answered from those, while draw collection reads the camera it is
 * given.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

// Registered components of all types together. Rising from zero is what triggers Install().
int RenderWorld::liveCount_ = 0;

namespace {
std::size_t gRegistryWork = 0;  // see RenderWorld::registryWork()

// Every live component of one type in creation order. Unregistering only clears the
// entry (found through `slot`); the list closes its gaps the next time it is read. A
// teardown frees thousands of components oldest first: this keeps each one O(1)
// instead of a search and a shift of the whole list.
template <typename T>
struct Registry {
  std::vector<T*> list;                            // null: unregistered, gap not closed yet
  std::unordered_map<const T*, std::size_t> slot;  // index in list of each live component
  // Null entries now in list; at zero the list can be handed out as it stands.
  std::size_t gaps = 0;

  // Returns the entries it went through.
  std::size_t Close() {
    const std::size_t seen = list.size();
    std::size_t w = 0;
    for (std::size_t i = 0; i < seen; ++i) {
      T* c = list[i];
      if (!c) continue;
      // Live entries slide down over the nulls and keep their order: [A, null, C] becomes [A, C],
      // and slot[C] drops from 2 to 1.
      if (w != i) {
        list[w] = c;
        slot[c] = w;
      }
      ++w;
    }
    list.resize(w);
    gaps = 0;
    return seen;
  }
};

// Never freed: components may outlive static destruction at exit.
template <typename T>
Registry<T>& RegistryOf() {
  static auto* registry = new Registry<T>();
  return *registry;
}

// Closing gaps here means the list holds no nulls when handed out. The reference stays live,
// though: unregistering during a walk nulls an entry in place, and registering may reallocate the
// list.
template <typename T>
std::vector<T*>& List() {
  Registry<T>& r = RegistryOf<T>();
  if (r.gaps > 0) gRegistryWork += r.Close();
  return r.list;
}

std::vector<World::HookId>& Hooks() {
  static auto* hooks = new std::vector<World::HookId>();
  return *hooks;
}
}  // namespace

std::size_t RenderWorld::registryWork() {
  return gRegistryWork;
}

template <typename T>
const std::vector<T*>& RenderWorld::All() {
  return List<T>();
}

// A component destroyed during the walk reads as null through its handle, and one created during
// it waits for the next snapshot.
template <typename T>
std::vector<Ref<T>> RenderWorld::Snapshot() {
  const std::vector<T*>& list = List<T>();
  return std::vector<Ref<T>>(list.begin(), list.end());
}

template <typename T>
void RenderWorld::Register(T* component) {
  if (liveCount_++ == 0) Install();
  Registry<T>& r = RegistryOf<T>();
  // Taken before push_back, so it is the index the new entry gets. Unclosed gaps count too, as the
  // index is the raw position.
  r.slot[component] = r.list.size();
  r.list.push_back(component);
}

// The last component to leave does not remove the hooks; the next first registration replaces them
// through Install().
template <typename T>
void RenderWorld::Unregister(T* component) {
  Registry<T>& r = RegistryOf<T>();
  ++gRegistryWork;
  if (auto it = r.slot.find(component); it != r.slot.end()) {
    // Nulling instead of erasing keeps the indices stored for all other components valid.
    r.list[it->second] = nullptr;
    r.slot.erase(it);
    ++r.gaps;
  }
  --liveCount_;
}

namespace {
std::vector<MeshRenderer*>& Active() {
  static auto* list = new std::vector<MeshRenderer*>();
  return *list;
}
}  // namespace

const std::vector<MeshRenderer*>& RenderWorld::ActiveRenderers() {
  return Active();
}

namespace {
std::vector<MeshRenderer*>& Watched() {
  static auto* list = new std::vector<MeshRenderer*>();
  return *list;
}

// The cameras as the last visibility pass saw them.
struct View {
  Frustum frustum;
  uint32_t cullingMask;
};
// Rebuilt by each UpdateVisibility() and read by SeenInLastPass() in between.
std::vector<View>& LastViews() {
  static auto* views = new std::vector<View>();
  return *views;
}

// One matching view is enough. Layer 3 tests bit value 8 of the culling mask. The bounds are the
// renderer's current ones, even when the views date from the last pass.
bool Seen(const MeshRenderer* r, const std::vector<View>& views) {
  if (!r->enabled() || !r->mesh() || views.empty()) return false;
  const Bounds box = r->bounds();
  const uint32_t bit = 1u << r->gameObject()->layer();
  for (const View& v : views)
    if ((v.cullingMask & bit) && v.frustum.Intersects(box)) return true;
  return false;
}
}  // namespace

const std::vector<MeshRenderer*>& RenderWorld::WatchedRenderers() {
  return Watched();
}

// A negative index means "not in the list", which makes repeated calls harmless.
void RenderWorld::WatchRenderer(MeshRenderer* r) {
  if (r->watchedIndex_ >= 0) return;
  r->watchedIndex_ = static_cast<int>(Watched().size());
  Watched().push_back(r);
}

void RenderWorld::UnwatchRenderer(MeshRenderer* r) {
  if (r->watchedIndex_ < 0) return;
  std::vector<MeshRenderer*>& list = Watched();
  // The last entry fills the hole: removing A from [A, B, C] gives [C, B] with C's index now 0.
  MeshRenderer* last = list.back();
  list[static_cast<std::size_t>(r->watchedIndex_)] = last;
  last->watchedIndex_ = r->watchedIndex_;
  list.pop_back();
  // Must come last: when r is itself the last entry, the lines above write its old index back.
  r->watchedIndex_ = -1;
}

bool RenderWorld::SeenInLastPass(const MeshRenderer* r) {
  return Seen(r, LastViews());
}

void RenderWorld::ActivateRenderer(MeshRenderer* r) {
  if (r->activeIndex_ >= 0) return;
  r->activeIndex_ = static_cast<int>(Active().size());
  Active().push_back(r);
  if (r->gameObject()->hasVisibilityListeners()) WatchRenderer(r);
}

void RenderWorld::DeactivateRenderer(MeshRenderer* r) {
  // Done before the early return, so a renderer that is watched but not active still leaves the
  // watched list.
  UnwatchRenderer(r);
  if (r->activeIndex_ < 0) return;
  std::vector<MeshRenderer*>& list = Active();
  MeshRenderer* last = list.back();
  list[static_cast<std::size_t>(r->activeIndex_)] = last;
  last->activeIndex_ = r->activeIndex_;
  list.pop_back();
  r->activeIndex_ = -1;
}

// The templates are defined in this file, so other files can link only to the instantiations made
// here. A new render component type needs its own line below.
#define TT_RENDER_COMPONENT(T)                             \
  template const std::vector<T*>& RenderWorld::All<T>();   \
  template std::vector<Ref<T>> RenderWorld::Snapshot<T>(); \
  template void RenderWorld::Register<T>(T * component);   \
  template void RenderWorld::Unregister<T>(T * component);
TT_RENDER_COMPONENT(Animator)
TT_RENDER_COMPONENT(Camera)
TT_RENDER_COMPONENT(CameraBrain)
TT_RENDER_COMPONENT(Light)
TT_RENDER_COMPONENT(MeshRenderer)
TT_RENDER_COMPONENT(ParticleBurst)
TT_RENDER_COMPONENT(VirtualCamera)
#undef TT_RENDER_COMPONENT

void RenderWorld::Install() {
  Uninstall();
  // No camera outlives the render components it came with: nothing is seen until the
  // next pass.
  LastViews().clear();
  World& world = World::Get();
  auto& hooks = Hooks();
  hooks.push_back(world.AddHook(
      FramePhase::Tween, [] { StepAnimation(Time::deltaTime(), Time::unscaledDeltaTime()); },
      kAnimationOrder));
  // UpdateVisibility() reads camera frustums, so it depends on the poses this hook sets.
  hooks.push_back(world.AddHook(
      FramePhase::Render, [] { UpdateCameras(); }, kCameraOrder));
  hooks.push_back(world.AddHook(
      FramePhase::Render, [] { UpdateVisibility(); }, kVisibilityOrder));
}

void RenderWorld::Uninstall() {
  // Ids a World::Reset(true) already dropped are simply not found.
  for (World::HookId id : Hooks()) World::Get().RemoveHook(id);
  // With the ids forgotten, a second call does nothing.
  Hooks().clear();
}

// Each handle and its enabled state are checked just before its step, since an earlier step may
// have destroyed or disabled it. The burst snapshot is taken after the animators have run, so
// bursts they create are included.
void RenderWorld::StepAnimation(float dt, float unscaledDt) {
  for (const Ref<Animator>& ref : Snapshot<Animator>()) {
    Animator* a = ref.get();
    if (a && a->isActiveAndEnabled()) a->Step(a->ignoreTimeScale ? unscaledDt : dt);
  }
  for (const Ref<ParticleBurst>& ref : Snapshot<ParticleBurst>()) {
    ParticleBurst* p = ref.get();
    if (p && p->isActiveAndEnabled()) p->Step(p->ignoreTimeScale ? unscaledDt : dt);
  }
}

// Virtual cameras move first, so that the brains work from this frame's poses.
void RenderWorld::UpdateCameras() {
  for (const Ref<VirtualCamera>& ref : Snapshot<VirtualCamera>()) {
    VirtualCamera* v = ref.get();
    if (v && v->isLive()) v->UpdatePose();
  }
  for (const Ref<CameraBrain>& ref : Snapshot<CameraBrain>()) {
    CameraBrain* b = ref.get();
    if (b && b->isActiveAndEnabled())
      b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

void RenderWorld::UpdateVisibility() {
  std::vector<View>& views = LastViews();
  // Filled before any message goes out, so a listener calling SeenInLastPass() gets answers
  // against the new views.
  views.clear();
  for (Camera* c : Camera::allCameras())
    if (c->countsForVisibility) views.push_back({c->frustum(), c->cullingMask});

  // Decide first, then tell: a visibility message may change the list. Only renderers
  // with listeners are walked; the others answer isVisible() from `views` when asked.
  std::vector<std::pair<Ref<MeshRenderer>, bool>> changes;
  for (MeshRenderer* r : Watched()) {
    // A renderer whose born_ is not yet set counts as unseen.
    const bool seen = r->born_ && Seen(r, views);
    if (seen != r->visible_) changes.emplace_back(r, seen);
  }
  for (auto& [ref, seen] : changes)
    if (MeshRenderer* r = ref.get()) r->SetVisible(seen);
}

// Without a camera, neither layer nor frustum is tested. The items hold unowned pointers, so use
// them before a renderer, mesh or material goes away.
std::vector<RenderWorld::DrawItem> RenderWorld::CollectDrawItems(const Camera* camera) {
  std::optional<Frustum> frustum;
  if (camera) frustum = camera->frustum();
  std::vector<DrawItem> out;
  for (MeshRenderer* r : Active()) {
    if (!r->isActiveAndEnabled() || !r->mesh()) continue;
    const int layer = r->gameObject()->layer();
    if (camera && (!camera->DrawsLayer(layer) || !frustum->Intersects(r->bounds()))) continue;
    out.push_back({r, r->transform()->localToWorldMatrix(), r->mesh().get(),
                   r->sharedMaterial().get(), r->instanceColor, layer});
  }
  return out;
}

std::vector<Camera*> RenderWorld::CamerasInDrawOrder() {
  std::vector<Camera*> cams = Camera::allCameras();
  std::erase_if(cams, [](const Camera* c) { return !c->drawn; });
  // Stable, so cameras of equal depth keep the order allCameras() gave them.
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

}  // namespace engine
