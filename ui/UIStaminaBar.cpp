#include "ui/UIStaminaBar.h"

#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/MovementAbilities.h"
#include "engine/ui/Image.h"

namespace Framework::UI {

void UIStaminaBar::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  m_SprintAbility = nullptr;
  if (!character) return;
  // The ability set as the character found it on creation, or on its object while that lookup is not in.
  const Controller::Character::CharacterAbilities* abilities = character->CharacterAbilities();
  if (!abilities) abilities = character->GetComponent<Controller::Character::CharacterAbilities>();
  if (abilities) m_SprintAbility = abilities->GetAbility<Controller::Character::Sprint>();
}

void UIStaminaBar::FixedUpdate() {
  const Controller::Character::Sprint* sprint = m_SprintAbility.Get();
  Engine::Image* bar = m_StaminaBar.Get();
  if (!sprint || !bar) return;
  bar->SetFillAmount(sprint->MaxStamina() > 0 ? sprint->CurrentStamina() / sprint->MaxStamina() : 0.0f);
}

}  // namespace Framework::UI
