#pragma once
// The character's side of its animator: writes the locomotion and ability parameters ("Horizontal",
// "Forward", "IsMoving", "IsDead", "AbilityIndex", "AbilityIntData", the "AbilityChange" trigger) and
// relays the clips' animation events: an event "ExecuteEvent" with a name publishes that name, without
// arguments, on the character's scene object ("OnAnimatorPushStart", "OnCharacterAnimatorClimbingComplete", ...).
// Without an animator every write is skipped and every read gives the default.
#include <string>

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Animator;
}

namespace Controller::Character {

class AnimatorMonitor : public Engine::Component, public Engine::IAnimationEventReceiver {
  ENGINE_TYPE(AnimatorMonitor)
 public:
  AnimatorMonitor();

  // Parameter hashes, from the parameter names.
  const int HorizontalMovementHash;
  const int VerticallMovementHash;
  const int IsMovingHash;
  const int IsDeadHash;
  const int AbilityIndexHash;
  const int AbilityIntDataHash;
  const int AbilityChangeHash;

  /// The animator on the own object (found on creation; replaced by Rebuild); null when there is none.
  Engine::Animator* Animator() const { return m_Animator.Get(); }

  void SetHorizontalMovementParameter(float value);
  void SetForwardMovementParameter(float value);
  void SetIsMovingParameter(bool value);
  void SetIsDeadParameter(bool value);
  /// Nothing when `value` is the one stored; else stores it, sets or resets the "AbilityChange"
  /// trigger (set for a value above 0) and writes "AbilityIndex".
  void SetAbilityIndexParameter(int value);
  /// Sets (true) or resets (false) the "AbilityChange" trigger when it differs; true when it changed.
  bool SetAbilityChangeParameter(bool value);
  /// The last value written to "AbilityIndex" (0 before any).
  int GetAbilityIndexParameter() const { return m_AbilityIndex; }
  void SetAbilityIntDataParameter(int value);
  int GetAbilityIntDataParameter() const;
  /// The animator exists and has a humanoid rig.
  bool IsHuman() const;
  /// Adopts `animator` when given, rebinds it to the current skeleton, then sets the "AbilityChange"
  /// trigger and resets it at once (after a skin swap).
  void Rebuild(Engine::Animator* animator = nullptr);
  void EnableOrDisable(bool isEnable);
  /// Publishes `eventName`, without arguments, on the own scene object.
  void ExecuteEvent(const std::string& eventName);
  /// The animator's root motion of its last evaluation (zero without one). [Units: world units]
  Engine::Vector3 AnimatorDeltaPosition() const;

  /// Animation events: "ExecuteEvent" relays its string parameter through ExecuteEvent.
  void OnAnimationEvent(const std::string& functionName, const std::string& stringParameter) override;

  void Awake() override;

 private:
  Engine::Ref<Engine::Animator> m_Animator;
  int m_AbilityIndex = 0;
};

}  // namespace Controller::Character
