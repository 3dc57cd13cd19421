#pragma once
// AnimatorController: the parameters, layers, states and transitions an Animator runs.
//
//   {"$type": "AnimatorController",
//    "m_Parameters": [{"m_Name": "Forward", "m_Type": "Float"}, {"m_Name": "AbilityChange", "m_Type": "Trigger"}],
//    "m_Layers": [{"m_Name": "Base Layer", "m_DefaultState": "Locomotion",
//                  "m_States": [{"m_Name": "Locomotion", "m_BlendTree": {...}, "m_Transitions": [...]},
//                               {"m_Name": "Jump", "m_Clip": "Characters/Jump"}],
//                  "m_AnyStateTransitions": [{"m_Destination": "Jump", "m_Duration": 0.1,
//                      "m_Conditions": [{"m_Mode": "If", "m_Parameter": "AbilityChange"},
//                                       {"m_Mode": "Equals", "m_Parameter": "AbilityIndex", "m_Threshold": 1}]}]}]}
//
// Clip paths are under assets/Animation/. Names resolve when the file is read; a broken reference is
// logged with its JSON pointer and the piece that holds it is left out. docs/animation.md has the rules.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationAsset.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"

namespace Engine {

/// The name hash animators use for parameters and states (32-bit FNV-1a of the UTF-8 bytes).
int AnimatorHash(std::string_view name);

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string m_Name;
  AnimatorControllerParameterType m_Type = AnimatorControllerParameterType::Float;
  float m_DefaultFloat = 0;
  int m_DefaultInt = 0;
  bool m_DefaultBool = false;
  int nameHash = 0;  // set when prepared
};

enum class AnimatorConditionMode {
  If,        ///< bool or trigger is set
  IfNot,     ///< bool is clear
  Greater,   ///< float or int above the threshold
  Less,      ///< float or int below the threshold
  Equals,    ///< int equal to the threshold
  NotEqual   ///< int not equal to the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode m_Mode = AnimatorConditionMode::If;
  std::string m_Parameter;
  float m_Threshold = 0;
  int parameterIndex = -1;  // set when prepared
};

struct AnimatorStateTransition {
  std::string m_Destination;
  /// All must hold. Triggers among them are consumed when the transition is taken.
  std::vector<AnimatorCondition> m_Conditions;
  /// With exit time the transition waits until the state's normalised time reaches m_ExitTime (for a
  /// looping state below 1: that point of every loop).
  bool m_HasExitTime = false;
  float m_ExitTime = 1;
  /// Cross-fade length [Units: s of animator time] [Limit: >= 0]; 0 switches at once.
  float m_Duration = 0.1f;
  /// Normalised time at which the destination starts [Limit: 0 to 1].
  float m_Offset = 0;
  /// Any-state transitions only: may it restart the state that is playing.
  bool m_CanTransitionToSelf = true;
  int destinationIndex = -1;  // set when prepared
};

enum class BlendTreeType {
  Simple1D,               ///< children on a line by m_Threshold
  SimpleDirectional2D,    ///< one child per direction (and one at the centre)
  FreeformDirectional2D,  ///< several children per direction (walk and run), gradient bands in polar space
  FreeformCartesian2D     ///< children anywhere, gradient bands in the plane
};

struct ChildMotion {
  std::shared_ptr<AnimationClip> m_Clip;
  float m_Threshold = 0;       ///< Simple1D
  Vector2 m_Position{0, 0};    ///< 2D types: (parameter X, parameter Y)
  float m_TimeScale = 1;       ///< play rate of this child [Limit: > 0]
};

struct BlendTree {
  BlendTreeType m_BlendType = BlendTreeType::Simple1D;
  std::string m_BlendParameter;   ///< float or int parameter (x)
  std::string m_BlendParameterY;  ///< 2D types (y)
  std::vector<ChildMotion> m_Children;
  int parameterIndex = -1;   // set when prepared
  int parameterIndexY = -1;
  // Set when prepared (2D types): each child's distance from the centre and direction (atan2), so the
  // weights need not work them out every frame. A tree built in code without them works them out.
  std::vector<float> childLengths;
  std::vector<float> childAngles;
  bool empty() const { return m_Children.empty(); }
};

/// Weights of the children of a blend tree at a parameter point; they sum to 1 (0 for an empty tree).
void ComputeBlendWeights(const BlendTree& tree, float x, float y, std::vector<float>& weights);

struct AnimatorState {
  std::string m_Name;
  std::string m_Tag;
  /// Either a clip or a blend tree (a state with neither plays nothing for a second).
  std::shared_ptr<AnimationClip> m_Clip;
  BlendTree m_BlendTree;
  float m_Speed = 1;
  /// A float parameter that multiplies m_Speed ("" for none).
  std::string m_SpeedParameter;
  std::vector<AnimatorStateTransition> m_Transitions;
  // Set when prepared.
  int nameHash = 0;
  int fullPathHash = 0;
  int tagHash = 0;
  int speedParameterIndex = -1;
  bool usesBlendTree() const { return !m_Clip && !m_BlendTree.empty(); }
  /// Looping: the clip (or, for a tree, its first child) loops.
  bool isLooping() const;
};

struct AnimatorControllerLayer {
  std::string m_Name;  ///< "" in the file: "Base Layer" for the first, "Layer N" after
  /// Layers after the first override the bones their clips animate, by this weight.
  float m_DefaultWeight = 1;
  std::string m_DefaultState;  ///< "" for the first state
  std::vector<AnimatorState> m_States;
  std::vector<AnimatorStateTransition> m_AnyStateTransitions;
  int defaultStateIndex = -1;  // set when prepared
};

class AnimatorController : public AnimationAsset {
  ENGINE_TYPE(AnimatorController)
 public:
  std::vector<AnimatorControllerParameter> m_Parameters;
  std::vector<AnimatorControllerLayer> m_Layers;

  /// Index of the parameter with that name hash, or -1.
  int FindParameter(int nameHash) const;
  /// Index of the state in the layer with that name hash (short or "Layer.State"), or -1.
  int FindState(int layer, int nameHash) const;
  int layerCount() const { return static_cast<int>(m_Layers.size()); }

  /// Whether a warning about this parameter hash was already logged (and marks it): unknown
  /// parameters are reported once per controller.
  bool FirstWarning(int hash) const;

  /// Resolves names and checks the fields (tests and tools that build a controller in code).
  void Rebuild(ReadContext& ctx);

 protected:
  void OnPrepare(ReadContext& ctx) override { Rebuild(ctx); }

 private:
  mutable std::vector<int> m_Warned;
};

}  // namespace Engine
