#pragma once
// Turning a freshly placed character to a heading. The motor (CharacterLocomotion) owns the character's
// yaw once it exists; until it lands, RotateMotor sets the character transform's yaw directly. The
// spawn routine and the elevator mode's enemy spawning both call this, so the motor's arrival changes
// one place.
namespace Controller::Character {

class BaseCharacter;

/// Turns the character to `yawDegrees` about the vertical axis (the motor's Rotate(y) once it exists).
void RotateMotor(BaseCharacter* character, float yawDegrees);

}  // namespace Controller::Character
