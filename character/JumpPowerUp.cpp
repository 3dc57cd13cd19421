/*
 * Raises the owner's jump force while the boost runs and puts the authored force back at the end.
 * The Jump is looked up afresh at each step, so a stop after it has gone changes no force.
 */
#include "character/JumpPowerUp.h"

#include "character/CharacterAbilities.h"
#include "character/FrameworkCharacter.h"
#include "character/MovementAbilities.h"

namespace Framework::Powerups {

using Controller::Character::CharacterAbilities;
using Controller::Character::Jump;

Jump* JumpPowerUp::Ability() const {
  Framework::Character::FrameworkCharacter* owner = FrameworkCharacter();
  CharacterAbilities* abilities = owner ? owner->GetComponent<CharacterAbilities>() : nullptr;
  return abilities ? abilities->GetAbility<Jump>() : nullptr;
}

bool JumpPowerUp::TryStart() { return Ability() != nullptr; }

void JumpPowerUp::OnPowerUpStart() {
  PowerUp::OnPowerUpStart();
  // Scaled from the default, not from the current force, so a restart does not compound: 10
  // becomes 16 and stays 16.
  if (Jump* jump = Ability()) jump->SetForce(jump->DefaultForce() * m_JumpForceMultiplier);
}

void JumpPowerUp::OnPowerUpStop() {
  PowerUp::OnPowerUpStop();
  if (Jump* jump = Ability()) jump->SetForce(jump->DefaultForce());
}

}  // namespace Framework::Powerups
