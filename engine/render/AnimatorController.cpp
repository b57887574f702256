/*
 * Collects the states, transitions and parameters of an animation state machine and validates them
 * together at the end. The three collections refer to each other by name only, so a transition may
 * be added before the states it joins. ResolveParameters later walks the transitions, checks those
 * names and returns the declared parameters plus the ones that conditions imply.
 */
#include "engine/render/AnimatorController.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace engine {

// Each builder call appends to conditions and returns the same transition, so chained calls add
// up: OnTrigger("jump").WhenBool("grounded", true) leaves two conditions. The parameter name is
// not checked until ResolveParameters.
AnimatorTransition& AnimatorTransition::OnTrigger(std::string trigger) {
  conditions.push_back({AnimatorConditionMode::Trigger, std::move(trigger), 0.0f});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(std::string parameter, bool value) {
  // The wanted value is stored in the mode rather than the threshold: false becomes IsFalse with a
  // threshold of 0.
  conditions.push_back({value ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse,
                        std::move(parameter), 0.0f});
  return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string parameter, AnimatorConditionMode mode,
                                             float threshold) {
  // Trigger, IsTrue and IsFalse are refused because they take no threshold and have builders of
  // their own.
  if (mode != AnimatorConditionMode::Greater && mode != AnimatorConditionMode::Less &&
      mode != AnimatorConditionMode::Equals && mode != AnimatorConditionMode::NotEqual)
    throw std::invalid_argument("AnimatorTransition::When takes a comparison mode");
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
  // The negated comparison also refuses NaN, for which >= is false. There is no upper limit, so
  // 2.5 is accepted.
  if (!(normalizedTime >= 0.0f))
    throw std::invalid_argument("AnimatorTransition::AfterExitTime: need a time >= 0");
  exitTime = normalizedTime;
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string name,
                                            std::shared_ptr<const AnimationClip> clip, bool loop) {
  // kAnyState is reserved because ResolveParameters accepts it as a source without looking for a
  // state; a real state of that name could not be told apart from it.
  if (name.empty() || name == kAnyState)
    throw std::invalid_argument(Format("AnimatorController: '{0}' cannot name a state", name));
  if (FindState(name))
    throw std::invalid_argument(Format("AnimatorController: state '{0}' exists already", name));
  // This has to come before the push_back below, which moves name away.
  if (states_.empty()) default_ = name;
  states_.push_back({std::move(name), std::move(clip), loop, 1.0f});
  return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  transitions_.push_back({std::move(from), std::move(to), {}, std::nullopt});
  return transitions_.back();
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float value) {
  // The type plays no part in this check: AddBool("run") after AddFloat("run") throws too.
  for (const AnimatorParameter& p : parameters_)
    if (p.name == name)
      throw std::invalid_argument(
          Format("AnimatorController: parameter '{0}' exists already", name));
  parameters_.push_back({std::move(name), type, value});
}

void AnimatorController::AddTrigger(std::string name) {
  AddParameter(std::move(name), AnimatorParameterType::Trigger, 0.0f);
}
void AnimatorController::AddBool(std::string name, bool defaultValue) {
  AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}
// Defaults of every type share one float field, which holds whole numbers exactly up to 16777216
// in magnitude.
void AnimatorController::AddInt(std::string name, int defaultValue) {
  AddParameter(std::move(name), AnimatorParameterType::Int, static_cast<float>(defaultValue));
}
void AnimatorController::AddFloat(std::string name, float defaultValue) {
  AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}

// The state has to be added first, unlike the names given to AddTransition.
void AnimatorController::set_defaultState(std::string_view name) {
  if (!FindState(name))
    throw std::invalid_argument(Format("AnimatorController: no state '{0}'", name));
  default_ = std::string(name);
}

const AnimatorState* AnimatorController::defaultState() const {
  // Looked up by name at each call; null while no state has been added.
  return FindState(default_);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const AnimatorState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<AnimatorParameter> AnimatorController::ResolveParameters() const {
  // Implied parameters go into this copy, so the controller stays unchanged and a repeated call
  // gives the same result.
  std::vector<AnimatorParameter> out = parameters_;
  // Searches out rather than parameters_, so a parameter implied by an earlier condition binds the
  // later ones: OnTrigger("jump") and then WhenBool("jump", true) throws. The pointer is good only
  // until out grows.
  auto find = [&out](const std::string& name) -> AnimatorParameter* {
    for (AnimatorParameter& p : out)
      if (p.name == name) return &p;
    return nullptr;
  };
  for (const AnimatorTransition& t : transitions_) {
    // kAnyState is let through as a source only; as a target it goes through the state lookup
    // below like any other name.
    if (t.from != kAnyState && !FindState(t.from))
      throw std::invalid_argument(
          Format("AnimatorController: transition from unknown state '{0}'", t.from));
    if (!FindState(t.to))
      throw std::invalid_argument(
          Format("AnimatorController: transition to unknown state '{0}'", t.to));
    for (const AnimatorCondition& c : t.conditions) {
      AnimatorParameter* p = find(c.parameter);
      bool comparison = c.mode != AnimatorConditionMode::Trigger &&
                        c.mode != AnimatorConditionMode::IsTrue &&
                        c.mode != AnimatorConditionMode::IsFalse;
      // For a comparison this comes out as Bool but is not used, since both uses below depend on
      // comparison being false.
      AnimatorParameterType implied = c.mode == AnimatorConditionMode::Trigger
                                          ? AnimatorParameterType::Trigger
                                          : AnimatorParameterType::Bool;
      if (!p) {
        // A comparison fits both Int and Float, so no single type can be implied from it.
        if (comparison)
          throw std::invalid_argument(Format(
              "AnimatorController: compare '{0}' only after AddInt or AddFloat", c.parameter));
        out.push_back({c.parameter, implied, 0.0f});
        continue;
      }
      bool numeric =
          p->type == AnimatorParameterType::Int || p->type == AnimatorParameterType::Float;
      // Comparisons take either numeric type, the other modes need an exact match: WhenBool on an
      // Int throws, and so does Greater on a Bool.
      if (comparison ? !numeric : p->type != implied)
        throw std::invalid_argument(
            Format("AnimatorController: parameter '{0}' is used as the wrong type", c.parameter));
    }
  }
  return out;
}

}  // namespace engine
