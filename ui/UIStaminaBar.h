#pragma once
// The sprint stamina as a fill: every physics step, current stamina / maximum stamina of the attached
// character's Sprint ability.
#include "character/CharacterMonitor.h"
#include "engine/core/Object.h"

namespace Controller::Character {
class Sprint;
}
namespace Engine {
class Image;
}

namespace Framework::UI {

class UIStaminaBar : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(UIStaminaBar)
 public:
  /// The attached character's Sprint, or null (no character, or one that cannot sprint).
  Controller::Character::Sprint* SprintAbility() const { return m_SprintAbility.Get(); }

  /// Stores the character and takes its Sprint in place of the previous one's.
  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  void FixedUpdate() override;

  /// The fill. Set in the editor.
  Engine::Ref<Engine::Image> m_StaminaBar;

 private:
  Engine::Ref<Controller::Character::Sprint> m_SprintAbility;
};

}  // namespace Framework::UI
