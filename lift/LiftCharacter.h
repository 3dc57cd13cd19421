#pragma once
// The game-level companion of the elevator game's characters; it adds nothing to FrameworkCharacter.
#include "character/FrameworkCharacter.h"

namespace Framework::Lift {

class LiftCharacter : public Framework::Character::FrameworkCharacter {
  ENGINE_TYPE(LiftCharacter)
};

}  // namespace Framework::Lift
