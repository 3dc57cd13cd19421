/*
 * Checks a clip's keys and events and builds from them the tracks that playback samples. Rebuild
 * comes first: it drops or sorts faulty input in the m_ fields, settles the length, then copies
 * the keys into tracks and works out their tangents. The sampling methods read those tracks and
 * not the key fields, so an edited key shows only after another Rebuild. Bone and root poses are
 * sampled at a local time, which LocalTime makes from a play time; RootMotion takes play times and
 * does its own wrapping.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <glm/gtx/spline.hpp>

namespace Engine {
namespace {

// Index of the key segment [i, i+1] that holds t (times ascending, t within the keys).
size_t Segment(const std::vector<float>& times, float t) {
  // Needs at least two keys, or size() - 2 wraps round; the Sample methods return earlier for
  // fewer. With keys at 0, 0.5 and 1, t = 0.5 gives segment 1, and t = 1 would give 2 but is held
  // to 1, the last segment.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  size_t i = it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
  return std::min(i, times.size() - 2);
}

// The same segment as Segment(), searched from a hint: in play order the time is in the hinted segment
// or one of the next two; otherwise the binary search. Keys are sorted, so stepping forward while the
// next key is not after t ends where upper_bound would.
size_t Segment(const std::vector<float>& times, float t, uint32_t* hint) {
  if (!hint) return Segment(times, t);
  const size_t last = times.size() - 2;
  size_t i = *hint;
  // A hint past the last segment (left from a longer track, say) or one that starts after t cannot
  // be mended by stepping forward.
  if (i > last || times[i] > t) {
    i = Segment(times, t);
  } else {
    int steps = 0;
    while (i < last && times[i + 1] <= t && steps < 3) ++i, ++steps;
    // Still short of t after the allowed steps, so the jump was a long one and the binary search
    // is cheaper than walking on.
    if (i < last && times[i + 1] <= t) i = Segment(times, t);
  }
  *hint = static_cast<uint32_t>(i);
  return i;
}

// A looping clip whose first key is at 0 and last at its end is one closed cycle: the curve's
// neighbours wrap around, so the motion does not stall at the loop point.
bool Periodic(const std::vector<float>& times, bool loop, float length) {
  return loop && times.size() >= 3 && times.front() <= 0.0f && std::fabs(times.back() - length) < 1e-4f;
}

template <typename Key>
std::vector<Key> CheckedKeys(const std::vector<Key>& keys, float length, bool lengthGiven, ReadContext& ctx,
                             const std::string& ptr) {
  std::vector<Key> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    // Without a given length only negative times are refused, because the length will itself be
    // taken from the keys that remain.
    if (k.t < 0 || (lengthGiven && k.t > length + 1e-4f)) {
      ctx.Error(ReadContext::Child(ReadContext::Child(ptr, i), "t"),
                "key time " + std::to_string(k.t) + " is outside the clip (0 to m_Length); left out");
      continue;
    }
    out.push_back(k);
  }
  if (!std::is_sorted(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.t < b.t; })) {
    ctx.Error(ptr, "keys are not in time order; sorted");
    // Stable, so keys that share a time keep the file's order; the later one is the value the
    // curve leaves that time with.
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
  }
  return out;
}

// Finite-difference tangents (neighbour to neighbour), one-sided at the ends of an open curve and
// wrapped round for a closed cycle: a curve through every key with a continuous slope.
template <typename V>
std::vector<V> Tangents(const std::vector<float>& times, const std::vector<V>& values, bool periodic, float length) {
  const size_t n = times.size();
  std::vector<V> out(n, V(0));
  auto slope = [&](size_t a, float ta, size_t b, float tb) {
    // Keys at practically the same time get a flat slope instead of a division by zero.
    return tb - ta > 1e-6f ? (values[b] - values[a]) / (tb - ta) : V(0);
  };
  for (size_t i = 0; i < n; ++i) {
    // On an open curve with times 0, 0.5, 1 and values 0, 2, 3, the middle slope is (3 - 0) / 1 =
    // 3, the first (2 - 0) / 0.5 = 4 and the last (3 - 2) / 0.5 = 2.
    if (i > 0 && i + 1 < n) out[i] = slope(i - 1, times[i - 1], i + 1, times[i + 1]);
    else if (periodic) out[i] = slope(n - 2, times[n - 2] - length, 1, times[1] + length);
    else if (i == 0) out[i] = slope(0, times[0], 1, times[1]);
    else out[i] = slope(n - 2, times[n - 2], n - 1, times[n - 1]);
  }
  return out;
}

Vector3Track MakeTrack(const std::vector<Vector3Key>& keys, bool smooth, bool loop, float length) {
  Vector3Track tr;
  tr.smooth = smooth;
  for (const auto& k : keys) {
    tr.times.push_back(k.t);
    tr.values.push_back(k.v);
  }
  // A single key gets no tangents, which is fine because Sample returns its value before it would
  // read them.
  if (smooth && tr.times.size() >= 2)
    tr.tangents = Tangents(tr.times, tr.values, Periodic(tr.times, loop, length), length);
  return tr;
}

QuaternionTrack MakeTrack(const std::vector<QuaternionKey>& keys, bool smooth, bool loop, float length) {
  QuaternionTrack tr;
  tr.smooth = smooth;
  for (const auto& k : keys) {
    Quaternion q = glm::normalize(k.v);
    // Keep neighbours on one hemisphere so interpolation takes the short way.
    if (!tr.values.empty() && glm::dot(tr.values.back(), q) < 0) q = -q;
    tr.times.push_back(k.t);
    tr.values.push_back(q);
  }
  const size_t n = tr.times.size();
  if (!smooth || n < 2) return tr;
  std::vector<Vector4> v(n);
  // Tangents are taken on the four plain components, so this must follow the sign flips above: q
  // and -q are the same rotation, but a difference between them would be a large false slope.
  for (size_t i = 0; i < n; ++i) v[i] = Vector4(tr.values[i].x, tr.values[i].y, tr.values[i].z, tr.values[i].w);
  bool periodic = Periodic(tr.times, loop, length);
  // A closed cycle's last key may have come out on the other hemisphere from its first.
  if (periodic && glm::dot(v.front(), v.back()) < 0) periodic = false;
  tr.tangents = Tangents(tr.times, v, periodic, length);
  return tr;
}

}  // namespace

Vector3 Vector3Track::Sample(float t, uint32_t* hint) const {
  if (times.empty()) return Vector3(0);
  // Outside its keys a track holds its end value. These returns also leave Segment at least two
  // keys and a t strictly between the first and the last.
  if (times.size() == 1 || t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  const size_t i = Segment(times, t, hint);
  const float h = times[i + 1] - times[i];
  if (h <= 0) return values[i + 1];
  const float s = (t - times[i]) / h;
  if (!smooth) return glm::mix(values[i], values[i + 1], s);
  // The Hermite curve runs over s from 0 to 1 while tangents are per second, so each is scaled by
  // the segment's duration h.
  return glm::hermite(values[i], tangents[i] * h, values[i + 1], tangents[i + 1] * h, s);
}

Quaternion QuaternionTrack::Sample(float t, uint32_t* hint) const {
  if (times.empty()) return Quaternion(1, 0, 0, 0);
  if (times.size() == 1 || t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  const size_t i = Segment(times, t, hint);
  const float h = times[i + 1] - times[i];
  if (h <= 0) return values[i + 1];
  const float s = (t - times[i]) / h;
  if (!smooth) return glm::slerp(values[i], values[i + 1], s);
  const Quaternion& a = values[i];
  const Quaternion& b = values[i + 1];
  const Vector4 v = glm::hermite(Vector4(a.x, a.y, a.z, a.w), tangents[i] * h, Vector4(b.x, b.y, b.z, b.w),
                                 tangents[i + 1] * h, s);
  // Blending components leaves the unit sphere, so the result is normalised. The vector holds x,
  // y, z, w, but the constructor takes w first.
  return glm::normalize(Quaternion(v.w, v.x, v.y, v.z));
}

void AnimationClip::Rebuild(ReadContext& ctx) {
  // Must be read before m_Length is filled in below. On a second Rebuild the length found the
  // first time counts as given, so keys added beyond it are left out unless m_Length is set back
  // to 0 first.
  bool lengthGiven = m_Length > 0;
  if (m_Length < 0) {
    ctx.Error("/m_Length", "a clip's length cannot be negative; taken from its keys");
    m_Length = 0;
  }
  // Curves: one per bone.
  std::bitset<kHumanBoneCount> seen;
  std::vector<BoneCurve> curves;
  for (size_t i = 0; i < m_Curves.size(); ++i) {
    const std::string ptr = ReadContext::Child(ReadContext::Child("/m_Curves", i), "m_Bone");
    const int b = static_cast<int>(m_Curves[i].m_Bone);
    if (b < 0 || b >= kHumanBoneCount) {
      ctx.Error(ptr, "not a humanoid bone; curve left out");
      continue;
    }
    // The first curve listed for a bone wins; later ones are dropped, not merged.
    if (seen[b]) {
      ctx.Error(ptr, std::string("a second curve for ") + std::string(HumanBoneName(m_Curves[i].m_Bone)) +
                         "; left out");
      continue;
    }
    seen[b] = true;
    BoneCurve c = m_Curves[i];
    const std::string base = ReadContext::Child("/m_Curves", i);
    c.m_Rotation = CheckedKeys(c.m_Rotation, m_Length, lengthGiven, ctx, ReadContext::Child(base, "m_Rotation"));
    c.m_Position = CheckedKeys(c.m_Position, m_Length, lengthGiven, ctx, ReadContext::Child(base, "m_Position"));
    curves.push_back(std::move(c));
  }
  m_Curves = std::move(curves);
  m_RootPosition = CheckedKeys(m_RootPosition, m_Length, lengthGiven, ctx, "/m_RootPosition");
  m_RootRotation = CheckedKeys(m_RootRotation, m_Length, lengthGiven, ctx, "/m_RootRotation");

  if (!lengthGiven) {
    float end = 0;
    for (const auto& c : m_Curves) {
      if (!c.m_Rotation.empty()) end = std::max(end, c.m_Rotation.back().t);
      if (!c.m_Position.empty()) end = std::max(end, c.m_Position.back().t);
    }
    if (!m_RootPosition.empty()) end = std::max(end, m_RootPosition.back().t);
    if (!m_RootRotation.empty()) end = std::max(end, m_RootRotation.back().t);
    // Events can lengthen a clip too: keys ending at 1 and an event at 1.5 give a length of 1.5.
    for (const auto& e : m_Events) end = std::max(end, e.m_Time);
    // A pose (every key at 0) still plays for a second, so normalised time stays meaningful.
    m_Length = end > 0 ? end : 1.0f;
  }

  // Events: inside the clip, named, in time order.
  std::vector<AnimationEvent> events;
  for (size_t i = 0; i < m_Events.size(); ++i) {
    const AnimationEvent& e = m_Events[i];
    const std::string ptr = ReadContext::Child("/m_Events", i);
    if (e.m_FunctionName.empty()) {
      ctx.Error(ReadContext::Child(ptr, "m_FunctionName"), "an animation event needs a function name; left out");
      continue;
    }
    if (e.m_Time < 0 || e.m_Time > m_Length + 1e-4f) {
      ctx.Error(ReadContext::Child(ptr, "m_Time"), "event time " + std::to_string(e.m_Time) +
                                                       " is outside the clip (0 to its length); left out");
      continue;
    }
    events.push_back(e);
  }
  // This order is what lets ForEachEventCrossed visit events by time with a plain walk through the
  // list.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.m_Time < b.m_Time; });
  m_Events = std::move(events);

  const bool smooth = m_Interpolation == AnimationInterpolation::Smooth;
  // Both are emptied first, so a bone whose curve was removed since the last Rebuild no longer
  // counts as animated.
  m_Tracks.assign(kHumanBoneCount, Track{});
  m_Animated.reset();
  for (const auto& c : m_Curves) {
    const int b = static_cast<int>(c.m_Bone);
    m_Tracks[b].rotation = MakeTrack(c.m_Rotation, smooth, m_Loop, m_Length);
    m_Tracks[b].position = MakeTrack(c.m_Position, smooth, m_Loop, m_Length);
    // A curve that lost all its keys to the checks leaves its bone unmarked, and SampleBone then
    // returns false for it.
    if (!c.m_Rotation.empty() || !c.m_Position.empty()) m_Animated[b] = true;
  }
  m_RootPositionTrack = MakeTrack(m_RootPosition, smooth, m_Loop, m_Length);
  m_RootRotationTrack = MakeTrack(m_RootRotation, smooth, m_Loop, m_Length);
}

float AnimationClip::LocalTime(float playTime) const {
  if (m_Length <= 0) return 0;
  if (!m_Loop) return Mathf::Clamp(playTime, 0.0f, m_Length);
  float t = std::fmod(playTime, m_Length);
  // fmod keeps the sign of its input: with a length of 1.2, a play time of 3 gives 0.6, while -0.5
  // stays -0.5 and becomes 0.7 here.
  if (t < 0) t += m_Length;
  return t;
}

bool AnimationClip::SampleBone(HumanBodyBones bone, float localTime, Quaternion& rotation, Vector3& offset,
                               BoneKeyHint* hint) const {
  const int b = static_cast<int>(bone);
  // The m_Animated test also guards the index below: before the first Rebuild no bit is set and
  // m_Tracks is empty.
  if (b < 0 || b >= kHumanBoneCount || !m_Animated[b]) {
    rotation = Quaternion(1, 0, 0, 0);
    offset = Vector3(0);
    return false;
  }
  const Track& tr = m_Tracks[b];
  rotation = tr.rotation.empty() ? Quaternion(1, 0, 0, 0) : tr.rotation.Sample(localTime, hint ? &hint->rotation : nullptr);
  offset = tr.position.empty() ? Vector3(0) : tr.position.Sample(localTime, hint ? &hint->position : nullptr);
  return true;
}

void AnimationClip::SampleBones(float localTime, std::span<const int> bones, BoneKeyHint* hints,
                                Quaternion* rotations, Vector3* offsets) const {
  for (size_t i = 0; i < bones.size(); ++i) {
    const int b = bones[i];
    rotations[i] = Quaternion(1, 0, 0, 0);
    offsets[i] = Vector3(0);
    if (b < 0 || b >= kHumanBoneCount || !m_Animated[b]) continue;
    const Track& tr = m_Tracks[b];
    // Hints are indexed by bone but results by position in `bones`, so the hint array must reach
    // the highest bone listed, while the output arrays need bones.size() entries.
    BoneKeyHint* hint = hints ? &hints[b] : nullptr;
    if (!tr.rotation.empty()) rotations[i] = tr.rotation.Sample(localTime, hint ? &hint->rotation : nullptr);
    if (!tr.position.empty()) offsets[i] = tr.position.Sample(localTime, hint ? &hint->position : nullptr);
  }
}

Vector3 AnimationClip::RootPosition(float localTime) const {
  if (m_RootPositionTrack.empty()) return Vector3(0);
  // Measured from the first key, so a root curve that starts away from the origin adds no offset:
  // first key (0, 1, 0) and sample (0, 1, 0.5) give (0, 0, 0.5).
  return m_RootPositionTrack.Sample(localTime) - m_RootPositionTrack.values.front();
}

Quaternion AnimationClip::RootRotation(float localTime) const {
  if (m_RootRotationTrack.empty()) return Quaternion(1, 0, 0, 0);
  return glm::normalize(glm::inverse(m_RootRotationTrack.values.front()) * m_RootRotationTrack.Sample(localTime));
}

void AnimationClip::RootMotion(float from, float to, Vector3& deltaPosition, Quaternion& deltaRotation) const {
  deltaPosition = Vector3(0);
  deltaRotation = Quaternion(1, 0, 0, 0);
  if (!hasRootMotion() || !(to > from) || m_Length <= 0) return;
  // One piece per loop the step touches; each piece is expressed in the root's space at its start and
  // turned by the rotation gathered before it.
  auto piece = [&](float a, float b) {
    const Quaternion qa = RootRotation(a);
    const Quaternion inv = glm::inverse(qa);
    // The position must be added before deltaRotation is updated, since this piece's displacement
    // is turned only by the rotation of the pieces before it.
    deltaPosition += deltaRotation * (inv * (RootPosition(b) - RootPosition(a)));
    deltaRotation = glm::normalize(deltaRotation * (inv * RootRotation(b)));
  };
  if (!m_Loop) {
    // Both times are clamped to the clip, so a step wholly past the end gives no motion.
    piece(LocalTime(from), LocalTime(to));
    return;
  }
  const float L = m_Length;
  long first = static_cast<long>(std::floor(from / L));
  long last = static_cast<long>(std::floor(to / L));
  // Past the cap the earliest loops are skipped and their motion is lost; the latest ones are
  // kept.
  if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
  for (long k = first; k <= last; ++k) {
    const float base = static_cast<float>(k) * L;
    // LocalTime is not used here because it would turn a loop's end into 0 and lose the last
    // stretch. With L = 1, a step from 0.9 to 1.2 gives the pieces 0.9 to 1 and 0 to 0.2.
    const float a = Mathf::Clamp(std::max(from, base) - base, 0.0f, L);
    const float b = Mathf::Clamp(std::min(to, base + L) - base, 0.0f, L);
    // A step that ends exactly on a loop point gives an empty piece for the next loop, which is
    // skipped.
    if (b > a) piece(a, b);
  }
}

}  // namespace Engine
