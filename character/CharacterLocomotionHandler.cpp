/*
 * Each physics step runs in a fixed order: Move stores input and heading in the motor, the
 * abilities may then adjust the input, and UpdateLocomotion consumes the result.
 */
#include "character/CharacterLocomotionHandler.h"

#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/MathUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Controller::Character {

void CharacterLocomotionHandler::Awake() {
  m_CharacterLocomotion = GetComponent<CharacterLocomotion>();
  m_CharacterAbilities = GetComponent<CharacterAbilities>();
  if (!m_CharacterLocomotion)
    Engine::Log::Error("CharacterLocomotionHandler on '{}': no CharacterLocomotion on the object", name());
}

void CharacterLocomotionHandler::Start() {
  // m_Yaw begins at 0 and is passed to Move every step, so without this a character placed at 90
  // degrees would be asked to head for 0.
  if (m_CharacterLocomotion) m_Yaw = MathUtility::Heading(m_CharacterLocomotion->Rotation());
}

void CharacterLocomotionHandler::FixedUpdate() {
  if (!m_CharacterLocomotion) return;
  // The getters are virtual, so a derived handler's overrides reach the motor here.
  m_CharacterLocomotion->Move(Horizontal(), Forward(), Yaw(), Engine::Time::fixedDeltaTime());
  if (m_CharacterAbilities) m_CharacterAbilities->UpdateAbilities();
  m_CharacterLocomotion->UpdateLocomotion();
}

void CharacterLocomotionHandler::LateUpdate() {
  if (m_CharacterAbilities) m_CharacterAbilities->LateUpdateAbilities();
}

void CharacterLocomotionHandler::Rotate(float yaw) {
  m_Yaw = yaw;
  if (m_CharacterLocomotion) m_CharacterLocomotion->Rotate(yaw);
}

}  // namespace Controller::Character
