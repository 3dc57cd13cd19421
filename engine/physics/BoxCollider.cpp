#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void BoxCollider::SetCenter(const Vector3& c) {
  m_Center = c;
  ShapeEdited();
}

void BoxCollider::SetSize(const Vector3& s) {
  m_Size = s;
  ShapeEdited();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
  if (!Finite(m_Size) || !Finite(m_Center)) {
    Log::Error("BoxCollider on '{}': m_Size ({}, {}, {}) or m_Center is not a number", name(), m_Size.x, m_Size.y,
               m_Size.z);
    return nullptr;
  }
  // A flat box (zero size on an axis) is allowed: it keeps a sliver of thickness.
  Vector3 half = glm::max(glm::abs(m_Size) * scale * 0.5f, Vector3(1e-4f));
  auto box = std::make_unique<btBoxShape>(PhysicsDetail::ToBt(half));
  // Bullet keeps the margin inside the half extents; small boxes need a smaller one.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  box->setMargin(std::min(0.04f, smallest * 0.2f));
  return box;
}

}  // namespace Engine
