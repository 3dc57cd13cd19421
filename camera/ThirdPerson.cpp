#include "camera/ThirdPerson.h"

#include "camera/CameraController.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Controller::Camera {

Engine::Vector3 ThirdPerson::Move() {
  const Engine::Vector3 anchor = GetAnchorPosition();
  if (!m_CameraController) return anchor;
  // The camera's axes after this frame's rotation (the controller turns before it places).
  const Engine::Transform* camera = m_CameraController->transform();
  const Engine::Vector3 target =
      anchor + camera->right() * m_LookOffset.x + camera->up() * m_LookOffset.y + camera->forward() * m_LookOffset.z;
  const float distance = Engine::Magnitude(target - anchor);
  const Engine::Vector3 direction = distance > 0.00001f ? (target - anchor) / distance : Engine::Vec3::zero;
  // The sphere starts one radius out from the anchor, so a head pressed against a wall still sees it.
  Engine::RaycastHit hit;
  if (!Engine::Physics::SphereCast(anchor + direction * m_CollisionRadius, m_CollisionRadius, direction, hit, distance,
                                   m_CollisionLayerMask, Engine::QueryTriggerInteraction::Ignore))
    return target;
  return hit.point + hit.normal * m_CollisionRadius;
}

}  // namespace Controller::Camera
