#pragma once
// AnimationClip: keyframed motion of humanoid bones, with animation events and root motion.
//
//   {"$type": "AnimationClip", "m_Length": 1, "m_Loop": true, "m_Interpolation": "Smooth",
//    "m_Curves": [{"m_Bone": "LeftUpperLeg", "m_Rotation": [{"t": 0, "v": [-20, 0, 0]}, ...],
//                  "m_Position": [{"t": 0, "v": [0, -0.02, 0]}, ...]}],
//    "m_Events": [{"m_Time": 0.3, "m_FunctionName": "ExecuteEvent", "m_StringParameter": "OnStep"}],
//    "m_RootPosition": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 1.2]}],
//    "m_RootRotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]}
//
// Keys are changes from the rig's bind pose: a bone's local rotation is bind rotation × key, its local
// position bind position + key. Rotations are Euler degrees [x, y, z] or [x, y, z, w]. The root curves
// are the character's own motion (root motion) in its space at the clip's start. docs/animation.md has
// the whole format.
#include <bitset>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/AnimationAsset.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Math.h"

namespace Engine {

enum class AnimationInterpolation {
  Linear,  ///< straight lines (slerp for rotations) between keys
  Smooth   ///< a smooth curve through the keys (cubic Hermite; rotations on their four components, renormalised)
};

struct Vector3Key {
  float t = 0;  ///< [Units: s] [Limit: 0 to the clip's length]
  Vector3 v{0, 0, 0};
};
struct QuaternionKey {
  float t = 0;  ///< [Units: s]
  Quaternion v{1, 0, 0, 0};
};

/// A curve of one bone: rotation keys, position keys, or both.
struct BoneCurve {
  HumanBodyBones m_Bone = HumanBodyBones::Hips;
  std::vector<QuaternionKey> m_Rotation;
  std::vector<Vector3Key> m_Position;
};

/// At m_Time the animator calls OnAnimationEvent(m_FunctionName, m_StringParameter) on the receivers
/// of its object (IAnimationEventReceiver).
struct AnimationEvent {
  float m_Time = 0;  ///< [Units: s]
  std::string m_FunctionName;
  std::string m_StringParameter;
};

// Sampling takes an optional key hint: the caller's memory of the key segment it sampled last. The
// search starts there and steps forward, so a track sampled in play order finds its keys in constant
// time; a hint that does not fit (a loop wrapped, a jump back) falls back to a binary search. The
// value sampled never depends on the hint.

/// Keys of a position curve, ready for sampling (tangents made once).
struct Vector3Track {
  std::vector<float> times;
  std::vector<Vector3> values;
  std::vector<Vector3> tangents;  // per key, units per second (Smooth only)
  bool smooth = false;
  bool empty() const { return times.empty(); }
  Vector3 Sample(float t, uint32_t* hint = nullptr) const;
};
/// Keys of a rotation curve, ready for sampling (tangents made once).
struct QuaternionTrack {
  std::vector<float> times;
  std::vector<Quaternion> values;  // neighbours on the same hemisphere
  std::vector<Vector4> tangents;   // per key, of the (x, y, z, w) curve per second (Smooth only)
  bool smooth = false;
  bool empty() const { return times.empty(); }
  Quaternion Sample(float t, uint32_t* hint = nullptr) const;
};

/// Key hints of one bone's two tracks in one clip (see the tracks above).
struct BoneKeyHint {
  uint32_t rotation = 0;
  uint32_t position = 0;
};

class AnimationClip : public AnimationAsset {
  ENGINE_TYPE(AnimationClip)
 public:
  /// [Units: s] 0 in the file: the time of the last key or event.
  float m_Length = 0;
  bool m_Loop = false;
  AnimationInterpolation m_Interpolation = AnimationInterpolation::Smooth;
  std::vector<BoneCurve> m_Curves;
  std::vector<AnimationEvent> m_Events;
  std::vector<Vector3Key> m_RootPosition;
  std::vector<QuaternionKey> m_RootRotation;

  float length() const { return m_Length; }
  bool isLooping() const { return m_Loop; }
  bool hasRootMotion() const { return !m_RootPositionTrack.empty() || !m_RootRotationTrack.empty(); }
  /// Events in time order (ties keep the file's order).
  const std::vector<AnimationEvent>& events() const { return m_Events; }
  /// Bones that have a curve.
  const std::bitset<kHumanBoneCount>& animatedBones() const { return m_Animated; }

  /// Time within the clip of a play time (seconds since the clip started): wrapped when looping,
  /// clamped to [0, length] otherwise. A looping clip at a whole number of lengths is at its start.
  float LocalTime(float playTime) const;
  /// The keyed change of a bone at a local time; false when the clip has no curve for it
  /// (rotation then identity, offset zero).
  /// `hint` (optional) speeds up sampling in play order; it never changes the result.
  bool SampleBone(HumanBodyBones bone, float localTime, Quaternion& rotation, Vector3& offset,
                  BoneKeyHint* hint = nullptr) const;
  /// SampleBone for many bones at one local time: for each bones[i], rotations[i] and offsets[i]
  /// (identity and zero where the clip has no curve); hints[bones[i]] as SampleBone's hint.
  void SampleBones(float localTime, std::span<const int> bones, BoneKeyHint* hints, Quaternion* rotations,
                   Vector3* offsets) const;
  /// The root's pose relative to the clip start at a local time.
  Vector3 RootPosition(float localTime) const;
  Quaternion RootRotation(float localTime) const;
  /// Root motion between two play times (from <= to), across loop wraps: the displacement in the
  /// root's space at `from`, and the turn.
  void RootMotion(float from, float to, Vector3& deltaPosition, Quaternion& deltaRotation) const;
  /// Calls visit(event, playTime) for every event crossed when play time goes from `from` to `to`
  /// (from < time <= to, or from <= time when `includeFrom`), in time order, once per crossing,
  /// every loop included. Returns the number of crossings.
  template <typename F> int ForEachEventCrossed(float from, float to, bool includeFrom, F&& visit) const;

  /// Builds the sampling tracks from the m_ fields; called by Prepare, and again by code that edits
  /// the fields of a prepared clip (tests, tools).
  void Rebuild(ReadContext& ctx);

 protected:
  void OnPrepare(ReadContext& ctx) override { Rebuild(ctx); }

 private:
  struct Track {
    QuaternionTrack rotation;
    Vector3Track position;
  };
  std::vector<Track> m_Tracks;  // by bone
  std::bitset<kHumanBoneCount> m_Animated;
  Vector3Track m_RootPositionTrack;
  QuaternionTrack m_RootRotationTrack;
};

/// Events are few per clip and crossings are counted per loop, so a wide step is walked loop by loop
/// (capped: a step of more than kMaxLoopsPerStep loops fires each event that many times at most).
inline constexpr int kMaxLoopsPerStep = 64;

template <typename F>
int AnimationClip::ForEachEventCrossed(float from, float to, bool includeFrom, F&& visit) const {
  if (m_Events.empty() || !(to >= from) || m_Length <= 0) return 0;
  int count = 0;
  if (!m_Loop) {
    for (const AnimationEvent& e : m_Events) {
      bool after = includeFrom ? e.m_Time >= from : e.m_Time > from;
      if (after && e.m_Time <= to) {
        visit(e, e.m_Time);
        ++count;
      }
    }
    return count;
  }
  // Loop k covers play times [k·L, (k+1)·L); an event at e fires at k·L + e.
  const float L = m_Length;
  long first = static_cast<long>(std::floor(from / L));
  long last = static_cast<long>(std::floor(to / L));
  if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
  for (long k = first; k <= last; ++k) {
    const float base = static_cast<float>(k) * L;
    for (const AnimationEvent& e : m_Events) {
      float at = base + e.m_Time;
      bool after = includeFrom ? at >= from : at > from;
      if (after && at <= to) {
        visit(e, at);
        ++count;
      }
    }
  }
  return count;
}

}  // namespace Engine
