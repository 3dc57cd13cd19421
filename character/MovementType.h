#pragma once
// How a character's raw stick input becomes a movement vector and a turn. The motor holds a list of
// movement types (authored on the character template, chosen by "$type") and uses one at a time; the
// camera's perspective switch picks first or third person.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
}
namespace Controller::Character {
class CharacterLocomotion;
}

namespace Controller::Character::MovementTypes {

class MovementType : public Engine::Object {
  ENGINE_TYPE(MovementType)
 public:
  /// Stores the motor and its scene object.
  virtual void Initialize(CharacterLocomotion* characterLocomotion);
  /// The yaw change this step. [Units: degrees]
  virtual float GetYawRotation(float characterHorizontalMovement, float characterForwardMovement,
                               float cameraHorizontalMovement, float cameraVerticalMovement) = 0;
  /// The movement vector (x sideways, y forward, character space) for the raw input.
  virtual Engine::Vector2 GetInputVector(Engine::Vector2 inputVector) = 0;

 protected:
  CharacterLocomotion* m_CharacterLocomotion = nullptr;
  Engine::SceneObject* m_SceneObject = nullptr;
};

/// Strafing: the input moves the character as given and the look movement turns the body.
class FirstPerson : public MovementType {
  ENGINE_TYPE(FirstPerson)
 public:
  float GetYawRotation(float characterHorizontalMovement, float characterForwardMovement,
                       float cameraHorizontalMovement, float cameraVerticalMovement) override;
  Engine::Vector2 GetInputVector(Engine::Vector2 inputVector) override;
};

/// The character turns toward the stick direction (relative to the look source) and walks straight
/// ahead with the input's strength.
class ThirdPerson : public MovementType {
  ENGINE_TYPE(ThirdPerson)
 public:
  float GetYawRotation(float characterHorizontalMovement, float characterForwardMovement,
                       float cameraHorizontalMovement, float cameraVerticalMovement) override;
  Engine::Vector2 GetInputVector(Engine::Vector2 inputVector) override;

  /// Turning rate toward the stick direction (slerp factor per second). [Limit: >= 0]
  float m_RotationSpeed = 5;
};

}  // namespace Controller::Character::MovementTypes
