#pragma once
// Small rotation helpers shared by the motor, its movement types and the abilities.
#include "engine/core/Math.h"

namespace Controller::Character {

class MathUtility {
 public:
  MathUtility() = delete;
  /// `direction` expressed in the frame of `rotation` (the inverse rotation applied to it). A zero
  /// quaternion (a rotation never set) leaves the direction as it is.
  static Engine::Vector3 InverseTransformDirection(const Engine::Vector3& direction, const Engine::Quaternion& rotation);
  /// inverse(a) × b: the rotation b seen from a.
  static Engine::Quaternion InverseTransformQuaternion(const Engine::Quaternion& a, const Engine::Quaternion& b);
  /// Wraps an angle from (-540, 540) into [-180, 180]: +360 below -180, then -360 above 180. [Units: degrees]
  static float ClampInnerAngle(float angle);
  /// Heading of a rotation about the vertical axis. [Units: degrees, 0 to 360]
  static float Heading(const Engine::Quaternion& rotation);
};

}  // namespace Controller::Character
