#include "character/PathfindingMovement.h"

#include "character/CharacterLocomotion.h"

namespace Controller::Character {

bool PathfindingMovement::CanSteer() const {
  return m_AllowMovementInAir || (m_CharacterLocomotion && m_CharacterLocomotion->IsGrounded());
}

void PathfindingMovement::UpdateAbility() {
  if (!m_CharacterLocomotion) return;
  m_CharacterLocomotion->SetInputVector(CanSteer() ? InputVector() : Engine::Vector2(0));
}

void PathfindingMovement::UpdateRotation() {
  if (!m_CharacterLocomotion) return;
  // Airborne without air steering the character keeps the facing it has (turning it to the identity
  // would swing every falling bot to face the same way).
  const Engine::Quaternion rotation = CanSteer()
                                          ? glm::angleAxis(DeltaRotation().y * Engine::Mathf::Deg2Rad, Engine::Vec3::up)
                                          : m_CharacterLocomotion->Rotation();
  m_CharacterLocomotion->SetLookRotation(rotation);
}

}  // namespace Controller::Character
