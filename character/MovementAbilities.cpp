/*
 * Implements the abilities that change how a character moves: falling, jumping, changing height,
 * sprinting and moving at another speed. Each one acts through the shared motor, by pushing its
 * body or scaling its input vector, or through events on the character's object. The motor's
 * grounded state decides most starts, and its change event ends a fall or a jump on landing.
 * Sprint and SpeedChange exclude each other, and Jump holds back Fall.
 */
#include "character/MovementAbilities.h"

#include "character/CharacterLocomotion.h"
#include "character/LayerManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {
// A missing motor counts as not grounded, so Fall tests for null separately before it treats the
// character as airborne.
bool Grounded(const CharacterLocomotion* motor) { return motor && motor->IsGrounded(); }
// Multiplies whatever the vector holds at the time, so two abilities scaling the same input add up
// as a product: 2 and 1.5 give 3.
void ScaleInput(CharacterLocomotion* motor, float multiplier) {
  if (motor) motor->SetInputVector(motor->InputVector() * multiplier);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Fall
// ---------------------------------------------------------------------------------------------

bool Fall::CanStartAbility() {
  if (!Ability::CanStartAbility() || !m_CharacterLocomotion || m_CharacterLocomotion->IsGrounded()) return false;
  // A height of 0 turns the ground probe off, and leaving the ground is enough to fall.
  if (m_MinFallHeight == 0) return true;
  // Stepping off a low edge is no fall: solid ground close below keeps the character walking.
  const Engine::Vector3 down = m_Transform->rotation() * Engine::Vec3::down;
  Engine::RaycastHit hit;
  // With a minimum of 0.5, ground 0.3 below is hit and refuses the fall, while ground 0.8 below is
  // out of reach and allows it. The character's own body is ignored, or the ray could hit it and
  // pass for ground.
  return !Engine::Physics::Raycast(m_CharacterLocomotion->Position(), down, hit, m_MinFallHeight,
                                   LayerManager::SolidObjectLayers(), Engine::QueryTriggerInteraction::Ignore,
                                   Engine::QueryIgnore(m_CharacterLocomotion->Rigidbody()));
}

bool Fall::CanStopAbility() { return Grounded(m_CharacterLocomotion); }

void Fall::OnAbilityStarted() {
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterIsGroundedChanged, this, &Fall::OnGrounded);
}

void Fall::OnAbilityStopped() {
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterIsGroundedChanged, this, &Fall::OnGrounded);
}

void Fall::OnGrounded(bool grounded) {
  // The event also reports leaving the ground, which must not end the fall.
  if (grounded) Land();
}

void Fall::Land() { StopAbility(); }

// ---------------------------------------------------------------------------------------------
// Jump
// ---------------------------------------------------------------------------------------------

void Jump::Awake() {
  // The working force starts at the authored value; a boost changes this copy, not m_JumpForce.
  m_Force = m_JumpForce;
  if (m_SceneObject)
    EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterIsGroundedChanged, this, &Jump::OnGrounded);
}

void Jump::OnDestroy() {
  if (m_SceneObject)
    EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterIsGroundedChanged, this, &Jump::OnGrounded);
  // The pending check would call back into this object, so it must not outlive it.
  if (Toolkit::Scheduler::IsPending(m_GroundCheck)) Toolkit::Scheduler::Cancel(m_GroundCheck);
}

bool Jump::CanStartAbility() { return Ability::CanStartAbility() && Grounded(m_CharacterLocomotion); }

bool Jump::CanStopAbility() {
  // The jump may end once the rise is over. m_Jumping is needed as well: just after the start the
  // velocity can still be near 0, which would look like the top of the jump.
  return m_Jumping && m_CharacterLocomotion && m_CharacterLocomotion->Velocity().y <= 0.01f;
}

bool Jump::ShouldBlockAbilityStart(Ability* startingAbility) { return dynamic_cast<Fall*>(startingAbility) != nullptr; }

void Jump::OnAbilityStarted() {
  m_Jumping = false;
  // One push per jump: the flag stays set until OnAbilityStopped clears it.
  if (m_JumpApplied || !m_CharacterLocomotion) return;
  Engine::Rigidbody* body = m_CharacterLocomotion->Rigidbody();
  const float mass = body ? body->mass() : 1.0f;
  const Engine::Vector3 up = m_Transform->rotation() * Engine::Vec3::up;
  // An impulse is divided by the mass, so multiplying by it makes m_Force the speed gained: a
  // force of 5 on a mass of 70 is an impulse of 350 and adds 5 units per second.
  m_CharacterLocomotion->AddForce(up * m_Force * mass, Engine::ForceMode::Impulse);
  m_JumpApplied = true;
  // A jump that never left the ground ends by itself two motor steps later.
  m_GroundCheck = Toolkit::Scheduler::Schedule(2.0f * m_CharacterLocomotion->DeltaTime(), this, &Jump::CheckLeftGround);
}

void Jump::CheckLeftGround() {
  if (Grounded(m_CharacterLocomotion)) StopAbility();
}

void Jump::UpdatePosition() {
  // Set here rather than at the start, so that CanStopAbility holds off until a position update
  // has followed the push.
  if (m_JumpApplied) m_Jumping = true;
}

void Jump::OnGrounded(bool grounded) {
  if (grounded && IsActive()) StopAbility(false, true);
}

void Jump::OnAbilityStopped() {
  m_Jumping = false;
  m_JumpApplied = false;
}

// ---------------------------------------------------------------------------------------------
// HeightChange
// ---------------------------------------------------------------------------------------------

void HeightChange::OnAbilityStarted() {
  EventHandler::Execute(m_SceneObject, CharacterEvents::OnHeightChangeAdjustHeight, m_CapsuleColliderHeightAdjustment);
}

void HeightChange::UpdateAbility() { ScaleInput(m_CharacterLocomotion, m_SpeedChangeMultiplier); }

void HeightChange::OnAbilityStopped() {
  // Undoes the start by sending the opposite amount, so the adjustment must keep its value while
  // the ability runs.
  EventHandler::Execute(m_SceneObject, CharacterEvents::OnHeightChangeAdjustHeight, -m_CapsuleColliderHeightAdjustment);
}

// ---------------------------------------------------------------------------------------------
// Sprint
// ---------------------------------------------------------------------------------------------

void Sprint::Initialize(CharacterLocomotion* locomotion, int index) {
  Ability::Initialize(locomotion, index);
  m_CurrentStamina = m_MaxStamina;
}

bool Sprint::CanStartAbility() {
  return Ability::CanStartAbility() && m_CurrentStamina >= m_MinStamina && Grounded(m_CharacterLocomotion);
}

bool Sprint::ShouldBlockAbilityStart(Ability* startingAbility) {
  return dynamic_cast<SpeedChange*>(startingAbility) != nullptr;
}

bool Sprint::ShouldStopActiveAbility(Ability* activeAbility) {
  // Together with the block on starting, this keeps the two speed multipliers from being applied
  // at once.
  return dynamic_cast<SpeedChange*>(activeAbility) != nullptr;
}

void Sprint::UpdateAbility() {
  // The same threshold governs starting and stopping. With a minimum of 10, draining from 10.5 to
  // 9.5 still gives that frame its speed, and the next update stops the sprint.
  if (m_CurrentStamina < m_MinStamina) {
    StopAbility();
    return;
  }
  ScaleInput(m_CharacterLocomotion, m_SpeedChangeMultiplier);
  m_CurrentStamina -= m_StaminaDecreaseSpeed * Engine::Time::deltaTime();
}

void Sprint::UpdateInactiveAbility() {
  if (m_CurrentStamina < m_MaxStamina) m_CurrentStamina += m_StaminaIncreaseSpeed * Engine::Time::deltaTime();
}

// ---------------------------------------------------------------------------------------------
// SpeedChange
// ---------------------------------------------------------------------------------------------

bool SpeedChange::CanStartAbility() {
  // The ground is checked at the start only; leaving it later does not end the speed change here.
  return Ability::CanStartAbility() && (!m_ShouldBeGrounded || Grounded(m_CharacterLocomotion));
}

void SpeedChange::UpdateAbility() { ScaleInput(m_CharacterLocomotion, m_SpeedChangeMultiplier); }

}  // namespace Controller::Character
