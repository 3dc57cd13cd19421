/*
 * Switches its own object on and off as the attached character reports whether it can interact.
 * The subscription is tied to the attached character and dropped in OnDestroy, not on hiding, so
 * an event can bring the hidden button back.
 */
#include "ui/UIInteractButton.h"

#include "character/BaseCharacter.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Events.h"

namespace Framework::UI {

UIInteractButton::UIInteractButton()
    : m_CanInteract(Toolkit::Events::OnCharacterCanInteract, this, &UIInteractButton::OnCharacterCanInteract) {}

void UIInteractButton::Awake() {
  CharacterMonitor::Awake();
  gameObject()->SetActive(false);
}

void UIInteractButton::OnDestroy() {
  m_CanInteract.Detach();
  CharacterMonitor::OnDestroy();
}

void UIInteractButton::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  m_CanInteract.Attach(character ? character->gameObject() : nullptr);
}

void UIInteractButton::OnCharacterCanInteract(bool canInteract) { gameObject()->SetActive(canInteract); }

}  // namespace Framework::UI
