/*
 * Builds clips as lists of tracks and writes their values onto an object. The named builders turn
 * their keys into curves plus a setter lambda and pass both to AddCurve, which wraps the setter in
 * one common signature taking a float array. Sample later evaluates each track's curves at a
 * single time and hands the numbers to that wrapper. Targets are looked up by path at every sample
 * instead of being stored, so a renamed or re-parented child is found or missed according to the
 * hierarchy at that moment.
 */
#include "engine/render/AnimationClip.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// Finds the path's target, warning once per track (the flag is shared by the track's
// copies of the setter) when it is missing.
Transform* Resolve(GameObject& animated, const std::string& path, const std::string& clip,
                   bool& warned) {
  // An empty path is answered here, without asking Find for a child of no name.
  Transform* t = path.empty() ? animated.transform() : animated.transform()->Find(path);
  if (!t && !warned) {
    warned = true;
    Debug::LogWarning(Format("AnimationClip '{0}': nothing at path '{1}' below '{2}'", clip, path,
                             animated.name()));
  }
  return t;
}

// Splits one component out of the vector keys, since a curve holds plain floats. A key at time 2
// with value (1, 5, 9) gives {2, 5} for axis 1. The three curves of a track therefore share their
// key times.
AnimationCurve Axis(const std::vector<Vector3Key>& keys, int axis, CurveInterpolation mode) {
  std::vector<Keyframe> k;
  k.reserve(keys.size());
  for (const Vector3Key& key : keys) k.push_back({key.time, key.value[axis]});
  return AnimationCurve(std::move(k), mode);
}
}  // namespace

// The setter is checked before anything is stored, so a throw leaves the clip unchanged. The
// wrapper reads only v[0], matching the single curve.
AnimationClip& AnimationClip::AddCurve(AnimationCurve curve, FloatSetter setter) {
  if (!setter) throw std::invalid_argument("AnimationClip::AddCurve: the setter is empty");
  tracks_.push_back(
      {{std::move(curve)}, [setter](GameObject& go, const float* v) { setter(go, v[0]); }});
  return *this;
}

// The order of the curves is the contract with the wrapper: Sample fills v[0], v[1] and v[2] from
// x, y and z.
AnimationClip& AnimationClip::AddCurve(AnimationCurve x, AnimationCurve y, AnimationCurve z,
                                       Vector3Setter setter) {
  if (!setter) throw std::invalid_argument("AnimationClip::AddCurve: the setter is empty");
  tracks_.push_back(
      {{std::move(x), std::move(y), std::move(z)}, [setter](GameObject& go, const float* v) {
         setter(go, {v[0], v[1], v[2]});
       }});
  return *this;
}

AnimationClip& AnimationClip::AddVectorTrack(std::string path, const std::vector<Vector3Key>& keys,
                                             CurveInterpolation mode,
                                             void (*write)(Transform&, const Vector3&)) {
  // std::function copies its captures, so a plain bool would give each copy its own flag. The
  // shared pointer keeps one flag for the track, also when the whole clip is copied.
  auto warned = std::make_shared<bool>(false);
  return AddCurve(
      Axis(keys, 0, mode), Axis(keys, 1, mode), Axis(keys, 2, mode),
      [path = std::move(path), clip = name_, warned, write](GameObject& go, const Vector3& v) {
        if (Transform* t = Resolve(go, path, clip, *warned)) write(*t, v);
      });
}

// The lambda captures nothing, which lets it convert to the plain function pointer AddVectorTrack
// takes.
AnimationClip& AnimationClip::LocalPosition(std::string path, const std::vector<Vector3Key>& keys,
                                            CurveInterpolation mode) {
  return AddVectorTrack(std::move(path), keys, mode,
                        [](Transform& t, const Vector3& v) { t.set_localPosition(v); });
}

AnimationClip& AnimationClip::LocalScale(std::string path, const std::vector<Vector3Key>& keys,
                                         CurveInterpolation mode) {
  return AddVectorTrack(std::move(path), keys, mode,
                        [](Transform& t, const Vector3& v) { t.set_localScale(v); });
}

// Each angle is interpolated as an ordinary number, not along the shortest turn. Linear keys of
// 350 and 10 pass through 180 halfway; keys of 350 and 370 pass through 360.
AnimationClip& AnimationClip::LocalEulerAngles(std::string path,
                                               const std::vector<Vector3Key>& keys,
                                               CurveInterpolation mode) {
  return AddVectorTrack(std::move(path), keys, mode,
                        [](Transform& t, const Vector3& v) { t.set_localEulerAngles(v); });
}

AnimationClip& AnimationClip::MaterialFloat(std::string path, std::string property,
                                            std::vector<Keyframe> keys, CurveInterpolation mode) {
  auto warned = std::make_shared<bool>(false);
  return AddCurve(AnimationCurve(std::move(keys), mode),
                  [path = std::move(path), property = std::move(property), clip = name_, warned](
                      GameObject& go, float v) {
                    Transform* t = Resolve(go, path, clip, *warned);
                    if (!t) return;
                    MeshRenderer* r = t->GetComponent<MeshRenderer>();
                    // The flag is the same one Resolve uses, so a track logs one warning in total,
                    // whichever problem turns up first.
                    if (!r) {
                      if (!*warned)
                        Debug::LogWarning(Format("AnimationClip '{0}': '{1}' has no MeshRenderer",
                                                 clip, t->name()));
                      *warned = true;
                      return;
                    }
                    r->material()->SetFloat(property, v);
                  });
}

AnimationClip& AnimationClip::BlendShapeWeight(std::string path, std::string shape,
                                               std::vector<Keyframe> keys,
                                               CurveInterpolation mode) {
  auto warned = std::make_shared<bool>(false);
  return AddCurve(
      AnimationCurve(std::move(keys), mode), [path = std::move(path), shape = std::move(shape),
                                              clip = name_, warned](GameObject& go, float v) {
        Transform* t = Resolve(go, path, clip, *warned);
        if (!t) return;
        MeshRenderer* r = t->GetComponent<MeshRenderer>();
        // A missing renderer and an unknown shape both end as a negative index and share the
        // warning below. The index is looked up at every sample, so it follows the renderer found
        // at that time.
        int index = r ? r->GetBlendShapeIndex(shape) : -1;
        if (index < 0) {
          if (!*warned)
            Debug::LogWarning(Format("AnimationClip '{0}': '{1}' has no blend shape '{2}'", clip,
                                     t->name(), shape));
          *warned = true;
          return;
        }
        r->SetBlendShapeWeight(index, v);
      });
}

AnimationClip& AnimationClip::Active(std::string path,
                                     const std::vector<std::pair<float, bool>>& keys) {
  std::vector<Keyframe> k;
  // Switches are stored as 1 and 0. Constant interpolation returns these exactly, so the 0.5
  // threshold in the setter has nothing in between to decide. Before the first key, the first
  // key's switch already applies.
  for (auto [time, on] : keys) k.push_back({time, on ? 1.0f : 0.0f});
  auto warned = std::make_shared<bool>(false);
  return AddCurve(AnimationCurve(std::move(k), CurveInterpolation::Constant),
                  [path = std::move(path), clip = name_, warned](GameObject& go, float v) {
                    if (Transform* t = Resolve(go, path, clip, *warned))
                      t->gameObject()->SetActive(v >= 0.5f);
                  });
}

// The set length can only extend the clip: with the last key at 2 seconds, a set length of 1 still
// gives 2, and 3 gives 3. The result is never below 0, because the search starts from length_.
float AnimationClip::length() const {
  float longest = length_;
  for (const Track& t : tracks_)
    for (const AnimationCurve& c : t.curves) longest = Mathf::Max(longest, c.duration());
  return longest;
}

void AnimationClip::set_length(float seconds) {
  // Written as a negated >= so that NaN, which fails every comparison, is rejected too.
  if (!(seconds >= 0.0f) || !std::isfinite(seconds))
    throw std::invalid_argument("AnimationClip::set_length: need a finite length >= 0");
  length_ = seconds;
}

void AnimationClip::Sample(GameObject& animated, float time) const {
  // Three slots are enough because both AddCurve overloads build tracks of one or three curves. A
  // track with more curves would need a larger array.
  float values[3];
  // Tracks are applied in the order they were added, so when two write the same property the later
  // one wins.
  for (const Track& track : tracks_) {
    for (std::size_t i = 0; i < track.curves.size(); ++i)
      values[i] = track.curves[i].Evaluate(time);
    track.apply(animated, values);
  }
}

}  // namespace engine
