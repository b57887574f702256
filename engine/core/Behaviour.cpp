/*
 * Turns enabling, disabling and destruction into the lifecycle messages, and passes coroutines,
 * delayed calls and Start on to World. Two flags pair the messages: OnDestroy runs only if Awake
 * did, and enableCalled_ makes OnEnable and OnDisable alternate. World keeps the routines and
 * pending calls under this pointer, so they have to be dropped before the behaviour is freed.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() {
  // Also when only this component goes: the frame loop must not meet it again.
  World::Get().ForgetBehaviour(this);
  World::Get().ForgetRoutineOwner(this);
  connections_.clear();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && born_ && gameObject_->activeInHierarchy();
}

void Behaviour::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The new value is kept even when the object is unborn or inactive, but no message goes out
  // then.
  if (!born_ || !gameObject_->activeInHierarchy()) return;
  if (value) {
    if (!awoken_) RunAwake();
    RunEnable();
  } else if (enableCalled_) {
    RunDisable();
  }
}

void Behaviour::RunAwake() {
  // Set before the call, so toggling enabled inside Awake cannot run Awake a second time.
  awoken_ = true;
  Awake();
}

void Behaviour::RunEnable() {
  if (enableCalled_) return;
  enableCalled_ = true;
  OnEnable();
  // Once started_ is set, enabling again sends OnEnable alone.
  if (started_) return;
  if (phases_ & kNoStart)
    started_ = true;
  else
    World::Get().QueueStart(this);
}

void Behaviour::RunDisable() {
  if (!enableCalled_) return;
  enableCalled_ = false;
  OnDisable();
}

// The order matters: OnDisable comes before OnDestroy, invokes are cancelled after OnDestroy so
// that one it schedules goes too, and the base call is last because it frees this object.
void Behaviour::DestroyNow() {
  if (enableCalled_) RunDisable();
  World::Get().StopRoutinesOf(this);
  if (awoken_) OnDestroy();
  World::Get().CancelInvokes(this, nullptr);
  Component::DestroyNow();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  if (!routine.valid()) return {};
  // Only the object's activity counts here; a disabled behaviour on an active object may still
  // start routines.
  if (!gameObject_->activeInHierarchy()) {
    Debug::LogError(
        Format("Coroutine couldn't be started because the game object '{0}' is inactive!", name()));
    return {};
  }
  return World::Get().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine handle) {
  if (handle) World::Get().StopRoutine(this, handle.id);
}

void Behaviour::StopAllCoroutines() {
  World::Get().StopRoutinesOf(this);
}

void Behaviour::RegisterInvokable(std::string name, std::function<void()> fn) {
  // Registering a name again replaces its callback.
  invokables_[std::move(name)] = std::move(fn);
}

bool Behaviour::HasInvokable(std::string_view method) const {
  return invokables_.find(std::string(method)) != invokables_.end();
}

void Behaviour::Invoke(std::string_view method, float delay) {
  // A repeat rate of 0 stands for a single call.
  InvokeRepeating(method, delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
  if (!HasInvokable(method)) {
    Debug::LogError(
        Format("Trying to Invoke method: {0}.{1} couldn't be called. Register it with "
               "RegisterInvokable(\"{1}\", ...) first.",
               name(), method));
    return;
  }
  World::Get().AddInvoke(this, std::string(method), delay, repeatRate);
}

void Behaviour::CancelInvoke() {
  // A null name means every pending call of this behaviour; the overload below passes one name.
  World::Get().CancelInvokes(this, nullptr);
}
void Behaviour::CancelInvoke(std::string_view method) {
  std::string m(method);
  World::Get().CancelInvokes(this, &m);
}
bool Behaviour::IsInvoking() const {
  return World::Get().HasInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(std::string_view method) const {
  std::string m(method);
  return World::Get().HasInvoke(this, &m);
}

}  // namespace engine
