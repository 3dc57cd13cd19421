/*
 * Turns an obstacle's local shape into the world shape that is carved, and enters or removes the
 * obstacle in the NavigationSystem as it is enabled, disabled or destroyed; without a system these
 * calls do nothing.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {

NavMeshCarveShape NavMeshObstacle::WorldShape() const {
  const Transform* t = transform();
  const Vector3 scale = glm::abs(t->lossyScale());
  NavMeshCarveShape s;
  s.box = m_Shape == NavMeshObstacleShape::Box;
  s.center = t->TransformPoint(m_Center);
  s.halfExtents = glm::abs(m_Size) * scale * 0.5f;
  // Detour turns boxes about the vertical only: take the object's heading.
  const Vector3 right = t->rotation() * Vector3(1, 0, 0);
  // With the local x axis pointing straight up or down there is no heading, so yaw is 0. A quarter
  // turn about +Y gives right = (0, 0, -1) and atan2(1, 0), about 1.57.
  s.yaw = (std::abs(right.x) + std::abs(right.z) > 1e-6f) ? std::atan2(-right.z, right.x) : 0.0f;
  s.radius = std::abs(m_Radius) * std::max(scale.x, scale.z);
  s.height = std::abs(m_Height) * scale.y;
  return s;
}

void NavMeshObstacle::OnEnable() {
  if (auto* nav = NavigationSystem::Instance()) nav->RegisterObstacle(this);
}

void NavMeshObstacle::OnDisable() {
  if (auto* nav = NavigationSystem::Instance()) nav->UnregisterObstacle(this);
}

void NavMeshObstacle::OnDestroy() {
  if (auto* nav = NavigationSystem::Instance()) nav->UnregisterObstacle(this);
}

}  // namespace Engine
