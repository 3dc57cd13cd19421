#pragma once
// Third person: the camera orbits the character's anchor at m_LookOffset (right, up, forward in the
// camera's own axes), pulled in front of whatever lies between the anchor and that point.
#include "camera/ViewType.h"

namespace Controller::Camera {

class ThirdPerson : public ViewType {
  ENGINE_TYPE(ThirdPerson)
 public:
  /// Sphere-casts from the anchor toward the offset point; a hit puts the camera at the hit point,
  /// m_CollisionRadius off the surface along its normal.
  Engine::Vector3 Move() override;

  /// Camera offset from the anchor: x along the camera's right, y its up, z its forward (negative:
  /// behind). [Units: world units]
  Engine::Vector3 m_LookOffset{0, 0, 0};
};

}  // namespace Controller::Camera
