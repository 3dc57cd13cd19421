#pragma once
// A speed boost: while it runs, the character's SpeedChange ability runs (its multiplier, authored on
// the character, scales the walking input). It cannot start without a SpeedChange ability, or while
// that ability may not start (in the air, by default). A sprint started during the boost displaces the
// speed change, as sprinting always does; the boost's time runs on regardless.
#include "character/PowerUp.h"

namespace Controller::Character {
class SpeedChange;
}

namespace Framework::Powerups {

class SpeedPowerUp : public PowerUp {
  ENGINE_TYPE(SpeedPowerUp)
 public:
  SpeedPowerUp() = default;

  /// The owner's SpeedChange, or null.
  Controller::Character::SpeedChange* Ability() const;

  /// The owner has a SpeedChange that may start now (or this boost already runs it: a restart).
  bool TryStart() override;
  void OnPowerUpStart() override;
  void OnPowerUpStop() override;
};

}  // namespace Framework::Powerups
