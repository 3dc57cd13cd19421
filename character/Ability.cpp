/*
 * Gives an ability its references to the character, its default answers to start and stop
 * requests, and two routes for changing its active state. Without fromController, a call goes to
 * CharacterAbilities, which arbitrates and sets m_IsActive itself; with it, the flag and the hook
 * are handled here at once. Initialize must come first, since it sets the owner pointer that the
 * first route needs.
 */
#include "character/Ability.h"

#include "character/AnimatorMonitor.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "engine/core/SceneObject.h"
#include "framework/INetworkInputBridge.h"
#include "framework/INetworkPhysicsObject.h"

namespace Controller::Character {

void Ability::Initialize(CharacterLocomotion* locomotion, int index) {
  m_CharacterLocomotion = locomotion;
  m_Index = index;
  // The index is already stored, but without a motor the owner stays null, so StartAbility() and
  // StopAbility() return false.
  if (!locomotion) return;
  m_SceneObject = locomotion->gameObject();
  m_Transform = locomotion->transform();
  m_CharacterAbilities = locomotion->GetComponent<CharacterAbilities>();
  m_NetworkPhysicsObject = locomotion->GetComponent<Framework::INetworkPhysicsObject>();
  m_Character = locomotion->GetComponent<BaseCharacter>();
  m_AnimatorMonitor = locomotion->GetComponent<AnimatorMonitor>();
}

bool Ability::CanStartAbility() { return !m_IsActive || CanReceiveMultipleStarts(); }

bool Ability::CanInputStartAbility(Framework::INetworkInputBridge* input) {
  if (!input) return false;
  for (const std::string& name : m_InputNames) {
    // Manual and Automatic match neither test, so for them the answer is false whatever is
    // pressed. One matching name is enough.
    if (m_StartType == AbilityStartType::ButtonDown && input->GetButtonDown(name)) return true;
    if (m_StartType == AbilityStartType::ButtonDownContinuous && input->GetButton(name)) return true;
  }
  return false;
}

bool Ability::CanInputStopAbility(Framework::INetworkInputBridge* input) {
  if (!input) return false;
  for (const std::string& name : m_InputNames) {
    if (m_StopType == AbilityStopType::ButtonDown && input->GetButtonDown(name)) return true;
    if (m_StopType == AbilityStopType::ButtonUp && input->GetButtonUp(name)) return true;
  }
  return false;
}

bool Ability::StartAbility(bool fromController) {
  // This route does not add the ability to the owner's active list, which feeds Update, LateUpdate
  // and UpdatePosition. UpdateAbilities goes by the flag and still updates it.
  if (fromController) {
    m_IsActive = true;
    OnAbilityStarted();
    return true;
  }
  return m_CharacterAbilities && m_CharacterAbilities->TryStartAbility(this, false);
}

bool Ability::StopAbility(bool fromController, bool force) {
  // CanStopAbility is not asked on this route, and force has no effect.
  if (fromController) {
    m_IsActive = false;
    OnAbilityStopped();
    return true;
  }
  return m_CharacterAbilities && m_CharacterAbilities->TryStopAbility(this, force);
}

void Ability::SetAbilityIntDataParameter(int value) {
  if (m_AnimatorMonitor) m_AnimatorMonitor->SetAbilityIntDataParameter(value);
}

}  // namespace Controller::Character
