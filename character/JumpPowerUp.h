#pragma once
// A jump boost: while it runs, the character's Jump pushes m_JumpForceMultiplier times as hard (over
// a machine, onto a ledge); when it ends the jump is back to its authored strength. It cannot start
// without a Jump ability.
#include "character/PowerUp.h"

namespace Controller::Character {
class Jump;
}

namespace Framework::Powerups {

class JumpPowerUp : public PowerUp {
  ENGINE_TYPE(JumpPowerUp)
 public:
  JumpPowerUp() = default;

  /// The owner's Jump, or null.
  Controller::Character::Jump* Ability() const;

  bool TryStart() override;
  void OnPowerUpStart() override;
  void OnPowerUpStop() override;

  /// Jump strength while the boost runs, as a multiple of the authored strength. [Limit: > 0]
  float m_JumpForceMultiplier = 1.6f;
};

}  // namespace Framework::Powerups
