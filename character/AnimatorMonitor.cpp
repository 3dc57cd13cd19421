/*
 * Turns gameplay values into animator parameter writes, and animation events into events on the
 * scene object. Each call fetches the animator through m_Animator, which Awake fills and Rebuild
 * can replace, so calls made before Awake write nothing. The ability index is also kept here, and
 * a repeated value stops at that copy; the other setters pass their value straight on.
 * CharacterAbilities relies on this by writing -1 between two abilities.
 */
#include "character/AnimatorMonitor.h"

#include "engine/animation/Animator.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {


// The names are hashed once here, so the setters, some of which may run often, pass integers
// instead of strings. The names must match the parameters in the animator's controller.
AnimatorMonitor::AnimatorMonitor()
    : HorizontalMovementHash(Engine::Animator::StringToHash("Horizontal")),
      VerticallMovementHash(Engine::Animator::StringToHash("Forward")),
      IsMovingHash(Engine::Animator::StringToHash("IsMoving")),
      IsDeadHash(Engine::Animator::StringToHash("IsDead")),
      AbilityIndexHash(Engine::Animator::StringToHash("AbilityIndex")),
      AbilityIntDataHash(Engine::Animator::StringToHash("AbilityIntData")),
      AbilityChangeHash(Engine::Animator::StringToHash("AbilityChange")) {}

void AnimatorMonitor::Awake() { m_Animator = GetComponent<Engine::Animator>(); }

void AnimatorMonitor::SetHorizontalMovementParameter(float value) {
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetFloat(HorizontalMovementHash, value);
}

void AnimatorMonitor::SetForwardMovementParameter(float value) {
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetFloat(VerticallMovementHash, value);
}

void AnimatorMonitor::SetIsMovingParameter(bool value) {
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetBool(IsMovingHash, value);
}

void AnimatorMonitor::SetIsDeadParameter(bool value) {
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetBool(IsDeadHash, value);
}

void AnimatorMonitor::SetAbilityIndexParameter(int value) {
  // Writing the same index again must not set the trigger a second time, or the transition could
  // be taken again while the ability is still running.
  if (value == m_AbilityIndex) return;
  m_AbilityIndex = value;
  // An index of 3 sets the trigger; 0 and -1 both reset it, so clearing the ability leaves no
  // pending change behind.
  SetAbilityChangeParameter(value > 0);
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetInteger(AbilityIndexHash, value);
}

bool AnimatorMonitor::SetAbilityChangeParameter(bool value) {
  Engine::Animator* animator = m_Animator.Get();
  // False covers two cases: there is no animator, or the trigger is already in the requested
  // state.
  if (!animator || animator->GetBool(AbilityChangeHash) == value) return false;
  if (value) animator->SetTrigger(AbilityChangeHash);
  else animator->ResetTrigger(AbilityChangeHash);
  return true;
}

void AnimatorMonitor::SetAbilityIntDataParameter(int value) {
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetInteger(AbilityIntDataHash, value);
}

int AnimatorMonitor::GetAbilityIntDataParameter() const {
  Engine::Animator* animator = m_Animator.Get();
  return animator ? animator->GetInteger(AbilityIntDataHash) : 0;
}

bool AnimatorMonitor::IsHuman() const {
  Engine::Animator* animator = m_Animator.Get();
  return animator && animator->isHuman();
}

void AnimatorMonitor::Rebuild(Engine::Animator* animator) {
  // A null argument keeps the current animator and only rebinds it.
  if (animator) m_Animator = animator;
  Engine::Animator* current = m_Animator.Get();
  if (!current) return;
  current->Rebind();
  current->SetTrigger(AbilityChangeHash);
  // The trigger was just set, so the comparison inside finds a difference and resets it; no
  // ability change stays pending after the rebuild.
  SetAbilityChangeParameter(false);
}

void AnimatorMonitor::EnableOrDisable(bool isEnable) {
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetEnabled(isEnable);
}

void AnimatorMonitor::ExecuteEvent(const std::string& eventName) {
  Toolkit::EventHandler::Execute(gameObject(), eventName);
}

Engine::Vector3 AnimatorMonitor::AnimatorDeltaPosition() const {
  Engine::Animator* animator = m_Animator.Get();
  return animator ? animator->deltaPosition() : Engine::Vector3(0);
}

void AnimatorMonitor::OnAnimationEvent(const std::string& functionName, const std::string& stringParameter) {
  // Events with other function names are ignored here.
  if (functionName == "ExecuteEvent") ExecuteEvent(stringParameter);
}

}  // namespace Controller::Character
