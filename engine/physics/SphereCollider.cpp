/*
 * Holds a sphere's settings and turns them into a Bullet shape, with both setters reporting the
 * edit through ShapeEdited.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

void SphereCollider::SetCenter(const Vector3& c) {
  m_Center = c;
  ShapeEdited();
}

void SphereCollider::SetRadius(float r) {
  m_Radius = r;
  ShapeEdited();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
  if (!std::isfinite(m_Radius) || !(std::fabs(m_Radius) > 0.0f)) {
    Log::Error("SphereCollider on '{}': m_Radius {} is not a positive number", name(), m_Radius);
    return nullptr;
  }
  float s = std::max(scale.x, std::max(scale.y, scale.z));
  // Radius 0.5 at scale (1, 2, 3) gives 1.5; the floor keeps a zero scale from making a zero-sized
  // sphere.
  return std::make_unique<btSphereShape>(std::max(std::fabs(m_Radius) * s, 1e-4f));
}

}  // namespace Engine
