#include "character/CharacterMotorHooks.h"

#include "character/BaseCharacter.h"
#include "engine/core/Transform.h"

namespace Controller::Character {

void RotateMotor(BaseCharacter* character, float yawDegrees) {
  if (!Engine::Exists(character)) return;
  // The motor's Rotate(yaw) takes over here when CharacterLocomotion lands.
  character->transform()->SetRotation(Engine::Euler(0, yawDegrees, 0));
}

}  // namespace Controller::Character
