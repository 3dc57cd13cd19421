/*
 * Describes the animation enums, value structs, assets and the Animator component to the type
 * registry, pairing registered members with the names they go by in data. Value structs go in
 * through RegisterStruct under bare names, while the clip, avatar, controller and component use
 * Register with an "Engine." prefix. Indices and hashes that the Animator reads while playing,
 * such as destinationIndex and nameHash, are not registered, so registered data alone does not
 * carry them.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes() {
  std::vector<std::pair<std::string, int>> bones;
  // Built from HumanBoneName, so the list follows kHumanBoneCount and there is no second table of
  // bone names to keep in step.
  for (int b = 0; b < kHumanBoneCount; ++b) bones.emplace_back(std::string(HumanBoneName(static_cast<HumanBodyBones>(b))), b);
  TypeRegistry::RegisterEnum<HumanBodyBones>(std::move(bones));
  TypeRegistry::RegisterEnum<AnimationInterpolation>({{"Linear", 0}, {"Smooth", 1}});
  TypeRegistry::RegisterEnum<AnimatorControllerParameterType>({{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
  // The numbers are written by hand and have to match the enum's own values. In
  // Animator::ConditionsHold, Greater and Less compare floats, Equals and NotEqual compare ints
  // with the rounded threshold, and If and IfNot read only the bool.
  TypeRegistry::RegisterEnum<AnimatorConditionMode>(
      {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});
  // For an unseen animator, CullUpdateTransforms still advances states, events and root motion but
  // writes no pose; CullCompletely stops before any layer advances.
  TypeRegistry::RegisterEnum<AnimatorCullingMode>(
      {{"AlwaysAnimate", 0}, {"CullUpdateTransforms", 1}, {"CullCompletely", 2}});
  TypeRegistry::RegisterEnum<BlendTreeType>({{"Simple1D", 0},
                                             {"SimpleDirectional2D", 1},
                                             {"FreeformDirectional2D", 2},
                                             {"FreeformCartesian2D", 3}});

  // Clips. Keys are short ("t", "v"): clip files are mostly keys.
  TypeRegistry::RegisterStruct<Vector3Key>("Vector3Key").Field("t", &Vector3Key::t).Field("v", &Vector3Key::v);
  TypeRegistry::RegisterStruct<QuaternionKey>("QuaternionKey")
      .Field("t", &QuaternionKey::t)
      .Field("v", &QuaternionKey::v);
  TypeRegistry::RegisterStruct<BoneCurve>("BoneCurve")
      .Field("m_Bone", &BoneCurve::m_Bone)
      .Field("m_Rotation", &BoneCurve::m_Rotation)
      .Field("m_Position", &BoneCurve::m_Position);
  TypeRegistry::RegisterStruct<AnimationEvent>("AnimationEvent")
      .Field("m_Time", &AnimationEvent::m_Time)
      .Field("m_FunctionName", &AnimationEvent::m_FunctionName)
      .Field("m_StringParameter", &AnimationEvent::m_StringParameter);
  TypeRegistry::Register<AnimationClip>("Engine.AnimationClip")
      .Field("m_Length", &AnimationClip::m_Length)
      .Field("m_Loop", &AnimationClip::m_Loop)
      .Field("m_Interpolation", &AnimationClip::m_Interpolation)
      .Field("m_Curves", &AnimationClip::m_Curves)
      .Field("m_Events", &AnimationClip::m_Events)
      .Field("m_RootPosition", &AnimationClip::m_RootPosition)
      .Field("m_RootRotation", &AnimationClip::m_RootRotation);

  // Avatars.
  TypeRegistry::RegisterStruct<HumanBone>("HumanBone")
      .Field("m_Bone", &HumanBone::m_Bone)
      .Field("m_Name", &HumanBone::m_Name);
  // Each entry pairs a bone with a transform name, which Animator::Rebind looks up in the
  // hierarchy.
  TypeRegistry::Register<Avatar>("Engine.Avatar").Field("m_Bones", &Avatar::m_Bones);

  // Controllers.
  TypeRegistry::RegisterStruct<AnimatorControllerParameter>("AnimatorControllerParameter")
      .Field("m_Name", &AnimatorControllerParameter::m_Name)
      .Field("m_Type", &AnimatorControllerParameter::m_Type)
      .Field("m_DefaultFloat", &AnimatorControllerParameter::m_DefaultFloat)
      .Field("m_DefaultInt", &AnimatorControllerParameter::m_DefaultInt)
      .Field("m_DefaultBool", &AnimatorControllerParameter::m_DefaultBool);
  TypeRegistry::RegisterStruct<AnimatorCondition>("AnimatorCondition")
      .Field("m_Mode", &AnimatorCondition::m_Mode)
      .Field("m_Parameter", &AnimatorCondition::m_Parameter)
      .Field("m_Threshold", &AnimatorCondition::m_Threshold);
  // The times use two units: m_ExitTime and m_Offset are normalised, so 0.5 is halfway through a
  // state, while m_Duration is compared with elapsed seconds.
  TypeRegistry::RegisterStruct<AnimatorStateTransition>("AnimatorStateTransition")
      .Field("m_Destination", &AnimatorStateTransition::m_Destination)
      .Field("m_Conditions", &AnimatorStateTransition::m_Conditions)
      .Field("m_HasExitTime", &AnimatorStateTransition::m_HasExitTime)
      .Field("m_ExitTime", &AnimatorStateTransition::m_ExitTime)
      .Field("m_Duration", &AnimatorStateTransition::m_Duration)
      .Field("m_Offset", &AnimatorStateTransition::m_Offset)
      .Field("m_CanTransitionToSelf", &AnimatorStateTransition::m_CanTransitionToSelf);
  // m_TimeScale divides the clip's length when a blend tree's length is worked out: a 1 s clip at
  // scale 2 counts as 0.5 s. It must therefore not be zero.
  TypeRegistry::RegisterStruct<ChildMotion>("ChildMotion")
      .Field("m_Clip", &ChildMotion::m_Clip)
      .Field("m_Threshold", &ChildMotion::m_Threshold)
      .Field("m_Position", &ChildMotion::m_Position)
      .Field("m_TimeScale", &ChildMotion::m_TimeScale);
  TypeRegistry::RegisterStruct<BlendTree>("BlendTree")
      .Field("m_BlendType", &BlendTree::m_BlendType)
      .Field("m_BlendParameter", &BlendTree::m_BlendParameter)
      .Field("m_BlendParameterY", &BlendTree::m_BlendParameterY)
      .Field("m_Children", &BlendTree::m_Children);
  // If a state has both m_Clip and a blend tree, the Animator plays the clip.
  TypeRegistry::RegisterStruct<AnimatorState>("AnimatorState")
      .Field("m_Name", &AnimatorState::m_Name)
      .Field("m_Tag", &AnimatorState::m_Tag)
      .Field("m_Clip", &AnimatorState::m_Clip)
      .Field("m_BlendTree", &AnimatorState::m_BlendTree)
      .Field("m_Speed", &AnimatorState::m_Speed)
      .Field("m_SpeedParameter", &AnimatorState::m_SpeedParameter)
      .Field("m_Transitions", &AnimatorState::m_Transitions);
  // m_DefaultWeight has no effect on the first layer, whose weight is forced to 1.
  // m_AnyStateTransitions are tried before the current state's own transitions.
  TypeRegistry::RegisterStruct<AnimatorControllerLayer>("AnimatorControllerLayer")
      .Field("m_Name", &AnimatorControllerLayer::m_Name)
      .Field("m_DefaultWeight", &AnimatorControllerLayer::m_DefaultWeight)
      .Field("m_DefaultState", &AnimatorControllerLayer::m_DefaultState)
      .Field("m_States", &AnimatorControllerLayer::m_States)
      .Field("m_AnyStateTransitions", &AnimatorControllerLayer::m_AnyStateTransitions);
  TypeRegistry::Register<AnimatorController>("Engine.AnimatorController")
      .Field("m_Parameters", &AnimatorController::m_Parameters)
      .Field("m_Layers", &AnimatorController::m_Layers);

  // Only the setup is registered. Parameter values and layer states are run-time data that Awake
  // builds from the controller.
  TypeRegistry::Register<Animator>("Engine.Animator")
      .Field("m_Controller", &Animator::m_Controller)
      .Field("m_Avatar", &Animator::m_Avatar)
      .Field("m_ApplyRootMotion", &Animator::m_ApplyRootMotion)
      .Field("m_Speed", &Animator::m_Speed)
      .Field("m_CullingMode", &Animator::m_CullingMode);
}

}  // namespace Engine
