/*
 * Turns the capsule's fields into a Bullet capsule for a given object scale. Each setter stores
 * its value and calls ShapeEdited(), which rebuilds at once if the collider is in the world.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
  m_Center = c;
  ShapeEdited();
}

void CapsuleCollider::SetRadius(float r) {
  m_Radius = r;
  ShapeEdited();
}

void CapsuleCollider::SetHeight(float h) {
  m_Height = h;
  ShapeEdited();
}

void CapsuleCollider::SetDirection(int axis) {
  m_Direction = axis;
  ShapeEdited();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
  // Zero, NaN and infinite radii are refused; a negative radius passes, since its absolute value
  // is used below.
  if (!std::isfinite(m_Radius) || !(std::fabs(m_Radius) > 0.0f) || !std::isfinite(m_Height)) {
    Log::Error("CapsuleCollider on '{}': m_Radius {} / m_Height {} do not make a capsule", name(), m_Radius,
               m_Height);
    return nullptr;
  }
  int axis = m_Direction;
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider on '{}': m_Direction {} is not 0 (X), 1 (Y) or 2 (Z); using Y", name(), m_Direction);
    axis = 1;
  }
  // The radius follows the larger of the two cross-section scales, the length the axis scale.
  float radialScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float radius = std::max(std::fabs(m_Radius) * radialScale, 1e-4f);
  float height = std::fabs(m_Height) * scale[axis];
  // Bullet takes the length between the sphere centres, not tip to tip. The default radius 0.5 and
  // height 2 give 1; with scale (2, 1, 1) the radius becomes 1 and the cylinder 0.
  float cylinder = std::max(0.0f, height - 2.0f * radius);  // shorter than its width: a sphere
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default: return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

}  // namespace Engine
