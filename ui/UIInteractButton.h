#pragma once
// The HUD's interact button: hidden until the attached character can interact with something, shown
// while "OnCharacterCanInteract" on the character says it can. What a press does is bound in the
// editor.
#include "character/CharacterMonitor.h"
#include "ui/CharacterEventSubscription.h"

namespace Framework::UI {

class UIInteractButton : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(UIInteractButton)
 public:
  UIInteractButton();

  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  /// The monitor's set-up, then the button hides itself.
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnCharacterCanInteract(bool canInteract);

  CharacterEventSubscription<UIInteractButton, void (UIInteractButton::*)(bool)> m_CanInteract;
};

}  // namespace Framework::UI
