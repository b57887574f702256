/*
 * Runs a state machine on one object and poses it from the current state's clip. Step advances the
 * time, looks for a transition and samples; the setters only store parameter values, which take
 * effect when Step tests the conditions. Parameters of all four types live as floats in params_,
 * with the type kept beside them for checking. Restart rebuilds the parameters and the state from
 * the controller, both for a new controller and on re-enabling.
 */
#include "engine/render/Animator.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Trigger:
      return "trigger";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Float:
      return "float";
  }
  return "?";
}
}  // namespace

// Registration lasts for the object's whole life, not just while it is enabled.
Animator::Animator() {
  RenderWorld::Register(this);
}
Animator::~Animator() {
  RenderWorld::Unregister(this);
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  if (controller) controller->ResolveParameters();  // throws before anything changes
  // This may release the old controller, which state_ still points into, so Restart has to follow
  // directly.
  controller_ = std::move(controller);
  Restart();
}

void Animator::Restart() {
  params_.clear();
  // Cleared first so that without a controller there is no state left, and Step and SampleCurrent
  // do nothing.
  state_ = nullptr;
  time_ = 0.0f;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->ResolveParameters())
    params_[p.name] = {p.type, p.defaultValue};
  state_ = controller_->defaultState();
}

void Animator::OnEnable() {
  // The first enable does not restart, so parameters set or a state chosen before it are kept.
  if (everEnabled_ && !keepStateOnDisable) Restart();
  everEnabled_ = true;
}

// The shared lookup behind every setter and getter. It returns null after a warning, and callers
// then skip the write or return their default; `use` names the calling method in the message.
const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type,
                                           const char* use) const {
  auto it = params_.find(name);
  if (it == params_.end()) {
    Debug::LogWarning(
        Format("Animator '{0}': {1}: parameter '{2}' does not exist", this->name(), use, name));
    return nullptr;
  }
  if (it->second.type != type) {
    Debug::LogWarning(Format("Animator '{0}': {1}: parameter '{2}' is a {3}, not a {4}",
                             this->name(), use, name, TypeName(it->second.type), TypeName(type)));
    return nullptr;
  }
  return &it->second;
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type,
                                     const char* use) {
  // Casting const away is fine here because this overload is only called on a non-const Animator.
  return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, type, use));
}

void Animator::SetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool"))
    p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Bool, "GetBool");
  return p && p->value != 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  // Stored as float, which holds whole numbers exactly up to 16,777,216 in size.
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "SetInteger"))
    p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Int, "GetInteger");
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Float, "GetFloat");
  return p ? p->value : 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    Debug::LogError(Format("Animator '{0}': Play: no state '{1}'", name(), state));
    return;
  }
  state_ = s;
  // StateLength reads state_, so the new state must be set first. Starting at 0.5 in a 2 second
  // clip sets the time to 1; without a clip the time is 0.
  time_ = normalizedTime * StateLength();
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return state_ ? state_->name : none;
}

float Animator::StateLength() const {
  return state_ && state_->clip ? state_->clip->length() : 0.0f;
}

float Animator::normalizedTime() const {
  float length = StateLength();
  // Counting an empty state as finished lets an exit time of up to 1 pass at once instead of
  // blocking forever.
  return length > 0.0f ? time_ / length : 1.0f;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // The time is not wrapped for loops, so an exit time of 0.9 stays satisfied in later rounds, and
  // one of 2.5 waits for two and a half rounds.
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    auto it = params_.find(c.parameter);
    // A missing parameter blocks the transition silently, unlike FindParam, since this runs every
    // step.
    if (it == params_.end()) return false;
    float v = it->second.value;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::Trigger:
      case AnimatorConditionMode::IsTrue:
        ok = v != 0.0f;
        break;
      case AnimatorConditionMode::IsFalse:
        ok = v == 0.0f;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Step(float dt) {
  if (!controller_ || !state_) return;
  // The speeds multiply: dt 0.1 with speed 2 and state speed 0.5 adds 0.1 seconds.
  time_ += dt * speed * state_->speed;

  const AnimatorTransition* taken = nullptr;
  // Pass 0 tries the any-state transitions and pass 1 those leaving the current state, so
  // any-state ones win wherever they stand in the list. Within a pass the first that holds is
  // taken. An any-state transition to the current state is skipped, or it would restart that state
  // on every step while its conditions hold.
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const AnimatorTransition& t : controller_->transitions()) {
      bool any = t.from == AnimatorController::kAnyState;
      if (pass == 0 ? !(any && t.to != state_->name) : t.from != state_->name) continue;
      if (Holds(t)) {
        taken = &t;
        break;
      }
    }
  }
  // Hold the controller: a clip's setter may swap it out from under us.
  std::shared_ptr<const AnimatorController> keep = controller_;
  if (taken) {
    // The state being left gets its last pose first, so a clip that ran to its end
    // leaves its final values even when the time stepped past them.
    SampleCurrent();
    // Only the triggers of the taken transition are used up. Others stay set until a transition
    // uses them, ResetTrigger clears them or the Animator restarts.
    for (const AnimatorCondition& c : taken->conditions)
      if (c.mode == AnimatorConditionMode::Trigger) params_[c.parameter].value = 0.0f;
    state_ = controller_->FindState(taken->to);
    // Time past the end is not carried over: leaving a 1 second clip at 1.05 starts the next state
    // at 0, not 0.05.
    time_ = 0.0f;
  }
  SampleCurrent();
}

void Animator::SampleCurrent() {
  if (!state_ || !state_->clip) return;
  float length = StateLength();
  float t = time_;
  // At time 2.5 in a 2 second clip, a looping state samples 0.5 and any other holds at 2. A length
  // of 0 skips this, leaving no range to wrap into.
  if (length > 0.0f) t = state_->loop ? Mathf::Repeat(time_, length) : Mathf::Min(time_, length);
  state_->clip->Sample(*gameObject(), t);
}

}  // namespace engine
