#pragma once
// A capsule collider: two half-spheres joined by a cylinder along one local axis. The height is the
// full length tip to tip; a height below twice the radius gives a sphere. Centre, radius, height and
// direction can change at run time and take effect at once (characters crouch by shrinking it).
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
  ENGINE_TYPE(CapsuleCollider)
 public:
  /// [Units: local units]
  Vector3 m_Center{0, 0, 0};
  /// [Limit: > 0] [Units: local units]
  float m_Radius = 0.5f;
  /// Tip to tip. [Limit: >= 0] [Units: local units]
  float m_Height = 2.0f;
  /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
  int m_Direction = 1;

  const Vector3& center() const { return m_Center; }
  float radius() const { return m_Radius; }
  float height() const { return m_Height; }
  int direction() const { return m_Direction; }
  void SetCenter(const Vector3& c);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return m_Center; }
  bool FieldsChanged() const override {
    return !Same(m_Center, m_BuiltCenter) || !Same(m_Radius, m_BuiltRadius) || !Same(m_Height, m_BuiltHeight) ||
           m_Direction != m_BuiltDirection;
  }
  void RememberFields() override {
    m_BuiltCenter = m_Center;
    m_BuiltRadius = m_Radius;
    m_BuiltHeight = m_Height;
    m_BuiltDirection = m_Direction;
  }

 private:
  Vector3 m_BuiltCenter{0, 0, 0};
  float m_BuiltRadius = 0.5f, m_BuiltHeight = 2.0f;
  int m_BuiltDirection = 1;
};

}  // namespace Engine
