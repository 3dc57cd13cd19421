#include "character/MathUtility.h"

namespace Controller::Character {

// The conjugate is the inverse of a unit rotation and keeps a zero quaternion harmless (it rotates
// nothing), where glm::inverse would divide by zero.
Engine::Vector3 MathUtility::InverseTransformDirection(const Engine::Vector3& direction,
                                                       const Engine::Quaternion& rotation) {
  return glm::conjugate(rotation) * direction;
}

Engine::Quaternion MathUtility::InverseTransformQuaternion(const Engine::Quaternion& a, const Engine::Quaternion& b) {
  return glm::conjugate(a) * b;
}

float MathUtility::ClampInnerAngle(float angle) {
  if (angle < -180.0f) angle += 360.0f;
  if (angle > 180.0f) angle -= 360.0f;
  return angle;
}

float MathUtility::Heading(const Engine::Quaternion& rotation) { return Engine::EulerAngles(rotation).y; }

}  // namespace Controller::Character
