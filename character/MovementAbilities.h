#pragma once
// The small abilities that change how a character moves: Fall (the airborne state), Jump (an upward
// push), HeightChange (crouch: a lower capsule and slower input), Sprint (faster input paid with
// stamina) and SpeedChange (a plain input multiplier). They act on the motor through its public
// state: IsGrounded, InputVector, Velocity, AddForce and "OnCharacterIsGroundedChanged". The input
// multipliers scale the motor's InputVector in UpdateAbility, after the handler stored the input and
// before the motor computes its throttle, so a multiplier of 4 makes the character about four times
// as fast.
#include "character/Ability.h"
#include "toolkit/ScheduledEvent.h"

namespace Controller::Character {

/// Airborne state: starts when the ground is gone (and not just a low edge below), ends on landing.
class Fall : public Ability {
  ENGINE_TYPE(Fall)
 public:
  /// Not running, not grounded, and no solid ground within m_MinFallHeight below (0 skips that test).
  bool CanStartAbility() override;
  /// Grounded.
  bool CanStopAbility() override;
  void OnAbilityStarted() override;
  void OnAbilityStopped() override;
  /// Stops the fall (not forced).
  void Land();

  /// A fall starts only if there is no solid ground this close below. [Units: world units; 0 disables]
  float m_MinFallHeight = 0.4f;

 private:
  void OnGrounded(bool grounded);
};

/// An upward push into the motor's external force; gravity brings the character down again.
class Jump : public Ability {
  ENGINE_TYPE(Jump)
 public:
  /// Strength in use (bot behaviours may change it); m_JumpForce on creation.
  float Force() const { return m_Force; }
  void SetForce(float force) { m_Force = force; }
  float DefaultForce() const { return m_JumpForce; }

  /// Not running and grounded.
  bool CanStartAbility() override;
  /// Airborne after the push and no longer rising (vertical velocity at most 0.01).
  bool CanStopAbility() override;
  /// No fall while jumping.
  bool ShouldBlockAbilityStart(Ability* startingAbility) override;
  void UpdatePosition() override;
  void OnAbilityStarted() override;
  void OnAbilityStopped() override;
  void Awake() override;
  void OnDestroy() override;

  /// The configured strength: the push is up × Force × the body's mass. [Limit: >= 0]
  float m_JumpForce = 0.3f;

 private:
  void OnGrounded(bool grounded);
  void CheckLeftGround();

  float m_Force = 0.3f;
  bool m_Jumping = false;
  bool m_JumpApplied = false;
  Toolkit::ScheduledEventPtr m_GroundCheck;
};

/// Crouch: the capsule shrinks (through CapsuleColliderPositioner) and the input slows while active.
class HeightChange : public Ability {
  ENGINE_TYPE(HeightChange)
 public:
  bool IsConcurrent() const override { return true; }
  /// Scales the motor's input by m_SpeedChangeMultiplier.
  void UpdateAbility() override;
  /// Publish "OnHeightChangeAdjustHeight" with the adjustment / its negation.
  void OnAbilityStarted() override;
  void OnAbilityStopped() override;

  /// Capsule height change while active. [Units: world units]
  float m_CapsuleColliderHeightAdjustment = -0.4f;
  float m_SpeedChangeMultiplier = 0.5f;
};

/// Faster input paid with stamina, which drains while sprinting and refills while not.
class Sprint : public Ability {
  ENGINE_TYPE(Sprint)
 public:
  bool IsConcurrent() const override { return true; }
  float CurrentStamina() const { return m_CurrentStamina; }
  void SetCurrentStamina(float value) { m_CurrentStamina = value; }
  float MaxStamina() const { return m_MaxStamina; }

  /// Then CurrentStamina = m_MaxStamina.
  void Initialize(CharacterLocomotion* locomotion, int index) override;
  /// Not running, stamina at least m_MinStamina, grounded.
  bool CanStartAbility() override;
  /// No SpeedChange while sprinting, and starting a sprint stops one.
  bool ShouldBlockAbilityStart(Ability* startingAbility) override;
  bool ShouldStopActiveAbility(Ability* activeAbility) override;
  /// Stops below m_MinStamina; otherwise scales the input and drains stamina.
  void UpdateAbility() override;
  /// Refills stamina up to (about) m_MaxStamina.
  void UpdateInactiveAbility() override;

  float m_SpeedChangeMultiplier = 4;
  /// Per second while not sprinting / while sprinting.
  float m_StaminaIncreaseSpeed = 1;
  float m_StaminaDecreaseSpeed = 1;
  float m_MaxStamina = 100;
  /// Below this a sprint cannot start and a running sprint stops.
  float m_MinStamina = 0.1f;

 private:
  float m_CurrentStamina = 0;
};

/// A plain input multiplier (power-ups, bot behaviours).
class SpeedChange : public Ability {
  ENGINE_TYPE(SpeedChange)
 public:
  bool IsConcurrent() const override { return true; }
  /// Not running, and grounded when m_ShouldBeGrounded.
  bool CanStartAbility() override;
  void UpdateAbility() override;

  float m_SpeedChangeMultiplier = 3;
  bool m_ShouldBeGrounded = true;
};

}  // namespace Controller::Character
