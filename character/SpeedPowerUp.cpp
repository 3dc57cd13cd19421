/*
 * Maps a power-up's start and stop onto the SpeedChange ability of its owner, which does the
 * actual speeding up. The ability is looked up on each use, and a missing owner or ability set
 * gives null.
 */
#include "character/SpeedPowerUp.h"

#include "character/CharacterAbilities.h"
#include "character/FrameworkCharacter.h"
#include "character/MovementAbilities.h"

namespace Framework::Powerups {

using Controller::Character::CharacterAbilities;
using Controller::Character::SpeedChange;

namespace {
CharacterAbilities* AbilitiesOf(const PowerUp& powerUp) {
  Framework::Character::FrameworkCharacter* owner = powerUp.FrameworkCharacter();
  return owner ? owner->GetComponent<CharacterAbilities>() : nullptr;
}
}  // namespace

SpeedChange* SpeedPowerUp::Ability() const {
  CharacterAbilities* abilities = AbilitiesOf(*this);
  return abilities ? abilities->GetAbility<SpeedChange>() : nullptr;
}

bool SpeedPowerUp::TryStart() {
  SpeedChange* speedChange = Ability();
  if (!speedChange) return false;
  // A running power-up may start again although SpeedChange refuses while it runs; a SpeedChange
  // already started by something else makes this one refuse.
  return (IsActive() && speedChange->IsActive()) || speedChange->CanStartAbility();
}

void SpeedPowerUp::OnPowerUpStart() {
  PowerUp::OnPowerUpStart();
  SpeedChange* speedChange = Ability();
  if (speedChange && !speedChange->IsActive()) AbilitiesOf(*this)->TryStartAbility(speedChange, false);
}

void SpeedPowerUp::OnPowerUpStop() {
  PowerUp::OnPowerUpStop();
  // The ability may have ended before the power-up did, so only a running one is stopped.
  if (SpeedChange* speedChange = Ability(); speedChange && speedChange->IsActive())
    AbilitiesOf(*this)->TryStopAbility(speedChange, false);
}

}  // namespace Framework::Powerups
