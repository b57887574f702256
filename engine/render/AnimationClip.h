#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"

namespace engine {

class GameObject;
class Transform;

struct Vector3Key {
  float time = 0.0f;
  Vector3 value;
};

// Property curves over time, written through setters when sampled. A clip holds no
// object pointers: every track is applied to the object being animated (the
// Animator's) or to one found below it by path, so one clip can serve many objects.
//
// Paths are transform names separated by '/', relative to the animated object; ""
// is the object itself. Inactive objects are found too, so a clip can switch them on.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "Clip") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  using FloatSetter = std::function<void(GameObject& animated, float value)>;
  using Vector3Setter = std::function<void(GameObject& animated, const Vector3& value)>;

  // Any property: the setter receives the animated object.
  AnimationClip& AddCurve(AnimationCurve curve, FloatSetter setter);
  AnimationClip& AddCurve(AnimationCurve x, AnimationCurve y, AnimationCurve z,
                          Vector3Setter setter);

  // Common properties. A path that finds nothing, or a target without the component
  // or blend shape, logs a warning the first time it is sampled and is skipped.
  AnimationClip& LocalPosition(std::string path, const std::vector<Vector3Key>& keys,
                               CurveInterpolation mode = CurveInterpolation::Linear);
  AnimationClip& LocalScale(std::string path, const std::vector<Vector3Key>& keys,
                            CurveInterpolation mode = CurveInterpolation::Linear);
  AnimationClip& LocalEulerAngles(std::string path, const std::vector<Vector3Key>& keys,
                                  CurveInterpolation mode = CurveInterpolation::Linear);
  // Through MeshRenderer::material(), so the renderer gets its own material copy.
  AnimationClip& MaterialFloat(std::string path, std::string property, std::vector<Keyframe> keys,
                               CurveInterpolation mode = CurveInterpolation::Linear);
  AnimationClip& BlendShapeWeight(std::string path, std::string shape, std::vector<Keyframe> keys,
                                  CurveInterpolation mode = CurveInterpolation::Linear);
  // SetActive at each key's time; held until the next key.
  AnimationClip& Active(std::string path, const std::vector<std::pair<float, bool>>& keys);

  // The last key time over all tracks, or the length set, whichever is longer.
  float length() const;
  // Throws std::invalid_argument for a negative or non-finite length.
  void set_length(float seconds);
  std::size_t trackCount() const { return tracks_.size(); }

  // Writes every track's value at `time` (seconds, clamped into each curve's range).
  void Sample(GameObject& animated, float time) const;

 private:
  struct Track {
    std::vector<AnimationCurve> curves;  // one or three
    std::function<void(GameObject&, const float*)> apply;
  };
  AnimationClip& AddVectorTrack(std::string path, const std::vector<Vector3Key>& keys,
                                CurveInterpolation mode, void (*write)(Transform&, const Vector3&));

  std::string name_;
  std::vector<Track> tracks_;
  float length_ = 0.0f;
};

}  // namespace engine
