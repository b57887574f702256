#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;  // bools: nonzero is true
};

enum class AnimatorConditionMode { Trigger, IsTrue, IsFalse, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
  std::string parameter;
  float threshold = 0.0f;  // for the comparisons
};

// A move from one state to another once all its conditions hold (and, with an exit
// time, once the state has played that far: 1 = the clip's full length, 2 = twice
// through a looping clip). A trigger a transition uses is consumed when it fires.
struct AnimatorTransition {
  std::string from;  // a state name, or AnimatorController::kAnyState
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;

  AnimatorTransition& OnTrigger(std::string trigger);
  AnimatorTransition& WhenBool(std::string parameter, bool value);
  // mode is one of Greater, Less, Equals, NotEqual.
  AnimatorTransition& When(std::string parameter, AnimatorConditionMode mode, float threshold);
  AnimatorTransition& AfterExitTime(float normalizedTime);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: a state that holds still
  bool loop = false;
  float speed = 1.0f;
};

// The state machine an Animator plays, built in code and shareable between animators
// (hold it as shared_ptr<const AnimatorController> once built). The first state added
// is the default one.
//
// Triggers and bools used in conditions need no declaration (they start unset/false);
// ints and floats must be declared with AddInt/AddFloat. Animator::set_controller
// checks the whole machine and throws std::invalid_argument for a transition to or
// from an unknown state, a comparison on an undeclared parameter, or one name used as
// two types.
class AnimatorController {
 public:
  static constexpr std::string_view kAnyState = "Any State";

  // Throws std::invalid_argument for an empty or repeated name.
  AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                          bool loop = false);
  // Transitions are tried in the order added, those from kAnyState first. An
  // any-state transition never targets the state already playing.
  AnimatorTransition& AddTransition(std::string from, std::string to);

  // Throw std::invalid_argument for a repeated name.
  void AddTrigger(std::string name);
  void AddBool(std::string name, bool defaultValue = false);
  void AddInt(std::string name, int defaultValue = 0);
  void AddFloat(std::string name, float defaultValue = 0.0f);

  // Throws std::invalid_argument for an unknown state.
  void set_defaultState(std::string_view name);
  const AnimatorState* defaultState() const;

  const AnimatorState* FindState(std::string_view name) const;
  const std::deque<AnimatorState>& states() const { return states_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  // Every parameter, declared or implied by a condition. Throws as described above.
  std::vector<AnimatorParameter> ResolveParameters() const;

 private:
  void AddParameter(std::string name, AnimatorParameterType type, float value);

  std::deque<AnimatorState> states_;  // deque: references handed out stay valid
  std::deque<AnimatorTransition> transitions_;
  std::vector<AnimatorParameter> parameters_;
  std::string default_;
};

}  // namespace engine
