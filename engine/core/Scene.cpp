/*
 * Keeps the table of scene builders and the list of loaded scenes, and moves root objects in and
 * out of them. A load runs at once through BuildNow or waits as a request until ProcessPending
 * reaches it in a later frame; unloading ends in UnloadNow either way. One static State owns every
 * Scene, and unloaded scenes stay allocated until Reset, so raw Scene pointers hold until then.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Scene::AddRoot(GameObject* go) {
  go->scene_ = this;
  roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
  // Cleared only if it still points here, so an object already added to another scene keeps that
  // one.
  if (go->scene_ == this) go->scene_ = nullptr;
}

namespace {
struct Registration {
  std::string name;
  SceneBuilder builder;
};

struct Request {
  enum Kind { Load, Unload } kind;
  int buildIndex;
  Scene* scene;  // unload target
  LoadSceneMode mode;
  uint64_t frame;
  std::shared_ptr<AsyncOperation> op;
};

struct State {
  std::map<int, Registration> registry;
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded ones first-to-last; never freed mid-run
  std::vector<Scene*> loaded;
  Scene* active = nullptr;
  Scene* ddol = nullptr;
  int nextHandle = 1;
  std::vector<Request> pending;
};
State& S() {
  static State s;
  return s;
}

}  // namespace

// Only creates and numbers the scene; the caller decides whether it joins `loaded`. The
// DontDestroyOnLoad scene does not, which keeps it out of sceneCount and untouched by Single
// loads.
Scene* SceneManager::NewScene(std::string name, int buildIndex) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  scene->buildIndex_ = buildIndex;
  scene->handle_ = S().nextHandle++;
  scene->loaded_ = true;
  Scene* raw = scene.get();
  S().scenes.push_back(std::move(scene));
  return raw;
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  S().registry[buildIndex] = Registration{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) {
  return S().registry.count(buildIndex) > 0;
}

static void DestroySceneObjects(Scene* scene) {
  // Walks a copy, since destroying objects can change the scene's own root list.
  std::vector<GameObject*> roots = scene->GetRootGameObjects();
  for (GameObject* go : roots) Object::DestroyImmediate(go);
}

void SceneManager::UnloadNow(Scene* scene) {
  State& s = S();
  DestroySceneObjects(scene);
  s.loaded.erase(std::remove(s.loaded.begin(), s.loaded.end(), scene), s.loaded.end());
  scene->loaded_ = false;
  scene->roots_.clear();
  sceneUnloaded().Invoke(scene);
  // Falls back to the first scene still loaded. With none left it stays null until a scene is
  // built or GetActiveScene makes an empty one.
  if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front();
}

Scene* SceneManager::BuildNow(int buildIndex, LoadSceneMode mode) {
  State& s = S();
  auto it = s.registry.find(buildIndex);
  if (it == s.registry.end()) {
    Debug::LogError(
        Format("Scene with build index {0} couldn't be loaded because it is not registered; call "
               "SceneManager::Register({0}, name, builder) first.",
               buildIndex));
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old = s.loaded;
    for (Scene* sc : old) UnloadNow(sc);
  }
  Scene* scene = NewScene(it->second.name, buildIndex);
  s.loaded.push_back(scene);
  Scene* previousActive = s.active;
  // New roots made by the builder belong to the scene being built.
  s.active = scene;
  {
    BuildScope scope;
    it->second.builder(*scene);
  }
  // An additive load hands the active role back once its roots are built; if nothing was active
  // before, the new scene keeps it.
  if (mode == LoadSceneMode::Additive && previousActive) s.active = previousActive;
  // Raised after the inner block has closed the BuildScope, so listeners run outside it.
  SceneManager::sceneLoaded().Invoke(scene, mode);
  return scene;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  Scene* scene = BuildNow(buildIndex, mode);
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsRegistered(buildIndex)) {
    Debug::LogError(Format(
        "Scene with build index {0} couldn't be loaded because it is not registered.", buildIndex));
    return nullptr;
  }
  // The frame stamp holds the request back: made in frame 10, it is passed over by ProcessPending
  // in frame 10 and becomes ready in frame 11.
  S().pending.push_back({Request::Load, buildIndex, nullptr, mode, Time::frameCount(), op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->isLoaded()) {
    Debug::LogError("Unloading a scene that is not loaded.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  S().pending.push_back({Request::Unload, scene->buildIndex(), scene, LoadSceneMode::Additive,
                         Time::frameCount(), op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

void SceneManager::ProcessPending() {
  State& s = S();
  std::vector<Request> ready;
  std::vector<Request> later;
  for (auto& r : s.pending) (r.frame < Time::frameCount() ? ready : later).push_back(r);
  // The queue is replaced before any request runs, because builders and listeners may queue more;
  // those land in the new list and wait for a later frame.
  s.pending = std::move(later);
  for (auto& r : ready) {
    if (r.kind == Request::Load) {
      BuildNow(r.buildIndex, r.mode);
    } else if (r.scene->loaded_) {
      UnloadNow(r.scene);
    }
    // An unload skipped because its scene is already gone, say through a Single load earlier in
    // this batch, also completes here. Both fields are set before the event, so listeners see a
    // finished operation.
    r.op->progress_ = 1.0f;
    r.op->done_ = true;
    r.op->completed.Invoke(r.op.get());
  }
}

Scene* SceneManager::GetActiveScene() {
  State& s = S();
  if (!s.active) {
    // There is always somewhere for new objects to go.
    Scene* scene = NewScene("Untitled", -1);
    s.loaded.push_back(scene);
    s.active = scene;
  }
  return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene == S().ddol) return false;
  S().active = scene;
  return true;
}

int SceneManager::sceneCount() {
  return static_cast<int>(S().loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
  auto& l = S().loaded;
  if (index < 0 || index >= static_cast<int>(l.size())) return nullptr;
  return l[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (Scene* s : S().loaded)
    if (s->buildIndex() == buildIndex) return s;
  return nullptr;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
  State& s = S();
  if (!s.ddol) s.ddol = NewScene("DontDestroyOnLoad", -1);
  return s.ddol;
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
  static Event<Scene*, LoadSceneMode> e;
  return e;
}
Event<Scene*>& SceneManager::sceneUnloaded() {
  static Event<Scene*> e;
  return e;
}

// Forgets the scenes without destroying their objects or raising sceneUnloaded. Every Scene
// pointer becomes invalid, while registered builders, event listeners and the handle counter are
// kept, so handles are not reused.
void SceneManager::Reset() {
  State& s = S();
  for (Scene* sc : s.loaded) {
    sc->loaded_ = false;
    sc->roots_.clear();
  }
  if (s.ddol) s.ddol->roots_.clear();
  s.scenes.clear();
  s.loaded.clear();
  s.active = nullptr;
  s.ddol = nullptr;
  s.pending.clear();
}

void DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects.");
    return;
  }
  Scene* from = go->scene();
  Scene* to = SceneManager::DontDestroyOnLoadScene();
  // A repeated call ends here, leaving the object's place in the root list unchanged.
  if (from == to) return;
  if (from) from->RemoveRoot(go);
  to->AddRoot(go);
}

}  // namespace engine
