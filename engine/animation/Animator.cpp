#include "engine/animation/Animator.h"

// Sections: state info · parameters · controller and avatar · states · evaluation (advance, transitions,
// pose, root motion, events) · lifecycle.

#include <algorithm>
#include <unordered_map>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

using PType = AnimatorControllerParameterType;

const char* KindWord(PType t) {
  switch (t) {
    case PType::Float: return "a float";
    case PType::Int: return "an int";
    case PType::Bool: return "a bool";
    case PType::Trigger: return "a trigger";
  }
  return "?";
}

// Callers that pass only an id leave the name empty, and the hash is then the one thing a warning
// can show.
std::string ParamLabel(int id, std::string_view name) {
  return name.empty() ? "with hash " + std::to_string(id) : "'" + std::string(name) + "'";
}

// q and -q are the same rotation, but in a weighted sum they cancel: half of each gives zero,
// which cannot be normalised. Flipping q onto the same side as `to` keeps the sum usable.
Quaternion Aligned(const Quaternion& q, const Quaternion& to) { return glm::dot(q, to) < 0 ? -q : q; }

}  // namespace

// ---- State info ---------------------------------------------------------------------------------

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // The name may be the short one or the full path. Only hashes are compared, so `valid` is what
  // keeps an info without a state from matching.
  const int h = AnimatorHash(name);
  return valid && (h == shortNameHash || h == fullPathHash);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return valid && AnimatorHash(tag) == tagHash; }

// ---- Parameters ---------------------------------------------------------------------------------

void Animator::LogOnce(std::vector<std::string>& seen, const std::string& key, const std::string& message) const {
  // The key, not the text, decides what is a repeat. Setting a controller empties m_Warnings, so
  // the same warning can appear again afterwards.
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
  seen.push_back(key);
  Log::Warning("{}", message);
}

// Finds a parameter by hash for the typed getters and setters. It returns null, after asking
// whether a warning is due, when there is no controller, no such parameter or one of the wrong
// type; setters then do nothing and getters return zero or false. With triggerToo, a trigger also
// passes as a bool.
Animator::Param* Animator::Lookup(int id, std::string_view name, PType wanted, bool triggerToo) const {
  if (!m_Controller) {
    LogOnce(m_Warnings, "no controller",
            "Animator on '" + this->name() + "' has no controller; its parameters are ignored");
    return nullptr;
  }
  for (const Param& p : m_Params) {
    if (p.hash != id) continue;
    if (p.type == wanted || (triggerToo && p.type == PType::Trigger)) return const_cast<Param*>(&p);
    // The altered id gives the wrong-type warning a key of its own, apart from the one used for a
    // missing parameter below.
    if (m_Controller->FirstWarning(id ^ 0x5bd1e995))
      Log::Warning("Animator on '{}': parameter {} is {} parameter, not {}; the call is ignored", this->name(),
                   ParamLabel(id, name), KindWord(p.type), KindWord(wanted));
    return nullptr;
  }
  if (m_Controller->FirstWarning(id))
    Log::Warning("Animator on '{}': controller '{}' has no parameter {}; the call is ignored", this->name(),
                 m_Controller->name(), ParamLabel(id, name));
  return nullptr;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
  if (Param* p = Lookup(id, name, PType::Float, false)) p->f = value;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
  if (Param* p = Lookup(id, name, PType::Int, false)) p->i = value;
}
void Animator::SetBool(int id, bool value, std::string_view name) {
  // Triggers are accepted too, so SetBool can raise one or take it back.
  if (Param* p = Lookup(id, name, PType::Bool, true)) p->b = value;
}
void Animator::SetTrigger(int id, std::string_view name, bool value) {
  if (Param* p = Lookup(id, name, PType::Trigger, false)) p->b = value;
}
float Animator::GetFloat(int id, std::string_view name) const {
  const Param* p = Lookup(id, name, PType::Float, false);
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(int id, std::string_view name) const {
  const Param* p = Lookup(id, name, PType::Int, false);
  return p ? p->i : 0;
}
bool Animator::GetBool(int id, std::string_view name) const {
  const Param* p = Lookup(id, name, PType::Bool, true);
  return p && p->b;
}

bool Animator::HasParameter(int id) const {
  return std::any_of(m_Params.begin(), m_Params.end(), [id](const Param& p) { return p.hash == id; });
}

// Reads any parameter as a float, for blend trees and speed parameters. An index outside the list
// gives 0, and a bool or trigger gives 1 or 0, so a bool used as a speed parameter runs or halts
// its state.
float Animator::ParamValue(int index) const {
  if (index < 0 || index >= static_cast<int>(m_Params.size())) return 0;
  const Param& p = m_Params[index];
  switch (p.type) {
    case PType::Float: return p.f;
    case PType::Int: return static_cast<float>(p.i);
    default: return p.b ? 1.0f : 0.0f;
  }
}

void Animator::BuildParameters() {
  // The old values are set aside so that those which still fit can be carried over below.
  std::vector<Param> old = std::move(m_Params);
  m_Params.clear();
  if (!m_Controller) return;
  // Parameter indices match the controller's, so conditions and blend trees read them by index.
  for (const auto& def : m_Controller->m_Parameters) {
    Param p;
    p.hash = def.nameHash;
    p.type = def.m_Type;
    p.f = def.m_DefaultFloat;
    p.i = def.m_DefaultInt;
    // A trigger starts unset even if its definition has a true default bool.
    p.b = def.m_Type == PType::Bool && def.m_DefaultBool;
    // A value survives the rebuild when hash and type both match. A float set between assigning
    // the controller and Awake is therefore still there after Awake builds the list again; one
    // whose type changed returns to its default.
    for (const Param& o : old)
      if (o.hash == p.hash && o.type == p.type) p = o;
    m_Params.push_back(p);
  }
}

// ---- Controller and avatar ----------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  m_Controller = std::move(controller);
  m_Warnings.clear();
  BuildParameters();
  ResetLayers();
  // Hints are keyed by raw clip address, and a clip of the old controller may be freed and its
  // address used again.
  m_KeyHints.clear();
}

void Animator::SetAvatar(std::shared_ptr<Avatar> avatar) {
  m_Avatar = std::move(avatar);
  Rebind();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  const int b = static_cast<int>(bone);
  if (b < 0 || b >= kHumanBoneCount || !isHuman()) return nullptr;
  return m_Bones[b].Get();
}

void Animator::Rebind() {
  std::array<Ref<Transform>, kHumanBoneCount> previous = m_Bones;
  m_Bones.fill(Ref<Transform>());
  m_BoundBones.clear();
  m_CulledBoundBones.clear();
  m_BoundOnce = true;
  if (!m_Avatar || !gameObject()) return;
  // One walk over the hierarchy; the first transform of a name wins (depth first, this object first).
  std::unordered_map<std::string_view, Transform*> byName;
  gameObject()->VisitHierarchy(true, [&](const SceneObject* o) {
    byName.emplace(o->name(), o->transform());
    return true;
  });
  for (int b = 0; b < kHumanBoneCount; ++b) {
    const std::string& boneName = m_Avatar->BoneName(static_cast<HumanBodyBones>(b));
    if (boneName.empty()) continue;
    auto it = byName.find(boneName);
    if (it == byName.end()) continue;
    Transform* t = it->second;
    m_Bones[b] = Ref<Transform>(t);
    m_BoundBones.push_back(b);
    // A bone seen before keeps its bind pose: it may be posed by now.
    if (!(previous[b] == t)) {
      m_BindPosition[b] = t->localPosition();
      m_BindRotation[b] = t->localRotation();
    }
  }
  UpdateCulledBones();
}

// True before the first bind, and when a slot still holds a raw pointer whose object is gone.
// Slots that never found a transform hold no pointer, so an incomplete rig does not cause a rebind
// each frame.
bool Animator::BonesLost() const {
  if (!m_BoundOnce) return true;
  for (const auto& r : m_Bones)
    if (r.Raw() && !r) return true;
  return false;
}

// ---- States -------------------------------------------------------------------------------------

void Animator::ResetLayers() {
  // Running fades, state times and weights given through SetLayerWeight are all dropped here, on
  // enabling as well as on a new controller.
  m_Layers.clear();
  if (!m_Controller) return;
  for (const auto& layer : m_Controller->m_Layers) {
    LayerRuntime rt;
    rt.weight = layer.m_DefaultWeight;
    rt.current.state = layer.defaultStateIndex;
    m_Layers.push_back(std::move(rt));
  }
  if (!m_Layers.empty()) m_Layers[0].weight = 1;  // the base layer always counts fully
}

// Bounds-checked access that the rest of the code relies on: a state index of -1, or a layer out
// of range, comes back as null. The pointer leads into the controller's own vector, so it must not
// be kept across a change to the controller.
const AnimatorState* Animator::State(int layer, int state) const {
  if (!m_Controller || layer < 0 || layer >= m_Controller->layerCount()) return nullptr;
  const auto& states = m_Controller->m_Layers[layer].m_States;
  return state >= 0 && state < static_cast<int>(states.size()) ? &states[state] : nullptr;
}

void Animator::UpdateWeights(const AnimatorState& s, StatePlay& play) const {
  if (!s.usesBlendTree()) return;
  const BlendTree& tree = s.m_BlendTree;
  const float x = ParamValue(tree.parameterIndex), y = ParamValue(tree.parameterIndexY);
  // The weights are a function of the tree and the point alone: while neither changes they stand.
  if (play.weightsTree == &tree && play.weights.size() == tree.m_Children.size() && x == play.weightsX &&
      y == play.weightsY)
    return;
  ComputeBlendWeights(tree, x, y, play.weights);
  play.weightsTree = &tree;
  play.weightsX = x;
  play.weightsY = y;
}

float Animator::StateLength(const AnimatorState& s, const std::vector<float>& weights) const {
  float length = 0;
  if (s.m_Clip) {
    length = s.m_Clip->length();
  } else if (s.usesBlendTree()) {
    const auto& ch = s.m_BlendTree.m_Children;
    // The length is the weighted mean of the children's scaled lengths. Clips of 1.0 s and 0.6 s
    // at weight 0.5 each and time scale 1 give 0.8 s.
    for (size_t i = 0; i < ch.size() && i < weights.size(); ++i)
      length += weights[i] * ch[i].m_Clip->length() / ch[i].m_TimeScale;
  }
  // Advance divides by this, so a state without a motion, or with one of almost no length, counts
  // as one second long.
  return length > 1e-4f ? length : 1.0f;
}

float Animator::StateSpeed(const AnimatorState& s) const {
  float speed = s.m_Speed;
  if (s.speedParameterIndex >= 0) speed *= ParamValue(s.speedParameterIndex);
  // States do not run backwards: a negative product, or one that is not a number, halts the state.
  return speed > 0 ? speed : 0.0f;
}

AnimatorStateInfo Animator::Info(int layer, const StatePlay& play) const {
  AnimatorStateInfo info;
  const AnimatorState* s = State(layer, play.state);
  if (!s) return info;
  std::vector<float> weights = play.weights;
  // Weights may not have been computed yet, for example when a default state is queried before the
  // first evaluation. A local probe works them out, so this const query leaves the layer
  // untouched.
  if (s->usesBlendTree() && weights.empty()) {
    StatePlay probe;
    UpdateWeights(*s, probe);
    weights = probe.weights;
  }
  info.valid = true;
  info.fullPathHash = s->fullPathHash;
  info.shortNameHash = s->nameHash;
  info.tagHash = s->tagHash;
  info.normalizedTime = play.time;
  info.length = StateLength(*s, weights);
  info.speed = StateSpeed(*s);
  info.loop = s->isLooping();
  return info;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? m_Layers[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is refused, which keeps the base layer at full weight.
  if (layer > 0 && layer < layerCount()) m_Layers[layer].weight = Mathf::Clamp01(weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, m_Layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount() || !m_Layers[layer].inTransition) return {};
  return Info(layer, m_Layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && m_Layers[layer].inTransition;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // A duration of zero makes StartTransition switch at once, without a fade.
  CrossFade(stateName, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
  const int state = m_Controller ? m_Controller->FindState(layer, AnimatorHash(stateName)) : -1;
  if (state < 0 || layer >= layerCount()) {
    Log::Warning("Animator on '{}': no state '{}' in layer {}", name(), stateName, layer);
    return;
  }
  AnimatorStateTransition t;
  t.destinationIndex = state;
  t.m_Duration = std::max(0.0f, duration);
  t.m_Offset = std::max(0.0f, normalizedTime);
  LayerRuntime& L = m_Layers[layer];
  // If A is fading to B when C is asked for, B becomes the current state at full weight, the rest
  // of A is dropped, and the new fade runs from B to C.
  if (L.inTransition) {  // a new fade starts from the state fading in
    L.current = L.next;
    L.inTransition = false;
  }
  StartTransition(layer, t);
}

// ---- Evaluation ---------------------------------------------------------------------------------

void Animator::Advance(int layer, StatePlay& play, float dt) {
  const AnimatorState* s = State(layer, play.state);
  play.prevTime = play.time;
  if (!s) return;
  UpdateWeights(*s, play);
  // Seconds become normalised time here: 0.1 s at speed 2 in a state 0.5 s long adds 0.4. The
  // result is not wrapped, so 2.3 means the third loop, and exit times beyond one loop can be
  // tested.
  play.time += dt * StateSpeed(*s) / StateLength(*s, play.weights);
}

void Animator::Contributions(int layer, const StatePlay& play, float weight, std::vector<Contribution>& out) const {
  const AnimatorState* s = State(layer, play.state);
  if (!s || weight <= 0) return;
  if (s->m_Clip) {
    // Normalised time becomes clip seconds but stays unwrapped: going from 1.9 to 2.1 in a 0.5 s
    // clip gives 0.95 to 1.05, a forward range even though it passes a loop end.
    const float L = s->m_Clip->length();
    out.push_back({s->m_Clip.get(), play.prevTime * L, play.time * L, weight});
    return;
  }
  if (!s->usesBlendTree()) return;
  const auto& ch = s->m_BlendTree.m_Children;
  for (size_t i = 0; i < ch.size() && i < play.weights.size(); ++i) {
    if (play.weights[i] <= 0) continue;
    // Children share the state's normalised time, so their cycles stay in step.
    const float L = ch[i].m_Clip->length();
    // Fade and tree weights multiply: a child at 0.5 in a state faded in to 0.4 counts 0.2.
    out.push_back({ch[i].m_Clip.get(), play.prevTime * L, play.time * L, weight * play.weights[i]});
  }
}

void Animator::CollectEvents(int layer, StatePlay& play, float orderFrom, float orderTo) {
  const AnimatorState* s = State(layer, play.state);
  // On a state's first collection the start of the range is included, so an event exactly at the
  // entry time fires. Later ranges leave their start out, because the range before ended there.
  const bool includeFrom = play.fresh;
  play.fresh = false;
  if (!s) return;
  const AnimationClip* clip = s->m_Clip.get();
  if (!clip && s->usesBlendTree()) {
    // A blend tree raises the events of its heaviest child only, so a walk-run blend does not fire
    // every step twice.
    size_t best = 0;
    // The strict comparison gives a tie to the child with the lower index.
    for (size_t i = 1; i < play.weights.size(); ++i)
      if (play.weights[i] > play.weights[best]) best = i;
    if (best < s->m_BlendTree.m_Children.size()) clip = s->m_BlendTree.m_Children[best].m_Clip.get();
  }
  if (!clip || clip->events().empty()) return;
  const float L = clip->length();
  const float from = play.prevTime * L, to = play.time * L;
  clip->ForEachEventCrossed(from, to, includeFrom, [&](const AnimationEvent& e, float at) {
    // Turns clip time into a share of the frame, so that events from different clips can be sorted
    // together. For a range from 0.9 to 1.1, an event at 1.0 gets 0.5. An empty range, as on
    // entry, uses 1 and avoids dividing by zero.
    const float f = to > from ? (at - from) / (to - from) : 1.0f;
    // The list's size before the push serves as the sequence number, which keeps events of equal
    // order in the order they were collected.
    m_Events.push_back({orderFrom + (orderTo - orderFrom) * f, static_cast<int>(m_Events.size()), e.m_FunctionName,
                        e.m_StringParameter, clip->name()});
  });
}

// All conditions must hold, and an empty list holds at once. A condition whose parameter index is
// out of range fails, so its transition is never taken.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const auto& c : t.m_Conditions) {
    if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(m_Params.size())) return false;
    const Param& p = m_Params[c.parameterIndex];
    const float v = p.type == PType::Float ? p.f : static_cast<float>(p.i);
    bool ok = false;
    switch (c.m_Mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.m_Threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.m_Threshold; break;
      // The threshold is stored as a float and rounded to the nearest int, so 2.6 compares as 3.
      case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.m_Threshold)); break;
      case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.m_Threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::StartTransition(int layer, const AnimatorStateTransition& t) {
  LayerRuntime& L = m_Layers[layer];
  StatePlay dest;
  dest.state = t.destinationIndex;
  // Both times start at the offset, so time skipped by the offset counts neither as played motion
  // nor as crossed events.
  dest.time = dest.prevTime = t.m_Offset;
  // The new state can be posed in this same frame, before any Advance has run on it, so a blend
  // tree needs its weights now.
  if (const AnimatorState* s = State(layer, dest.state)) UpdateWeights(*s, dest);
  if (t.m_Duration <= 0) {
    L.current = std::move(dest);
    L.inTransition = false;
    L.next = StatePlay{};
    return;
  }
  L.next = std::move(dest);
  L.inTransition = true;
  L.elapsed = 0;
  L.duration = t.m_Duration;
}

// Takes at most one transition: the first that passes, any-state ones first, so their order in the
// controller is their priority.
bool Animator::TryTransitions(int layer) {
  LayerRuntime& L = m_Layers[layer];
  if (L.inTransition) return false;  // a cross-fade runs to its end
  const AnimatorControllerLayer& def = m_Controller->m_Layers[layer];
  const AnimatorState* current = State(layer, L.current.state);
  if (!current) return false;
  // Runs only after ConditionsHold has passed, which is what proves the indices lie within
  // m_Params. Layers are handled in order, so a trigger used up by one layer is already unset for
  // the layers after it.
  auto take = [&](const AnimatorStateTransition& t) {
    for (const auto& c : t.m_Conditions)  // triggers are used up by the transition that reads them
      if (c.parameterIndex >= 0 && m_Params[c.parameterIndex].type == PType::Trigger) m_Params[c.parameterIndex].b = false;
    StartTransition(layer, t);
    return true;
  };
  for (const auto& t : def.m_AnyStateTransitions) {
    if (t.destinationIndex == L.current.state && !t.m_CanTransitionToSelf) continue;
    if (ConditionsHold(t)) return take(t);
  }
  const float prev = L.current.prevTime, now = L.current.time;
  const bool looping = current->isLooping();
  for (const auto& t : current->m_Transitions) {
    if (t.m_HasExitTime) {
      const float e = t.m_ExitTime;
      bool reached;
      // With exit time 0.75, a step from 0.7 to 1.1 ends at 0.1 within its loop, so the first test
      // fails. The second compares floor(0.35) = 0 with floor(-0.05) = -1 and still sees the
      // crossing.
      if (looping && e < 1) {
        // Below one loop the exit point comes round every loop: past it in this loop, or crossed by
        // a step that also wrapped.
        reached = now - std::floor(now) >= e || std::floor(now - e) > std::floor(prev - e);
      } else {
        // Total time is compared here, so an exit time of 2 on a looping state waits for two full
        // loops.
        reached = now >= e;
      }
      if (!reached) continue;
    }
    if (ConditionsHold(t)) return take(t);
  }
  return false;
}

// Finds or creates the sampling hints of a clip. The pointer leads into m_KeyHints, which a later
// call may grow or clear, so it is to be used at once and not stored.
BoneKeyHint* Animator::KeyHints(const AnimationClip* clip) {
  for (ClipKeyHints& h : m_KeyHints)
    if (h.clip == clip) return h.bones.data();
  // A controller plays a handful of clips; a long list means clips come and go (loaded, unloaded):
  // start again rather than grow. Hints only speed sampling up, so forgetting them is harmless.
  if (m_KeyHints.size() >= 64) m_KeyHints.clear();
  m_KeyHints.push_back({clip, {}});
  return m_KeyHints.back().bones.data();
}

void Animator::SetBonesPosedWhileCulled(std::vector<HumanBodyBones> bones) {
  m_PosedWhileCulled = std::move(bones);
  UpdateCulledBones();
}

void Animator::UpdateCulledBones() {
  m_CulledBoundBones.clear();
  for (int b : m_BoundBones)
    if (std::find(m_PosedWhileCulled.begin(), m_PosedWhileCulled.end(), static_cast<HumanBodyBones>(b)) !=
        m_PosedWhileCulled.end())
      m_CulledBoundBones.push_back(b);
}

void Animator::ApplyPose(const std::vector<int>& bones) {
  if (!m_Avatar || !m_Avatar->isValid() || bones.empty()) return;
  // Only the bones the rig has (or the culled subset of them), in the order of `bones` (index k
  // below): a pose for a bone nobody holds would be thrown away.
  const size_t n = bones.size();
  std::array<Quaternion, kHumanBoneCount> rot, qSum, q;
  std::array<Vector3, kHumanBoneCount> pos, pSum, p;
  for (size_t k = 0; k < n; ++k) {
    rot[k] = Quaternion(1, 0, 0, 0);
    pos[k] = Vector3(0);
  }
  for (size_t l = 0; l < m_Pose.size(); ++l) {
    const auto& list = m_Pose[l];
    if (list.empty()) continue;
    const float layerWeight = l == 0 ? 1.0f : m_Layers[l].weight;
    if (layerWeight <= 0) continue;
    // Every clip counts for every bone: one without a curve for it holds it at the bind pose.
    for (size_t k = 0; k < n; ++k) {
      qSum[k] = Quaternion(0, 0, 0, 0);
      pSum[k] = Vector3(0);
    }
    float wSum = 0;
    std::bitset<kHumanBoneCount> mask;
    for (const auto& c : list) {
      mask |= c.clip->animatedBones();
      c.clip->SampleBones(c.clip->LocalTime(c.toTime), bones, KeyHints(c.clip), q.data(), p.data());
      for (size_t k = 0; k < n; ++k) {
        if (wSum > 0) q[k] = Aligned(q[k], qSum[k]);
        qSum[k] += q[k] * c.weight;
        pSum[k] += p[k] * c.weight;
      }
      wSum += c.weight;
    }
    if (wSum <= 0) continue;
    for (size_t k = 0; k < n; ++k) {
      if (l > 0 && !mask[bones[k]]) continue;  // later layers override only the bones their clips animate
      const Quaternion blended = glm::normalize(qSum[k]);
      const Vector3 offset = pSum[k] / wSum;
      if (l == 0) {
        rot[k] = blended;
        pos[k] = offset;
      } else {
        rot[k] = glm::slerp(rot[k], blended, layerWeight);
        pos[k] = glm::mix(pos[k], offset, layerWeight);
      }
    }
  }
  // One batch: the rig is invalidated in one walk, and bones that already hold their pose are left
  // alone.
  m_BonePoses.clear();
  for (size_t k = 0; k < n; ++k) {
    const int b = bones[k];
    if (Transform* t = m_Bones[b].Get())
      m_BonePoses.push_back({t, m_BindPosition[b] + pos[k], m_BindRotation[b] * rot[k]});
  }
  Transform::SetLocalPoses(m_BonePoses);
}

// Blends what each clip's root did between its two times. A full turn or several loops are left to
// RootMotion, which gets the unwrapped range.
void Animator::RootMotionOf(const std::vector<Contribution>& contributions) {
  Vector3 dp(0);
  Quaternion qSum(0, 0, 0, 0);
  float wSum = 0;
  for (const auto& c : contributions) {
    Vector3 p;
    Quaternion q;
    c.clip->RootMotion(c.fromTime, c.toTime, p, q);
    dp += p * c.weight;
    if (wSum > 0) q = Aligned(q, qSum);
    qSum += q * c.weight;
    wSum += c.weight;
  }
  const Quaternion turn = wSum > 0 ? glm::normalize(qSum) : Quaternion(1, 0, 0, 0);
  // The blended step is in the character's own space. It is turned into world space by the
  // rotation from before this frame's turn, while m_DeltaRotation stays local and is applied on
  // the right.
  m_DeltaPosition = transform()->rotation() * dp;
  m_DeltaRotation = turn;
}

void Animator::ApplyBuiltinRootMotion() {
  Transform* t = transform();
  if (!t) return;
  // Without motion the transform is not written at all.
  if (m_DeltaPosition != Vector3(0) || m_DeltaRotation != Quaternion(1, 0, 0, 0))
    t->SetPositionAndRotation(t->position() + m_DeltaPosition, glm::normalize(t->rotation() * m_DeltaRotation));
}

// A paused or zero-length step gives zero instead of a division by zero.
Vector3 Animator::velocity() const { return m_LastDelta > 0 ? m_DeltaPosition / m_LastDelta : Vector3(0); }

void Animator::DispatchEvents(std::vector<PendingEvent>& events) {
  // Layers and states add their events one after another; sorting puts them in the order in which
  // they fell within the frame.
  std::stable_sort(events.begin(), events.end(), [](const PendingEvent& a, const PendingEvent& b) {
    return a.order < b.order || (a.order == b.order && a.sequence < b.sequence);
  });
  Ref<Animator> self(this);
  for (const PendingEvent& e : events) {
    // Receivers are looked up per event: a handler may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject()->components())
      if (dynamic_cast<IAnimationEventReceiver*>(c.get()) && c->IsAlive()) receivers.emplace_back(c.get());
    if (receivers.empty()) {
      LogOnce(m_Warnings, "event " + e.function,
              "Animator on '" + name() + "': nothing on the object receives the animation event '" + e.function +
                  "' of clip '" + e.clip + "' (no IAnimationEventReceiver component)");
      continue;
    }
    for (const Ref<Component>& r : receivers) {
      // An earlier receiver may have destroyed this one, so the weak reference is resolved just
      // before the call.
      if (Component* c = r.Get()) dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e.function, e.parameter);
      if (!self) return;  // destroyed by the handler
    }
  }
}

void Animator::Evaluate(float deltaTime) {
  m_DeltaPosition = Vector3(0);
  m_DeltaRotation = Quaternion(1, 0, 0, 0);
  const float dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime * m_Speed : 0.0f;
  m_LastDelta = dt;
  m_Culled = false;
  if (!m_Controller || m_Layers.empty() || !gameObject()) return;
  // Seen means drawn by a camera in the last rendered frame (this frame's render comes after us).
  m_Culled = m_CullingMode != AnimatorCullingMode::AlwaysAnimate && !transform()->renderedInLastFrame();
  if (m_Culled && m_CullingMode == AnimatorCullingMode::CullCompletely) return;
  if (BonesLost()) Rebind();
  // Unseen, only the bones game logic asked for are posed; with none asked for no pose is blended.
  const bool posePartly = m_Culled && !m_CulledBoundBones.empty();

  m_Events.clear();
  m_Motion.clear();
  m_Pose.resize(m_Layers.size());
  for (size_t l = 0; l < m_Layers.size(); ++l) {
    const int layer = static_cast<int>(l);
    LayerRuntime& L = m_Layers[l];
    m_Pose[l].clear();
    if (L.current.state < 0) continue;
    const bool raiseEvents = l == 0 || L.weight > 0;

    // 1. What played during the frame: the state, and the one fading in.
    Advance(layer, L.current, dt);
    float w = 0;
    if (L.inTransition) {
      Advance(layer, L.next, dt);
      L.elapsed += dt;
      w = L.duration > 0 ? Mathf::Clamp01(L.elapsed / L.duration) : 1.0f;
    }
    if (l == 0) {
      Contributions(layer, L.current, 1 - w, m_Motion);
      if (L.inTransition) Contributions(layer, L.next, w, m_Motion);
    }
    if (raiseEvents) {
      CollectEvents(layer, L.current, 0, 1);
      if (L.inTransition) CollectEvents(layer, L.next, 0, 1);
    }
    if (L.inTransition && L.elapsed >= L.duration) {
      L.current = std::move(L.next);
      L.next = StatePlay{};
      L.inTransition = false;
    }

    // 2. Transitions on what the frame left, then 3. the pose of the states now playing (a state
    // entered just now shows at its start, and its start-time events fire at the end of the frame).
    TryTransitions(layer);
    w = L.inTransition ? (L.duration > 0 ? Mathf::Clamp01(L.elapsed / L.duration) : 1.0f) : 0.0f;
    if (raiseEvents) {
      if (L.current.fresh) CollectEvents(layer, L.current, 1, 1);
      if (L.inTransition && L.next.fresh) CollectEvents(layer, L.next, 1, 1);
    }
    L.current.fresh = L.next.fresh = false;
    if (m_Culled && !posePartly) continue;  // unseen: no pose to blend
    Contributions(layer, L.current, 1 - w, m_Pose[l]);
    if (L.inTransition) Contributions(layer, L.next, w, m_Pose[l]);
  }

  if (!m_Culled) ApplyPose(m_BoundBones);
  else if (posePartly) ApplyPose(m_CulledBoundBones);
  RootMotionOf(m_Motion);

  // Root motion goes to the components that override OnAnimatorMove, or else to the transform.
  Ref<Animator> self(this);
  std::vector<Ref<Component>> movers;
  movers.swap(m_Movers);  // reuse the buffer; a hook that evaluates again gets a fresh one
  movers.clear();
  for (const auto& c : gameObject()->components())
    if (c.get() != this && c->handlesAnimatorMove() && c->isActiveAndEnabled()) movers.emplace_back(c.get());
  bool handled = false;
  for (const Ref<Component>& r : movers) {
    Component* c = r.Get();
    if (!c) continue;
    c->OnAnimatorMove();
    if (!self) return;
    if (r && c->handlesAnimatorMove()) handled = true;
  }
  m_Movers.swap(movers);
  if (!handled && m_ApplyRootMotion) ApplyBuiltinRootMotion();

  if (m_Events.empty()) return;
  std::vector<PendingEvent> events = std::move(m_Events);
  m_Events.clear();
  DispatchEvents(events);
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void Animator::Awake() {
  // A negative speed is raised to zero before the first evaluation.
  m_Speed = std::max(0.0f, m_Speed);
  BuildParameters();
  ResetLayers();
  Rebind();
}

void Animator::OnEnable() {
  // Enabling again starts the layers from their default states; parameters keep their values (what
  // was set while the animator was off drives the first evaluation).
  ResetLayers();
  // Add ignores an animator that is already listed, so it cannot be evaluated twice in a frame.
  AnimationSystem::Ensure().Add(this);
}

void Animator::OnDisable() {
  if (auto* system = AnimationSystem::Instance()) system->Remove(this);
  // With the deltas zeroed, a disabled animator does not go on reporting its last frame's motion.
  m_DeltaPosition = Vector3(0);
  m_DeltaRotation = Quaternion(1, 0, 0, 0);
}

Animator::~Animator() {
  // Instance is used rather than Ensure, so destruction never creates a system. Removing an
  // animator that OnDisable already took out does nothing.
  if (auto* system = AnimationSystem::Instance()) system->Remove(this);
}

}  // namespace Engine
