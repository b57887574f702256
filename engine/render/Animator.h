#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/render/AnimatorController.h"

namespace engine {

// Plays an AnimatorController on its object. Once a frame, after every Update and
// before LateUpdate (see RenderWorld), it advances the current state's time, takes
// at most one transition whose conditions hold, and samples the state's clip
// (wrapped when the state loops, held at the end when not).
//
// Disabling it (or its object) stops it where it is. Enabling it again starts over
// from the default state with the parameters back at their defaults, unless
// keepStateOnDisable.
class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;

  // Checks the machine (see AnimatorController), resets the parameters and enters the
  // default state. Null stops animating.
  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed = 1.0f;  // multiplies every state's speed
  bool ignoreTimeScale = false;
  bool keepStateOnDisable = false;

  // A name the controller does not know, or of another type, logs a warning; reads of
  // it give false or 0.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Jumps to the state at once (its clip is sampled at the next step). An unknown name
  // logs an error and changes nothing.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  // "" without a controller.
  const std::string& currentState() const;
  bool IsInState(std::string_view state) const { return currentState() == state; }
  // Seconds played in the current state, and the same over the clip's length (growing
  // past 1 while a state loops; 1 for a state with no clip or an empty one).
  float stateTime() const { return time_; }
  float normalizedTime() const;

  // Advances by dt seconds of animation time (RenderWorld calls it each frame).
  void Step(float dt);

  void OnEnable() override;

 private:
  struct Param {
    AnimatorParameterType type;
    float value;
  };
  Param* FindParam(std::string_view name, AnimatorParameterType type, const char* use);
  const Param* FindParam(std::string_view name, AnimatorParameterType type, const char* use) const;
  void Restart();
  bool Holds(const AnimatorTransition& t) const;
  float StateLength() const;
  void SampleCurrent();

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Param, std::less<>> params_;
  const AnimatorState* state_ = nullptr;  // inside controller_, which we keep alive
  float time_ = 0.0f;
  bool everEnabled_ = false;
};

}  // namespace engine
