#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;

// Points in the frame where engine subsystems (input, physics, tweens, render)
// hook in. The frame, in order:
//   1 time advances; FrameStart hooks (input)
//   2 fixed steps: FixedUpdate, FixedStep hooks (physics + contacts), WaitFixed routines
//   3 pending Starts, Update
//   4 routines, delayed calls
//   5 Tween hooks
//   6 LateUpdate
//   7 Render hooks, OnGUI, PostRender hooks
//   8 destroyed objects leave, scene loads complete, EndOfFrame hooks
enum class FramePhase { FrameStart, FixedStep, Tween, Render, PostRender, EndOfFrame };

// The one world of game objects and the frame loop that drives them.
class World {
 public:
  static World& Get();

  // One frame of `dt` seconds of real time.
  void Tick(float dt);

  // Tears everything down: objects, scenes, routines, hooks stay (they belong to
  // subsystems) unless clearHooks. Time goes back to zero.
  void Reset(bool clearHooks = false);

  using HookId = uint64_t;
  HookId AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(HookId id);

  // Runs every OnApplicationQuit (the app calls this once before exiting).
  void SendApplicationQuit();

  // ---- used by the component model ----
  void ScheduleDestroy(Object* obj, float delay);
  void DestroyImmediate(Object* obj);
  void RegisterGameObject(GameObject* go);
  void RegisterBehaviour(Behaviour* b);
  void ForgetBehaviour(Behaviour* b);  // it is being freed
  void QueueStart(Behaviour* b);
  bool InBuildScope() const { return buildDepth_ > 0; }
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void DeferBirth(Component* c);
  const std::vector<GameObject*>& allGameObjects() const { return gameObjects_; }
  std::size_t behaviourCount() const { return behaviours_.size(); }

  // Routines
  Coroutine Start(Behaviour* owner, Routine routine);
  void StopRoutine(Behaviour* owner, uint64_t id);
  void StopRoutinesOf(Behaviour* owner);
  void ForgetRoutineOwner(Behaviour* owner);  // the owner is being freed
  void SuspendOn(detail::RoutineState* state, std::coroutine_handle<> h, detail::WaitKind kind,
                 double seconds, bool realtime);
  std::size_t runningRoutineCount() const;

  // Delayed calls
  void AddInvoke(Behaviour* owner, std::string method, float delay, float repeatRate);
  void CancelInvokes(Behaviour* owner, const std::string* method);
  bool HasInvoke(const Behaviour* owner, const std::string* method) const;

 private:
  World() = default;
  void RunFixedStep();
  void ResumeRoutines(detail::WaitKind onlyKind);
  void RunInvokes();
  void ProcessDestroyQueue();
  void RunHooks(FramePhase phase);
  void FinishRoutine(detail::RoutineState* state);
  void DestroyGameObjectTree(GameObject* go);
  void FreeGameObject(GameObject* go);
  void CompactLists();
  void TickPhase(std::size_t phase);  // a bit of Behaviour::Phase, as its index

  struct Hook {
    HookId id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
  };
  // Shared so that a run can hold the hooks as they were when it began, without copying
  // their functions every frame; one reused scratch list per nesting depth.
  std::vector<std::shared_ptr<Hook>> hooks_;
  std::vector<std::vector<std::shared_ptr<Hook>>> hookRuns_;
  std::size_t hookDepth_ = 0;
  HookId nextHookId_ = 1;

  struct Id {
    uint32_t slot, generation;
  };
  static Id IdOf(const Object* o) { return {o->slot(), o->generation()}; }

  std::vector<GameObject*> gameObjects_;  // creation order; null once freed
  std::vector<Behaviour*> behaviours_;    // creation order; null once freed
  // Per tick phase (FixedUpdate, Update, LateUpdate, OnGUI): the behaviours whose class
  // has it, in creation order; null once freed.
  static constexpr std::size_t kTickPhases = 4;
  std::vector<Behaviour*> ticking_[kTickPhases];
  std::vector<Id> pendingStart_;
  std::vector<Id> unborn_;
  int buildDepth_ = 0;
  bool listsDirty_ = false;

  std::vector<Id> destroyQueue_;
  struct TimedDestroy {
    double at;
    uint32_t slot, generation;
  };
  std::vector<TimedDestroy> timedDestroys_;

  std::vector<std::unique_ptr<detail::RoutineState>> routines_;
  uint64_t nextRoutineId_ = 1;

  struct InvokeEntry {
    uint32_t slot, generation;
    Behaviour* owner;
    std::string method;
    double due;
    float repeat;  // <= 0: once
    bool cancelled;
  };
  std::vector<InvokeEntry> invokes_;
};

// Opens a build scope: components added inside get their Awake/OnEnable only when
// the outermost scope closes, after the builder has set their fields. Templates and
// scene builders run inside one.
class BuildScope {
 public:
  BuildScope() { World::Get().BeginBuild(); }
  ~BuildScope() { World::Get().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
