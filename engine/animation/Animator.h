#pragma once
// Animator: plays an AnimatorController on a humanoid rig. It keeps the controller's parameters
// (float, int, bool, trigger; by name or by name hash), runs each layer's state machine, blends the
// clips of the playing states onto the avatar's bones, works out root motion (deltaPosition,
// deltaRotation) and sends the animation events its clips cross to the IAnimationEventReceiver
// components of its object.
//
// The AnimationSystem evaluates every enabled animator once per frame, after Update and the coroutine
// pass and before LateUpdate. After evaluating, an animator calls OnAnimatorMove on the components of
// its object that override it; when none does and applyRootMotion is set, it moves its own transform
// by the root motion. Events go out last, in the order they were crossed.
//
// Culling (cullingMode): an animator may skip work while none of the renderers at or under its object
// was drawn by a camera in the last rendered frame (the renderer marks what it draws on the
// transforms: Transform::renderedInLastFrame), and so always in a headless run.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Avatar.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

/// What an animator does while nothing at or under its object was drawn in the last rendered frame.
enum class AnimatorCullingMode {
  AlwaysAnimate,         ///< everything, seen or not (the default)
  /// Unseen: the states, parameters, transitions, events and root motion go on exactly as when seen,
  /// but the bones are not written; they are written again the first evaluation after it is seen.
  CullUpdateTransforms,
  /// Unseen: nothing runs (time stands still, no events, no transitions, no OnAnimatorMove); the
  /// root motion of that time is lost.
  CullCompletely
};

/// A snapshot of one state of a layer.
struct AnimatorStateInfo {
  int fullPathHash = 0;   ///< hash of "Layer.State"
  int shortNameHash = 0;  ///< hash of "State"
  int tagHash = 0;
  /// Whole loops plus the fraction of the current one; a state that does not loop goes on past 1.
  float normalizedTime = 0;
  float length = 0;  ///< [Units: s] one loop at speed 1 (for a blend tree: its weighted length)
  float speed = 1;   ///< the state's speed (with its speed parameter), not the animator's
  bool loop = false;
  bool valid = false;  ///< false when the layer plays nothing (no controller, no such layer)
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

class Animator : public Component {
  ENGINE_TYPE(Animator)
 public:
  // Set in the editor.
  std::shared_ptr<AnimatorController> m_Controller;
  std::shared_ptr<Avatar> m_Avatar;
  bool m_ApplyRootMotion = true;
  float m_Speed = 1;  ///< [Limit: >= 0]
  AnimatorCullingMode m_CullingMode = AnimatorCullingMode::AlwaysAnimate;

  /// Hash of a parameter or state name, as the *ByHash calls take it.
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // ---- Parameters. Unknown names (or a call of the wrong kind) are ignored, with one warning per
  // controller and parameter. GetBool reads triggers too. ----
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetFloat(id, value, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int id, int value) { SetInteger(id, value, {}); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int id, bool value) { SetBool(id, value, {}); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name, true); }
  void SetTrigger(int id) { SetTrigger(id, {}, true); }
  void ResetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name, false); }
  void ResetTrigger(int id) { SetTrigger(id, {}, false); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int id) const { return GetFloat(id, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int id) const { return GetInteger(id, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int id) const { return GetBool(id, {}); }
  bool HasParameter(int id) const;
  int parameterCount() const { return static_cast<int>(m_Params.size()); }

  // ---- Controller and avatar ----
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return m_Controller; }
  /// Starts the new controller's layers at their default states. Parameters the new controller shares
  /// (same name and kind) keep their values; the others start at their defaults.
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<Avatar>& avatar() const { return m_Avatar; }
  /// Takes the avatar and rebinds.
  void SetAvatar(std::shared_ptr<Avatar> avatar);
  /// The avatar is humanoid.
  bool isHuman() const { return m_Avatar && m_Avatar->isHuman(); }
  /// The transform bound to a bone, or null (no avatar, not mapped, not found, or destroyed since).
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  /// Finds the avatar's bones under this object again (after a skin or rig change) and records the
  /// bind pose of bones it has not seen before. Also runs on Awake, on SetAvatar and when a bound bone
  /// has been destroyed.
  void Rebind();

  // ---- Root motion and speed ----
  bool applyRootMotion() const { return m_ApplyRootMotion; }
  void SetApplyRootMotion(bool value) { m_ApplyRootMotion = value; }
  /// Root motion of the last evaluation, in world space (turned by the object's rotation).
  const Vector3& deltaPosition() const { return m_DeltaPosition; }
  /// Turn of the last evaluation: rotation = rotation × deltaRotation.
  const Quaternion& deltaRotation() const { return m_DeltaRotation; }
  /// deltaPosition over the last evaluation's time (zero for a zero step).
  Vector3 velocity() const;
  /// What the animator does with root motion when nobody overrides OnAnimatorMove: moves and turns its
  /// transform by the last deltas. An override may call it to keep that behaviour.
  void ApplyBuiltinRootMotion();
  float speed() const { return m_Speed; }
  void SetSpeed(float value) { m_Speed = value > 0 ? value : 0; }

  // ---- Culling ----
  AnimatorCullingMode cullingMode() const { return m_CullingMode; }
  void SetCullingMode(AnimatorCullingMode mode) { m_CullingMode = mode; }
  /// Whether the last evaluation was culled (bones not written; with CullCompletely nothing ran).
  bool isCulled() const { return m_Culled; }
  /// Bones still posed while CullUpdateTransforms culls the rest: what game logic reads off the rig
  /// when nobody draws it (the feet for footsteps, with every bone between them and the hips). Only
  /// these are sampled and written while unseen; empty (the default) writes none.
  void SetBonesPosedWhileCulled(std::vector<HumanBodyBones> bones);
  const std::vector<HumanBodyBones>& bonesPosedWhileCulled() const { return m_PosedWhileCulled; }

  // ---- States ----
  int layerCount() const { return static_cast<int>(m_Layers.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  /// The playing state (during a cross-fade: the one fading out).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded in (invalid when not in a cross-fade).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  /// Jumps to a state at a normalised time (cancels a cross-fade). Unknown states are logged.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  /// Cross-fades to a state over `duration` seconds.
  void CrossFade(std::string_view stateName, float duration, int layer = 0, float normalizedTime = 0);

  /// One evaluation by `deltaTime` seconds (the system passes the frame's scaled delta; × speed).
  void Evaluate(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Animator() override;

 private:
  struct Param {
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct StatePlay {
    int state = -1;
    float time = 0;      // normalised, unwrapped
    float prevTime = 0;  // before the last advance
    bool fresh = true;   // its start-time events have not fired yet
    std::vector<float> weights;  // blend tree child weights of the last advance
    // The parameter point and tree the weights were worked out for: unchanged, they are not again.
    const BlendTree* weightsTree = nullptr;
    float weightsX = 0, weightsY = 0;
  };
  struct LayerRuntime {
    StatePlay current;
    StatePlay next;
    bool inTransition = false;
    float elapsed = 0;
    float duration = 0;
    float weight = 1;
  };
  struct Contribution {
    const AnimationClip* clip;
    float fromTime;  // seconds since the clip started, unwrapped (root motion: from → to)
    float toTime;
    float weight;
  };
  struct PendingEvent {
    float order;  // fraction of the frame at which it was crossed
    int sequence;
    std::string function;
    std::string parameter;
    std::string clip;
  };

  void SetFloat(int id, float value, std::string_view name);
  void SetInteger(int id, int value, std::string_view name);
  void SetBool(int id, bool value, std::string_view name);
  void SetTrigger(int id, std::string_view name, bool value);
  float GetFloat(int id, std::string_view name) const;
  int GetInteger(int id, std::string_view name) const;
  bool GetBool(int id, std::string_view name) const;
  Param* Lookup(int id, std::string_view name, AnimatorControllerParameterType wanted, bool triggerToo) const;
  float ParamValue(int index) const;

  void BuildParameters();
  void ResetLayers();
  const AnimatorState* State(int layer, int state) const;
  float StateLength(const AnimatorState& s, const std::vector<float>& weights) const;
  float StateSpeed(const AnimatorState& s) const;
  AnimatorStateInfo Info(int layer, const StatePlay& play) const;
  void UpdateWeights(const AnimatorState& s, StatePlay& play) const;
  void Advance(int layer, StatePlay& play, float dt);
  /// The clips of a state with their weights and play times (from the previous to the present time).
  void Contributions(int layer, const StatePlay& play, float weight, std::vector<Contribution>& out) const;
  /// Events crossed by a state from its previous to its present time (its start included when fresh);
  /// `orderFrom`/`orderTo` place them in the frame.
  void CollectEvents(int layer, StatePlay& play, float orderFrom, float orderTo);
  bool TryTransitions(int layer);
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void StartTransition(int layer, const AnimatorStateTransition& t);
  /// Blends the pose of the playing clips onto `bones` (indices of bound bones) and writes them.
  void ApplyPose(const std::vector<int>& bones);
  /// m_CulledBoundBones from the bound bones and m_PosedWhileCulled.
  void UpdateCulledBones();
  BoneKeyHint* KeyHints(const AnimationClip* clip);
  void RootMotionOf(const std::vector<Contribution>& contributions);
  void DispatchEvents(std::vector<PendingEvent>& events);
  bool BonesLost() const;
  void LogOnce(std::vector<std::string>& seen, const std::string& key, const std::string& message) const;

  std::vector<Param> m_Params;
  std::vector<LayerRuntime> m_Layers;
  std::array<Ref<Transform>, kHumanBoneCount> m_Bones;
  std::vector<int> m_BoundBones;  // the bones found by the last Rebind, in bone order
  std::vector<HumanBodyBones> m_PosedWhileCulled;
  std::vector<int> m_CulledBoundBones;  // the bound ones among m_PosedWhileCulled, in bone order
  std::array<Vector3, kHumanBoneCount> m_BindPosition{};
  std::array<Quaternion, kHumanBoneCount> m_BindRotation{};
  bool m_BoundOnce = false;
  Vector3 m_DeltaPosition{0, 0, 0};
  Quaternion m_DeltaRotation{1, 0, 0, 0};
  float m_LastDelta = 0;
  // Playback buffers, kept to avoid allocating every frame.
  std::vector<std::vector<Contribution>> m_Pose;  // per layer: clips at the present times
  std::vector<Contribution> m_Motion;             // base layer: clips over the frame, for root motion
  std::vector<PendingEvent> m_Events;
  std::vector<Ref<Component>> m_Movers;
  std::vector<Transform::LocalPose> m_BonePoses;
  // Per clip played, the key hints of its bones: sampling in play order finds its keys at once.
  struct ClipKeyHints {
    const AnimationClip* clip;
    std::array<BoneKeyHint, kHumanBoneCount> bones;
  };
  std::vector<ClipKeyHints> m_KeyHints;

  bool m_Culled = false;
  mutable std::vector<std::string> m_Warnings;
};

}  // namespace Engine
