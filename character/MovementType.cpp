/*
 * Turns raw stick and camera input into a movement vector and a yaw change for the motor. The
 * first-person type passes both through, so the look turns the body. The third-person type folds
 * the stick into forward strength and works out the turn from the motor's rotation and look
 * source, so without a motor from Initialize it does not turn.
 */
#include "character/MovementType.h"

#include <cmath>

#include "character/CharacterLocomotion.h"
#include "character/ILookSource.h"
#include "character/MathUtility.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Controller::Character::MovementTypes {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

void MovementType::Initialize(CharacterLocomotion* characterLocomotion) {
  m_CharacterLocomotion = characterLocomotion;
  m_SceneObject = characterLocomotion ? characterLocomotion->gameObject() : nullptr;
}

float FirstPerson::GetYawRotation(float, float, float cameraHorizontalMovement, float) {
  return cameraHorizontalMovement;
}

Vector2 FirstPerson::GetInputVector(Vector2 inputVector) { return inputVector; }

// Sideways input becomes forward strength, because GetYawRotation turns the body toward the stick.
// The length is capped at the larger of 1 and the biggest axis: (1, 1) has length 1.41 but gives
// 1, while (0.3, 0.4) gives 0.5.
Vector2 ThirdPerson::GetInputVector(Vector2 v) {
  const float length = glm::length(v);
  const float square = std::max({1.0f, std::fabs(v.x), std::fabs(v.y)});
  return {0.0f, std::min(length, square)};
}

float ThirdPerson::GetYawRotation(float characterHorizontalMovement, float characterForwardMovement, float, float) {
  // Releasing the stick keeps the heading: exactly zero input turns nothing.
  if (characterHorizontalMovement == 0.0f && characterForwardMovement == 0.0f) return 0.0f;
  if (!m_CharacterLocomotion) return 0.0f;

  const Quaternion current = m_CharacterLocomotion->Rotation();
  Quaternion look = current;
  if (ILookSource* source = m_CharacterLocomotion->LookSource()) {
    if (Engine::SceneObject* object = source->SceneObject()) look = object->transform()->rotation();
    else look = Engine::LookRotation(source->GetLookDirection(), Engine::Vec3::up);
  }
  const Vector3 up = current * Engine::Vec3::up;
  const Vector3 target =
      look * Engine::SafeNormalize(Vector3(characterHorizontalMovement, 0.0f, characterForwardMovement));
  const Quaternion targetRotation = Engine::LookRotation(target, up);
  // Clamping keeps a long step from turning past the target. With speed 5 and a 0.02 s step, t is
  // 0.1, so a target 90 degrees away gives a turn of about 9 degrees.
  const float t = Engine::Mathf::Clamp01(m_RotationSpeed * Engine::Time::deltaTime());
  const Quaternion blended = glm::slerp(current, targetRotation, t);
  return MathUtility::ClampInnerAngle(MathUtility::Heading(MathUtility::InverseTransformQuaternion(current, blended)));
}

}  // namespace Controller::Character::MovementTypes
