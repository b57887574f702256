#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

// Settings for a whole subtree of widgets. Groups nest: alphas multiply, and
// interactable / blocksRaycasts hold only where every group above allows them, up to
// a group that ignores its parents. A disabled group has no effect.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float a);  // clamped to 0..1; default 1

  bool interactable = true;    // default true: buttons below respond
  bool blocksRaycasts = true;  // default true: graphics below can be hit
  bool ignoreParentGroups = false;

  // The combined values for an object at t (its own group included).
  static float AlphaAt(const Transform* t);
  static bool InteractableAt(const Transform* t);
  static bool BlocksRaycastsAt(const Transform* t);

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
