/*
 * Forwards a character's ray casts and sphere overlaps to the engine's physics and copies a ray's
 * result into the framework's own hit type.
 */
#include "framework/NetworkPhysicsObject.h"

#include "engine/physics/Physics.h"

namespace Framework {

bool NetworkPhysicsObject::Raycast(const Engine::Vector3& origin, const Engine::Vector3& direction, float length,
                                   NetworkRaycastHit& hit, int layerMask) {
  Engine::RaycastHit engineHit;
  if (!Engine::Physics::Raycast(origin, direction, engineHit, length, layerMask)) {
    // A miss clears the result, so a caller that reuses one hit variable never sees the previous
    // target.
    hit = NetworkRaycastHit{};
    return false;
  }
  hit.SceneObject = engineHit.gameObject();
  hit.Normal = engineHit.normal;
  hit.Point = engineHit.point;
  hit.Distance = engineHit.distance;
  hit.Collider = engineHit.collider;
  return true;
}

int NetworkPhysicsObject::OverlapSphere(const Engine::Vector3& origin, float radius,
                                        std::span<Engine::Collider*> results, int layerMask) {
  // The span's size is passed as the capacity of the result buffer.
  return Engine::Physics::OverlapSphere(origin, radius, results.data(), static_cast<int>(results.size()), layerMask);
}

}  // namespace Framework
