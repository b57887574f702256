#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

// A loaded scene: a set of root objects. Scenes are built by registered builder
// functions and loaded by build index.
class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject* go);
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);

  std::string name_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// A scene load or unload in progress; completes on a later frame.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  Event<AsyncOperation*> completed;

 private:
  friend class SceneManager;
  bool done_ = false;
  float progress_ = 0.0f;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // Registers the builder of the scene at `buildIndex`.
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static bool IsRegistered(int buildIndex);

  // Builds the scene now (start-up); Single replaces every loaded scene.
  static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Completes at the end of the next frame.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  // Loaded scenes in load order, not counting the scene of objects that survive loads.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  static Scene* DontDestroyOnLoadScene();

  static Event<Scene*, LoadSceneMode>& sceneLoaded();
  static Event<Scene*>& sceneUnloaded();

  // Runs the requests whose frame has come (called by the frame loop).
  static void ProcessPending();
  static void Reset();

 private:
  static Scene* NewScene(std::string name, int buildIndex);
  static Scene* BuildNow(int buildIndex, LoadSceneMode mode);
  static void UnloadNow(Scene* scene);
};

// Moves a root object (and its subtree) to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
