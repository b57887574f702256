#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

// A component that receives the lifecycle messages. Override what you need; the
// frame loop ticks a behaviour in a phase (FixedUpdate, Update, LateUpdate, OnGUI)
// only when its class overrides that phase.
//
// Order: Awake (once, when first active), OnEnable, Start (once, before the first
// Update), then the per-frame phases; OnDisable and OnDestroy on the way out. A class
// that does not override Start has nothing to wait for: it counts as started as soon
// as it is first enabled.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnGUI() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerStay(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // Runs the routine at once up to its first wait. The routine is stopped when this
  // behaviour is destroyed or its object deactivated (not when only disabled).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine handle);
  void StopAllCoroutines();

  // Delayed calls by method name; the names come from RegisterInvokable. They fire
  // after `delay` seconds of game time even while the behaviour is disabled;
  // destroying the object cancels them.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;
  bool HasInvokable(std::string_view method) const;

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

  enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
  // Not a tick phase: the class overrides OnBecameVisible or OnBecameInvisible, so
  // its object's renderers are watched by the visibility pass.
  static constexpr uint8_t kVisibility = 16;
  // Not a phase either: the class is known to keep Behaviour's empty Start.
  static constexpr uint8_t kNoStart = 32;
  uint8_t phases() const { return phases_; }

 protected:
  // Makes a member function reachable by Invoke("name"):
  //   RegisterInvokable("DisableRankSystem", [this] { DisableRankSystem(); });
  void RegisterInvokable(std::string name, std::function<void()> fn);

  // Joins an event for as long as this behaviour lives.
  template <typename... A, typename F>
  void Listen(Event<A...>& event, F&& fn) {
    connections_.push_back(event.Connect(std::forward<F>(fn)));
  }
  void StopListening() { connections_.clear(); }

  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class World;
  void RunAwake();
  void RunEnable();
  void RunDisable();

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  uint8_t phases_ = 0;
  std::size_t worldIndex_ = 0;
  uint32_t phaseIndex_[4] = {};   // place in the world's list of each phase it has
  std::size_t routineCount_ = 0;  // started and not yet finished or stopped
  std::unordered_map<std::string, std::function<void()>> invokables_;
  std::vector<Connection> connections_;
};

using MonoBehaviour = Behaviour;

// Which tick phases a behaviour class overrides, and whether it keeps the empty Start,
// found at compile time: `&T::Update` names Behaviour::Update exactly when no class
// between them declares it.
template <typename T>
constexpr uint8_t PhasesOf() {
  uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
    mask |= Behaviour::kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
    mask |= Behaviour::kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
    mask |= Behaviour::kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>)
    mask |= Behaviour::kOnGUI;
  if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), void (Behaviour::*)()> ||
                !std::is_same_v<decltype(&T::OnBecameInvisible), void (Behaviour::*)()>)
    mask |= Behaviour::kVisibility;
  if constexpr (std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>)
    mask |= Behaviour::kNoStart;
  return mask;
}

}  // namespace engine
